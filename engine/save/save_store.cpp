#include "engine/save/save_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <unordered_map>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::string_view kTagSeparator = "?tag=";

struct KeyParts {
    std::string_view file;
    std::string_view entry;
};

// The first "?tag=" after a non-empty file name splits a key; anything else is a plain key of
// the default file "". Joining the parts again gives back the same key.
KeyParts SplitKey(std::string_view key) {
    const size_t at = key.find(kTagSeparator);
    if (at == std::string_view::npos || at == 0) return {{}, key};
    return {key.substr(0, at), key.substr(at + kTagSeparator.size())};
}

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// The type column holds the variant index; these asserts keep files written by older builds readable.
using Value = SaveStore::Value;
static_assert(std::variant_size_v<Value> == 7);
static_assert(std::is_same_v<std::variant_alternative_t<0, Value>, int32_t>);
static_assert(std::is_same_v<std::variant_alternative_t<1, Value>, float>);
static_assert(std::is_same_v<std::variant_alternative_t<2, Value>, double>);
static_assert(std::is_same_v<std::variant_alternative_t<3, Value>, bool>);
static_assert(std::is_same_v<std::variant_alternative_t<4, Value>, std::string>);
static_assert(std::is_same_v<std::variant_alternative_t<5, Value>, std::vector<bool>>);
static_assert(std::is_same_v<std::variant_alternative_t<6, Value>, std::vector<double>>);

const char* TypeName(size_t index) {
    static constexpr const char* kNames[] = {"int", "float", "double", "bool", "string", "bool list", "double list"};
    return index < std::size(kNames) ? kNames[index] : "?";
}

template <class T, size_t I = 0>
constexpr size_t IndexOf() {
    if constexpr (std::is_same_v<std::variant_alternative_t<I, Value>, T>) {
        return I;
    } else {
        return IndexOf<T, I + 1>();
    }
}

bool SameBits(int32_t a, int32_t b) { return a == b; }
bool SameBits(bool a, bool b) { return a == b; }
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
bool SameBits(const std::string& a, const std::string& b) { return a == b; }
bool SameBits(const std::vector<bool>& a, const std::vector<bool>& b) { return a == b; }
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](double x, double y) { return SameBits(x, y); });
}

// Floats and doubles go to disk as their raw bits, little-endian, so every value comes back exactly.
void AppendBits(std::string& out, uint64_t bits, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xffu));
}
uint64_t ReadBits(const unsigned char* in, int bytes) {
    uint64_t bits = 0;
    for (int i = 0; i < bytes; ++i) bits |= static_cast<uint64_t>(in[i]) << (8 * i);
    return bits;
}

std::optional<double> NumberOf(const Value& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) return *i;
    if (const auto* f = std::get_if<float>(&value)) return static_cast<double>(*f);
    if (const auto* d = std::get_if<double>(&value)) return *d;
    return std::nullopt;
}

std::optional<int32_t> SaturatedInt(double number) {
    if (std::isnan(number)) return std::nullopt;
    if (number >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (number <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(number);
}

void WarnType(std::string_view key, const Value& held, size_t wanted) {
    std::string line = "save: '";
    line.append(key).append("' holds a value of type ").append(TypeName(held.index())).append(", not ");
    line.append(TypeName(wanted)).append("; using the default");
    Log::Warning(line);
}

template <class T>
void AppendNumber(std::string& out, T number) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, written.ptr);
}

std::string TimeSuffix() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

bool AnyExists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec) || std::filesystem::exists(WithSuffix(file, "-wal"), ec) ||
           std::filesystem::exists(WithSuffix(file, "-shm"), ec);
}

// Moves the database and its -wal/-shm to "<file>.broken-<time>[-N]"; never replaces an earlier copy.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
    const std::filesystem::path base = WithSuffix(file, ".broken-" + TimeSuffix());
    std::filesystem::path aside = base;
    for (int counter = 2; AnyExists(aside); ++counter) aside = WithSuffix(base, "-" + std::to_string(counter));
    for (std::string_view suffix : {"", "-wal", "-shm"}) {
        const auto from = WithSuffix(file, suffix);
        std::error_code ec;
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, WithSuffix(aside, suffix), ec);
        if (ec) return Result<std::filesystem::path>::Fail("cannot move " + from.string() + " aside: " + ec.message());
    }
    return aside;
}

enum class OpenOutcome { Ok, Damaged, Unavailable };

