/*
 * Runs two chained downloads and turns their answers into per-event state. OnStartRefresh starts
 * OnCheckEventLink, whose parsed schedule fills the arrays through ApplySchedule; OnGetTimeOnline
 * follows, and its reply lets ApplyNow sort the switched-on events into upcoming, running or
 * ended. Update counts down locally from there and asks for a new refresh when a countdown runs
 * out. isSuccessRefresh gates these paths: it is true while a refresh is under way, and
 * OnStartRefresh does nothing until it drops. Start asks only for the time, without a schedule.
 */
#include "game/worlds/time_online_manager_event.h"

#include <algorithm>
#include <chrono>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/net/device_time.h"
#include "engine/net/file_url.h"
#include "engine/platform/platform.h"
#include "engine/save/save_store.h"
#include "game/common/countdown_text.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/save_keys.h"
#include "game/economy/timer_singleton.h"
#include "game/services/time_tracker_script.h"
#include "game/worlds/event_schedule.h"

namespace game {
namespace {

constexpr size_t kMaxTimeReplyBytes = 16u * 1024u;

// Searching backwards from position 0 tests the prefix only. The match is case-sensitive, so an
// address beginning with HTTP in capitals is refused.
bool IsWebAddress(std::string_view url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

double SecondsBetween(engine::SystemTime from, engine::SystemTime to) { return std::chrono::duration<double>(to - from).count(); }

}  // namespace

// One request's result, shared by the routine that waits and the callback that fills it. The wait
// ends on done alone, so a path that sends no request has to set it too.
struct TimeOnlineManagerEvent::Fetch {
    bool done = false;
    bool ok = false;
    std::string body;
    std::string error;
};

TimeOnlineManagerEvent* TimeOnlineManagerEvent::Of(const engine::Engine& engine) {
    engine::SceneObject* timer = engine.FindObject(object_paths::GameTimer);
    return timer ? timer->GetComponent<TimeOnlineManagerEvent>() : nullptr;
}

void TimeOnlineManagerEvent::Awake() {
    engine::Platform* platform = engine::Platform::Of(GetEngine());
    // An address set in the scene wins, then the platform's entry, then the built-in default. An
    // entry that exists but is empty counts as absent.
    auto setting = [platform](const char* name, const char* fallback) {
        if (platform) {
            const auto& addresses = platform->settings().documentAddresses;
            if (const auto it = addresses.find(name); it != addresses.end() && !it->second.empty()) return it->second;
        }
        return std::string(fallback);
    };
    if (url_Json.empty()) url_Json = setting(kScheduleSetting, kDefaultScheduleUrl);
    if (url_.empty()) url_ = setting(kTimeSetting, kDefaultTimeUrl);
}

void TimeOnlineManagerEvent::OnEnable() { Listen(messages::OnRefreshEventStatus, &TimeOnlineManagerEvent::OnRefreshEventStatus); }

void TimeOnlineManagerEvent::OnDisable() {
    // Its routines stop with it; a refresh they carried can no longer end.
    isSuccessRefresh = false;
}

void TimeOnlineManagerEvent::Start() { StartRoutine(OnGetTimeOnline()); }

void TimeOnlineManagerEvent::OnStartRefresh() {
    if (isSuccessRefresh) return;
    StartRoutine(OnCheckEventLink());
}

void TimeOnlineManagerEvent::OnEndEvent() {
    ClearFlags();
    GetStore().DeleteKey(save_keys::OnActiveEventStart);
    GetStore().DeleteKey(save_keys::OnActiveEventEnd);
}

// Never returns null: without platform services the record comes back already done and failed, so
// the caller's wait ends and its usual error path runs.
std::shared_ptr<TimeOnlineManagerEvent::Fetch> TimeOnlineManagerEvent::Get(const std::string& url, size_t maxBytes) {
    auto fetch = std::make_shared<Fetch>();
    engine::Platform* platform = engine::Platform::Of(GetEngine());
    if (!platform) {
        fetch->done = true;
        fetch->error = "no platform services";
        return fetch;
    }
    engine::HttpRequest request;
    request.url = url;
    request.maxResponseBytes = maxBytes;
    request.connectTimeoutSeconds = connectTimeoutSeconds;
    request.totalTimeoutSeconds = totalTimeoutSeconds;
    // The callback holds its own share of the record, so a reply that arrives after the waiting
    // routine has gone still writes to live memory.
    platform->http().Send(std::move(request), [fetch](const engine::HttpResult& result) {
        fetch->done = true;
        fetch->ok = result.ok();
        if (result.ok()) fetch->body = result->body;
        else fetch->error = result.message();
    });
    return fetch;
}

float TimeOnlineManagerEvent::PlayTime() const {
    // The play-time tracker on "TimeTracker"; without one, what it saved when the app last went away.
    engine::SceneObject* tracker = FindObject(object_paths::TimeTracker);
    if (const auto* time = tracker ? tracker->GetComponent<TimeTrackerScript>() : nullptr) return static_cast<float>(time->TimeSpentInApp);
    return GetStore().Load(save_keys::TimeSpentInApp, 0.0f);
}

engine::Routine TimeOnlineManagerEvent::OnCheckEventLink() {
    isSuccessRefresh = true;
    std::shared_ptr<Fetch> fetch;
    if (IsWebAddress(url_Json) || engine::FileUrl::Is(url_Json)) {
        // The play time travels as the query value p: an address without a question mark gets
        // "?p=", one that already has a query gets "&p=".
        const char join = url_Json.find('?') == std::string::npos ? '?' : '&';
        fetch = Get(url_Json + join + "p=" + EventSchedule::PlayTimeText(PlayTime()), maxScheduleBytes);
    } else {
        fetch = std::make_shared<Fetch>();
        fetch->done = true;
        fetch->error = "refused address " + url_Json + " (http, https or file: only)";
    }
    const Fetch* waiting = fetch.get();
    co_await engine::WaitUntil([waiting] { return waiting->done; });

    engine::Result<EventSchedule> schedule =
        fetch->ok ? EventSchedule::Parse(fetch->body, JsonNameEvent, GetDevice().clock(), GetDevice().culture())
                  : engine::Result<EventSchedule>::Fail("event schedule: " + fetch->error);
    if (!schedule) {
        // The last schedule's arrays stay; no event shows until a later refresh reads one.
        engine::Log::Warning(schedule.message());
        hasActiveEvent = false;
        isSuccessRefresh = false;
        co_return;
    }
    ApplySchedule(*schedule);
    // isSuccessRefresh stays true here: the refresh ends in OnGetTimeOnline, which reads the flag
    // to choose its message.
    StartRoutine(OnGetTimeOnline());
}

// Resizes all arrays to one length, so an index valid in one is valid in all. Countdowns start at
// 0 with both status flags false, so an Update that runs before the time reply clamps them and
// fires nothing; ApplyNow then sets the real values.
void TimeOnlineManagerEvent::ApplySchedule(const EventSchedule& schedule) {
    const size_t n = schedule.events.size();
    EventName.assign(n, std::string());
    EventNameCode.assign(n, std::string());
    eventStarted.assign(n, false);
    IsEventStartingStatus.assign(n, false);
    IsEventEndingStatus.assign(n, false);
    eventCountDown.assign(n, 0.0);
    textTimer.assign(n, std::string());
    startTime.assign(n, engine::SystemTime{});
    endTime.assign(n, engine::SystemTime{});
    for (size_t i = 0; i < n; ++i) {
        const ScheduledEvent& event = schedule.events[i];
        EventName[i] = event.key;
        EventNameCode[i] = event.code;
        eventStarted[i] = event.started;
        startTime[i] = event.start;
        endTime[i] = event.end;
        // Provisional: it says only that some event is switched on. ApplyNow decides again once
        // the time is known.
        if (event.started) hasActiveEvent = true;
    }
}

engine::Routine TimeOnlineManagerEvent::OnGetTimeOnline() {
    std::shared_ptr<Fetch> fetch;
    if (IsWebAddress(url_) || engine::DeviceTime::Is(url_)) {
        fetch = Get(url_, kMaxTimeReplyBytes);
    } else {
        fetch = std::make_shared<Fetch>();
        fetch->done = true;
        fetch->error = "refused address " + url_ + " (http, https or device:time only)";
    }
    const Fetch* waiting = fetch.get();
    co_await engine::WaitUntil([waiting] { return waiting->done; });

    engine::Result<engine::SystemTime> now =
        fetch->ok ? ParseTimeReply(fetch->body) : engine::Result<engine::SystemTime>::Fail(fetch->error);
    if (now) {
        ApplyNow(*now);
    } else {
        // Without a time no event can be placed, so none counts as active; the schedule and the
        // countdowns keep their values.
        ClearFlags();
        hasActiveEvent = false;
        engine::Log::Error("ERROR: " + now.message());
    }
    WriteTimerFlag();
    // Copied and cleared before the send, so a listener that answers with a new refresh is not
    // turned away. The message depends on whether a refresh was under way; the lone time request
    // from Start sends the other one.
    const bool refreshing = isSuccessRefresh;
    isSuccessRefresh = false;
    GetBus().Send(refreshing ? messages::OnUpdateEventStatus : messages::OnFailToRefreshEventStatus, engine::Payload(0));
}

// Example for an event from 12:00 to 14:00: at 11:00 it is upcoming with 3600 seconds left, at
// exactly 12:00 it is running with 7200 left, and at exactly 14:00 the countdown is 0 and it is
// over.
void TimeOnlineManagerEvent::ApplyNow(engine::SystemTime now) {
    for (size_t i = 0; i < EventName.size(); ++i) {
        if (!eventStarted[i]) continue;
        const double toStart = SecondsBetween(now, startTime[i]);
        if (toStart > 0.0) {
            IsEventStartingStatus[i] = true;
            IsEventEndingStatus[i] = false;
            eventCountDown[i] = toStart;
            continue;
        }
        eventCountDown[i] = SecondsBetween(now, endTime[i]);
        if (eventCountDown[i] > 0.0) {
            IsEventEndingStatus[i] = true;
            IsEventStartingStatus[i] = false;
        } else {
            // An event past its end is announced on each applied reply for as long as the schedule
            // lists it as switched on.
            IsEventStartingStatus[i] = false;
            IsEventEndingStatus[i] = false;
            GetStore().DeleteKey(save_keys::OnActiveEventStart);
            GetStore().DeleteKey(save_keys::OnActiveEventEnd);
            GetBus().Send(messages::OnEventGameOver, engine::Payload(EventNameCode[i]));
        }
    }
    hasActiveEvent = false;
    double smallest = 0.0;
    for (size_t i = 0; i < EventName.size(); ++i) {
        if (!IsEventStartingStatus[i] && !IsEventEndingStatus[i]) continue;
        // hasActiveEvent doubles as the first-found mark, so smallest needs no starting maximum.
        // Countdowns of 500, 200 and 200 give UpcomingEvent 1, since an equal value does not
        // replace the earlier one.
        if (!hasActiveEvent || eventCountDown[i] < smallest) {
            smallest = eventCountDown[i];
            UpcomingEvent = static_cast<int>(i);
        }
        hasActiveEvent = true;
    }
    if (hasActiveEvent) {
        eventNameActive = EventName[static_cast<size_t>(UpcomingEvent)];
        eventNameActiveCode = EventNameCode[static_cast<size_t>(UpcomingEvent)];
    }
    isLoaded = true;
    RewriteTexts();
}

void TimeOnlineManagerEvent::Update() {
    if (!hasActiveEvent) return;
    const double dt = static_cast<double>(GetTime().deltaTime());
    for (size_t i = 0; i < EventName.size(); ++i) {
        if (!eventStarted[i]) continue;
        eventCountDown[i] -= dt;
        if (eventCountDown[i] < 0.0) {
            eventCountDown[i] = 0.0;
            if (IsEventEndingStatus[i]) {
                // Dropping the flag makes this branch run once per occurrence: on later frames the
                // countdown is clamped to 0 again, but no flag is left to act on.
                IsEventEndingStatus[i] = false;
                GetBus().Send(messages::OnEventGameOver, engine::Payload(EventNameCode[i]));
                OnStartRefresh();
            } else if (IsEventStartingStatus[i]) {
                IsEventStartingStatus[i] = false;
                OnStartRefresh();
            }
        }
    }
    RewriteTexts();
}

void TimeOnlineManagerEvent::RewriteTexts() {
    for (size_t i = 0; i < EventName.size(); ++i) {
        if (!eventStarted[i]) continue;
        // An ended event's countdown is below 0 until the next frame clamps it.
        textTimer[i] = CountdownText::TotalHours(std::max(0.0, eventCountDown[i]));
        EventtimeString = textTimer[i];
    }
}

// Touches the two status arrays only. hasActiveEvent and the countdowns stay, so Update may go on
// rewriting texts but cannot fire a start or an end.
void TimeOnlineManagerEvent::ClearFlags() {
    std::fill(IsEventStartingStatus.begin(), IsEventStartingStatus.end(), false);
    std::fill(IsEventEndingStatus.begin(), IsEventEndingStatus.end(), false);
}

void TimeOnlineManagerEvent::WriteTimerFlag() {
    if (auto* timer = gameObject().GetComponent<TimerSingleton>()) timer->isActiveEvent = hasActiveEvent;
}

void TimeOnlineManagerEvent::OnApplicationPause(bool paused) {
    // No countdown fires while the app is away; the return asks for the state anew.
    if (paused) ClearFlags();
    else OnStartRefresh();
}

}  // namespace game
