#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/updates_each_frame.h"
#include "engine/device/clock.h"
#include "engine/net/http_request.h"

namespace engine {
class Engine;
}

namespace game {

// The event clock on the persistent "GameTimer": downloads the event schedule, asks the time
// service for now, and from the two keeps every event's state (switched off, upcoming, running,
// ended), its countdown and its event code. Counts down every frame, announces an occurrence's
// end ("OnEventGameOver" with its code) and refreshes when a countdown runs out, when a world
// scene asks ("OnRefreshEventStatus") and when the app returns from the background. Nothing of
// it is saved; each run starts without events until its first refresh completes.
class TimeOnlineManagerEvent : public engine::Component, public engine::UpdatesEachFrame {
public:
    static constexpr const char* kDefaultScheduleUrl = "file:events/crypto_event_json.json";
    static constexpr const char* kDefaultTimeUrl = "device:time";
    // Their entries in the platform's document addresses (the app's settings and flags).
    static constexpr const char* kScheduleSetting = "eventScheduleUrl";
    static constexpr const char* kTimeSetting = "timeServiceUrl";

    // The schedule's address (the play-time query is added per request) and the time service's.
    std::string url_Json;
    std::string url_;
    std::string JsonNameEvent = "Event_Mafia";
    // The schedule's documents are small; a larger answer fails.
    size_t maxScheduleBytes = 256u * 1024u;
    // Both requests wait this long at most (the HTTP client's own defaults).
    float connectTimeoutSeconds = engine::HttpRequest{}.connectTimeoutSeconds;
    float totalTimeoutSeconds = engine::HttpRequest{}.totalTimeoutSeconds;

    // Per event, index = position in the last document read; all arrays have its event count.
    std::vector<std::string> EventName;
    std::vector<std::string> EventNameCode;
    std::vector<bool> eventStarted;             // the document's switch
    std::vector<bool> IsEventStartingStatus;    // switched on, counting down to the start
    std::vector<bool> IsEventEndingStatus;      // running, counting down to the end
    std::vector<double> eventCountDown;         // seconds to the start or the end
    std::vector<std::string> textTimer;         // the countdown as "HH:MM:SS", whole hours
    std::vector<engine::SystemTime> startTime;  // UTC instants of the document's wall-clock times
    std::vector<engine::SystemTime> endTime;
    // The countdown text of the last switched-on event; empty until the clock has counted.
    std::string EventtimeString;
    // The event shown as the current one (lowest countdown, lowest position on a tie), its key
    // and code. Kept while no event is active, so read it through HasUpcomingEvent.
    int UpcomingEvent = 0;
    std::string eventNameActive;
    std::string eventNameActiveCode;
    bool hasActiveEvent = false;    // some switched-on event is upcoming or running
    bool isLoaded = false;          // a time reply was applied in this run
    bool isSuccessRefresh = false;  // a refresh is in flight

    // Reads that treat a position outside the arrays as no event (the arrays are empty until
    // the first schedule arrives, and shrink with a shorter document).
    int EventCount() const { return static_cast<int>(EventName.size()); }
    bool IsListed(int i) const { return i >= 0 && i < EventCount(); }
    bool IsSwitchedOn(int i) const { return IsListed(i) && eventStarted[static_cast<size_t>(i)]; }
    bool IsStarting(int i) const { return IsListed(i) && IsEventStartingStatus[static_cast<size_t>(i)]; }
    bool IsEnding(int i) const { return IsListed(i) && IsEventEndingStatus[static_cast<size_t>(i)]; }
    std::string TimerText(int i) const { return IsListed(i) ? textTimer[static_cast<size_t>(i)] : std::string(); }
    std::string KeyAt(int i) const { return IsListed(i) ? EventName[static_cast<size_t>(i)] : std::string(); }
    // An event is active and UpcomingEvent names a listed one.
    bool HasUpcomingEvent() const { return hasActiveEvent && IsListed(UpcomingEvent); }

    // Starts a refresh unless one is in flight: the schedule, then the time.
    void OnStartRefresh();
    void OnRefreshEventStatus() { OnStartRefresh(); }
    // Clears every flag and deletes the active-event keys (no caller in the game's flows).
    void OnEndEvent();

    // The clock on "GameTimer", or null.
    static TimeOnlineManagerEvent* Of(const engine::Engine& engine);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    struct Fetch;
    std::shared_ptr<Fetch> Get(const std::string& url, size_t maxBytes);
    engine::Routine OnCheckEventLink();
    engine::Routine OnGetTimeOnline();
    void ApplySchedule(const struct EventSchedule& schedule);
    void ApplyNow(engine::SystemTime now);
    void ClearFlags();
    void WriteTimerFlag();
    void RewriteTexts();
    float PlayTime() const;
};

}  // namespace game
