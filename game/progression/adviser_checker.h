#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"

namespace game {

class AdvisorScript;

// Makes the tip buttons blink while the advisor has advice: a first test 3 s after the scene
// starts, then one every 5 s. A frame does work only while they blink.
class AdviserChecker : public engine::Component, public engine::UpdatesEachFrame {
public:
    engine::Handle<AdvisorScript> advisor;
    bool checkIfcanServe = true;
    bool hasAdvise = false;
    std::vector<engine::Handle<engine::Image>> TipBtn;
    engine::Color origColor, blinkColor;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine CheckLoop();
    void Paint(const engine::Color& colour);
};

}  // namespace game