// Errors that say the file's content is not a save we can read, as opposed to a file we cannot reach.
OpenOutcome Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH: return OpenOutcome::Damaged;
        default: return OpenOutcome::Unavailable;
    }
}

}  // namespace

struct SaveStore::Impl {
    struct Entry {
        Value value;
        bool dirty = false;
        // Deleted entries stay as tombstones until the commit that removes their row.
        bool deleted = false;
    };
    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
    using Node = Map::value_type;

    struct Opened {
        OpenOutcome outcome = OpenOutcome::Ok;
        std::string reason;
    };

    ~Impl() { CloseDatabase(); }

    const Value* FindLive(std::string_view key) const {
        const auto it = m_entries.find(key);
        if (it == m_entries.end() || it->second.deleted) return nullptr;
        return &it->second.value;
    }

    template <class T>
    void Store(std::string_view key, T&& value) {
        using Type = std::decay_t<T>;
        auto it = m_entries.find(key);
        if (it == m_entries.end()) {
            it = m_entries.emplace(std::string(key), Entry{Value(std::in_place_type<Type>, std::forward<T>(value))}).first;
            BecameLive(it->first);
            MarkDirty(*it);
            return;
        }
        Entry& entry = it->second;
        if (entry.deleted) {
            entry.deleted = false;
            entry.value.template emplace<Type>(std::forward<T>(value));
            BecameLive(it->first);
        } else if (auto* same = std::get_if<Type>(&entry.value)) {
            // The game rewrites unchanged values every frame; those must not cost a disk write.
            if (SameBits(*same, value)) return;
            *same = std::forward<T>(value);
        } else {
            entry.value.template emplace<Type>(std::forward<T>(value));
        }
        MarkDirty(*it);
    }

    void Remove(Node& node) {
        if (node.second.deleted) return;
        node.second.deleted = true;
        node.second.value = Value{};
        BecameDead(node.first);
        MarkDirty(node);
    }

    void MarkDirty(Node& node) {
        if (node.second.dirty) return;
        node.second.dirty = true;
        m_dirty.push_back(&node);
    }

    void BecameLive(std::string_view key) {
        ++m_liveCount;
        const std::string_view file = SplitKey(key).file;
        if (file.empty()) return;
        if (auto it = m_fileCounts.find(file); it != m_fileCounts.end()) {
            ++it->second;
        } else {
            m_fileCounts.emplace(std::string(file), 1);
        }
    }

    void BecameDead(std::string_view key) {
        --m_liveCount;
        const std::string_view file = SplitKey(key).file;
        if (file.empty()) return;
        if (auto it = m_fileCounts.find(file); it != m_fileCounts.end() && --it->second == 0) m_fileCounts.erase(it);
    }

    // After a commit (or without a database) the marks go and tombstones leave the map.
    void DropPending() {
        for (Node* node : m_dirty) {
            if (node->second.deleted) {
                if (const auto it = m_entries.find(node->first); it != m_entries.end()) m_entries.erase(it);
            } else {
                node->second.dirty = false;
            }
        }
        m_dirty.clear();
        m_wipePending = false;
    }

    void ClearMemory() {
        m_entries.clear();
        m_dirty.clear();
        m_fileCounts.clear();
        m_liveCount = 0;
        m_wipePending = false;
    }

    // --- database ---

    Opened Fail(int rc, std::string what) {
        std::string reason = std::move(what);
        if (m_db) reason.append(": ").append(sqlite3_errmsg(m_db));
        CloseDatabase();
        return {Classify(rc), std::move(reason)};
    }

    int Exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

