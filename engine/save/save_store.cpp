/*
 * Keeps a key-value save in memory and mirrors it to one SQLite table. Loads and saves touch only
 * the map; a change marks its node dirty, and CommitFrame or Sync runs Flush, which writes the
 * dirty nodes in one transaction and then clears the marks. Open settles on a writable file, a
 * readable file whose changes wait, or plain memory, and salvages the rows of a damaged file. A
 * failed commit leaves its changes pending for a later try. Nothing here locks, so calls from
 * several threads must not overlap.
 */
#include "engine/save/save_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::string_view kTagSeparator = "?tag=";

// Both views point into the key given to SplitKey, so they are valid only as long as that text is.
struct KeyParts {
    std::string_view file;
    std::string_view entry;
};

// The first "?tag=" after a non-empty file name splits a key; anything else is a plain key of
// the default file "". Joining the parts again gives back the same key.
KeyParts SplitKey(std::string_view key) {
    // "a.txt?tag=gold" gives the file "a.txt" and the entry "gold"; "a?tag=b?tag=c" gives "a" and
    // "b?tag=c".
    const size_t at = key.find(kTagSeparator);
    // A key that starts with the tag must stay whole: split, "?tag=x" would have an empty file,
    // and JoinKey would give back just "x".
    if (at == std::string_view::npos || at == 0) return {{}, key};
    return {key.substr(0, at), key.substr(at + kTagSeparator.size())};
}

// Being transparent, together with equal_to<>, it lets the maps look up a string_view without
// building a std::string for each call.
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

// The names follow the variant order checked above. A type number from a damaged row can be out of
// range; a negative one turns into a huge index, and both give "?".
const char* TypeName(size_t index) {
    static constexpr const char* kNames[] = {"int", "float", "double", "bool", "string", "bool list", "double list"};
    return index < std::size(kNames) ? kNames[index] : "?";
}

// Walks the alternatives at compile time: double is compared with index 0, then 1, and matches at
// 2. A type that is not in the variant does not compile.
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
// Compared as bits, a NaN equals the same NaN, so saving it again costs no write, while 0.0 and
// -0.0 differ and the change of sign is stored.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
bool SameBits(const std::string& a, const std::string& b) { return a == b; }
bool SameBits(const std::vector<bool>& a, const std::vector<bool>& b) { return a == b; }
// Plain == on the vectors would compare by value and report a list that holds a NaN as changed on
// every save.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](double x, double y) { return SameBits(x, y); });
}

// Floats and doubles go to disk as their raw bits, little-endian, so every value comes back exactly.
void AppendBits(std::string& out, uint64_t bits, int bytes) {
    // Lowest byte first: the float 1.0f has the bits 0x3f800000 and becomes 00 00 80 3f.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xffu));
}
uint64_t ReadBits(const unsigned char* in, int bytes) {
    uint64_t bits = 0;
    // The cast to 64 bits comes before the shift, because a byte promoted to int cannot be shifted
    // by 32 or more.
    for (int i = 0; i < bytes; ++i) bits |= static_cast<uint64_t>(in[i]) << (8 * i);
    return bits;
}

// A bool is not a number here, so a stored true is a type mismatch for the numeric loads rather
// than 1.
std::optional<double> NumberOf(const Value& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) return *i;
    if (const auto* f = std::get_if<float>(&value)) return static_cast<double>(*f);
    if (const auto* d = std::get_if<double>(&value)) return *d;
    return std::nullopt;
}

// The bounds are tested before the cast, since casting an out-of-range double to an integer is
// undefined. 3e9 gives 2147483647, -2.9 gives -2, and NaN gives nothing.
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

// to_chars ignores the locale and writes the shortest text that reads back as the same number:
// 0.1f gives "0.1" and 1.0 gives "1".
template <class T>
void AppendNumber(std::string& out, T number) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, written.ptr);
}

// Local time to the second, so two calls within one second give the same text; MoveAside adds a
// counter for that case.
std::string TimeSuffix() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// Appends to the name itself: "save.db" with "-wal" gives "save.db-wal", where the / operator
// would give a file inside a folder "save.db".
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

// A stray -wal or -shm also makes a name taken, because SQLite would pair it with a database moved
// there.
bool AnyExists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec) || std::filesystem::exists(WithSuffix(file, "-wal"), ec) ||
           std::filesystem::exists(WithSuffix(file, "-shm"), ec);
}

// Moves the database and its -wal/-shm to "<file>.broken-<time>[-N]"; never replaces an earlier copy.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
    const std::filesystem::path base = WithSuffix(file, ".broken-" + TimeSuffix());
    std::filesystem::path aside = base;
    // Each try starts from the base, so the endings run "-2", "-3" instead of piling up as "-2-3".
    for (int counter = 2; AnyExists(aside); ++counter) aside = WithSuffix(base, "-" + std::to_string(counter));
    // The three move under matching names, because the -wal may hold commits that are not yet in
    // the database file.
    for (std::string_view suffix : {"", "-wal", "-shm"}) {
        const auto from = WithSuffix(file, suffix);
        std::error_code ec;
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, WithSuffix(aside, suffix), ec);
        // The first failed rename ends the move, and Open then starts no fresh file at this path.
        if (ec) return Result<std::filesystem::path>::Fail("cannot move " + from.string() + " aside: " + ec.message());
    }
    return aside;
}

// Damaged makes Open move the file aside and start afresh; Unavailable leaves the file where it
// is.
enum class OpenOutcome { Ok, Damaged, Unavailable };

