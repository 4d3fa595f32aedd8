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
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/save/save_store.h"

namespace engine_test {
using namespace engine;
namespace {

namespace fs = std::filesystem;
using Value = SaveStore::Value;

// Reads the file in binary so byte comparisons are exact. The buffer is sized up front from
// fs::file_size, which throws when the file is missing, so a test that reads a file that is not
// there fails instead of comparing an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(fs::file_size(file), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Replaces the whole file, creating it if needed. The stream is closed on return, so a SaveStore
// or ReadFile that runs next sees the full contents.
void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on a database file through a connection of its own.
void ExecSql(const fs::path& file, const char* sql) {
    // sqlite3_open creates a missing file, which the damage cases rely on: they build a database
    // in a folder where save.db does not exist yet. A failed ASSERT here leaves only this helper;
    // the calling test carries on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // On an error SQLite allocates the message and the caller owns it. After success the pointer
    // is still null, which sqlite3_free accepts.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Chooses whether AsideFiles also returns the -wal and -shm files that SQLite keeps next to a
// database. Leave is for tests that count moved databases, Include for those that look at the
// companions too.
enum class Companions { Include, Leave };

// Copies of save.db moved aside, with or without their -wal/-shm.
std::vector<fs::path> AsideFiles(const fs::path& folder, Companions companions = Companions::Include) {
    std::vector<fs::path> found;
    for (const auto& item : fs::directory_iterator(folder)) {
        const std::string name = item.path().filename().string();
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with("save.db.broken-") && (companions == Companions::Include || !companion)) found.push_back(item.path());
    }
    // Directory iteration has no defined order, so sorting gives the tests a stable one.
    std::sort(found.begin(), found.end());
    return found;
}

// Bit patterns, so NaN payloads and -0.0 compare exactly.
bool SameBits(const Value& a, const Value& b) {
    // Comparing the held alternative first keeps the std::get calls below from throwing, and it
    // makes an int32_t 1 differ from a double 1.0 or a true.
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a)) return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    if (const auto* d = std::get_if<double>(&a)) return std::bit_cast<uint64_t>(*d) == std::bit_cast<uint64_t>(std::get<double>(b));
    // List elements need the same bit comparison: vector's == would call a list holding NaN
    // unequal to itself and would let -0.0 pass for 0.0.
    if (const auto* list = std::get_if<std::vector<double>>(&a)) {
        const auto& other = std::get<std::vector<double>>(b);
        if (list->size() != other.size()) return false;
        for (size_t i = 0; i < list->size(); ++i) {
            if (std::bit_cast<uint64_t>((*list)[i]) != std::bit_cast<uint64_t>(other[i])) return false;
        }
        return true;
    }
    // Integers, bools, strings and bool lists have a single representation per value, so plain
    // equality is exact for them.
    return a == b;
}

// Gives each test an empty folder, the path save.db within it, and a log sink that collects Error
// lines. Tests create their own stores on that path, often several in turn, to check what really
// reached the file.
class SaveStoreDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test processes running at the same time, and the counter
        // separates tests within one process. A leftover folder from an earlier process with the
        // same id is removed before use.
        static int counter = 0;
        folder = fs::temp_directory_path() / ("idle-save-db-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(folder);
        fs::create_directories(folder);
        db = folder / "save.db";
        // The sink captures this, so it must not outlive the fixture; the previous sink is kept
        // and put back in TearDown. Only Error lines are stored, so a warning does not upset tests
        // that expect errors to be empty.
        m_previousSink = Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::SetSink(std::move(m_previousSink));
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    fs::path folder;
    fs::path db;
    // Error lines logged since SetUp, oldest first. Tests use the count as well as the text, to
    // check that one problem gives one line.
    std::vector<std::string> errors;

private:
    Log::Sink m_previousSink;
};

// One entry for each stored type plus its awkward values: signed zeros, denormals, NaN payloads,
// empty lists, an embedded NUL and keys with quotes or an empty part around "?tag=". Keys must
// stay distinct, because the reopening test compares the entry count with the size of this table.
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