    Opened OpenDatabase(const std::filesystem::path& file) {
        int rc = sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "cannot open");
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, 200);
        // Until the file proves readable nothing may change it, not even the checkpoint and WAL
        // removal that closing does, so a damaged save is moved aside exactly as it was found.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        int version = 0;
        {
            sqlite3_stmt* statement = nullptr;
            rc = sqlite3_prepare_v2(m_db, "PRAGMA user_version", -1, &statement, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) version = sqlite3_column_int(statement, 0);
            sqlite3_finalize(statement);
            if (rc != SQLITE_ROW) return Fail(rc, "cannot read the schema version");
        }
        if (version > kSchemaVersion) {
            CloseDatabase();
            return {OpenOutcome::Damaged,
                    "schema version " + std::to_string(version) + " is newer than " + std::to_string(kSchemaVersion)};
        }
        if (version == 0) {
            if ((rc = Exec("PRAGMA journal_mode=WAL")) != SQLITE_OK) return Fail(rc, "cannot switch to WAL");
            rc = Exec(
                "BEGIN;"
                "CREATE TABLE IF NOT EXISTS entries(file TEXT NOT NULL, entry TEXT NOT NULL, type INTEGER NOT NULL,"
                " value, PRIMARY KEY(file, entry)) WITHOUT ROWID;"
                "PRAGMA user_version=1;"
                "COMMIT;");
            if (rc != SQLITE_OK) return Fail(rc, "cannot create the schema");
        }

        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&m_begin, "BEGIN"},
            {&m_commit, "COMMIT"},
            {&m_rollback, "ROLLBACK"},
            {&m_upsert, "INSERT OR REPLACE INTO entries(file, entry, type, value) VALUES(?1, ?2, ?3, ?4)"},
            {&m_deleteOne, "DELETE FROM entries WHERE file = ?1 AND entry = ?2"},
            {&m_deleteAll, "DELETE FROM entries"},
            {&m_checkpoint, "PRAGMA wal_checkpoint(FULL)"},
        };
        for (const auto& [target, sql] : statements) {
            rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr);
            if (rc != SQLITE_OK) return Fail(rc, "unexpected layout");
        }

        Map loaded;
        size_t skipped = 0;
        sqlite3_stmt* select = nullptr;
        rc = sqlite3_prepare_v2(m_db, "SELECT file, entry, type, value FROM entries", -1, &select, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "unexpected layout");
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            std::string key(ColumnText(select, 0));
            if (!key.empty()) key.append(kTagSeparator);
            key.append(ColumnText(select, 1));
            auto value = ReadValue(select);
            if (!value || !loaded.emplace(std::move(key), Entry{std::move(*value)}).second) ++skipped;
        }
        sqlite3_finalize(select);
        if (rc != SQLITE_DONE) return Fail(rc, "cannot read the entries");

        if ((rc = Exec("PRAGMA journal_mode=WAL")) != SQLITE_OK) return Fail(rc, "cannot switch to WAL");
        if ((rc = Exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return Fail(rc, "cannot set synchronous");
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

        if (skipped > 0) {
            Log::Warning("save: skipped " + std::to_string(skipped) + " unreadable entries in " + file.string());
        }
        ClearMemory();
        m_entries = std::move(loaded);
        for (const auto& node : m_entries) BecameLive(node.first);
        m_file = file;
        m_commitFailing = false;
        return {};
    }

    static std::string_view ColumnText(sqlite3_stmt* statement, int column) {
        const auto* text = sqlite3_column_text(statement, column);
        if (!text) return {};
        return {reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, column))};
    }

    static std::optional<Value> ReadValue(sqlite3_stmt* statement) {
        const int type = sqlite3_column_int(statement, 2);
        const int storage = sqlite3_column_type(statement, 3);
        const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 3));
        const auto size = static_cast<size_t>(sqlite3_column_bytes(statement, 3));
        switch (type) {
            case IndexOf<int32_t>(): {
                const sqlite3_int64 number = sqlite3_column_int64(statement, 3);
                if (storage != SQLITE_INTEGER || number < INT32_MIN || number > INT32_MAX) return std::nullopt;
                return Value(static_cast<int32_t>(number));
            }
            case IndexOf<bool>(): {
                const sqlite3_int64 number = sqlite3_column_int64(statement, 3);
                if (storage != SQLITE_INTEGER || (number != 0 && number != 1)) return std::nullopt;
                return Value(number == 1);
            }
            case IndexOf<float>():
                if (storage != SQLITE_BLOB || size != 4) return std::nullopt;
                return Value(std::bit_cast<float>(static_cast<uint32_t>(ReadBits(blob, 4))));
            case IndexOf<double>():
                if (storage != SQLITE_BLOB || size != 8) return std::nullopt;
                return Value(std::bit_cast<double>(ReadBits(blob, 8)));
            case IndexOf<std::string>():
                if (storage != SQLITE_TEXT) return std::nullopt;
                return Value(std::string(ColumnText(statement, 3)));
            case IndexOf<std::vector<bool>>(): {
                if (storage != SQLITE_BLOB && storage != SQLITE_NULL) return std::nullopt;
                std::vector<bool> list(size);
                for (size_t i = 0; i < size; ++i) list[i] = blob[i] != 0;
                return Value(std::move(list));
            }
            case IndexOf<std::vector<double>>(): {
                if ((storage != SQLITE_BLOB && storage != SQLITE_NULL) || size % 8 != 0) return std::nullopt;
                std::vector<double> list(size / 8);
                for (size_t i = 0; i < list.size(); ++i) list[i] = std::bit_cast<double>(ReadBits(blob + 8 * i, 8));
                return Value(std::move(list));
            }
            default: return std::nullopt;
        }
    }

    void CloseDatabase() {
        for (sqlite3_stmt** statement : {&m_begin, &m_commit, &m_rollback, &m_upsert, &m_deleteOne, &m_deleteAll, &m_checkpoint}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        if (m_db) sqlite3_close(m_db);
        m_db = nullptr;
    }

    // Runs a cached statement once; false with the error text in m_error on failure.
    bool Run(sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
        if (!ok) m_error = sqlite3_errmsg(m_db);
        sqlite3_reset(statement);
        return ok;
    }

    bool BindValue(const Value& value) {
        m_blob.clear();
        const int index = static_cast<int>(value.index());
        sqlite3_bind_int(m_upsert, 3, index);
        switch (value.index()) {
            case IndexOf<int32_t>(): return sqlite3_bind_int(m_upsert, 4, std::get<int32_t>(value)) == SQLITE_OK;
            case IndexOf<bool>(): return sqlite3_bind_int(m_upsert, 4, std::get<bool>(value) ? 1 : 0) == SQLITE_OK;
            case IndexOf<float>(): AppendBits(m_blob, std::bit_cast<uint32_t>(std::get<float>(value)), 4); break;
            case IndexOf<double>(): AppendBits(m_blob, std::bit_cast<uint64_t>(std::get<double>(value)), 8); break;
            case IndexOf<std::string>(): {
                const auto& text = std::get<std::string>(value);
                return sqlite3_bind_text(m_upsert, 4, text.data(), static_cast<int>(text.size()), SQLITE_STATIC) == SQLITE_OK;
            }
            case IndexOf<std::vector<bool>>():
                for (bool flag : std::get<std::vector<bool>>(value)) m_blob.push_back(flag ? '\1' : '\0');
                break;
            case IndexOf<std::vector<double>>():
                for (double number : std::get<std::vector<double>>(value)) AppendBits(m_blob, std::bit_cast<uint64_t>(number), 8);
                break;
            default: return false;
        }
        // A pointer that is never null keeps an empty list a zero-length blob rather than NULL.
        return sqlite3_bind_blob(m_upsert, 4, m_blob.data(), static_cast<int>(m_blob.size()), SQLITE_STATIC) == SQLITE_OK;
    }

    // A null pointer would bind NULL, so empty parts point at a literal.
    static void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
        sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }

    static void BindKey(sqlite3_stmt* statement, std::string_view key) {
        const KeyParts parts = SplitKey(key);
        BindText(statement, 1, parts.file);
        BindText(statement, 2, parts.entry);
    }

    Status WritePending() {
        bool ok = Run(m_begin);
        if (ok && m_wipePending) ok = Run(m_deleteAll);
        for (size_t i = 0; ok && i < m_dirty.size(); ++i) {
            const Node& node = *m_dirty[i];
            if (node.second.deleted) {
                BindKey(m_deleteOne, node.first);
                ok = Run(m_deleteOne);
            } else {
                BindKey(m_upsert, node.first);
                ok = BindValue(node.second.value) && Run(m_upsert);
                if (!ok && m_error.empty()) m_error = sqlite3_errmsg(m_db);
            }
        }
        if (ok) ok = Run(m_commit);
        if (!ok) {
            if (!sqlite3_get_autocommit(m_db)) {
                const std::string error = m_error;
                Run(m_rollback);
                m_error = error;
            }
            const std::string message = "save: commit to " + m_file.string() + " failed: " + m_error;
            // A full disk fails every frame; one line says it, the next success says it is over.
            if (!m_commitFailing) Log::Error(message);
            m_commitFailing = true;
            m_error.clear();
            return Status::Fail(message);
        }
        if (m_commitFailing) Log::Info("save: commits to " + m_file.string() + " work again");
        m_commitFailing = false;
        DropPending();
        return Status::Ok();
    }

    Map m_entries;
    std::vector<Node*> m_dirty;
    std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> m_fileCounts;
    size_t m_liveCount = 0;
    bool m_wipePending = false;

    sqlite3* m_db = nullptr;
    std::filesystem::path m_file;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_deleteOne = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    sqlite3_stmt* m_checkpoint = nullptr;
    std::string m_blob;
    std::string m_error;
    bool m_commitFailing = false;
};