// Errors that say the file's content is not a save we can read, as opposed to a file we cannot reach.
OpenOutcome Classify(int rc) {
    // The low byte of an extended code is the primary one: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xff is 10, which is SQLITE_IOERR.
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

// A failed write is nearly always a full disk or quota; SQLite often no longer has its errno.
bool IsNoSpace(int rc, int systemErrno) {
    // The two whole-code comparisons need extended result codes, which Connect turns on.
    if ((rc & 0xff) == SQLITE_FULL || rc == SQLITE_IOERR_SHMSIZE || rc == SQLITE_IOERR_WRITE) return true;
    return (rc & 0xff) == SQLITE_IOERR && (systemErrno == ENOSPC || systemErrno == EDQUOT || systemErrno == EFBIG);
}

// Busy passes once the other connection lets go, so WritePending does not pause saving for it.
bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// Anything shorter holds no database header, so it was cut short or never was a save.
constexpr uintmax_t kSmallestDatabase = 512;
// At most this many unreadable keys are named in the damage text; the rest are only counted.
constexpr size_t kNamedKeys = 8;
// Each gap costs a search of many queries, so a file broken all over is given up after this many.
constexpr int kMaxGaps = 200;

// A position in the entries' order, "file\0entry" as a fixed-width big-endian number, so the
// reader can bisect its way past a page it cannot read.
constexpr size_t kProbeBytes = 48;
using Probe = std::array<uint8_t, kProbeBytes>;

// "a" and "b" give 61 00 62 and then zeros. Text past 48 bytes is cut off, so long keys with the
// same start share a probe; the reader therefore also compares rows with the last one it read.
Probe ProbeOf(std::string_view file, std::string_view entry) {
    Probe probe{};
    size_t at = 0;
    for (char c : file) {
        if (at == kProbeBytes) return probe;
        probe[at++] = static_cast<uint8_t>(c);
    }
    // A file name that fills all 48 bytes leaves no room for the separator, and the entry then
    // adds nothing.
    if (at < kProbeBytes) ++at;  // the separator is a zero
    for (char c : entry) {
        if (at == kProbeBytes) return probe;
        probe[at++] = static_cast<uint8_t>(c);
    }
    return probe;
}

// Monotone: a larger probe never gives a smaller (file, entry).
std::pair<std::string, std::string> KeyOfProbe(const Probe& probe) {
    // The first zero byte ends the file part: 61 00 62 and zeros give ("a", "b"). With no zero at
    // all, the whole probe is the file name and the entry is empty.
    const auto zero = std::find(probe.begin(), probe.end(), uint8_t{0});
    std::string file(probe.begin(), zero);
    std::string entry;
    if (zero != probe.end()) {
        // Trailing zeros are padding; kept, they would make the entry longer than the one the
        // probe was built from.
        auto last = probe.end();
        while (last != zero + 1 && *(last - 1) == 0) --last;
        entry.assign(zero + 1, last);
    }
    return {std::move(file), std::move(entry)};
}

// Adds the two numbers and halves the sum, rounding down. The bit that overflows the top byte
// stays in carry, so the sum of two large positions does not wrap.
Probe Midpoint(const Probe& lo, const Probe& hi) {
    Probe sum{};
    unsigned carry = 0;
    for (size_t i = kProbeBytes; i-- > 0;) {
        const unsigned total = unsigned{lo[i]} + unsigned{hi[i]} + carry;
        sum[i] = static_cast<uint8_t>(total & 0xffu);
        carry = total >> 8;
    }
    Probe half{};
    for (size_t i = 0; i < kProbeBytes; ++i) {
        // The bit shifted out of one byte becomes the top bit of the next: 01 00 halves to 00 80.
        half[i] = static_cast<uint8_t>((carry << 7) | (sum[i] >> 1));
        carry = sum[i] & 1u;
    }
    return half;
}

// The game's keys are printable UTF-8; anything else is what a damaged page makes of its bytes.
bool PlausibleKey(std::string_view key) {
    // Each pass takes one character. "é" is c3 a9: the first byte gives length 2, and the second
    // must have the form 10xxxxxx.
    for (size_t i = 0; i < key.size();) {
        const auto byte = static_cast<unsigned char>(key[i]);
        if (byte < 0x20 || byte == 0x7f) return false;
        size_t length = 1;
        if (byte >= 0xf0 && byte < 0xf5) {
            length = 4;
        } else if (byte >= 0xe0) {
            // The branch above took 0xf0 to 0xf4, so a byte of 0xf0 or more here is at least 0xf5
            // and starts no character.
            length = byte < 0xf0 ? 3 : 0;
        } else if (byte >= 0xc2) {
            length = 2;
        } else if (byte >= 0x80) {
            // These are 0x80 to 0xc1: continuation bytes with no start, and two start bytes that
            // could only spell ASCII the long way.
            length = 0;
        }
        // The length is tested before the bytes are read, so a key cut inside a character is
        // refused without reading past its end.
        if (length == 0 || i + length > key.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(key[i + k]) & 0xc0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

// The page size a database header states, or 0 when the file has no such header.
uint32_t PageSizeOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[100] = {};
    if (!in.read(header, sizeof header)) return 0;
    // The explicit length of 16 keeps the final NUL, which belongs to the header text.
    if (std::string_view(header, 16) != std::string_view("SQLite format 3\0", 16)) return 0;
    // The two bytes are big-endian: 10 00 means 4096. 65536 does not fit in them and is stored as
    // 1.
    uint32_t size = (static_cast<uint32_t>(static_cast<unsigned char>(header[16])) << 8) | static_cast<unsigned char>(header[17]);
    if (size == 1) size = 65536;
    // A power of two shares no bit with the number below it; 1000 & 999 is 992, so 1000 is
    // refused. Open takes the 0 as "size unknown" and does not divide by it.
    if (size < 512 || (size & (size - 1)) != 0) return 0;
    return size;
}

// Copies the first `bytes` of a file; false when that fails.
bool CopyPrefix(const std::filesystem::path& from, const std::filesystem::path& to, uintmax_t bytes) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    std::vector<char> buffer(1 << 16);
    while (bytes > 0 && in && out) {
        const auto chunk = static_cast<std::streamsize>(std::min<uintmax_t>(bytes, buffer.size()));
        in.read(buffer.data(), chunk);
        out.write(buffer.data(), in.gcount());
        bytes -= static_cast<uintmax_t>(in.gcount());
        // A short read means the source ended early; bytes is then still above zero and the result
        // is false.
        if (in.gcount() < chunk) break;
    }
    return static_cast<bool>(out) && bytes == 0;
}

// p + step * 2^shift, or nothing past the largest position.
std::optional<Probe> AddScaled(const Probe& p, unsigned step, unsigned shift) {
    Probe sum = p;
    unsigned carry = 0;
    // shift / 8 picks the byte and shift % 8 the place in it. Step 5 with shift 9 adds 5 << 1 = 10
    // at byte 46, and 10 * 256 equals 5 * 512.
    const size_t byte = kProbeBytes - 1 - shift / 8;
    unsigned addend = step << (shift % 8);
    for (size_t i = byte + 1; i-- > 0;) {
        const unsigned total = unsigned{sum[i]} + (addend & 0xffu) + carry;
        sum[i] = static_cast<uint8_t>(total & 0xffu);
        carry = total >> 8;
        addend >>= 8;
        // Done once nothing is left to add; running out of bytes first means the sum does not fit.
        if (addend == 0 && carry == 0) return sum;
    }
    return std::nullopt;
}

// The inverse of SplitKey: an empty file gives the bare entry without a tag.
std::string JoinKey(std::string_view file, std::string_view entry) {
    std::string key(file);
    if (!key.empty()) key.append(kTagSeparator);
    key.append(entry);
    return key;
}

}  // namespace

// m_entries, m_dirty, m_fileCounts and m_liveCount describe the same data and must change
// together; Store, Remove, Adopt, DropPending and ClearMemory keep them in step.
struct SaveStore::Impl {
    struct Entry {
        Value value;
        // True while the node is listed in m_dirty, which keeps a node from being listed twice.
        bool dirty = false;
        // Deleted entries stay as tombstones until the commit that removes their row.
        bool deleted = false;
    };
    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
    using Node = Map::value_type;

    // Memory: no file, changes are dropped at commit. Open: a writable file. Waiting: the file
    // can be read but not written yet; changes stay pending until it can.
    enum class Mode { Memory, Open, Waiting };
    enum class Access { ReadWrite, ReadOnly };
    // Nothing checks the schema but reads no rows, for a reconnect where memory is newer than the
    // file.
    enum class Load { Entries, Nothing };

    // The result of one try at a file. A Damaged outcome may still carry entries, the ones that
    // could be read, for Open to copy into a fresh save.
    struct Opened {
        OpenOutcome outcome = OpenOutcome::Ok;
        std::string reason;
        // The code and errno are kept here because the connection is closed by the time Open asks
        // whether the disk was full.
        int rc = SQLITE_OK;
        int systemErrno = 0;
        Map entries;
        // Why the content counts as damaged although it could be opened.
        std::vector<std::string> damage;
    };

    // This closes without writing. The owner's destructor calls Close first, and that is where
    // pending changes are synced.
    ~Impl() { CloseDatabase(); }

    // A tombstone counts as missing. The pointer leads into the map, so use it before the next
    // change to the store.
    const Value* FindLive(std::string_view key) const {
        const auto it = m_entries.find(key);
        if (it == m_entries.end() || it->second.deleted) return nullptr;
        return &it->second.value;
    }

    template <class T>
    void Store(std::string_view key, T&& value) {
        using Type = std::decay_t<T>;
        // Four cases meet here: a new key, a tombstone, a value of the same type and one of
        // another type. All of them end in MarkDirty except a value that has not changed.
        auto it = m_entries.find(key);
        if (it == m_entries.end()) {
            // in_place_type fixes the alternative to the caller's type, so no conversion can
            // choose another one.
            it = m_entries.emplace(std::string(key), Entry{Value(std::in_place_type<Type>, std::forward<T>(value))}).first;
            BecameLive(it->first);
            MarkDirty(*it);
            return;
        }
        Entry& entry = it->second;
        if (entry.deleted) {
            // The old row may still be in the file, and the upsert will replace it. The node is
            // already listed from its removal, so MarkDirty adds nothing.
            entry.deleted = false;
            entry.value.template emplace<Type>(std::forward<T>(value));
            BecameLive(it->first);
        } else if (auto* same = std::get_if<Type>(&entry.value)) {
            // The game rewrites unchanged values every frame; those must not cost a disk write.
            if (SameBits(*same, value)) return;
            *same = std::forward<T>(value);
        } else {
            // An int 1 saved again as the float 1 is a change, because the stored type must
            // follow.
            entry.value.template emplace<Type>(std::forward<T>(value));
        }
        MarkDirty(*it);
    }

    // The node stays in the map, as its key is needed for the DELETE; the old value is released at
    // once. A second removal does nothing, so the counts drop only once.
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
        // Nodes of an unordered_map keep their address when it grows, so pointers may be held
        // here. A node may be erased only when its pointer goes too.
        m_dirty.push_back(&node);
    }

    // "a?tag=b" adds one to the total and one to "a"; a key of the default file adds only to the
    // total.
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
        // The item is erased at zero, so a name found in m_fileCounts has at least one live entry;
        // Exists and DeleteFile rely on that.
        if (auto it = m_fileCounts.find(file); it != m_fileCounts.end() && --it->second == 0) m_fileCounts.erase(it);
    }

    // After a commit (or without a database) the marks go and tombstones leave the map.
    void DropPending() {
        // Each node is listed once, so erasing one leaves no second pointer to it further on in
        // the loop.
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

    // m_dirty points into m_entries, so both are emptied together. The mode and the notices stay
    // as they are.
    void ClearMemory() {
        m_entries.clear();
        m_dirty.clear();
        m_fileCounts.clear();
        m_liveCount = 0;
        m_wipePending = false;
    }

    enum class Pending { No, Yes };

    // Replaces memory with entries read from a file; pending when they still have to reach one.
    void Adopt(Map entries, Pending pending) {
        // This zeroes the counts, and the loop below rebuilds them from the new entries.
        ClearMemory();
        m_entries = std::move(entries);
        for (auto& node : m_entries) {
            BecameLive(node.first);
            if (pending == Pending::Yes) MarkDirty(node);
        }
    }

    void Raise(Notice notice) { m_notices.push_back(notice); }

    void RaisePaused(bool noSpace) {
        // One notice for each pause, however many frames fail; savingPaused() reports this same
        // flag.
        if (m_pausedRaised) return;
        m_pausedRaised = true;
        Raise(noSpace ? Notice::PausedNoSpace : Notice::PausedCannotWrite);
    }

    void RaiseResumed() {
        // Commits that follow no announced pause raise no notice.
        if (!m_pausedRaised) return;
        m_pausedRaised = false;
        Raise(Notice::Resumed);
    }

    // --- database ---

    Opened Fail(int rc, std::string what) {
        // The error text and errno belong to the handle, so they are read before CloseDatabase
        // releases it. Without a handle the text comes from the code alone.
        Opened failed;
        failed.reason = std::move(what);
        failed.rc = rc;
        if (m_db) {
            failed.reason.append(": ").append(sqlite3_errmsg(m_db));
            failed.systemErrno = sqlite3_system_errno(m_db);
        } else {
            failed.reason.append(": ").append(sqlite3_errstr(rc));
        }
        failed.outcome = Classify(rc);
        CloseDatabase();
        return failed;
    }

    // Runs the statements in order, drops any rows and stops at the first error, whose code it
    // returns.
    int Exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

    // How a file that must not be written is opened for reading, in the order they are tried.
    enum class Reading { Exclusive, Shared, Immutable };

    int Connect(const std::filesystem::path& file, Access access, Reading reading = Reading::Exclusive) {
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        std::string name = file.string();
        if (access == Access::ReadOnly) {
            // Exclusive locking keeps the WAL index in memory: a full disk has no room for the
            // -shm file. It needs a writable handle, though nothing is written through it.
            flags = reading == Reading::Exclusive ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
            if (reading == Reading::Immutable) {
                flags |= SQLITE_OPEN_URI;
                // This name is parsed as a URI, so the path must be escaped; the other ways pass
                // the plain path.
                name = "file:" + UriPath(file) + "?immutable=1";
            }
        }
        // A failed open can still hand back a handle, which stays in m_db for the error text, so
        // the caller must go through Fail or CloseDatabase.
        const int rc = sqlite3_open_v2(name.c_str(), &m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) return rc;
        sqlite3_extended_result_codes(m_db, 1);
        // A lock held by another connection is waited for up to 200 milliseconds before the call
        // reports busy.
        sqlite3_busy_timeout(m_db, 200);
        // Until the file proves readable nothing may change it, not even the checkpoint and WAL
        // removal that closing does, so a damaged save is moved aside exactly as it was found.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // A file cut short is read up to where it ends instead of refused as a whole; nothing
        // writes the schema while this is on, and PrepareForWriting turns it off.
        Exec("PRAGMA writable_schema=ON");
        if (access == Access::ReadOnly && reading == Reading::Exclusive) return Exec("PRAGMA locking_mode=EXCLUSIVE");
        return SQLITE_OK;
    }

    static std::string UriPath(const std::filesystem::path& file) {
        std::string out;
        // A space becomes %20 and a question mark %3F, which would otherwise begin the query part.
        // Taking the bytes as unsigned keeps c >> 4 between 0 and 15 for non-ASCII names.
        for (unsigned char c : std::filesystem::absolute(file).string()) {
            if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
                out.push_back(static_cast<char>(c));
            } else {
                static constexpr char kHex[] = "0123456789ABCDEF";
                out.push_back('%');
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 15]);
            }
        }
        return out;
    }

    // One row of a single-column query, or the error code.
    int QueryText(const char* sql, std::string& out) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(statement);
        // A query that gives no row ends in SQLITE_DONE, which is not turned into SQLITE_OK and so
        // counts as a failure.
        if (rc == SQLITE_ROW) {
            out = std::string(ColumnText(statement, 0));
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) rc = sqlite3_extended_errcode(m_db);
        // After a failed prepare the statement is null, which finalize accepts.
        sqlite3_finalize(statement);
        return rc;
    }

    // Checks the file is a save of ours and reads it; the connection stays open unless it failed.
    Opened Examine(Access access, Load load) {
        std::string text;
        // This is the first real read of the file; opening alone does not notice that a file is no
        // database. The costlier checks, the quick check and the rows, come last.
        int rc = QueryText("PRAGMA user_version", text);
        if (rc != SQLITE_OK) return Fail(rc, "cannot read the schema version");
        const int version = std::atoi(text.c_str());
        // A newer save is handled as damaged, so it is moved aside whole instead of being read by
        // rules that may not fit it. No entries come back.
        if (version > kSchemaVersion) {
            CloseDatabase();
            Opened newer;
            newer.outcome = OpenOutcome::Damaged;
            newer.reason = "schema version " + std::to_string(version) + " is newer than " + std::to_string(kSchemaVersion);
            return newer;
        }
        // A new, empty file reports version 0, but so does a database that never set one; the
        // table count tells them apart.
        if (version == 0) {
            if ((rc = QueryText("SELECT count(*) FROM sqlite_schema", text)) != SQLITE_OK) return Fail(rc, "cannot read the tables");
            if (text != "0") {
                CloseDatabase();
                Opened foreign;
                foreign.outcome = OpenOutcome::Damaged;
                foreign.reason = "it is another program's database (" + text + " tables and indexes, no save schema)";
                return foreign;
            }
            // There is nothing to read and nothing may be created, so an empty database counts as
            // an empty save.
            if (access == Access::ReadOnly) return {};
            // The journal mode cannot change to WAL inside a transaction, so this comes before the
            // BEGIN below.
            if ((rc = Exec("PRAGMA writable_schema=OFF")) == SQLITE_OK) rc = Exec("PRAGMA journal_mode=WAL");
            if (rc != SQLITE_OK) return Fail(rc, "cannot switch to WAL");
            // The table and the version are committed together, so an interrupted start leaves
            // version 0 without a table, and the next open runs this again.
            rc = Exec(
                "BEGIN;"
                "CREATE TABLE IF NOT EXISTS entries(file TEXT NOT NULL, entry TEXT NOT NULL, type INTEGER NOT NULL,"
                " value, PRIMARY KEY(file, entry)) WITHOUT ROWID;"
                "PRAGMA user_version=1;"
                "COMMIT;");
            if (rc != SQLITE_OK) {
                // Some errors end the transaction by themselves; autocommit is then on again and a
                // ROLLBACK would fail.
                if (!sqlite3_get_autocommit(m_db)) Exec("ROLLBACK");
                return Fail(rc, "cannot create the schema");
            }
            return {};
        }
        {
            sqlite3_stmt* layout = nullptr;
            // Preparing is enough to prove that the table and its four columns exist; the
            // statement is not stepped, so no row is read.
            rc = sqlite3_prepare_v2(m_db, "SELECT file, entry, type, value FROM entries LIMIT 0", -1, &layout, nullptr);
            sqlite3_finalize(layout);
            if (rc != SQLITE_OK) return Fail(rc, "unexpected layout");
        }
        if (load == Load::Nothing) return {};

        Opened opened;
        rc = QueryText("PRAGMA quick_check(1)", text);
        // A damaged file goes on to the rows, some of which may be readable. Other errors, such as
        // a lock, say nothing about the content.
        if (rc != SQLITE_OK && Classify(rc) != OpenOutcome::Damaged) return Fail(rc, "cannot check the file");
        if (rc != SQLITE_OK) {
            opened.damage.push_back("fails the quick check: " + std::string(sqlite3_errmsg(m_db)));
        } else if (text != "ok") {
            opened.damage.push_back("fails the quick check: " + text);
        }
        if (Status read = ReadEntries(opened); !read) return Fail(sqlite3_extended_errcode(m_db), read.message());
        // The entries read so far go back with the Damaged outcome, and the caller closes the
        // connection.
        if (!opened.damage.empty()) opened.outcome = OpenOutcome::Damaged;
        return opened;
    }

    // Reads every row it can. A page that cannot be read is skipped by bisecting for the first
    // position after it that can; rows that cannot be decoded are named. Fails only when the
    // file cannot be reached at all.
    Status ReadEntries(Opened& opened) {
        sqlite3_stmt* all = nullptr;
        sqlite3_stmt* after = nullptr;
        sqlite3_stmt* probe = nullptr;
        const auto finish = [&] {
            sqlite3_finalize(all);
            sqlite3_finalize(after);
            sqlite3_finalize(probe);
        };
        constexpr const char* kColumns = "SELECT file, entry, type, value FROM entries";
        // This is the order of the primary key, so the rows come straight from the table's tree,
        // without a sort, up to the page that fails.
        const std::string ordered = std::string(kColumns) + " ORDER BY file, entry";
        // Strictly greater, so a scan resumed at a position does not return a row with exactly
        // that key.
        const std::string from = std::string(kColumns) + " WHERE (file, entry) > (?1, ?2) ORDER BY file, entry";
        int rc = sqlite3_prepare_v2(m_db, ordered.c_str(), -1, &all, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(m_db, from.c_str(), -1, &after, nullptr);
        // A statement of its own lets the search reset and rebind it without touching the scan.
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(m_db, (from + " LIMIT 1").c_str(), -1, &probe, nullptr);
        if (rc != SQLITE_OK) {
            finish();
            return Status::Fail("unexpected layout");
        }

        std::vector<std::string> unreadable;
        size_t unreadableCount = 0;
        std::string lastFile;
        std::string lastEntry;
        bool haveLast = false;
        std::string firstError;
        sqlite3_stmt* scan = all;
        for (int gaps = 0;;) {
            while ((rc = sqlite3_step(scan)) == SQLITE_ROW) {
                // Remembered even for a row that is then rejected, so a search after a later error
                // starts behind it.
                lastFile = ColumnText(scan, 0);
                lastEntry = ColumnText(scan, 1);
                haveLast = true;
                std::string key = JoinKey(lastFile, lastEntry);
                std::string why;
                auto value = PlausibleKey(key) ? ReadValue(scan, why) : std::nullopt;
                if (!PlausibleKey(key)) why = "a key no save writes";
                // emplace keeps the first row of a key, so a second one from a damaged tree is
                // reported, not stored.
                if (value && opened.entries.emplace(key, Entry{std::move(*value)}).second) continue;
                if (value) why = "a second row for the same key";
                ++unreadableCount;
                if (unreadable.size() < kNamedKeys) unreadable.push_back("'" + key + "' (" + why + ")");
            }
            if (rc == SQLITE_DONE) break;
            // An I/O error is taken as one bad page and skipped. Codes such as busy or out of
            // memory are not tied to a page, so the whole read gives up.
            if (Classify(rc) != OpenOutcome::Damaged && (rc & 0xff) != SQLITE_IOERR) {
                finish();
                return Status::Fail("cannot read the entries");
            }
            if (firstError.empty()) firstError = sqlite3_errmsg(m_db);
            sqlite3_reset(scan);
            if (++gaps > kMaxGaps) break;

            // Bisect for the smallest position whose next row can be read and lies past the last one read.
            const auto readablePast = [&](const Probe& at) {
                const auto [file, entry] = KeyOfProbe(at);
                BindText(probe, 1, file);
                BindText(probe, 2, entry);
                const int step = sqlite3_step(probe);
                // No row behind this position counts as readable too: the scan resumes there and
                // ends normally.
                bool good = step == SQLITE_DONE;
                if (step == SQLITE_ROW) {
                    // A probe cut to 48 bytes can lie before the last row read; without this test
                    // the scan could go back to rows it has already taken.
                    good = !haveLast || std::pair<std::string_view, std::string_view>(ColumnText(probe, 0), ColumnText(probe, 1)) >
                                            std::pair<std::string_view, std::string_view>(lastFile, lastEntry);
                }
                sqlite3_reset(probe);
                return good;
            };
            // Gallop away from the last row read until a position reads, then bisect back to
            // the first one that does: rows in between sit on the pages that cannot be read.
            Probe lo = haveLast ? ProbeOf(lastFile, lastEntry) : Probe{};
            std::optional<Probe> found;
            for (unsigned shift = 0; !found && shift + 3 < kProbeBytes * 8; ++shift) {
                // The strides run 4, 5, 6, 7, then 8, 10, 12, 14, then 16, 20 and so on. Each is
                // at most a quarter longer than the one before, yet they double every four steps,
                // so even far positions are reached in a bounded number of tries.
                for (unsigned step = 4; step < 8 && !found; ++step) {
                    const std::optional<Probe> at = AddScaled(lo, step, shift);
                    if (!at) break;
                    if (readablePast(*at)) {
                        found = at;
                    } else {
                        // The next stride starts from the position that failed, so the distances
                        // add up: 4, 9, 15, 22. It also leaves lo on the unreadable side for the
                        // bisection.
                        lo = *at;
                    }
                }
            }
            if (!found) break;  // nothing readable after the damage
            Probe hi = *found;
            // hi reads throughout, and lo does not. Midpoint rounds down, so for two neighbours it
            // returns lo, which ends the loop with hi as the answer.
            for (Probe mid = Midpoint(lo, hi); mid != lo; mid = Midpoint(lo, hi)) {
                if (readablePast(mid)) {
                    hi = mid;
                } else {
                    lo = mid;
                }
            }
            const auto [file, entry] = KeyOfProbe(hi);
            // A stepped statement must be reset before new values are bound; from the second gap
            // on, this is the scan itself.
            sqlite3_reset(after);
            // The scan's binding must outlive this block.
            m_probeFile = file;
            m_probeEntry = entry;
            BindText(after, 1, m_probeFile);
            BindText(after, 2, m_probeEntry);
            scan = after;
        }
        finish();
        if (!firstError.empty()) opened.damage.push_back("some pages cannot be read: " + firstError);
        if (unreadableCount > 0) {
            // With 11 unreadable rows, 8 are named and the text ends in "and 3 more".
            std::string line = std::to_string(unreadableCount) + " unreadable entries: ";
            for (size_t i = 0; i < unreadable.size(); ++i) line.append(i ? ", " : "").append(unreadable[i]);
            if (unreadableCount > unreadable.size())
                line.append(" and ").append(std::to_string(unreadableCount - unreadable.size())).append(" more");
            opened.damage.push_back(std::move(line));
        }
        // Ok even when rows were lost: the losses are in opened.damage, and Examine turns them
        // into the outcome.
        return Status::Ok();
    }

    // WAL with bounds: a checkpoint every kAutoCheckpointPages and a log cut back to
    // kJournalLimit after it, so a nearly full disk meets a small log.
    Opened PrepareForWriting() {
        int rc = Exec("PRAGMA writable_schema=OFF");
        if (rc == SQLITE_OK) rc = Exec("PRAGMA journal_mode=WAL");
        if (rc != SQLITE_OK) return Fail(rc, "cannot switch to WAL");
        // In WAL mode NORMAL does not sync at each commit, so a power cut may take the latest ones
        // without breaking the file; Sync is the call that makes them durable.
        if ((rc = Exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return Fail(rc, "cannot set synchronous");
        if ((rc = Exec("PRAGMA journal_size_limit=1048576")) != SQLITE_OK) return Fail(rc, "cannot bound the log");
        // 256 pages of 4096 bytes are 1048576 bytes, the same as the size limit set above.
        sqlite3_wal_autocheckpoint(m_db, 256);
        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&m_begin, "BEGIN"},
            {&m_commit, "COMMIT"},
            {&m_rollback, "ROLLBACK"},
            {&m_upsert, "INSERT OR REPLACE INTO entries(file, entry, type, value) VALUES(?1, ?2, ?3, ?4)"},
            {&m_deleteOne, "DELETE FROM entries WHERE file = ?1 AND entry = ?2"},
            {&m_deleteAll, "DELETE FROM entries"},
            {&m_checkpoint, "PRAGMA wal_checkpoint(FULL)"},
        };
        // Prepared once and reused for each commit. A statement added here must also be added to
        // the list in CloseDatabase.
        for (const auto& [target, sql] : statements) {
            rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr);
            if (rc != SQLITE_OK) return Fail(rc, "unexpected layout");
        }
        // The file has proved readable, so closing may again checkpoint and remove the log.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return {};
    }

    // Opens the file for writing and reads it whole.
    Opened OpenReadWrite(const std::filesystem::path& file) {
        if (const int rc = Connect(file, Access::ReadWrite); rc != SQLITE_OK) return Fail(rc, "cannot open");
        Opened opened = Examine(Access::ReadWrite, Load::Entries);
        if (opened.outcome != OpenOutcome::Ok) {
            // Checkpoint on close is still off here, so the damaged file and its log stay as they
            // were found.
            CloseDatabase();
            return opened;
        }
        if (Opened prepared = PrepareForWriting(); prepared.outcome != OpenOutcome::Ok) return prepared;
        return opened;
    }

    // Reads a file that cannot be written; the connection does not stay.
    Opened OpenReadOnly(const std::filesystem::path& file) {
        Opened opened;
        // The next way is tried only while the file is Unavailable; a Damaged result is an answer
        // and ends the tries.
        for (Reading reading : {Reading::Exclusive, Reading::Shared, Reading::Immutable}) {
            if (const int rc = Connect(file, Access::ReadOnly, reading); rc != SQLITE_OK) {
                opened = Fail(rc, "cannot open read-only");
                continue;
            }
            opened = Examine(Access::ReadOnly, Load::Entries);
            CloseDatabase();
            if (opened.outcome != OpenOutcome::Unavailable) break;
        }
        return opened;
    }

    // Reads a file that ends inside a page from a copy cut to its whole pages: SQLite would
    // read the missing part of the last page as zeros and return rows made of them.
    Opened ReadWholePages(const std::filesystem::path& file, uint32_t pageSize, uintmax_t size) {
        const std::filesystem::path copy = WithSuffix(file, ".whole-pages");
        Opened opened;
        std::error_code ec;
        // 10000 bytes in pages of 4096 give 10000 / 4096 * 4096 = 8192. The log is copied too,
        // since it may hold newer pages; if that fails, no entries are returned rather than
        // outdated ones.
        if (CopyPrefix(file, copy, size / pageSize * pageSize) &&
            (!std::filesystem::exists(WithSuffix(file, "-wal"), ec) ||
             std::filesystem::copy_file(WithSuffix(file, "-wal"), WithSuffix(copy, "-wal"),
                                        std::filesystem::copy_options::overwrite_existing, ec))) {
            opened = OpenReadOnly(copy);
        }
        // The copy goes whether or not it could be read, along with any log and index beside it.
        for (std::string_view suffix : {"", "-wal", "-shm"}) std::filesystem::remove(WithSuffix(copy, suffix), ec);
        // Even when the copy reads well, the original has lost bytes, so Open must move it aside
        // and start a fresh file.
        opened.outcome = OpenOutcome::Damaged;
        opened.damage.insert(opened.damage.begin(), "it ends inside a page");
        return opened;
    }

    // While waiting: opens the file for writing again, leaving memory as it is.
    bool Reconnect() {
        if (Connect(m_file, Access::ReadWrite) != SQLITE_OK) {
            CloseDatabase();
            return false;
        }
        // Rows are not loaded, because memory holds newer values than the file. This step and the
        // next close the connection themselves when they fail.
        if (Examine(Access::ReadWrite, Load::Nothing).outcome != OpenOutcome::Ok) return false;
        if (PrepareForWriting().outcome != OpenOutcome::Ok) return false;
        m_mode = Mode::Open;
        return true;
    }

    static std::string_view ColumnText(sqlite3_stmt* statement, int column) {
        // The text is fetched before its length, since fetching may convert the value. The view is
        // valid only until the statement is stepped, reset or finalized.
        const auto* text = sqlite3_column_text(statement, column);
        if (!text) return {};
        return {reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, column))};
    }

    static const char* StorageName(int storage) {
        switch (storage) {
            case SQLITE_INTEGER: return "an integer";
            case SQLITE_FLOAT: return "a real";
            case SQLITE_TEXT: return "text";
            case SQLITE_BLOB: return "a blob";
            default: return "null";
        }
    }

    static std::optional<Value> ReadValue(sqlite3_stmt* statement, std::string& why) {
        const int type = sqlite3_column_int(statement, 2);
        // The storage type is asked for before the value is fetched, because fetching may change
        // what SQLite reports.
        const int storage = sqlite3_column_type(statement, 3);
        const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 3));
        const auto size = static_cast<size_t>(sqlite3_column_bytes(statement, 3));
        // The reason is set before the checks, so the cases below can simply return nullopt. A
        // 3-byte blob for a float reads "float stored as a blob of 3 bytes".
        why = std::string(TypeName(static_cast<size_t>(type))) + " stored as " + StorageName(storage);
        if (storage == SQLITE_BLOB) why += " of " + std::to_string(size) + " bytes";
        if (sqlite3_column_type(statement, 2) != SQLITE_INTEGER) {
            why = "no type";
            return std::nullopt;
        }
        switch (type) {
            case IndexOf<int32_t>(): {
                const sqlite3_int64 number = sqlite3_column_int64(statement, 3);
                // SQLite integers have 64 bits; a value outside the 32-bit range is refused rather
                // than cut.
                if (storage != SQLITE_INTEGER || number < INT32_MIN || number > INT32_MAX) return std::nullopt;
                return Value(static_cast<int32_t>(number));
            }
            case IndexOf<bool>(): {
                const sqlite3_int64 number = sqlite3_column_int64(statement, 3);
                // BindValue writes a bool as 0 or 1, so another number did not come from it.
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
                // NULL is read as an empty list: size is then 0 and the null blob pointer is not
                // touched.
                if (storage != SQLITE_BLOB && storage != SQLITE_NULL) return std::nullopt;
                std::vector<bool> list(size);
                for (size_t i = 0; i < size; ++i) list[i] = blob[i] != 0;
                return Value(std::move(list));
            }
            case IndexOf<std::vector<double>>(): {
                // Each number takes 8 bytes: 24 bytes give 3 numbers, and 20 bytes are refused.
                if ((storage != SQLITE_BLOB && storage != SQLITE_NULL) || size % 8 != 0) return std::nullopt;
                std::vector<double> list(size / 8);
                for (size_t i = 0; i < list.size(); ++i) list[i] = std::bit_cast<double>(ReadBits(blob + 8 * i, 8));
                return Value(std::move(list));
            }
            default: why = "unknown type " + std::to_string(type); return std::nullopt;
        }
    }

    void CloseDatabase() {
        // Statements go first, since sqlite3_close refuses while any is left. The pointers are
        // nulled, so a second call does nothing.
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
        if (!ok) {
            // Copied at once, because the next call on the connection overwrites the error.
            m_error = sqlite3_errmsg(m_db);
            m_errorCode = sqlite3_extended_errcode(m_db);
            m_errorErrno = sqlite3_system_errno(m_db);
        }
        // Needed after a failure too, or the next bind to this statement would be refused.
        sqlite3_reset(statement);
        return ok;
    }

    bool BindValue(const Value& value) {
        // The buffer is a member because the blob is bound without a copy; its bytes must stay
        // unchanged until Run has stepped the statement.
        m_blob.clear();
        const int index = static_cast<int>(value.index());
        // ReadValue switches on this index, so the storage chosen for each type below must match
        // what that function accepts.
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
                // One byte for each flag; vector<bool> packs its bits and offers no bytes to bind.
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
        // The parts are views into the key and are bound without a copy, so the key must outlive
        // the run of the statement.
        const KeyParts parts = SplitKey(key);
        BindText(statement, 1, parts.file);
        BindText(statement, 2, parts.entry);
    }

    Status WritePending() {
        // A failed bind sets no code, so an old one must not be left to be taken for this failure.
        m_errorCode = SQLITE_OK;
        bool ok = Run(m_begin);
        // The wipe comes first: entries saved after a DeleteAll are among the dirty nodes and
        // would otherwise be deleted with the rest.
        if (ok && m_wipePending) ok = Run(m_deleteAll);
        // The first failure stops the loop. No mark is cleared until the commit succeeds, so the
        // next try writes the whole list again.
        for (size_t i = 0; ok && i < m_dirty.size(); ++i) {
            const Node& node = *m_dirty[i];
            if (node.second.deleted) {
                BindKey(m_deleteOne, node.first);
                ok = Run(m_deleteOne);
            } else {
                BindKey(m_upsert, node.first);
                ok = BindValue(node.second.value) && Run(m_upsert);
                // Run records its own errors; this covers a failed bind.
                if (!ok && m_error.empty()) m_error = sqlite3_errmsg(m_db);
            }
        }
        if (ok) ok = Run(m_commit);
        if (!ok) {
            // SQLite may already have rolled back by itself, on a full disk for example. The first
            // error is saved around the ROLLBACK because Run could overwrite it.
            if (!sqlite3_get_autocommit(m_db)) {
                const std::string error = m_error;
                const int code = m_errorCode;
                const int errnoValue = m_errorErrno;
                Run(m_rollback);
                m_error = error;
                m_errorCode = code;
                m_errorErrno = errnoValue;
            }
            const std::string message = "save: commit to " + m_file.string() + " failed: " + m_error;
            // A full disk fails every frame; one line says it, the next success says it is over.
            if (!m_commitFailing) Log::Error(message);
            m_commitFailing = true;
            m_error.clear();
            // Busy gets neither a countdown nor a notice; the next frame just tries again.
            if (!IsBusy(m_errorCode)) {
                // Moving the log into the database and cutting it back may free the room the next try needs.
                Exec("PRAGMA wal_checkpoint(TRUNCATE)");
                m_retryIn = kRetryFrames;
                RaisePaused(IsNoSpace(m_errorCode, m_errorErrno));
            }
            return Status::Fail(message);
        }
        if (m_commitFailing) Log::Info("save: commits to " + m_file.string() + " work again");
        m_commitFailing = false;
        m_retryIn = 0;
        DropPending();
        RaiseResumed();
        return Status::Ok();
    }

    // Writes what is pending in the current mode; `force` skips the wait between retries.
    Status Flush(bool force) {
        // A DeleteAll leaves no dirty node behind, so the wipe flag is checked as well.
        if (m_dirty.empty() && !m_wipePending) return Status::Ok();
        switch (m_mode) {
            // Without a file there is nothing to write; clearing the marks also frees the
            // tombstones.
            case Mode::Memory: DropPending(); return Status::Ok();
            case Mode::Waiting:
                // With m_retryIn at 3, two calls fail here, and the third counts down to 0 and
                // tries. At 0 there is no wait.
                if (!force && m_retryIn > 0 && --m_retryIn > 0) return Status::Fail("save: saving is paused");
                if (!Reconnect()) {
                    m_retryIn = kRetryFrames;
                    return Status::Fail("save: " + m_file.string() + " cannot be written yet");
                }
                Log::Info("save: " + m_file.string() + " can be written again");
                return WritePending();
            case Mode::Open:
                // The same countdown runs after a failed commit, although the connection is still
                // open.
                if (!force && m_retryIn > 0 && --m_retryIn > 0) return Status::Fail("save: saving is paused");
                return WritePending();
        }
        return Status::Ok();
    }

    // Live entries and tombstones of the whole save; loads are answered from here, not from the
    // file.
    Map m_entries;
    std::vector<Node*> m_dirty;
    std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> m_fileCounts;
    size_t m_liveCount = 0;
    bool m_wipePending = false;

    Mode m_mode = Mode::Memory;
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
    std::string m_probeFile;
    std::string m_probeEntry;
    // The extended code of the last failed Run; Sync reads it to decide on a second try.
    int m_errorCode = SQLITE_OK;
    int m_errorErrno = 0;
    bool m_commitFailing = false;
    // Counts unforced calls of Flush until the next try, not time.
    int m_retryIn = 0;
    bool m_pausedRaised = false;
    std::vector<Notice> m_notices;
};

