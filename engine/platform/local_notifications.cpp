/*
 * Keeps reminders by id, each with a fixed due time, and takes them out when that time comes.
 * NotificationQueue owns the set and calls two virtual hooks: Show for an entry due in the
 * background, and Changed after the set is altered. DesktopNotifications answers them by starting
 * notify-send and by saving the whole set to a file, which its constructor reads back;
 * ScriptedNotifications records instead. The JSON functions at the end translate between the set
 * and the file's text.
 */
#include "engine/platform/local_notifications.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/net/json.h"

namespace engine {
namespace {

SystemTime DueAfter(SystemTime now, double seconds) {
    // A delay the clock cannot hold is as good as never; negative delays are due at once.
    constexpr double kLongest = 100.0 * 365.0 * 86400.0;
    // NaN is not greater than zero, so it becomes 0 like minus infinity; plus infinity becomes the
    // longest delay.
    if (!std::isfinite(seconds)) seconds = seconds > 0 ? kLongest : 0.0;
    // Must come before the cast, as converting a double too large for the clock's integer ticks is
    // undefined. A delay of 1e300 becomes 3153600000 seconds.
    seconds = std::min(seconds, kLongest);
    return now + std::chrono::duration_cast<SystemTime::duration>(std::chrono::duration<double>(seconds));
}

// The cast cuts off the part below a millisecond, so a reloaded due time can be slightly earlier
// than the one scheduled.
int64_t ToUnixMs(SystemTime t) { return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count(); }
SystemTime FromUnixMs(int64_t ms) { return SystemTime{std::chrono::duration_cast<SystemTime::duration>(std::chrono::milliseconds(ms))}; }

}  // namespace

NotificationQueue::NotificationQueue(Now now) : m_now(std::move(now)) {}

void NotificationQueue::Schedule(const LocalNotification& notification) {
    // The delay is turned into a moment here and not consulted again: 90 seconds scheduled at
    // 12:00:00 is due at 12:01:30, even if the game restarts in between.
    m_pending[notification.id] = {notification, DueAfter(m_now(), notification.delaySeconds)};
    Changed();
}

void NotificationQueue::CancelAll() {
    // An empty set skips Changed, which spares the desktop version a file write.
    if (m_pending.empty()) return;
    m_pending.clear();
    Changed();
}

std::vector<PendingNotification> NotificationQueue::Pending() const {
    std::vector<PendingNotification> out;
    out.reserve(m_pending.size());
    // The map is ordered by key, so the entries come out by ascending id.
    for (const auto& [id, entry] : m_pending) out.push_back(entry);
    return out;
}

void NotificationQueue::Poll(SystemTime now, bool inBackground) {
    bool changed = false;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        // An entry due exactly at `now` is taken, not kept.
        if (it->second.due > now) {
            ++it;
            continue;
        }
        if (inBackground) Show(it->second.notification);
        // Show comes first because the notification lives in the entry being erased. erase returns
        // the next entry, so this branch must not advance the iterator itself.
        it = m_pending.erase(it);
        changed = true;
    }
    // One call for the whole pass, so several reminders falling due together cost one file write.
    if (changed) Changed();
}

DesktopNotifications::DesktopNotifications(DataFiles files, Now now, Spawner spawner)
    : NotificationQueue(now), m_files(std::move(files)), m_spawner(std::move(spawner)) {
    if (!m_spawner) m_spawner = [](const std::vector<std::string>& argv) { return Device::SpawnDetached(argv); };
    // Load can end in Changed, which writes through m_files, so it runs after the members are set
    // up. The base was given a copy of `now` because it is still called here.
    Load(now());
}

std::vector<std::string> DesktopNotifications::Command(const LocalNotification& notification) {
    // The "--" ends the options, so a title that begins with a dash is not read as one.
    return {"notify-send", "--app-name=Idle Empire", "--", notification.title, notification.message};
}

void DesktopNotifications::Show(const LocalNotification& notification) {
    // A reminder whose program fails to start is not tried again, since Poll erases it after this
    // call. The flag is not reset, so only the first failure is logged.
    if (Status started = m_spawner(Command(notification)); !started && !m_spawnFailureLogged) {
        m_spawnFailureLogged = true;
        Log::Warning("reminders: the desktop notification service could not be started: " + started.message());
    }
}

void DesktopNotifications::Changed() {
    // The whole set is written each time, so after a failed write the next change that succeeds
    // brings the file up to date.
    if (Status written = m_files.WriteText(kFileName, NotificationsToJson(Pending())); !written && !m_writeFailureLogged) {
        m_writeFailureLogged = true;
        Log::Warning("reminders: " + std::string(kFileName) + " not written: " + written.message());
    }
}