// The first store is destroyed before the second opens, so the values checked can only come from
// the file. The count check catches extra or merged entries, and SameBits catches changes that ==
// would miss or wrongly report.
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
    // No entry has exactly this key. It is the part before "?tag=" of two keys in the table, and
    // Exists answers true for such a file name.
    EXPECT_TRUE(reopened.Exists("btnName_Miner"));
    EXPECT_TRUE(errors.empty());
}

// Reads through a second store on the same path while the writer stays open. The first reader sees
// 0 entries before any commit; the later one sees 10.0, not the pending 20.0.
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

// Follows deletions through two reopenings: by file, by key, and then everything at once. Each
// reopening reads the file afresh, so a deletion made only in memory would show up as a returned
// key.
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
        // Drops both btnName_Miner entries, Level and Amount, while btnName_Pizza stays. Together
        // with the Tutorial deletion this leaves two of the five committed keys.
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
        // Keys come back in byte order, where the capital T sorts before the small b.
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"TotalGold", "btnName_Pizza?tag=Level"}));
        EXPECT_FALSE(store.Exists("btnName_Miner"));
        // DeleteAll and the new entry go out in the same Sync, so the order matters: the deletion
        // must not take Fresh, saved after it, along.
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
    // A statement is prepared anew for each call and finalized, so the watcher holds no read open
    // between calls that could pin it to an old view of the database.
    auto dataVersion = [&] {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(watcher, "PRAGMA data_version", -1, &statement, nullptr);
        sqlite3_step(statement);
        const auto version = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return version;
    };
    // The baseline is taken after the first real commit. An empty frame and a frame that saves the
    // same 1.0 must both leave it unchanged, while the later change to 2.0 must move it.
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

// Shows that changes survive failed commits and that later ones join them. Here a = 2 fails, b = 3
// is added and fails too, then one successful commit writes both.
TEST_F(SaveStoreDatabase, AFailedCommitKeepsItsChangesForTheNextOne) {
    SaveStore store;
    ASSERT_TRUE(store.Open(db).ok());
    store.Save("a", 1);
    ASSERT_TRUE(store.CommitFrame().ok());

    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &blocker), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, and SQLite allows one writer at a time, so the
    // store cannot commit until the rollback below.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.Save("a", 2);
    EXPECT_FALSE(store.CommitFrame().ok());
    store.Save("b", 3);
    EXPECT_FALSE(store.CommitFrame().ok());
    // Two pending keys, a and b: the failed attempts neither dropped a nor counted it again.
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

// Sync has to do more than commit. In WAL mode a commit may sit in the -wal file only, and a copy
// of the database file alone would then miss it.
TEST_F(SaveStoreDatabase, SyncCheckpointsTheWalIntoTheDatabase) {
    SaveStore store;
    ASSERT_TRUE(store.Open(db).ok());
    store.Save("TotalGold", 3.5);
    ASSERT_TRUE(store.Sync().ok());
    // Without the WAL, the database file alone holds the entry.
    const fs::path copy = folder / "copy.db";
    // Copied while the store is still open, because closing the last connection would make SQLite
    // checkpoint by itself and hide a Sync that did not.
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

// Tells an unreachable path from a damaged save: Open fails and names the path, the folder keeps
// its contents and nothing is moved aside. The store then works from memory, where CommitFrame
// still succeeds though isOpen is false.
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

// One way of making save.db unusable. The lambdas in the table convert to this plain function
// pointer because they capture nothing, so a case gets whatever it needs through the path.
struct DamageCase {
    const char* name;
    void (*damage)(const fs::path& db);
};

class SaveStoreDamaged : public SaveStoreDatabase, public ::testing::WithParamInterface<DamageCase> {};

// Open reports failure here and still leaves a usable store: the bad status tells of the lost
// save, while isOpen tells that a fresh file took its place. Callers must not read a failed status
// as "not open".
TEST_P(SaveStoreDamaged, IsMovedAsideAndAFreshStoreStarts) {
    GetParam().damage(db);
    // Taken before Open, so the comparison with the moved copy shows whether probing the file
    // altered even one byte.
    const std::string damagedBytes = ReadFile(db);

    SaveStore store;
    const Status status = store.Open(db);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find(db.string()), std::string::npos) << status.message();
    ASSERT_TRUE(store.isOpen()) << status.message();
    EXPECT_EQ(store.entryCount(), 0u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(db.string()), std::string::npos) << errors[0];

    // Companions are left out, so the count is the number of databases moved aside, whichever -wal
    // or -shm files went with them.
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

// Each row must make Open give up on the whole file: bytes that are no database, a version or
// layout the store does not accept, or a file cut off too early. HeaderOnly passes the length 16
// explicitly, since the string would otherwise end before its NUL. The last lambda turns the row's
// name into the test name, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveStoreDamaged,
    ::testing::Values(
        DamageCase{"GarbageBytes", [](const fs::path& db) { WriteFile(db, std::string(5000, '\x5a') + "not a database"); }},
        DamageCase{"NewerSchemaVersion",
                   [](const fs::path& db) { ExecSql(db, "CREATE TABLE entries(file, entry, type, value); PRAGMA user_version = 2;"); }},
        DamageCase{"ForeignLayout", [](const fs::path& db) { ExecSql(db, "CREATE TABLE entries(x); PRAGMA user_version = 1;"); }},
        // Another program's database must not get the save's table added to it.
        DamageCase{"ForeignDatabase",
                   [](const fs::path& db) {
                       ExecSql(db, "CREATE TABLE highscores(name TEXT, score INTEGER); INSERT INTO highscores VALUES('ann', 12);");
                   }},
        DamageCase{"OneByte", [](const fs::path& db) { WriteFile(db, "S"); }},
        DamageCase{"HeaderOnly", [](const fs::path& db) { WriteFile(db, std::string("SQLite format 3\0", 16)); }}),
    [](const auto& row) { return std::string(row.param.name); });

