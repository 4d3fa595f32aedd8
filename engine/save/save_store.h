#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/result.h"

namespace engine {

// The game's key-value save. Keys are plain ("TotalMoney_MainScene") or a named file and an
// entry ("btnName_Miner?tag=Level"). Reads and writes are immediate in memory; changed entries
// are committed to one SQLite database by CommitFrame (end of every frame) and Sync (pause, quit).
class SaveStore {
public:
    using Value = std::variant<int32_t, float, double, bool, std::string, std::vector<bool>, std::vector<double>>;
    static constexpr int kSchemaVersion = 1;
    // Frames between attempts while saving is paused; a sync (pause, quit) always tries.
    static constexpr int kRetryFrames = 30;

    // What the player should hear about the save; each is raised once per occasion.
    enum class Notice {
        Repaired,           // the save was damaged or empty: kept aside, what could be read was copied
        PausedNoSpace,      // the disk is full: changes stay in memory until they can be written
        PausedCannotWrite,  // the file cannot be written for another reason
        Resumed,            // everything held back has been written
    };

    SaveStore();
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // Opens (or creates) the database and reads every entry, replacing what is in memory.
    // A damaged file (failing SQLite's quick check, any entry unreadable or of a wrong type, not
    // a database, another program's database, newer schema) is moved aside with its -wal/-shm as
    // "<file>.broken-YYYYMMDD-HHMMSS[-N]" and every entry that could be read is copied into a
    // fresh file: the status is then a failure naming both files, yet the store is usable. An
    // empty file is replaced, with a line saying so.
    // A file that can be read but not written (a full disk) is played on read-only: changes
    // wait in memory and are written once the file can be (savingPaused()).
    // A file that cannot be reached at all (locked, a folder) is left alone: failure,
    // isOpen() false, memory untouched.
    Status Open(const std::filesystem::path& databaseFile);
    // Syncs what is pending, then keeps working in memory only.
    void Close();
    bool isOpen() const;

    // True for an entry key, or for a file name that holds at least one entry.
    bool Exists(std::string_view key) const;
    // A missing key is the default. Numbers convert among int, float and double (to int:
    // toward zero, saturated; NaN gives the default); bools, strings and lists never convert,
    // so any other type gives the default with a warning.
    int32_t Load(std::string_view key, int32_t defaultValue) const;
    float Load(std::string_view key, float defaultValue) const;
    double Load(std::string_view key, double defaultValue) const;
    bool Load(std::string_view key, bool defaultValue) const;
    std::string Load(std::string_view key, const std::string& defaultValue) const;
    std::string Load(std::string_view key, const char* defaultValue) const { return Load(key, std::string(defaultValue)); }
    std::vector<bool> Load(std::string_view key, const std::vector<bool>& defaultValue) const;
    std::vector<double> Load(std::string_view key, const std::vector<double>& defaultValue) const;
    std::optional<Value> Raw(std::string_view key) const;

    void Save(std::string_view key, int32_t value);
    void Save(std::string_view key, float value);
    void Save(std::string_view key, double value);
    void Save(std::string_view key, bool value);
    void Save(std::string_view key, std::string value);
    void Save(std::string_view key, const char* value) { Save(key, std::string(value)); }
    void Save(std::string_view key, std::vector<bool> value);
    void Save(std::string_view key, std::vector<double> value);
    void Save(std::string_view key, Value value);

    void DeleteKey(std::string_view key);
    // Removes every entry of a named file; plain keys are not a file (an empty name only warns).
    void DeleteFile(std::string_view file);
    void DeleteAll();

    // Writes the changed entries in one transaction; nothing to do is cheap. Without a
    // database both just drop the pending marks and return Ok. A failed commit keeps the
    // changes pending: a busy file is tried again next frame; a full disk gets a checkpoint to
    // free the log and another try every kRetryFrames frames.
    Status CommitFrame();
    // Commit plus a full sync and WAL checkpoint; while saving is paused, also a retry.
    Status Sync();
    // Changes are held in memory because the file cannot be written (full disk, read-only).
    bool savingPaused() const;
    // The notices raised since the last call, oldest first.
    std::vector<Notice> TakeNotices();
    // Changed or deleted entries waiting for the next commit (a DeleteAll counts as one).
    size_t pendingCount() const;
    size_t entryCount() const;
    // Every key as the game writes it, sorted ("file?tag=entry" for named files).
    std::vector<std::string> Keys() const;

    // A stable text of a value for scripts and tests: "12", "1.5" (shortest round-trip form
    // of the stored float or double), "true", the string itself, "[true,false]", "[1,0.5]".
    static std::string ToText(const Value& value);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
