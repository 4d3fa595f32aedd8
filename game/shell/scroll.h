#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace game {

class GeneratorScript;
class MainGeneratorScript;
class MoneyManager;

// The earnings ticker: one line listing every business with what a cycle pays, in two copies
// per orientation that scroll left, the follower glued 10 units behind the leader's end.
class Scroll : public engine::Component, public engine::UpdatesEachFrame {
public:
    static constexpr float kTestLine = -400.0f;
    static constexpr float kGap = 10.0f;

    void OnUpdateTickerData();
    void OnSetAdMultiplier();

    engine::Handle<MainGeneratorScript> mainGen;
    engine::Handle<MoneyManager> getMoneyUnit;
    std::vector<engine::Handle<GeneratorScript>> generators;
    engine::Handle<engine::Text> tinkerText1, tinkerText2, tinkerText1port, tinkerText2port;
    int speed = 90;
    bool OnStart = false;
    bool OnSwitch = false;
    bool OnSwitch2 = false;
    std::vector<std::string> nameDisplayString;

protected:
    void OnEnable() override;
    void OnDisable() override { OnStart = false; }
    void Update() override;

private:
    struct Pair {
        float width = 0.0f;
        bool measured = false;
    };
    void Move(engine::Text& first, engine::Text& second, bool& flag, Pair& pair);

    Pair m_land;
    Pair m_port;
};

}  // namespace game
