/*
 * Keeps an exploration mission and its boost cooldown running across absences. Leaving stores the
 * remaining seconds with a time stamp, ResumeMission subtracts the time since that stamp, and
 * CountDownMission carries on frame by frame. The remaining times mean something only together
 * with the stamp they were saved with. WarpCash stands apart and works out what managed generators
 * earn in a number of hours.
 */
#include "game/worlds/exploration_clock.h"

#include <limits>
#include <optional>
#include <string>

#include "engine/device/clock.h"
#include "engine/save/save_store.h"
#include "game/common/save_keys.h"
#include "game/common/time_stamp.h"
#include "game/economy/generator_script.h"

namespace game::exploration {

double SecondsAway(const engine::SaveStore& store, std::string_view stampKey, const engine::Clock& clock) {
    const std::string text = store.Load(stampKey, std::string());
    const std::optional<double> since = TimeStamp::SecondsSince(text, clock);
    // With no usable stamp the absence counts as endless, so every stored time is treated as run
    // out.
    return since ? *since : std::numeric_limits<double>::max();
}

void Stamp(engine::SaveStore& store, std::string_view stampKey, const engine::Clock& clock) { store.Save(stampKey, TimeStamp::Now(clock)); }

MissionCatchUp CatchUpMission(const engine::SaveStore& store, const engine::Clock& clock) {
    MissionCatchUp out;
    out.elapsed = SecondsAway(store, save_keys::ExplorationTimeLeftOffline, clock);
    const double stored = store.Load(save_keys::ExplorationSetTime, 0.0f);
    // One absence is held against both times. With 600 seconds stored, 450 away leaves 150 and 601
    // away ends the mission. Exactly 600 does not end it: 0 seconds are left and the next
    // countdown frame finishes it.
    out.ended = out.elapsed > stored;
    if (!out.ended) out.left = static_cast<float>(stored - out.elapsed);
    const double cooldown = store.Load(save_keys::ExplorationSetTimeBoost, 0.0f);
    out.cooldownOver = out.elapsed > cooldown;
    if (!out.cooldownOver) out.cooldownLeft = static_cast<float>(cooldown - out.elapsed);
    return out;
}

// Times and stamp are written together, because CatchUpMission measures both times from that one
// stamp.
void StoreMission(engine::SaveStore& store, const engine::Clock& clock, float left, float cooldown) {
    store.Save(save_keys::ExplorationSetTime, left);
    store.Save(save_keys::ExplorationSetTimeBoost, cooldown);
    Stamp(store, save_keys::ExplorationTimeLeftOffline, clock);
}

MissionFrame CountDownMission(engine::SaveStore& store, MissionState mission, float dt) {
    MissionFrame out;
    mission.left -= dt;
    if (mission.left < 0.0f) {
        mission.left = 0.0f;
        mission.running = false;
        store.Save(save_keys::ExplorationSetTime, 0.0f);
        mission.complete = true;
        out.ended = true;
        // Returns before the cooldown is touched, so a single frame never reports both the
        // mission's end and the cooldown's.
        return out;
    }
    if (mission.canBoost) return out;
    mission.cooldown -= dt;
    if (mission.cooldown < 0.0f) {
        mission.cooldown = 0.0f;
        store.Save(save_keys::ExplorationSetTimeBoost, 0.0f);
        mission.canBoost = true;
        out.cooldownOver = true;
    }
    return out;
}

MissionResume ResumeMission(engine::SaveStore& store, const engine::Clock& clock, MissionState mission) {
    MissionResume out;
    const MissionCatchUp away = CatchUpMission(store, clock);
    if (away.ended) {
        mission.running = false;
        // The time shown goes back to the full length for the next mission, while the store
        // receives 0.
        mission.left = mission.full;
        store.Save(save_keys::ExplorationSetTime, 0.0f);
        mission.complete = true;
        out.ended = true;
    } else {
        mission.complete = false;
        mission.left = away.left;
        mission.running = true;
    }
    // The cooldown matters only to a mission still running whose boost is not ready; otherwise
    // out.cooldown keeps its initial value.
    if (mission.running && !mission.canBoost) {
        if (away.cooldownOver) {
            mission.cooldown = 0.0f;
            store.Save(save_keys::ExplorationSetTimeBoost, 0.0f);
            mission.canBoost = true;
            out.cooldown = CooldownResumed::Over;
        } else {
            mission.cooldown = away.cooldownLeft;
            out.cooldown = CooldownResumed::Running;
        }
    }
    // Must come after CatchUpMission, which still needs the old stamp to measure the absence.
    Stamp(store, save_keys::ExplorationTimeLeftOffline, clock);
    return out;
}

void StoreLeaving(engine::SaveStore& store, const engine::Clock& clock, MissionState mission) {
    if (mission.running) {
        StoreMission(store, clock, mission.left, mission.cooldown);
    } else {
        // With no mission running the stored times stay as they are and only the moment of leaving
        // is renewed.
        Stamp(store, save_keys::ExplorationTimeLeftOffline, clock);
    }
}

double WarpCash(const std::vector<engine::Handle<GeneratorScript>>& cards, double hours) {
    double cash = 0.0;
    for (const auto& handle : cards) {
        const GeneratorScript* card = handle.Get();
        // Only active cards with a manager earn. The negated comparison also drops a cycle time of
        // zero or one that is not a number, which would spoil the division below.
        if (!card || !card->hasManagerGen || !card->isActiveGen || !(card->tempTime > 0.0f)) continue;
        // Earnings per second times 3600 times the hours: 50 per 2-second cycle over 3 hours gives
        // 25 * 3600 * 3 = 270,000.
        cash += card->earningsPerCycle / static_cast<double>(card->tempTime) * 60.0 * 60.0 * hours;
    }
    return cash;
}

}  // namespace game::exploration