SaveStore::SaveStore() : m_impl(std::make_unique<Impl>()) {}

SaveStore::~SaveStore() { Close(); }

Status SaveStore::Open(const std::filesystem::path& databaseFile) {
    Close();
    const std::string name = databaseFile.string();
    if (databaseFile.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(databaseFile.parent_path(), ec);
        if (ec) {
            const std::string message = "save: cannot create the folder of " + name + ": " + ec.message();
            Log::Error(message);
            return Status::Fail(message);
        }
    }

    const Impl::Opened first = m_impl->OpenDatabase(databaseFile);
    if (first.outcome == OpenOutcome::Ok) return Status::Ok();
    if (first.outcome == OpenOutcome::Unavailable) {
        // Locked or unreachable is no reason to give up the player's save; keep it and run in memory.
        const std::string message = "save: cannot use " + name + " (" + first.reason + "); keeping the save in memory only";
        Log::Error(message);
        return Status::Fail(message);
    }

    const auto aside = MoveAside(databaseFile);
    if (!aside) {
        const std::string message = "save: cannot read " + name + " (" + first.reason + ") and " + aside.message() +
                                    "; keeping the save in memory only";
        Log::Error(message);
        return Status::Fail(message);
    }
    std::string message = "save: cannot read " + name + " (" + first.reason + "); moved it aside to " +
                          aside->string() + " and started a fresh save";
    const Impl::Opened fresh = m_impl->OpenDatabase(databaseFile);
    if (fresh.outcome != OpenOutcome::Ok) {
        message = "save: cannot read " + name + " (" + first.reason + "), moved it aside to " + aside->string() +
                  ", and cannot start a fresh one (" + fresh.reason + "); keeping the save in memory only";
    }
    Log::Error(message);
    return Status::Fail(message);
}

