#pragma once
#include <string_view>
#include <vector>

#include "engine/core/handle.h"

namespace engine {
class Clock;
class SaveStore;
}  // namespace engine

// What every exploration screen shares: the mission's stored countdown and cooldown with their
// stamp, and the time warp's cash.
namespace game {

class GeneratorScript;

namespace exploration {

// Seconds from the stamp under `stampKey` to now; a missing or unreadable stamp counts from
// the zero time, so it reads as a very long absence. Negative when the clock was set back.
double SecondsAway(const engine::SaveStore& store, std::string_view stampKey, const engine::Clock& clock);
void Stamp(engine::SaveStore& store, std::string_view stampKey, const engine::Clock& clock);

// A running mission measured against its last store.
struct MissionCatchUp {
    double elapsed = 0.0;
    bool ended = false;  // away longer than the seconds that were left
    float left = 0.0f;   // when not ended
    bool cooldownOver = false;
    float cooldownLeft = 0.0f;  // when not over
};
// Only meaningful when "ExplorationSetTime" exists.
MissionCatchUp CatchUpMission(const engine::SaveStore& store, const engine::Clock& clock);
// The seconds left, the cooldown left and the stamp, as a restart reads them back.
void StoreMission(engine::SaveStore& store, const engine::Clock& clock, float left, float cooldown);

// A mission screen's countdown fields, by reference, so every screen keeps its own names.
struct MissionState {
    bool& running;    // a mission counts down
    float& left;      // its seconds left
    float& full;      // its whole length, what `left` returns to when found over
    bool& complete;   // ended, not collected
    bool& canBoost;   // a boost may be asked for now
    float& cooldown;  // seconds until the next boost
};

// One frame of a running mission: its seconds and, while no boost is allowed, the cooldown count
// down; an end stores the 0 and marks the mission complete, and the caller ends it.
struct MissionFrame {
    bool ended = false;
    bool cooldownOver = false;
};
MissionFrame CountDownMission(engine::SaveStore& store, MissionState mission, float dt);

// The catch-up of a stored mission (only when "ExplorationSetTime" exists): it runs on with the
// time away taken off, or is found complete and the caller ends it; a cooldown runs on or is
// over. The stamp is written anew.
enum class CooldownResumed { Untouched, Over, Running };
struct MissionResume {
    bool ended = false;
    CooldownResumed cooldown = CooldownResumed::Untouched;
};
MissionResume ResumeMission(engine::SaveStore& store, const engine::Clock& clock, MissionState mission);

// Leaving (background, quit, the scene left): a running mission stores its seconds, cooldown and
// stamp; otherwise only the stamp is written.
void StoreLeaving(engine::SaveStore& store, const engine::Clock& clock, MissionState mission);

// The cash the managed, owned cards make in `hours`. A card without a cycle length would earn
// without end and is skipped.
double WarpCash(const std::vector<engine::Handle<GeneratorScript>>& cards, double hours);

}  // namespace exploration
}  // namespace game
