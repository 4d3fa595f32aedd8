#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "game/common/orientation_rule.h"

namespace game {

// Shows a scene's landscape or portrait copies as the device turns, for scenes without a main
// screen controller that would do it.
class CopyFollower : public engine::Component, public engine::UpdatesEachFrame {
public:
    std::vector<engine::Handle<engine::SceneObject>> landscapeCopies;
    std::vector<engine::Handle<engine::SceneObject>> portraitCopies;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Show(ScreenCopy copy);

    OrientationFollower m_follower;
};

}  // namespace game