void SaveStore::Close() {
    if (!m_impl->m_db) return;
    if (const Status synced = Sync(); !synced) Log::Error("save: closing with unsaved changes: " + synced.message());
    m_impl->CloseDatabase();
}

bool SaveStore::isOpen() const { return m_impl->m_db != nullptr; }

bool SaveStore::Exists(std::string_view key) const {
    return m_impl->FindLive(key) || m_impl->m_fileCounts.find(key) != m_impl->m_fileCounts.end();
}

int32_t SaveStore::Load(std::string_view key, int32_t defaultValue) const {
    const Value* value = m_impl->FindLive(key);
    if (!value) return defaultValue;
    if (const auto number = NumberOf(*value)) {
        if (const auto converted = SaturatedInt(*number)) return *converted;
    }
    WarnType(key, *value, IndexOf<int32_t>());
    return defaultValue;
}

float SaveStore::Load(std::string_view key, float defaultValue) const {
    const Value* value = m_impl->FindLive(key);
    if (!value) return defaultValue;
    if (const auto* exact = std::get_if<float>(value)) return *exact;
    if (const auto number = NumberOf(*value)) return static_cast<float>(*number);
    WarnType(key, *value, IndexOf<float>());
    return defaultValue;
}

double SaveStore::Load(std::string_view key, double defaultValue) const {
    const Value* value = m_impl->FindLive(key);
    if (!value) return defaultValue;
    if (const auto number = NumberOf(*value)) return *number;
    WarnType(key, *value, IndexOf<double>());
    return defaultValue;
}

namespace {
template <class T>
T LoadExact(const Value* value, std::string_view key, const T& defaultValue) {
    if (!value) return defaultValue;
    if (const auto* exact = std::get_if<T>(value)) return *exact;
    WarnType(key, *value, IndexOf<T>());
    return defaultValue;
}
}  // namespace

bool SaveStore::Load(std::string_view key, bool defaultValue) const { return LoadExact(m_impl->FindLive(key), key, defaultValue); }

std::string SaveStore::Load(std::string_view key, const std::string& defaultValue) const {
    return LoadExact(m_impl->FindLive(key), key, defaultValue);
}

std::vector<bool> SaveStore::Load(std::string_view key, const std::vector<bool>& defaultValue) const {
    return LoadExact(m_impl->FindLive(key), key, defaultValue);
}