// --- partly damaged saves ---

// A save the size of a long game: ten worlds of card records, strings long enough to need
// overflow pages, and lists.
std::map<std::string, Value> LongGame() {
    // Gives 1240 entries: 10 worlds of 30 cards with 4 records each, plus 4 entries per world.
    // Values are computed from world and card, so a mixed-up entry is noticed; world 3, card 7 has
    // Level 307. Notes run from 3000 to 9300 characters, the longer ones larger than a 4096-byte
    // page.
    std::map<std::string, Value> values;
    for (int world = 0; world < 10; ++world) {
        for (int card = 0; card < 30; ++card) {
            const std::string file = "btnName_W" + std::to_string(world) + "Card" + std::to_string(card);
            values[file + "?tag=Level"] = Value(int32_t{world * 100 + card});
            values[file + "?tag=Amount"] = Value(world * 1e12 + card * 0.5);
            values[file + "?tag=Managed"] = Value(card % 2 == 0);
            values[file + "?tag=Speed"] = Value(1.0f + static_cast<float>(card) / 8.0f);
        }
        values["TotalMoney_World" + std::to_string(world)] = Value(world * 3.25e15);
        values["Notes_World" + std::to_string(world)] = Value(std::string(3000 + world * 700, static_cast<char>('a' + world)));
        values["Milestones_World" + std::to_string(world)] = Value(std::vector<bool>(40, world % 2 == 1));
        values["Upgrades_World" + std::to_string(world)] = Value(std::vector<double>(25, world + 0.125));
    }
    return values;
}

// The entries a lookup by key can still read from the damaged file, on a copy of it.
std::set<std::string> ReadableByLookup(const fs::path& damaged, const std::map<std::string, Value>& written) {
    // Sets the bar for the repair: whatever a plain keyed SELECT can still fetch, the store must
    // keep. An unreadable file gives an empty set, which asks nothing of the repair.
    std::set<std::string> readable;
    sqlite3* db = nullptr;
    const std::string uri = "file:" + damaged.string() + "?mode=ro";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it must be closed all
        // the same.
        sqlite3_close(db);
        return readable;
    }
    // Lets SQLite carry on past errors in the schema, so damage there does not by itself make the
    // entries count as unreadable.
    sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    sqlite3_stmt* lookup = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT length(value) FROM entries WHERE file = ?1 AND entry = ?2", -1, &lookup, nullptr) == SQLITE_OK) {
        for (const auto& [key, value] : written) {
            // Splits a key as the table stores it: "btnName_W3Card7?tag=Amount" becomes file
            // "btnName_W3Card7" and entry "Amount", the 5 being the length of "?tag=". A key
            // without the marker, such as "TotalMoney_World5", has an empty file and is the entry
            // itself.
            const size_t at = key.find("?tag=");
            const std::string file = at == std::string::npos ? "" : key.substr(0, at);
            const std::string entry = at == std::string::npos ? key : key.substr(at + 5);
            // SQLITE_TRANSIENT makes SQLite copy the text, because file and entry end with this
            // pass of the loop while the bindings stay until replaced.
            sqlite3_bind_text(lookup, 1, file.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(lookup, 2, entry.c_str(), -1, SQLITE_TRANSIENT);
            // Only a returned row counts. A corruption error and a missing row both leave the key
            // out, and the reset makes the statement ready for the next key in either case.
            if (sqlite3_step(lookup) == SQLITE_ROW) readable.insert(key);
            sqlite3_reset(lookup);
        }
    }
    sqlite3_finalize(lookup);
    sqlite3_close(db);
    return readable;
}

