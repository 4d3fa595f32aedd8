#pragma once

namespace game {

// What other parts read of whichever mission controller "Exploration" holds (the current one
// or the older screen's): whether a mission runs and its seconds left.
class ExplorationClock {
public:
    virtual ~ExplorationClock() = default;
    virtual bool MissionRuns() const = 0;
    virtual float MissionSecondsLeft() const = 0;
};

}  // namespace game
