// The save store on disk: reopening, bit-exact values, commits, damaged files and kill -9.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/save/save_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Value = SaveStore::Value;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(fs::file_size(file), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on a database file through a connection of its own.
void ExecSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

enum class Companions { Include, Leave };

// Copies of save.db moved aside, with or without their -wal/-shm.
std::vector<fs::path> AsideFiles(const fs::path& folder, Companions companions = Companions::Include) {
    std::vector<fs::path> found;
    for (const auto& item : fs::directory_iterator(folder)) {
        const std::string name = item.path().filename().string();
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with("save.db.broken-") && (companions == Companions::Include || !companion)) found.push_back(item.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Bit patterns, so NaN payloads and -0.0 compare exactly.
bool SameBits(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a)) return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    if (const auto* d = std::get_if<double>(&a)) return std::bit_cast<uint64_t>(*d) == std::bit_cast<uint64_t>(std::get<double>(b));
    if (const auto* list = std::get_if<std::vector<double>>(&a)) {
        const auto& other = std::get<std::vector<double>>(b);
        if (list->size() != other.size()) return false;
        for (size_t i = 0; i < list->size(); ++i) {
            if (std::bit_cast<uint64_t>((*list)[i]) != std::bit_cast<uint64_t>(other[i])) return false;
        }
        return true;
    }
    return a == b;
}

class SaveStoreDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        folder = fs::temp_directory_path() /
                 ("idle-save-db-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(folder);
        fs::create_directories(folder);
        db = folder / "save.db";
        m_previousSink = Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::SetSink(std::move(m_previousSink));
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    fs::path folder;
    fs::path db;
    std::vector<std::string> errors;

private:
    Log::Sink m_previousSink;
};

const std::vector<std::pair<std::string, Value>>& EveryKindOfValue() {
    using F = std::numeric_limits<float>;
    using D = std::numeric_limits<double>;
    static const std::vector<std::pair<std::string, Value>> values = {
        {"IntMin", Value(std::numeric_limits<int32_t>::min())},
        {"IntMax", Value(std::numeric_limits<int32_t>::max())},
        {"IntZero", Value(int32_t{0})},
        {"FloatNegativeZero", Value(-0.0f)},
        {"FloatDenormal", Value(F::denorm_min())},
        {"FloatNaNPayload", Value(std::bit_cast<float>(0x7fc01234u))},
        {"FloatInfinity", Value(F::infinity())},
        {"FloatTenth", Value(0.1f)},
        {"DoubleNegativeZero", Value(-0.0)},
        {"DoubleDenormal", Value(D::denorm_min())},
        {"DoubleSmallestNormal", Value(D::min())},
        {"DoubleMax", Value(D::max())},
        {"DoubleLowest", Value(D::lowest())},
        {"DoubleInfinity", Value(D::infinity())},
        {"DoubleNegativeInfinity", Value(-D::infinity())},
        {"DoubleQuietNaN", Value(D::quiet_NaN())},
        {"DoubleNaNPayload", Value(std::bit_cast<double>(0xfff4000000abcdefull))},
        {"DoubleTenth", Value(0.1)},
        {"DoubleMoney", Value(1.0000000149011612e300)},
        {"BoolTrue", Value(true)},
        {"BoolFalse", Value(false)},
        {"StringEmpty", Value(std::string())},
        {"StringWithNul", Value(std::string("a\0b", 3))},
        {"StringUtf8", Value(std::string("Caf\xc3\xa9 \xf0\x9f\x92\xb0"))},
        {"BoolListEmpty", Value(std::vector<bool>{})},
        {"BoolList", Value(std::vector<bool>{true, false, false, true, true, false, true, true, false})},
        {"DoubleListEmpty", Value(std::vector<double>{})},
        {"DoubleList", Value(std::vector<double>{-0.0, D::denorm_min(), D::quiet_NaN(), D::infinity(), 12.000000178813934})},
        {"btnName_Miner?tag=Level", Value(int32_t{131})},
        {"btnName_Miner?tag=", Value(int32_t{1})},
        {"?tag=NoFile", Value(int32_t{2})},
        {"Odd'Key\"; DROP TABLE entries;--", Value(int32_t{3})},
    };
    return values;
}