SaveStore::SaveStore() : m_impl(std::make_unique<Impl>()) {}

// Close works through m_impl, so it must run before that member is destroyed.
SaveStore::~SaveStore() { Close(); }

namespace {

bool HoldsBytes(const std::filesystem::path& file) {
    std::error_code ec;
    // A missing file is reported through ec, so missing and empty both give false.
    const auto size = std::filesystem::file_size(file, ec);
    return !ec && size > 0;
}

std::string ListDamage(const std::vector<std::string>& damage) {
    std::string text;
    for (size_t i = 0; i < damage.size(); ++i) text.append(i ? "; " : "").append(damage[i]);
    return text;
}

}  // namespace

// A failure status does not mean the store is unusable: a repaired save and a waiting one return
// Fail as well, and isOpen() tells whether a file is behind it. An empty file that was replaced
// returns Ok with a Repaired notice.
Status SaveStore::Open(const std::filesystem::path& databaseFile) {
    // Closing first gives pending changes their last chance to reach the old file before m_file
    // changes.
    Close();
    Impl& impl = *m_impl;
    impl.m_mode = Impl::Mode::Memory;
    impl.m_retryIn = 0;
    impl.m_commitFailing = false;
    impl.m_pausedRaised = false;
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

    Impl::Opened first;
    std::error_code ec;
    const bool regular = std::filesystem::is_regular_file(databaseFile, ec);
    const auto size = regular ? std::filesystem::file_size(databaseFile, ec) : 0;
    bool replacedEmpty = false;
    // An empty database whose log holds bytes is not deleted, as the log may have the data; the
    // size test below sends it to be moved aside instead.
    if (regular && !ec && size == 0 && !HoldsBytes(WithSuffix(databaseFile, "-wal"))) {
        // Nothing to keep: an empty file is a save that never got its first page.
        for (std::string_view suffix : {"", "-wal", "-shm"}) std::filesystem::remove(WithSuffix(databaseFile, suffix), ec);
        replacedEmpty = true;
    }
    const uint32_t pageSize = regular && !replacedEmpty ? PageSizeOf(databaseFile) : 0;
    // A 300-byte file is judged without asking SQLite. A missing file is not regular, so it goes
    // on to OpenReadWrite, which creates it.
    if (regular && !ec && !replacedEmpty && size < kSmallestDatabase) {
        first.outcome = OpenOutcome::Damaged;
        first.reason = "it is only " + std::to_string(size) + (size == 1 ? " byte long" : " bytes long");
    } else if (pageSize != 0 && size % pageSize != 0) {
        // 10000 % 4096 is 1808, so a file of that length stops inside its third page.
        first = impl.ReadWholePages(databaseFile, pageSize, size);
    } else {
        first = impl.OpenReadWrite(databaseFile);
    }

    if (first.outcome == OpenOutcome::Ok) {
        // These entries came from this very file, so none of them has to be written.
        impl.Adopt(std::move(first.entries), Impl::Pending::No);
        impl.m_file = databaseFile;
        impl.m_mode = Impl::Mode::Open;
        if (replacedEmpty) {
            Log::Warning("save: " + name + " was empty; started a fresh save in its place");
            impl.Raise(Notice::Repaired);
        }
        return Status::Ok();
    }

    if (first.outcome == OpenOutcome::Unavailable) {
        const bool noSpace = IsNoSpace(first.rc, first.systemErrno);
        const bool exists = std::filesystem::exists(databaseFile, ec);
        Impl::Opened readOnly;
        // Reading may work where writing does not, on a full disk or in a read-only folder for
        // example.
        if (exists) readOnly = impl.OpenReadOnly(databaseFile);
        // A missing file on a full disk waits as well, with readOnly left empty. A file missing
        // for another reason ends in memory only.
        if ((exists && readOnly.outcome == OpenOutcome::Ok) || (!exists && noSpace)) {
            // Play on what the file holds; every change waits in memory until it can be written.
            impl.Adopt(std::move(readOnly.entries), Impl::Pending::No);
            impl.m_file = databaseFile;
            impl.m_mode = Impl::Mode::Waiting;
            impl.m_retryIn = kRetryFrames;
            impl.RaisePaused(noSpace);
            const std::string message = "save: cannot write " + name + " (" + first.reason + "); " +
                                        (exists ? "playing on it read-only" : "playing in memory") +
                                        ", and saving waits until it can be written";
            Log::Error(message);
            return Status::Fail(message);
        }
        // Locked or unreachable is no reason to give up the player's save; keep it and run in memory.
        const std::string message = "save: cannot use " + name + " (" + first.reason + "); keeping the save in memory only";
        Log::Error(message);
        return Status::Fail(message);
    }

    // Damage found while reading is listed in full; a file refused before that has only its
    // reason.
    const std::string why = first.damage.empty() ? first.reason : ListDamage(first.damage);
    const size_t readable = first.entries.size();
    // The move comes before OpenReadWrite, which would otherwise open the damaged file again.
    const auto aside = MoveAside(databaseFile);
    if (!aside) {
        // The mode stays Memory, so the damaged file is not written to and later changes are
        // dropped at commit.
        impl.Adopt(std::move(first.entries), Impl::Pending::No);
        const std::string message = "save: " + name + " is damaged (" + why + ") and " + aside.message() + "; playing on its " +
                                    std::to_string(readable) + " readable entries in memory only";
        Log::Error(message);
        return Status::Fail(message);
    }
    impl.Raise(Notice::Repaired);
    // Every readable entry goes into the fresh file, so the damaged rows are the only loss.
    impl.Adopt(std::move(first.entries), Impl::Pending::Yes);
    // Set before the Flush below, whose messages name this path; a waiting store also reopens it
    // from here.
    impl.m_file = databaseFile;
    std::string message = "save: " + name + " is damaged (" + why + "); kept it as " + aside->string() + " and copied " +
                          std::to_string(readable) + " readable entries into a fresh save";
    // The file at this path is new, so the entries that come back are ignored; memory already
    // holds the salvaged ones.
    Impl::Opened fresh = impl.OpenReadWrite(databaseFile);
    if (fresh.outcome == OpenOutcome::Ok) {
        impl.m_mode = Impl::Mode::Open;
        // Written at once, so the salvaged entries are in the new file when Open returns. If that
        // fails they stay dirty for a later commit.
        if (Status copied = impl.Flush(true); !copied) message += ", which waits until the file can be written";
    } else if (IsNoSpace(fresh.rc, fresh.systemErrno)) {
        impl.m_mode = Impl::Mode::Waiting;
        impl.m_retryIn = kRetryFrames;
        impl.RaisePaused(true);
        message += ", which waits for space (" + fresh.reason + ")";
    } else {
        message = "save: " + name + " is damaged (" + why + "), kept it as " + aside->string() + ", and cannot start a fresh one (" +
                  fresh.reason + "); keeping its " + std::to_string(readable) + " readable entries in memory only";
    }
    Log::Error(message);
    return Status::Fail(message);
}

