#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/tween/animator.h"
#include "engine/ui/rect_transform.h"

namespace game {

// The older exploration screen's ground: while the crew walks, both orientations' tiles move up
// in an endless strip (each recycled below the last once it rose past its reference) and the
// grass wheels turn. The layout's y grows downwards, so it works on the negated local y: the
// figures below read as in a y-up layout.
class GroundScript : public engine::Component, public engine::UpdatesEachFrame {
public:
    static constexpr float kRecycleAbove = 100.0f;
    static constexpr float kOverlap = 50.0f;

    // Set by the scene.
    std::vector<engine::Handle<engine::Animator>> char_;
    std::vector<engine::Handle<engine::RectTransform>> groundObjLandscape, groundObjPort;
    float RoadSpeed = 0.0f;  // positive: up
    engine::Handle<engine::RectTransform> ParentObj, ParentObjPort;
    engine::Handle<engine::RectTransform> LeftGrass, RightGrass, LeftGrassPort, RightGrassPort;
    float GrassSpeed = 0.0f;  // degrees per second

    // State.
    bool OnStartAnimation = false;
    bool landscapecheck = false;
    bool portraitcheck = false;
    size_t numRail = 0, numRailPort = 0;

    void OnStartAnimWalk();
    void OnStopAnimation();

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void Prepare();
    void PlayCrew(std::string_view state);
    void MoveStrip(std::vector<engine::Handle<engine::RectTransform>>& tiles, size_t& last,
                   const engine::Handle<engine::RectTransform>& parent, float dt);

    bool m_prepared = false;
};

}  // namespace game