TEST_F(SaveStoreDatabase, ReopenGivesBackEveryValueBitExact) {
    {
        SaveStore store;
        ASSERT_TRUE(store.Open(db).ok());
        EXPECT_TRUE(store.isOpen());
        for (const auto& [key, value] : EveryKindOfValue()) store.Save(key, value);
        ASSERT_TRUE(store.CommitFrame().ok());
    }
    SaveStore reopened;
    ASSERT_TRUE(reopened.Open(db).ok());
    EXPECT_EQ(reopened.entryCount(), EveryKindOfValue().size());
    for (const auto& [key, value] : EveryKindOfValue()) {
        const auto loaded = reopened.Raw(key);
        ASSERT_TRUE(loaded.has_value()) << key;
        EXPECT_TRUE(SameBits(*loaded, value)) << key << ": " << SaveStore::ToText(*loaded);
    }
    EXPECT_TRUE(reopened.Exists("btnName_Miner"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(SaveStoreDatabase, OnlyCommittedFramesReachTheFile) {
    SaveStore writer;
    ASSERT_TRUE(writer.Open(db).ok());
    writer.Save("TotalMoney_MainScene", 10.0);
    writer.Save("btnName_Miner?tag=Level", 2);
    {
        SaveStore reader;
        ASSERT_TRUE(reader.Open(db).ok());
        EXPECT_EQ(reader.entryCount(), 0u);
    }
    ASSERT_TRUE(writer.CommitFrame().ok());
    EXPECT_EQ(writer.pendingCount(), 0u);

    writer.Save("TotalMoney_MainScene", 20.0);
    SaveStore reader;
    ASSERT_TRUE(reader.Open(db).ok());
    EXPECT_EQ(reader.Load("TotalMoney_MainScene", 0.0), 10.0);
    EXPECT_EQ(reader.Load("btnName_Miner?tag=Level", 0), 2);
    reader.Close();
    EXPECT_FALSE(reader.isOpen());
}

TEST_F(SaveStoreDatabase, DeletionsReachTheFile) {
    {
        SaveStore store;
        ASSERT_TRUE(store.Open(db).ok());
        store.Save("btnName_Miner?tag=Level", 1);
        store.Save("btnName_Miner?tag=Amount", 2.0);
        store.Save("btnName_Pizza?tag=Level", 3);
        store.Save("TotalGold", 4.0);
        store.Save("Tutorial", 5);
        ASSERT_TRUE(store.CommitFrame().ok());
        store.DeleteFile("btnName_Miner");
        store.DeleteKey("Tutorial");
        // Created and deleted within one frame: never reaches the file.
        store.Save("Brief", 6);
        store.DeleteKey("Brief");
        ASSERT_TRUE(store.CommitFrame().ok());
    }
    {
        SaveStore store;
        ASSERT_TRUE(store.Open(db).ok());
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"TotalGold", "btnName_Pizza?tag=Level"}));
        EXPECT_FALSE(store.Exists("btnName_Miner"));
        store.DeleteAll();
        store.Save("Fresh", 7);
        ASSERT_TRUE(store.Sync().ok());
    }
    SaveStore store;
    ASSERT_TRUE(store.Open(db).ok());
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"Fresh"});
}

TEST_F(SaveStoreDatabase, AFrameWithoutChangesDoesNotWrite) {
    SaveStore store;
    ASSERT_TRUE(store.Open(db).ok());
    store.Save("TotalMoney_MainScene", 1.0);
    ASSERT_TRUE(store.CommitFrame().ok());

    // data_version changes on a connection whenever another one commits.
    sqlite3* watcher = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &watcher), SQLITE_OK);
    auto dataVersion = [&] {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(watcher, "PRAGMA data_version", -1, &statement, nullptr);
        sqlite3_step(statement);
        const auto version = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return version;
    };
    const auto before = dataVersion();
    ASSERT_TRUE(store.CommitFrame().ok());
    store.Save("TotalMoney_MainScene", 1.0);  // same value again
    ASSERT_TRUE(store.CommitFrame().ok());
    EXPECT_EQ(dataVersion(), before);

    store.Save("TotalMoney_MainScene", 2.0);
    EXPECT_EQ(store.pendingCount(), 1u);
    ASSERT_TRUE(store.CommitFrame().ok());
    EXPECT_EQ(store.pendingCount(), 0u);
    EXPECT_NE(dataVersion(), before);
    sqlite3_close(watcher);
}