// Damage that leaves part of the save readable. The list named holds keys whose rows can still be
// fetched but whose contents no longer fit their type; for the cut and scribbled cases it is
// empty, as the lost keys depend on the page layout.
struct PartialDamage {
    const char* name;
    void (*damage)(const fs::path& db);
    // Keys the damage made unreadable on purpose; the start-up line names them.
    std::vector<std::string> named;
};

class SaveStorePartlyDamaged : public SaveStoreDatabase, public ::testing::WithParamInterface<PartialDamage> {};

// Writes a long game, damages the file, works out independently which entries remain readable, and
// only then opens the store. The result is bounded on both sides: each kept value must match what
// was written, and each readable key must be present.
TEST_P(SaveStorePartlyDamaged, KeepsTheFileAsideAndEveryReadableEntryInAFreshSave) {
    const std::map<std::string, Value> written = LongGame();
    {
        SaveStore store;
        ASSERT_TRUE(store.Open(db).ok());
        for (const auto& [key, value] : written) store.Save(key, value);
        // Sync rather than CommitFrame, so the entries are in save.db itself and the damage hits
        // them instead of a file whose contents still wait in the WAL.
        ASSERT_TRUE(store.Sync().ok());
    }
    GetParam().damage(db);
    const std::string damagedBytes = ReadFile(db);
    // Bytes past the last whole page are no page: SQLite would read them padded with zeros.
    const fs::path copy = folder / "lookup-copy.db";
    // The division rounds down to whole pages: a file of 10000 bytes gives 2 * 4096 = 8192.
    // Working on a copy also leaves save.db untouched for the store.
    WriteFile(copy, damagedBytes.substr(0, damagedBytes.size() / 4096 * 4096));
    std::set<std::string> readable = ReadableByLookup(copy, written);
    // A lookup finds these rows, since it does not check the value against its type, but the store
    // is expected to refuse them.
    for (const std::string& key : GetParam().named) readable.erase(key);

    SaveStore store;
    const Status status = store.Open(db);
    EXPECT_FALSE(status.ok());
    ASSERT_TRUE(store.isOpen());
    ASSERT_EQ(errors.size(), 1u) << status.message();
    const auto aside = AsideFiles(folder, Companions::Leave);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadFile(aside[0]) == damagedBytes) << "the damaged file was changed before it was moved aside";
    // One line naming both files and the keys that were lost for a known reason.
    EXPECT_NE(errors[0].find(db.string() + " is damaged"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];
    for (const std::string& key : GetParam().named) EXPECT_NE(errors[0].find("'" + key + "'"), std::string::npos) << errors[0];
    EXPECT_EQ(store.TakeNotices(), std::vector<SaveStore::Notice>{SaveStore::Notice::Repaired});

    // Nothing kept is garbled, and nothing a lookup could read is missing.
    for (const std::string& key : store.Keys()) {
        ASSERT_TRUE(written.count(key)) << key;
        EXPECT_TRUE(SameBits(*store.Raw(key), written.at(key))) << key;
    }
    for (const std::string& key : readable) EXPECT_TRUE(store.Exists(key)) << key;
    for (const std::string& key : GetParam().named) EXPECT_FALSE(store.Exists(key)) << key;
    const std::vector<std::string> kept = store.Keys();
    // At least, not exactly: the repair may recover entries that the keyed lookup could not reach.
    EXPECT_GE(kept.size(), readable.size());

    // The fresh file takes writes, and holds the copied entries without the old damage.
    store.Save("TotalMoney_World0", 42.0);
    // No CommitFrame comes before this, so the 42.0 read back below depends on Close writing the
    // pending change.
    store.Close();
    errors.clear();
    SaveStore reopened;
    ASSERT_TRUE(reopened.Open(db).ok()) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(reopened.Load("TotalMoney_World0", 0.0), 42.0);
    std::vector<std::string> expected = kept;
    // TotalMoney_World0 may have been lost to the damage or kept. It is added only when missing,
    // so the expected list has it once either way, and sorting restores the order Keys uses.
    if (!std::count(expected.begin(), expected.end(), "TotalMoney_World0")) expected.push_back("TotalMoney_World0");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(reopened.Keys(), expected);
    // Still one copy: the repaired file opened as a sound one and was not moved aside again.
    EXPECT_EQ(AsideFiles(folder, Companions::Leave).size(), 1u);
}

