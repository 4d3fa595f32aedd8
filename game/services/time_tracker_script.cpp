/*
 * Adds up the time spent in the app and keeps a single tracker object alive across scenes. Awake
 * or instance() registers the tracker, whichever comes first, and both go through the same static
 * handle. Update adds each frame's time, leaving the app saves the total with the date, and
 * LoadPlayTime uses that date to continue or restart it.
 */
#include "game/services/time_tracker_script.h"

#include <optional>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "game/common/general_date_text.h"
#include "game/common/save_keys.h"
#include "game/services/ad_stats_tracker.h"

namespace game {
namespace {

// Resolves to null once the registered tracker is gone (a new engine, a test's restart).
engine::Handle<TimeTrackerScript>& Registered() {
    // One handle serves the whole process, which is why RegisteredIn also compares the engine
    // before it accepts the tracker.
    static engine::Handle<TimeTrackerScript> registered;
    return registered;
}

TimeTrackerScript* RegisteredIn(const engine::Engine& engine) {
    TimeTrackerScript* tracker = Registered().Get();
    return tracker && &tracker->GetEngine() == &engine ? tracker : nullptr;
}

}  // namespace

TimeTrackerScript* TimeTrackerScript::instance(engine::Engine& engine) {
    if (TimeTrackerScript* tracker = RegisteredIn(engine)) return tracker;
    // Covers a call made before the tracker's own Awake: the active scene is searched first, then
    // the persistent one, and a find is registered at once.
    TimeTrackerScript* found = engine.activeScene() ? engine.activeScene()->FindComponent<TimeTrackerScript>() : nullptr;
    if (!found) found = engine.persistentScene().FindComponent<TimeTrackerScript>();
    if (!found) return nullptr;
    Registered() = found->GetHandle<TimeTrackerScript>();
    found->gameObject().MakePersistent();
    return found;
}

void TimeTrackerScript::Awake() {
    TimeTrackerScript* registered = RegisteredIn(GetEngine());
    // The registered tracker can be this one, if instance() found it before Awake ran; it must not
    // destroy itself then.
    if (registered && registered != this) {
        // The whole object goes, with its reporter and tap counter, so none of them listens twice.
        gameObject().Destroy();
        return;
    }
    if (!registered) {
        Registered() = GetHandle<TimeTrackerScript>();
        gameObject().MakePersistent();
    }
    LoadPlayTime();
}

void TimeTrackerScript::LoadPlayTime() {
    engine::SaveStore& store = GetStore();
    engine::Device& device = GetDevice();
    // A date that no longer parses (the device's language changed) counts as missing.
    const std::optional<int64_t> days =
        store.Exists(save_keys::DayCheckToday)
            ? GeneralDateText::WholeDaysSince(store.Load(save_keys::DayCheckToday, std::string()), device.clock(), device.culture())
            : std::nullopt;
    if (!days) {
        // Stores the time counted so far; the date itself is written on leaving.
        store.Save(save_keys::TimeSpentInApp, static_cast<float>(TimeSpentInApp));
    } else if (*days <= 0) {
        // A count of 0 days or less, which includes a clock set back, continues the saved total;
        // from 1 day on it restarts at zero.
        TimeSpentInApp = store.Load(save_keys::TimeSpentInApp, 0.0f);
    } else {
        TimeSpentInApp = 0.0;
        store.Save(save_keys::TimeSpentInApp, 0.0f);
    }
}

void TimeTrackerScript::Update() {
    const float dt = GetTime().deltaTime();
    TimeSpentInApp += static_cast<double>(dt);
    cashTimeTrack += dt;
    // The timer restarts from zero even when the object has no reporter, so the check is tried
    // once per period.
    if (cashTimeTrack >= kCashCheckSeconds) {
        cashTimeTrack = 0.0f;
        if (auto* reporter = gameObject().GetComponent<AdStatsTracker>()) reporter->OnCheck100Mil();
    }
}

void TimeTrackerScript::SaveLeaving() {
    engine::SaveStore& store = GetStore();
    // The date is that of leaving, so the next load measures the time away and not the length of
    // the session.
    store.Save(save_keys::DayCheckToday, GeneralDateText::Now(GetDevice().clock(), GetDevice().culture()));
    store.Save(save_keys::TimeSpentInApp, static_cast<float>(TimeSpentInApp));
}

void TimeTrackerScript::OnApplicationPause(bool paused) {
    if (paused) SaveLeaving();
    else LoadPlayTime();
}

void TimeTrackerScript::OnApplicationQuit() { SaveLeaving(); }

}  // namespace game