TEST_F(SaveStoreDatabase, AFailedCommitKeepsItsChangesForTheNextOne) {
    SaveStore store;
    ASSERT_TRUE(store.Open(db).ok());
    store.Save("a", 1);
    ASSERT_TRUE(store.CommitFrame().ok());

    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &blocker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.Save("a", 2);
    EXPECT_FALSE(store.CommitFrame().ok());
    store.Save("b", 3);
    EXPECT_FALSE(store.CommitFrame().ok());
    EXPECT_EQ(store.pendingCount(), 2u);
    // One line for the whole failing stretch, naming the file.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(db.string()), std::string::npos) << errors[0];

    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
    ASSERT_TRUE(store.CommitFrame().ok());
    EXPECT_EQ(store.pendingCount(), 0u);
    store.Close();

    SaveStore reopened;
    ASSERT_TRUE(reopened.Open(db).ok());
    EXPECT_EQ(reopened.Load("a", 0), 2);
    EXPECT_EQ(reopened.Load("b", 0), 3);
}

TEST_F(SaveStoreDatabase, SyncCheckpointsTheWalIntoTheDatabase) {
    SaveStore store;
    ASSERT_TRUE(store.Open(db).ok());
    store.Save("TotalGold", 3.5);
    ASSERT_TRUE(store.Sync().ok());
    // Without the WAL, the database file alone holds the entry.
    const fs::path copy = folder / "copy.db";
    fs::copy_file(db, copy);
    SaveStore fromCopy;
    ASSERT_TRUE(fromCopy.Open(copy).ok());
    EXPECT_EQ(fromCopy.Load("TotalGold", 0.0), 3.5);
}

TEST_F(SaveStoreDatabase, AFolderThatIsMissingIsCreated) {
    SaveStore store;
    ASSERT_TRUE(store.Open(folder / "deeper" / "still" / "save.db").ok());
    store.Save("a", 1);
    EXPECT_TRUE(store.Sync().ok());
    EXPECT_TRUE(fs::exists(folder / "deeper" / "still" / "save.db"));
}

TEST_F(SaveStoreDatabase, AFileThatCannotBeReachedIsNotMovedAside) {
    // A folder in the database's place cannot be opened, but it holds no damaged save either.
    fs::create_directories(db / "inside");
    SaveStore store;
    const Status status = store.Open(db);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find(db.string()), std::string::npos) << status.message();
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(fs::exists(db / "inside"));
    EXPECT_TRUE(AsideFiles(folder).empty());
    store.Save("a", 1);
    EXPECT_TRUE(store.CommitFrame().ok());
    EXPECT_EQ(store.Load("a", 0), 1);
}

struct DamageCase {
    const char* name;
    void (*damage)(const fs::path& db);
};

class SaveStoreDamaged : public SaveStoreDatabase, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SaveStoreDamaged, IsMovedAsideAndAFreshStoreStarts) {
    GetParam().damage(db);
    const std::string damagedBytes = ReadFile(db);