void SaveStore::Close() {
    Impl& impl = *m_impl;
    // Memory mode has no file to sync. Closing leaves the entries in the map, so loads still
    // answer afterwards.
    if (impl.m_mode == Impl::Mode::Memory) return;
    if (const Status synced = Sync(); !synced) Log::Error("save: closing with unsaved changes: " + synced.message());
    impl.CloseDatabase();
    impl.m_mode = Impl::Mode::Memory;
}

// True while waiting too, when changes are kept for a file that cannot be written yet.
bool SaveStore::isOpen() const { return m_impl->m_mode != Impl::Mode::Memory; }

bool SaveStore::savingPaused() const { return m_impl->m_pausedRaised; }

// Leaves an empty list behind, so each notice is handed out once.
std::vector<SaveStore::Notice> SaveStore::TakeNotices() { return std::exchange(m_impl->m_notices, {}); }

bool SaveStore::Exists(std::string_view key) const {
    // A bare file name counts as well: with "a?tag=b" saved, Exists("a") is true.
    return m_impl->FindLive(key) || m_impl->m_fileCounts.find(key) != m_impl->m_fileCounts.end();
}

int32_t SaveStore::Load(std::string_view key, int32_t defaultValue) const {
    const Value* value = m_impl->FindLive(key);
    if (!value) return defaultValue;
    // A stored 3.7 loads as 3 and a stored 3e9 as 2147483647. A NaN has no integer, so it warns
    // and gives the default like a value of another type.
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
    // An int or double is rounded to the nearest float: the int 16777217 loads as 16777216.
    if (const auto number = NumberOf(*value)) return static_cast<float>(*number);
    WarnType(key, *value, IndexOf<float>());
    return defaultValue;
}