// Keeps the first part of the file, with share between 0 and 1. The cut falls wherever the product
// lands, which need not be a page boundary.
void TruncateTo(const fs::path& db, double share) {
    fs::resize_file(db, static_cast<uintmax_t>(static_cast<double>(fs::file_size(db)) * share));
}

// Scribbles over a stretch of one of the entries' leaf pages, `share` of the way along them.
void Scribble(const fs::path& db, double share, size_t offset, size_t length) {
    // The page numbers are asked of SQLite's dbstat table, so the damage hits the entries' own
    // data however the file is laid out. The reader is closed before the bytes are rewritten.
    std::vector<int64_t> leaves;
    {
        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &reader), SQLITE_OK);
        sqlite3_stmt* pages = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT pageno FROM dbstat WHERE name = 'entries' AND pagetype = 'leaf' ORDER BY pageno", -1,
                                     &pages, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(reader);
        while (sqlite3_step(pages) == SQLITE_ROW) leaves.push_back(sqlite3_column_int64(pages, 0));
        sqlite3_finalize(pages);
        sqlite3_close(reader);
    }
    ASSERT_GT(leaves.size(), 4u);
    // A share below 1 keeps the index in range: with 10 leaves, 0.5 picks index 5. Leaves are in
    // page order, not key order.
    const int64_t page = leaves[static_cast<size_t>(static_cast<double>(leaves.size()) * share)];
    std::string bytes = ReadFile(db);
    // SQLite numbers pages from 1, so page 3 with offset 3000 starts at 2 * 4096 + 3000 = 11192.
    // Offset plus length must not pass 4096, or the next page is damaged as well.
    const size_t start = static_cast<size_t>(page - 1) * 4096 + offset;
    // A varying pattern, 0xa5 then 0xba and so on, cut to the low byte, so the stretch is not one
    // repeated value.
    for (size_t i = 0; i < length; ++i) bytes[start + i] = static_cast<char>(0xa5 ^ (i * 31));
    WriteFile(db, bytes);
}