void DesktopNotifications::Load(SystemTime now) {
    if (!m_files.Exists(kFileName)) return;
    Result<std::string> text = m_files.ReadText(kFileName);
    // A read error is turned into the same kind of result as a parse error, so both take the
    // branch below.
    Result<std::vector<PendingNotification>> entries =
        text ? NotificationsFromJson(*text) : Result<std::vector<PendingNotification>>(Status::Fail(text.message()));
    if (!entries) {
        Log::Warning("reminders: " + std::string(kFileName) + " is damaged, starting with none: " + entries.message());
        // Nothing has been loaded yet, so this replaces the damaged file with an empty list, and
        // the next start does not stumble over it again.
        Changed();
        return;
    }
    bool dropped = false;
    for (const PendingNotification& entry : *entries) {
        if (entry.due <= now) {
            dropped = true;
            continue;
        }
        // Stored directly, because Schedule would work out a new due time from a delay the file
        // does not hold, and would save after every entry. If an id occurs twice, the later entry
        // wins.
        pending()[entry.notification.id] = entry;
    }
    if (dropped) Changed();
}

ScriptedNotifications::ScriptedNotifications(Now now) : NotificationQueue(std::move(now)) {}

void ScriptedNotifications::Schedule(const LocalNotification& notification) {
    m_calls.push_back("schedule " + std::to_string(notification.id));
    NotificationQueue::Schedule(notification);
}

void ScriptedNotifications::CancelAll() {
    // Recorded even when nothing is pending, as the base class then returns without a trace.
    m_calls.emplace_back("cancel all");
    NotificationQueue::CancelAll();
}

std::string NotificationsToJson(const std::vector<PendingNotification>& pending) {
    Json list = Json::array();
    for (const PendingNotification& entry : pending) {
        const LocalNotification& n = entry.notification;
        // delaySeconds is left out on purpose of the format: the absolute due time replaces it,
        // and a loaded entry has a delay of 0.
        list.push_back({{"id", n.id},
                        {"due_unix_ms", ToUnixMs(entry.due)},
                        {"title", n.title},
                        {"message", n.message},
                        {"sound", n.sound},
                        {"vibration", n.vibration},
                        {"lights", n.lights},
                        {"tint", n.smallIconTint.ToHex()},
                        {"ticker", n.ticker},
                        {"large_icon", n.largeIcon}});
    }
    return Json{{"pending", list}}.dump(2) + "\n";
}

// All or nothing: one entry with a missing or mistyped id, due time, title or message fails the
// whole document. The other fields are optional, and a missing or mistyped one keeps its default
// from LocalNotification.
Result<std::vector<PendingNotification>> NotificationsFromJson(std::string_view text) {
    Result<Json> doc = ParseJson(text, "reminders");
    if (!doc) return Status::Fail(doc.message());
    if (!doc->is_object() || !doc->contains("pending") || !(*doc)["pending"].is_array()) return Status::Fail("no \"pending\" list");
    std::vector<PendingNotification> out;
    for (const Json& item : (*doc)["pending"]) {
        if (!item.is_object()) return Status::Fail("an entry is not an object");
        const auto field = [&](const char* name) -> const Json* {
            auto it = item.find(name);
            return it == item.end() ? nullptr : &*it;
        };
        const Json* id = field("id");
        const Json* due = field("due_unix_ms");
        const Json* title = field("title");
        const Json* message = field("message");
        if (!id || !id->is_number_integer() || !due || !due->is_number_integer() || !title || !title->is_string() || !message ||
            !message->is_string())
            return Status::Fail("an entry lacks its id, due time, title or message");
        // Far outside any date a reminder can have; also keeps the conversion from overflowing.
        constexpr int64_t kYear3000Ms = 32503680000000;
        if (std::abs(due->get<int64_t>()) > kYear3000Ms) return Status::Fail("a due time is out of range");
        const int64_t rawId = id->get<int64_t>();
        // Checked before narrowing to int: 4294967297 would otherwise typically wrap to 1 and
        // could replace another reminder.
        if (rawId < INT32_MIN || rawId > INT32_MAX) return Status::Fail("an id is out of range");
        PendingNotification entry;
        entry.notification.id = static_cast<int>(rawId);
        entry.notification.title = title->get<std::string>();
        entry.notification.message = message->get<std::string>();
        entry.due = FromUnixMs(due->get<int64_t>());
        const auto flag = [&](const char* name, bool& into) {
            if (const Json* v = field(name); v && v->is_boolean()) into = v->get<bool>();
        };
        const auto textField = [&](const char* name, std::string& into) {
            if (const Json* v = field(name); v && v->is_string()) into = v->get<std::string>();
        };
        flag("sound", entry.notification.sound);
        flag("vibration", entry.notification.vibration);
        flag("lights", entry.notification.lights);
        textField("ticker", entry.notification.ticker);
        textField("large_icon", entry.notification.largeIcon);
        if (const Json* tint = field("tint"); tint && tint->is_string()) {
            // Text that is not a colour leaves the default tint and does not fail the entry.
            if (auto c = Color::TryParseHex(tint->get<std::string>())) entry.notification.smallIconTint = *c;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace engine
