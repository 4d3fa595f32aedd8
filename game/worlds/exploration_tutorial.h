#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace game {

// The three hint bubbles of a player's first exploration: step 0 points at the entry button,
// step 1 at the list's button, step 2 goes with the first mission and closes itself. Each
// closed step is done for good; a player who has started a mission sees none again.
class ExplorationTutorial : public engine::Component {
public:
    static constexpr size_t kSteps = 3;
    static constexpr float kLastStepSeconds = 5.0f;

    // Set by the scene: the initial flags, each step's text, each step's bubble per
    // orientation (child 0 its pointer, child 1 its text) and the overlays shown with a bubble.
    std::vector<bool> tutorialActive{false, false, false};
    std::vector<std::string> tutorialMessage;
    std::vector<engine::Handle<engine::SceneObject>> TutorialObj, TutorialObjPort;
    std::vector<engine::Handle<engine::SceneObject>> TutorialPanels;

    void ExplorationTutorialShow(int32_t step);
    void ExplorationTutorialClose(int32_t step);

protected:
    void OnEnable() override;

private:
    bool KnownStep(int32_t step) const;
    void HideAll();
    void Store();
};

}  // namespace game