// CutInsideAPage removes a page and 1000 bytes more, leaving 3096 bytes of a broken last page. The
// scribbled cases differ in what they hit: the start of a leaf, a whole leaf, or only bytes 3000
// to 3999.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveStorePartlyDamaged,
    ::testing::Values(PartialDamage{"CutAtAQuarter", [](const fs::path& db) { TruncateTo(db, 0.25); }, {}},
                      PartialDamage{"CutInTheMiddle", [](const fs::path& db) { TruncateTo(db, 0.5); }, {}},
                      PartialDamage{"CutNearTheEnd", [](const fs::path& db) { TruncateTo(db, 0.93); }, {}},
                      PartialDamage{"CutInsideAPage", [](const fs::path& db) { fs::resize_file(db, fs::file_size(db) - 4096 - 1000); }, {}},
                      PartialDamage{"PageHeaderOverwritten", [](const fs::path& db) { Scribble(db, 0.2, 0, 600); }, {}},
                      PartialDamage{"PageOverwrittenWhole", [](const fs::path& db) { Scribble(db, 0.7, 0, 4096); }, {}},
                      PartialDamage{"PageCellsOverwritten", [](const fs::path& db) { Scribble(db, 0.5, 3000, 1000); }, {}},
                      PartialDamage{
                          "WrongValueTypes",
                          [](const fs::path& db) {
                              // The file stays sound as a database; only the values are wrong:
                              // text for a double, a two-byte blob for a float, an unknown type
                              // number, and 7 for a bool. Each row changed here needs its key in
                              // the named list below.
                              ExecSql(db,
                                      "UPDATE entries SET value = 'lots' WHERE file = 'btnName_W3Card7' AND entry = 'Amount';"
                                      "UPDATE entries SET value = x'0102' WHERE file = 'btnName_W1Card2' AND entry = 'Speed';"
                                      "UPDATE entries SET type = 99 WHERE file = '' AND entry = 'TotalMoney_World5';"
                                      "UPDATE entries SET value = 7 WHERE file = 'btnName_W0Card0' AND entry = 'Managed';");
                          },
                          {"btnName_W3Card7?tag=Amount", "btnName_W1Card2?tag=Speed", "TotalMoney_World5", "btnName_W0Card0?tag=Managed"}}),
    [](const auto& row) { return std::string(row.param.name); });

// An empty file holds nothing to lose, so unlike the damaged cases Open succeeds and logs a
// warning, not an error.
TEST_F(SaveStoreDatabase, AnEmptyFileIsReplacedWithALineSayingSo) {
    WriteFile(db, "");
    std::vector<std::string> warnings;
    // Replaces the fixture's sink to catch warnings as well, and still feeds errors. The returned
    // sink can be dropped, since TearDown restores the one saved in SetUp.
    Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    SaveStore store;
    EXPECT_TRUE(store.Open(db).ok());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(db.string() + " was empty"), std::string::npos) << warnings[0];
    EXPECT_TRUE(errors.empty());
    store.Save("TotalMoney_MainScene", 7.5);
    store.Close();
    SaveStore reopened;
    ASSERT_TRUE(reopened.Open(db).ok());
    EXPECT_EQ(reopened.Load("TotalMoney_MainScene", 0.0), 7.5);
    // Still one warning after the second Open: the file now has contents, because Close wrote the
    // pending entry.
    EXPECT_EQ(warnings.size(), 1u);
}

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
        // The -shm file is skipped because this test does not write its contents, so there is
        // nothing to compare them with.
        if (!file.string().ends_with("-shm")) contents.push_back(ReadFile(file));
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damaged save", "its wal", "second damaged save"}));
    const auto wal = std::find_if(aside.begin(), aside.end(), [](const fs::path& p) { return p.string().ends_with("-wal"); });
    ASSERT_NE(wal, aside.end());
    EXPECT_EQ(ReadFile(*wal), "its wal");
    // Dropping the 4 characters of "-wal" must give the name of a moved database, which shows the
    // pair kept matching names and SQLite could still find the WAL for it.
    EXPECT_TRUE(fs::exists(wal->string().substr(0, wal->string().size() - 4)));
}

// --- kill -9 ---

constexpr int kSlots = 40;
// How many of the latest frame entries stay in the file. The child's deletions and the checks in
// ExpectWholeFrame both build on it.
constexpr int kRolling = 5;

std::string SlotKey(int slot) { return "Crash?tag=Slot" + std::to_string(slot); }
std::string RollingKey(int32_t frame) { return "Frames?tag=" + std::to_string(frame); }

