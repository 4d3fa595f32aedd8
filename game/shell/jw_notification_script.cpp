/*
 * Schedules the device's local notifications from a list whose index decides each entry's rule,
 * plus single reminders requested by message. Pausing or quitting goes through Leave, which sends
 * the cancel message and then the schedule message back to this component's own listeners. The
 * schedule handler reads the boost, starter pack and mission state from the scene at that moment,
 * so delays are counted from leaving. Singles are kept in m_singles with their due time so the
 * cancel handler can restore them; coming back empties that list first.
 */
#include "game/shell/jw_notification_script.h"

#include <chrono>
#include <climits>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/device/culture.h"
#include "engine/device/device.h"
#include "engine/platform/local_notifications.h"
#include "engine/platform/platform.h"
#include "game/common/exploration_clock.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/scene_names.h"
#include "game/economy/time_manager.h"
#include "game/services/start_pack_script.h"

namespace game {
namespace {

constexpr double kDay = 86400.0;
// These constants are positions in ShowPopupNotificationMessage and also serve as notification
// ids, so reordering the messages moves them to other rules.
constexpr int kBoostEnds = 2;
constexpr int kBoostLater = 5;
constexpr int kPackSoon = 6;
constexpr int kPackTomorrow = 7;
constexpr int kMissionDone = 8;
constexpr int kChallengeDay = 9;
constexpr char kMissionDoneTitle[] = "Viru Zarurudevu Finished!";
constexpr char kChallengeTitle[] = "Viru Zarurudevu Challenge!";

}  // namespace

void JwNotificationSCript::OnEnable() {
    Listen(messages::OnCancelScheduleNotification, &JwNotificationSCript::OnCancelScheduleNotification);
    Listen(messages::OnStartSchedulaNotification, &JwNotificationSCript::OnStartSchedulaNotification);
    Listen(messages::OnSetupNotificationBusiness, &JwNotificationSCript::OnSetupNotificationBusiness);
    // "OnSetCustomNotification" schedules nothing: the boost's end is entry 2 of the list.
}

void JwNotificationSCript::OnScheduleNotification() { GetBus().Send(messages::OnStartSchedulaNotification, engine::Payload(0)); }

// The cancel must go first: scheduling only adds, and in the opposite order CancelAll would wipe
// the list just scheduled. Because it starts from nothing, a quit that follows a pause leaves no
// second set behind.
void JwNotificationSCript::Leave() {
    GetBus().Send(messages::OnCancelScheduleNotification, engine::Payload(0));
    GetBus().Send(messages::OnStartSchedulaNotification, engine::Payload(0));
}

void JwNotificationSCript::OnApplicationPause(bool paused) {
    if (paused) {
        Leave();
        return;
    }
    // Emptied before the cancel is sent, because its handler schedules again whatever is still in
    // m_singles. In the other order the singles would stay pending while the game is open.
    m_singles.clear();
    GetBus().Send(messages::OnCancelScheduleNotification, engine::Payload(0));
}

void JwNotificationSCript::OnApplicationQuit() { Leave(); }

// Null when the engine has no platform attached; the handlers then return without scheduling.
engine::ILocalNotifications* JwNotificationSCript::Device() const {
    engine::Platform* platform = engine::Platform::Of(GetEngine());
    return platform ? &platform->notifications() : nullptr;
}

std::string JwNotificationSCript::ProductName() const { return GetDevice().app().productName; }

engine::LocalNotification JwNotificationSCript::Make(int id, double delay, std::string title, std::string message) const {
    engine::LocalNotification n;
    n.id = id;
    n.delaySeconds = delay;
    n.title = std::move(title);
    n.message = std::move(message);
    return n;
}

// CancelAll makes no distinction between list entries and singles, so the singles are put back at
// once with the time they have left: one requested for 600 s and restored 100 s later is scheduled
// with 500 s.
void JwNotificationSCript::OnCancelScheduleNotification() {
    engine::ILocalNotifications* device = Device();
    if (!device) return;
    device->CancelAll();
    const engine::SystemTime now = GetDevice().clock().UtcNow();
    for (const Single& single : m_singles)
        device->Schedule(Make(single.id, std::chrono::duration<double>(single.due - now).count(), ProductName(), single.message));
}

// Expects the message text at index 0 and the delay in seconds at index 1; a shorter vector is
// ignored. The delay is parsed with the device's culture, so the sender has to format it the same
// way.
void JwNotificationSCript::OnSetupNotificationBusiness(const std::vector<std::string>& messageAndDelay) {
    engine::ILocalNotifications* device = Device();
    if (!device || messageAndDelay.size() < 2) return;
    const std::optional<double> delay = engine::ParseNumber(messageAndDelay[1], GetDevice().culture());
    if (!delay) {
        engine::Log::Warning("reminders: the delay '" + messageAndDelay[1] + "' is not a number");
        return;
    }
    const int id = GetDevice().random().Range(0, INT_MAX);
    // Kept as a point in UTC, not as a delay, so the remaining time can be worked out at a later
    // cancel and a time zone change doesn't shift it.
    const engine::SystemTime due =
        GetDevice().clock().UtcNow() + std::chrono::duration_cast<engine::SystemTime::duration>(std::chrono::duration<double>(*delay));
    m_singles.push_back({id, messageAndDelay[0], due});
    device->Schedule(Make(id, *delay, ProductName(), messageAndDelay[0]));
}

// Today never counts, even on a challenge day. Monday 18:00 gives 6 h to midnight plus one full
// day, 108000 s, to reach Wednesday 00:00; Wednesday 10:00 gives 14 h plus three days, 309600 s,
// to reach Sunday.
double JwNotificationSCript::SecondsToNextChallengeDay(engine::SystemTime localNow) {
    using namespace std::chrono;
    const sys_days today = floor<days>(localNow);
    const unsigned d = weekday(today).c_encoding();  // 0 Sunday .. 6 Saturday
    const double toMidnight = duration<double>(today + days(1) - localNow).count();
    // The day k ahead begins after the rest of today and k - 1 whole days. The bound 7 - d is the
    // distance to the coming Sunday, so the loop finds a match by its last step.
    for (unsigned k = 1; k <= 7 - d; ++k) {
        const unsigned day = (d + k) % 7;
        if (day == 3 || day == 0) return static_cast<double>(k - 1) * kDay + toMidnight;
    }
    return toMidnight;  // not reached: the day 7 - d ahead is a Sunday
}

// Expects earlier notifications to be cancelled already. Every entry is judged on its own: a case
// whose condition fails breaks out and leaves the remaining entries to be scheduled.
void JwNotificationSCript::OnStartSchedulaNotification() {
    engine::ILocalNotifications* device = Device();
    numMessageUsed = static_cast<int>(ShowPopupNotificationMessage.size());
    if (!device || numMessageUsed == 0) return;

    const engine::Scene* loaded = GetEngine().activeScene();
    const bool inMainScene = loaded && loaded->name() == scene_names::MainScene;
    // Stays null outside the main scene, which drops both boost entries there.
    const TimeManager* time = nullptr;
    if (inMainScene) {
        engine::SceneObject* object = FindObject(object_paths::TimeManager);
        time = object ? object->GetComponent<TimeManager>() : nullptr;
    }
    engine::SceneObject* packObject = FindObject(object_paths::StarterPackManager);
    const StartPackScript* pack = packObject ? packObject->GetComponent<StartPackScript>() : nullptr;
    // The pack's seconds are set to its full length at every enable, locked or over: only a
    // running offer counts.
    const bool packRuns = pack && pack->startEventTime && pack->timeEventHolder > 0.0f;
    engine::SceneObject* explorationObject = FindObject(object_paths::Exploration);
    const ExplorationClock* mission = explorationObject ? explorationObject->GetComponent<ExplorationClock>() : nullptr;

    const std::string title = ProductName();
    for (int i = 0; i < numMessageUsed; ++i) {
        const std::string& message = ShowPopupNotificationMessage[static_cast<size_t>(i)];
        // Only the default case uses this time. Entries with a rule of their own ignore theirs,
        // but ScheduleNotificationTime must still hold a place for them because both lists share
        // the index.
        const double fixed = static_cast<size_t>(i) < ScheduleNotificationTime.size()
                                 ? static_cast<double>(ScheduleNotificationTime[static_cast<size_t>(i)])
                                 : 0.0;
        switch (i) {
            case kBoostEnds:
            case kBoostLater:
                if (!time || !time->adMultiplierStatus) break;
                // The first boost entry comes when the boost runs out, the other 14400 s (4 h)
                // after that. With 1800 s left they are due in 1800 s and 16200 s.
                device->Schedule(Make(i, static_cast<double>(time->adTimerHolder) + (i == kBoostLater ? 14400.0 : 0.0), title, message));
                break;
            case kPackSoon:
            case kPackTomorrow: {
                // Entry 6 also needs the main scene; entry 7 is scheduled from any scene where the
                // pack is found running.
                if (!packRuns || (i == kPackSoon && !inMainScene)) break;
                const double lead = i == kPackSoon ? 10800.0 : kDay;
                // The reminder comes a fixed lead before the offer ends: 3 h for entry 6, 24 h for
                // entry 7. With 90000 s left they are due in 79200 s and 3600 s; with 5000 s left
                // both moments have passed, so they are only logged.
                const double delay = static_cast<double>(pack->timeEventHolder) - lead;
                if (delay <= 0.0) {
                    engine::Log::Info(i == kPackSoon ? "less 0 3hrs" : "less 0 24hrs");
                    break;
                }
                device->Schedule(Make(i, delay, title, message));
                break;
            }
            case kMissionDone:
                // Entries 8 and 9 exclude each other: a running mission gets its finish reminder,
                // an idle one the next challenge day. Without an ExplorationClock neither is
                // scheduled.
                if (!mission || !mission->MissionRuns()) break;
                engine::Log::Info(std::string(kMissionDoneTitle) + " Set Notification  " +
                                  engine::FormatNumber(static_cast<double>(mission->MissionSecondsLeft()), "R", GetDevice().culture()));
                device->Schedule(Make(i, static_cast<double>(mission->MissionSecondsLeft()), kMissionDoneTitle, message));
                break;
            case kChallengeDay:
                if (!mission || mission->MissionRuns()) break;
                // Uses local time, unlike the singles, because the challenge day starts at the
                // player's own midnight.
                device->Schedule(Make(i, SecondsToNextChallengeDay(GetDevice().clock().LocalNow()), kChallengeTitle, message));
                break;
            default: device->Schedule(Make(i, fixed, title, message)); break;
        }
    }
    // The singles of this trip out survive the list's own cancel-all (done just before).
}

}  // namespace game