double SaveStore::Load(std::string_view key, double defaultValue) const {
    const Value* value = m_impl->FindLive(key);
    if (!value) return defaultValue;
    // A 32-bit int and a float both fit in a double exactly, so these conversions lose nothing.
    if (const auto number = NumberOf(*value)) return *number;
    WarnType(key, *value, IndexOf<double>());
    return defaultValue;
}

namespace {
template <class T>
T LoadExact(const Value* value, std::string_view key, const T& defaultValue) {
    // A missing key is silent, and only a value of another type warns. Nothing is converted here,
    // so a stored int 1 does not load as true.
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
    // Copies the value in its stored type, with no conversion and no warning.
    if (const Value* value = m_impl->FindLive(key)) return *value;
    return std::nullopt;
}

// The overload chosen fixes the stored type, so 1 and 1.0 are different values under one key. The
// change stays in memory until CommitFrame or Sync.
void SaveStore::Save(std::string_view key, int32_t value) { m_impl->Store(key, value); }
void SaveStore::Save(std::string_view key, float value) { m_impl->Store(key, value); }
void SaveStore::Save(std::string_view key, double value) { m_impl->Store(key, value); }
void SaveStore::Save(std::string_view key, bool value) { m_impl->Store(key, value); }
void SaveStore::Save(std::string_view key, std::string value) { m_impl->Store(key, std::move(value)); }
void SaveStore::Save(std::string_view key, std::vector<bool> value) { m_impl->Store(key, std::move(value)); }
void SaveStore::Save(std::string_view key, std::vector<double> value) { m_impl->Store(key, std::move(value)); }
void SaveStore::Save(std::string_view key, Value value) {
    // visit hands over the alternative actually held, so this ends in the same Store as the typed
    // overloads.
    std::visit([&](auto&& held) { m_impl->Store(key, std::move(held)); }, std::move(value));
}

void SaveStore::DeleteKey(std::string_view key) {
    const auto it = m_impl->m_entries.find(key);
    // Only the exact key goes: DeleteKey("a") leaves "a?tag=b" alone.
    if (it != m_impl->m_entries.end()) m_impl->Remove(*it);
}

void SaveStore::DeleteFile(std::string_view file) {
    if (file.empty()) {
        Log::Warning("save: DeleteFile needs a file name; use DeleteAll to clear everything");
        return;
    }
    // This spares a walk over the whole map when the file has no live entry.
    if (m_impl->m_fileCounts.find(file) == m_impl->m_fileCounts.end()) return;
    for (auto& node : m_impl->m_entries) {
        // Whole names are compared, so "a" does not match "ab?tag=c". Remove erases nothing from
        // the map, so the loop stays valid.
        if (!node.second.deleted && SplitKey(node.first).file == file) m_impl->Remove(node);
    }
}

void SaveStore::DeleteAll() {
    // ClearMemory resets the wipe flag, so the flag is set after it. One DELETE for the table then
    // takes the place of a tombstone for each key.
    m_impl->ClearMemory();
    m_impl->m_wipePending = true;
}

// Unforced, so after a failure most frames only count down instead of trying the disk again.
Status SaveStore::CommitFrame() { return m_impl->Flush(false); }

Status SaveStore::Sync() {
    Impl& impl = *m_impl;
    Status committed = impl.Flush(true);
    // A failed try has checkpointed and cut back the log; that may be the room the second one needs.
    if (!committed && impl.m_mode == Impl::Mode::Open && !IsBusy(impl.m_errorCode)) committed = impl.Flush(true);
    if (!committed) return committed;
    // There is no connection in Memory mode, nor while waiting with nothing pending.
    if (!impl.m_db) return Status::Ok();
    // A full checkpoint syncs the WAL, copies it into the database and syncs that too.
    const int rc = sqlite3_step(impl.m_checkpoint);
    // The checkpoint answers with a row even when it could not finish; a first column other than 0
    // then says that another connection was in the way.
    const bool busy = rc == SQLITE_ROW && sqlite3_column_int(impl.m_checkpoint, 0) != 0;
    const std::string error = sqlite3_errmsg(impl.m_db);
    sqlite3_reset(impl.m_checkpoint);
    if (rc != SQLITE_ROW || busy) {
        const std::string message = "save: full sync of " + impl.m_file.string() + " failed: " + (busy ? "database busy" : error);
        Log::Error(message);
        return Status::Fail(message);
    }
    return Status::Ok();
}

// Tombstones count, since each still needs a DELETE; a pending wipe counts as one, however many
// rows it removes.
size_t SaveStore::pendingCount() const { return m_impl->m_dirty.size() + (m_impl->m_wipePending ? 1 : 0); }

// Kept as a separate count because the map's size would include tombstones.
size_t SaveStore::entryCount() const { return m_impl->m_liveCount; }

std::vector<std::string> SaveStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_impl->m_liveCount);
    for (const auto& node : m_impl->m_entries) {
        if (!node.second.deleted) keys.push_back(node.first);
    }
    // The map has no fixed order; sorting gives the same list for the same content.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The text does not show the type: a string "true" and a bool true look alike. Strings come
// without quotes, and lists look like [1,2.5] or [true,false].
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
