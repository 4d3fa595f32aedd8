#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/device/clock.h"
#include "engine/save/data_files.h"
#include "engine/ui/color.h"

namespace engine {

// A reminder handed to the device: shown `delaySeconds` after it is scheduled.
struct LocalNotification {
    int id = 0;
    double delaySeconds = 0.0;
    std::string title;
    std::string message;
    bool sound = true;
    bool vibration = true;
    bool lights = true;
    Color smallIconTint{0.0f, 0.5f, 0.0f, 1.0f};
    std::string ticker = "Ticker";
    std::string largeIcon = "app_icon";
};

struct PendingNotification {
    LocalNotification notification;
    SystemTime due;
};

// The device's reminders: pending ones are kept by id until they are due, cancelled or replaced.
class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    // A pending entry with the same id is replaced.
    virtual void Schedule(const LocalNotification& notification) = 0;
    virtual void CancelAll() = 0;
    // By id.
    virtual std::vector<PendingNotification> Pending() const = 0;
    // Every entry due by `now` leaves the set: shown when the game is in the background,
    // dropped when it is in front (the player is already here).
    virtual void Poll(SystemTime now, bool inBackground) = 0;
};

// The pending set and the due-time bookkeeping both versions share.
class NotificationQueue : public ILocalNotifications {
public:
    using Now = std::function<SystemTime()>;
    explicit NotificationQueue(Now now);

    void Schedule(const LocalNotification& notification) override;
    void CancelAll() override;
    std::vector<PendingNotification> Pending() const override;
    void Poll(SystemTime now, bool inBackground) override;

protected:
    virtual void Show(const LocalNotification& notification) = 0;
    virtual void Changed() {}
    std::map<int, PendingNotification>& pending() { return m_pending; }
    const std::map<int, PendingNotification>& pending() const { return m_pending; }

private:
    Now m_now;
    std::map<int, PendingNotification> m_pending;
};

// The desktop's: the set survives restarts in "notifications.json" of the data folder, and a
// due entry in the background goes to the desktop notification service.
class DesktopNotifications final : public NotificationQueue {
public:
    using Spawner = std::function<Status(const std::vector<std::string>& argv)>;
    static constexpr const char* kFileName = "notifications.json";

    // An empty spawner starts programs with Device::SpawnDetached. Entries already due when
    // the game starts are dropped: a phone would have shown them while the game was closed.
    DesktopNotifications(DataFiles files, Now now, Spawner spawner = {});

    // notify-send's arguments for one reminder; no shell, the texts after "--".
    static std::vector<std::string> Command(const LocalNotification& notification);

private:
    void Show(const LocalNotification& notification) override;
    void Changed() override;
    void Load(SystemTime now);

    DataFiles m_files;
    Spawner m_spawner;
    bool m_spawnFailureLogged = false;
    bool m_writeFailureLogged = false;
};

// Tests and script mode: nothing leaves the process; calls and shown entries are recorded.
class ScriptedNotifications final : public NotificationQueue {
public:
    explicit ScriptedNotifications(Now now);

    // "schedule <id>", "cancel all", oldest first.
    const std::vector<std::string>& calls() const { return m_calls; }
    const std::vector<LocalNotification>& shown() const { return m_shown; }

    void Schedule(const LocalNotification& notification) override;
    void CancelAll() override;

private:
    void Show(const LocalNotification& notification) override { m_shown.push_back(notification); }

    std::vector<std::string> m_calls;
    std::vector<LocalNotification> m_shown;
};

// The set as notifications.json holds it, and back; a damaged document reads as an error.
std::string NotificationsToJson(const std::vector<PendingNotification>& pending);
Result<std::vector<PendingNotification>> NotificationsFromJson(std::string_view text);

}  // namespace engine
