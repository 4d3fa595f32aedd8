#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/ease.h"
#include "engine/ui/vec2.h"

namespace game {

class GeneratorScript;

// The cycle the rolling coin and the flying bird share: a gate that opens once the first five
// listed cards reach level 25, then for as long as the scene lives a drawn wait, a drawn
// countdown and a run of the mover across its strip, whose end starts the next wait.
class TimedBonus : public engine::Component, public engine::UpdatesEachFrame {
public:
    static constexpr int kGateLevel = 25;
    static constexpr int kGateCards = 5;

    // The listed cards from the first at level 25 or more, up to the first below.
    static int CountAtGateLevel(const std::vector<engine::Handle<GeneratorScript>>& cards);

    std::array<engine::Handle<engine::SceneObject>, 2> BottomBunos;  // the strips, landscape then portrait
    std::vector<engine::Handle<GeneratorScript>> generators;
    std::vector<float> delayTimeCoin;
    std::vector<float> timeCoin;
    float timeMoveCoin = 6.0f;
    std::array<engine::Vec2, 2> posCoin{};
    bool checkIfcanServe = false;
    bool startTime = false;
    float usedTime = 0.0f;

protected:
    // The coins or birds, and the markers where their run ends.
    virtual std::array<engine::Handle<engine::SceneObject>, 2>& Movers() = 0;
    virtual std::array<engine::Handle<engine::SceneObject>, 2>& Markers() = 0;
    // The countdown ran out: the run starts.
    virtual void StartRun() = 0;
    virtual void OnGateOpened() {}
    virtual void OnWaitDrawn(float /*seconds*/) {}

    void Start() override;
    void Update() override;

    void ShowStrips(bool shown);
    void BeginWait();
    // Moves each mover to its marker's x; `done` runs once, when the runs end together.
    void Run(engine::Ease ease, std::function<void()> done);
    void PutMoversBack();

private:
    engine::Routine GateCheck();
    engine::Routine OnSelectTime();
    float Draw(const std::vector<float>& choices);
};

}  // namespace game