    SaveStore store;
    const Status status = store.Open(db);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find(db.string()), std::string::npos) << status.message();
    ASSERT_TRUE(store.isOpen()) << status.message();
    EXPECT_EQ(store.entryCount(), 0u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(db.string()), std::string::npos) << errors[0];

    const auto aside = AsideFiles(folder, Companions::Leave);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadFile(aside[0]) == damagedBytes) << "the damaged file was changed before it was moved aside";
    EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];

    store.Save("btnName_Miner?tag=Level", 1);
    ASSERT_TRUE(store.CommitFrame().ok());
    store.Close();
    SaveStore reopened;
    ASSERT_TRUE(reopened.Open(db).ok());
    EXPECT_EQ(reopened.Keys(), std::vector<std::string>{"btnName_Miner?tag=Level"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaveStoreDamaged,
    ::testing::Values(
        DamageCase{"GarbageBytes", [](const fs::path& db) { WriteFile(db, std::string(5000, '\x5a') + "not a database"); }},
        DamageCase{"NewerSchemaVersion",
                   [](const fs::path& db) {
                       ExecSql(db, "CREATE TABLE entries(file, entry, type, value); PRAGMA user_version = 2;");
                   }},
        DamageCase{"ForeignLayout",
                   [](const fs::path& db) { ExecSql(db, "CREATE TABLE entries(x); PRAGMA user_version = 1;"); }},
        DamageCase{"Truncated",
                   [](const fs::path& db) {
                       {
                           SaveStore store;
                           ASSERT_TRUE(store.Open(db).ok());
                           for (int i = 0; i < 3000; ++i) store.Save("btnName_Gen" + std::to_string(i) + "?tag=Amount", i * 1.5);
                           ASSERT_TRUE(store.Sync().ok());
                       }
                       fs::resize_file(db, fs::file_size(db) / 2);
                   }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SaveStoreDatabase, MovingAsideNeverReplacesAnEarlierCopy) {
    // Its companion files go along under the same new name.
    WriteFile(db, "first damaged save");
    WriteFile(fs::path(db.string() + "-wal"), "its wal");
    {
        SaveStore store;
        EXPECT_FALSE(store.Open(db).ok());
    }
    WriteFile(db, "second damaged save");
    {
        SaveStore store;
        EXPECT_FALSE(store.Open(db).ok());
        EXPECT_TRUE(store.isOpen());
    }
    const auto aside = AsideFiles(folder);
    std::vector<std::string> contents;
    for (const auto& file : aside) {
        if (!file.string().ends_with("-shm")) contents.push_back(ReadFile(file));
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damaged save", "its wal", "second damaged save"}));
    const auto wal = std::find_if(aside.begin(), aside.end(), [](const fs::path& p) { return p.string().ends_with("-wal"); });
    ASSERT_NE(wal, aside.end());
    EXPECT_EQ(ReadFile(*wal), "its wal");
    EXPECT_TRUE(fs::exists(wal->string().substr(0, wal->string().size() - 4)));
}

// --- kill -9 ---

constexpr int kSlots = 40;
constexpr int kRolling = 5;

std::string SlotKey(int slot) { return "Crash?tag=Slot" + std::to_string(slot); }
std::string RollingKey(int32_t frame) { return "Frames?tag=" + std::to_string(frame); }

// The child's frame loop: every frame changes many entries, adds one and deletes an old one,
// and reports each frame number only after its commit returned.
[[noreturn]] void RunFramesUntilKilled(const fs::path& db, int reportFd) {
    SaveStore store;
    if (!store.Open(db)) ::_exit(3);
    int32_t frame = store.Load("Frame", 0);
    for (int guard = 0; guard < 10'000'000; ++guard) {
        ++frame;
        store.Save("Frame", frame);
        for (int slot = 0; slot < kSlots; ++slot) store.Save(SlotKey(slot), frame + slot * 0.125);
        store.Save("Crash?tag=Text", std::to_string(frame));
        store.Save("Crash?tag=List", std::vector<double>(static_cast<size_t>(frame % 7), frame * 0.5));
        store.Save(RollingKey(frame), frame);
        store.DeleteKey(RollingKey(frame - kRolling));
        if (!store.CommitFrame()) ::_exit(4);
        if (::write(reportFd, &frame, sizeof frame) != sizeof frame) ::_exit(5);
    }
    ::_exit(6);
}

void ExpectWholeFrame(const SaveStore& store, int32_t frame) {
    EXPECT_EQ(store.Load("Crash?tag=Text", ""), std::to_string(frame));
    for (int slot = 0; slot < kSlots; ++slot) EXPECT_EQ(store.Load(SlotKey(slot), -1.0), frame + slot * 0.125) << slot;
    EXPECT_EQ(store.Load("Crash?tag=List", std::vector<double>{-1.0}), std::vector<double>(static_cast<size_t>(frame % 7), frame * 0.5));
    for (int32_t older = frame; older > 0 && older > frame - kRolling; --older) {
        EXPECT_EQ(store.Load(RollingKey(older), -1), older) << "frame " << frame;
    }
    EXPECT_FALSE(store.Exists(RollingKey(frame - kRolling)));
    EXPECT_EQ(store.entryCount(), static_cast<size_t>(kSlots + 3 + std::min(frame, kRolling)));
}

TEST_F(SaveStoreDatabase, KillNineLosesAtMostTheLastFrameAndNeverTearsOne) {
    std::mt19937 random(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    int32_t lastReported = 0;
    for (int round = 0; round < 8; ++round) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            RunFramesUntilKilled(db, report[1]);
        }
        ::close(report[1]);

        // Kill after a varying number of frames, at a varying point inside the next one.
        const int framesToWait = std::uniform_int_distribution<int>(5, 400)(random);
        int32_t frame = 0;
        for (int seen = 0; seen < framesToWait && ::read(report[0], &frame, sizeof frame) == sizeof frame; ++seen) lastReported = frame;
        ::usleep(std::uniform_int_distribution<unsigned>(0, 400)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Frames reported before the kill landed were committed too.
        while (::read(report[0], &frame, sizeof frame) == sizeof frame) lastReported = frame;
        ::close(report[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended early, status " << status;

        SaveStore store;
        ASSERT_TRUE(store.Open(db).ok()) << "round " << round;
        const int32_t committed = store.Load("Frame", 0);
        EXPECT_GE(committed, lastReported) << "round " << round;
        EXPECT_LE(committed, lastReported + 1) << "round " << round;
        ExpectWholeFrame(store, committed);
        if (HasFailure()) return;
        lastReported = committed;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace engine