std::vector<double> SaveStore::Load(std::string_view key, const std::vector<double>& defaultValue) const {
    return LoadExact(m_impl->FindLive(key), key, defaultValue);
}

std::optional<SaveStore::Value> SaveStore::Raw(std::string_view key) const {
    if (const Value* value = m_impl->FindLive(key)) return *value;
    return std::nullopt;
}

void SaveStore::Save(std::string_view key, int32_t value) { m_impl->Store(key, value); }
void SaveStore::Save(std::string_view key, float value) { m_impl->Store(key, value); }
void SaveStore::Save(std::string_view key, double value) { m_impl->Store(key, value); }
void SaveStore::Save(std::string_view key, bool value) { m_impl->Store(key, value); }
void SaveStore::Save(std::string_view key, std::string value) { m_impl->Store(key, std::move(value)); }
void SaveStore::Save(std::string_view key, std::vector<bool> value) { m_impl->Store(key, std::move(value)); }
void SaveStore::Save(std::string_view key, std::vector<double> value) { m_impl->Store(key, std::move(value)); }
void SaveStore::Save(std::string_view key, Value value) {
    std::visit([&](auto&& held) { m_impl->Store(key, std::move(held)); }, std::move(value));
}

void SaveStore::DeleteKey(std::string_view key) {
    const auto it = m_impl->m_entries.find(key);
    if (it != m_impl->m_entries.end()) m_impl->Remove(*it);
}

void SaveStore::DeleteFile(std::string_view file) {
    if (file.empty()) {
        Log::Warning("save: DeleteFile needs a file name; use DeleteAll to clear everything");
        return;
    }
    if (m_impl->m_fileCounts.find(file) == m_impl->m_fileCounts.end()) return;
    for (auto& node : m_impl->m_entries) {
        if (!node.second.deleted && SplitKey(node.first).file == file) m_impl->Remove(node);
    }
}

void SaveStore::DeleteAll() {
    m_impl->ClearMemory();
    m_impl->m_wipePending = true;
}

Status SaveStore::CommitFrame() {
    if (m_impl->m_dirty.empty() && !m_impl->m_wipePending) return Status::Ok();
    if (!m_impl->m_db) {
        m_impl->DropPending();
        return Status::Ok();
    }
    return m_impl->WritePending();
}

Status SaveStore::Sync() {
    if (Status committed = CommitFrame(); !committed) return committed;
    if (!m_impl->m_db) return Status::Ok();
    // A full checkpoint syncs the WAL, copies it into the database and syncs that too.
    const int rc = sqlite3_step(m_impl->m_checkpoint);
    const bool busy = rc == SQLITE_ROW && sqlite3_column_int(m_impl->m_checkpoint, 0) != 0;
    const std::string error = sqlite3_errmsg(m_impl->m_db);
    sqlite3_reset(m_impl->m_checkpoint);
    if (rc != SQLITE_ROW || busy) {
        const std::string message = "save: full sync of " + m_impl->m_file.string() + " failed: " + (busy ? "database busy" : error);
        Log::Error(message);
        return Status::Fail(message);
    }
    return Status::Ok();
}

size_t SaveStore::pendingCount() const { return m_impl->m_dirty.size() + (m_impl->m_wipePending ? 1 : 0); }

size_t SaveStore::entryCount() const { return m_impl->m_liveCount; }

std::vector<std::string> SaveStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_impl->m_liveCount);
    for (const auto& node : m_impl->m_entries) {
        if (!node.second.deleted) keys.push_back(node.first);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::string SaveStore::ToText(const Value& value) {
    std::string text;
    std::visit(
        [&](const auto& held) {
            using Type = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Type, bool>) {
                text = held ? "true" : "false";
            } else if constexpr (std::is_same_v<Type, std::string>) {
                text = held;
            } else if constexpr (std::is_same_v<Type, std::vector<bool>>) {
                text = "[";
                for (size_t i = 0; i < held.size(); ++i) text.append(i ? "," : "").append(held[i] ? "true" : "false");
                text += ']';
            } else if constexpr (std::is_same_v<Type, std::vector<double>>) {
                text = "[";
                for (size_t i = 0; i < held.size(); ++i) {
                    if (i) text += ',';
                    AppendNumber(text, held[i]);
                }
                text += ']';
            } else {
                AppendNumber(text, held);
            }
        },
        value);
    return text;
}

}  // namespace engine
