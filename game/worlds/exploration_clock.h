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

// The cash the managed, owned cards make in `hours`. A card without a cycle length would earn
// without end and is skipped.
double WarpCash(const std::vector<engine::Handle<GeneratorScript>>& cards, double hours);

}  // namespace exploration
}  // namespace game