// The child's frame loop: every frame changes many entries, adds one and deletes an old one,
// and reports each frame number only after its commit returned.
[[noreturn]] void RunFramesUntilKilled(const fs::path& db, int reportFd) {
    // Runs in the forked child and leaves only through _exit, so neither the test framework's
    // clean-up nor the fixture's TearDown runs there and removes the folder the parent still
    // needs. The distinct exit codes show up in the parent's status message.
    SaveStore store;
    if (!store.Open(db)) ::_exit(3);
    // Continues from the last committed frame, so the rounds build one long history in the same
    // file.
    int32_t frame = store.Load("Frame", 0);
    for (int guard = 0; guard < 10'000'000; ++guard) {
        ++frame;
        store.Save("Frame", frame);
        // Each value depends on the frame number, so a mix of two frames is visible. Steps of
        // 0.125 are exact in binary: frame 10, slot 3 is 10.375.
        for (int slot = 0; slot < kSlots; ++slot) store.Save(SlotKey(slot), frame + slot * 0.125);
        store.Save("Crash?tag=Text", std::to_string(frame));
        // The length changes too: frame 10 stores three times 5.0, and frame 7 stores an empty
        // list.
        store.Save("Crash?tag=List", std::vector<double>(static_cast<size_t>(frame % 7), frame * 0.5));
        store.Save(RollingKey(frame), frame);
        // Frame 10 deletes the entry of frame 5 and leaves 6 to 10. In the first frames the key is
        // zero or negative and names an entry that was never saved.
        store.DeleteKey(RollingKey(frame - kRolling));
        if (!store.CommitFrame()) ::_exit(4);
        if (::write(reportFd, &frame, sizeof frame) != sizeof frame) ::_exit(5);
    }
    ::_exit(6);
}

// Rebuilds what the child saved for this frame and compares it entry by entry. One value left from
// the frame before or taken from the one after would mean a torn commit.
void ExpectWholeFrame(const SaveStore& store, int32_t frame) {
    EXPECT_EQ(store.Load("Crash?tag=Text", ""), std::to_string(frame));
    for (int slot = 0; slot < kSlots; ++slot) EXPECT_EQ(store.Load(SlotKey(slot), -1.0), frame + slot * 0.125) << slot;
    EXPECT_EQ(store.Load("Crash?tag=List", std::vector<double>{-1.0}), std::vector<double>(static_cast<size_t>(frame % 7), frame * 0.5));
    // The bound older > 0 covers the start of the history: at frame 3 only entries 3, 2 and 1
    // exist.
    for (int32_t older = frame; older > 0 && older > frame - kRolling; --older) {
        EXPECT_EQ(store.Load(RollingKey(older), -1), older) << "frame " << frame;
    }
    EXPECT_FALSE(store.Exists(RollingKey(frame - kRolling)));
    // The 3 are Frame, Text and List. From frame 5 on the total is 40 + 3 + 5 = 48, so a leftover
    // entry fails the test even if nothing else looks for it.
    EXPECT_EQ(store.entryCount(), static_cast<size_t>(kSlots + 3 + std::min(frame, kRolling)));
}

TEST_F(SaveStoreDatabase, KillNineLosesAtMostTheLastFrameAndNeverTearsOne) {
    // Seeded from the clock, so each run kills the child at other points.
    std::mt19937 random(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    int32_t lastReported = 0;
    for (int round = 0; round < 8; ++round) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            // Never returns, which keeps the child from going on with the parent's part of the
            // test.
            RunFramesUntilKilled(db, report[1]);
        }
        ::close(report[1]);

        // Kill after a varying number of frames, at a varying point inside the next one.
        const int framesToWait = std::uniform_int_distribution<int>(5, 400)(random);
        int32_t frame = 0;
        // A read that comes up short ends the wait: if the child exits early, the pipe reaches its
        // end because the parent closed its own write end above. The status check below then
        // reports that exit.
        for (int seen = 0; seen < framesToWait && ::read(report[0], &frame, sizeof frame) == sizeof frame; ++seen) lastReported = frame;
        ::usleep(std::uniform_int_distribution<unsigned>(0, 400)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting first makes sure the child is gone before its database is opened, and that no
        // further frame can enter the pipe while it is drained.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Frames reported before the kill landed were committed too.
        while (::read(report[0], &frame, sizeof frame) == sizeof frame) lastReported = frame;
        ::close(report[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended early, status " << status;

        SaveStore store;
        ASSERT_TRUE(store.Open(db).ok()) << "round " << round;
        const int32_t committed = store.Load("Frame", 0);
        EXPECT_GE(committed, lastReported) << "round " << round;
        // The child may die after its commit returned but before the write to the pipe, so the
        // file can be one frame ahead of the last report, never more.
        EXPECT_LE(committed, lastReported + 1) << "round " << round;
        ExpectWholeFrame(store, committed);
        if (HasFailure()) return;
        // The unreported frame, if there was one, now counts as known, so the next round must not
        // fall behind it.
        lastReported = committed;
    }
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace engine_test
