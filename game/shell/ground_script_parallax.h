#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/tween/animator.h"
#include "engine/ui/rect_transform.h"

namespace game {

// The exploration screen's street while a mission is under way: the crew walks, the ground
// moves left in an endless strip of recycled tiles and two cars drive across in opposite
// directions. It animates the strip of the orientation that shows and saves nothing.
class GroundScriptParallax : public engine::Component, public engine::LateUpdatesEachFrame {
public:
    // Set by the scene: the crew of both orientations, each orientation's tiles in placement
    // order (the last is the far end when it starts), their speed (negative: to the left), and
    // the cars (1 drives left, 2 right) with their speed.
    std::vector<engine::Handle<engine::Animator>> char_;
    std::vector<engine::Handle<engine::RectTransform>> groundObjLandscape, groundObjPort;
    float RoadSpeed = 0.0f;
    engine::Handle<engine::RectTransform> CarLandscape1, CarLandscape2, CarPortscape1, CarPortscape2;
    float CarSpeed = 0.0f;

    // State.
    bool OnStartAnimation = false;
    bool landscapecheck = false;
    bool portraitcheck = false;
    size_t numRail1 = 0, numRail2 = 0;
    std::vector<float> groundPosXLand, groundPosXPort;
    float Car1Land = 0.0f, Car2Land = 0.0f, Car1Port = 0.0f, Car2Port = 0.0f;

    void OnStartAnimWalk();
    void OnStopAnimation();
    // Back to the recorded places, the crew walking.
    void OnCheckCharacter();

protected:
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void RecordStrip();
    void SetOrientation(bool landscape);
    void PlayCrew(std::string_view state);
    void MoveStrip(std::vector<engine::Handle<engine::RectTransform>>& tiles, size_t& last, float threshold, float gap, float dt);
    void MoveCars(engine::RectTransform* leftward, engine::RectTransform* rightward, float dt);
    void PutCarsBack();

    bool m_recorded = false;
};

}  // namespace game
