#pragma once

#include <array>
#include <vector>

#include "engine/core/object_template.h"
#include "game/services/timed_bonus.h"

namespace game {

// The rolling coin: once the gate is open a coin rolls along the bottom now and then, and every
// tap on it pays a draw from the table with a coin burst and a rising "$" text.
class BonusController : public TimedBonus {
public:
    // The coin's button: btnObj is the tapped coin.
    void OnBonusCoins(engine::SceneObject& btnObj);
    void OnStartRollingCoin();
    void OnDoneRollingCoin();

    std::array<engine::Handle<engine::SceneObject>, 2> coinObj;
    std::array<engine::Handle<engine::SceneObject>, 2> coinRef;
    std::vector<double> randomCoin;
    engine::TemplateRef coinPrefab;
    engine::TemplateRef glyxPrefab;

protected:
    std::array<engine::Handle<engine::SceneObject>, 2>& Movers() override { return coinObj; }
    std::array<engine::Handle<engine::SceneObject>, 2>& Markers() override { return coinRef; }
    void StartRun() override { OnStartRollingCoin(); }
};

}  // namespace game
