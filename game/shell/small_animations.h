#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/color.h"

// Small components that keep icons, buttons and labels lively. Each works on its own object
// only: its Image, its RectTransform or its Animator.
namespace game {

// Shakes for timerFloat seconds (the Animator's "Shake" state), rests upright 20 s, and again.
// Enabling starts a shake of what timerFloat holds then, which is every later shake's length.
class ShakingScript : public engine::Component, public engine::UpdatesEachFrame {
public:
    static constexpr float kRestSeconds = 20.0f;
    static constexpr float kTilt = 10.0f;  // degrees clockwise while shaking

    float timerFloat = 20.0f;
    float tempTime = 0.0f;
    bool StartAnim = false;

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine Rest();
    void Tilt(float degrees);
    void Shake(bool playing);
};

// Every delayTime seconds the image takes one of three colours, each a third of the time.
class ChangeColor : public engine::Component {
public:
    float delayTime = 1.0f;
    std::array<engine::Color, 3> colorText{};

protected:
    void OnEnable() override { StartRoutine(Change()); }

private:
    engine::Routine Change();
};

// Plays the Animator's "Anim" state after a wait of lowest..highest whole seconds (the upper
// bound left out), then again with a new draw, while its object shows.
class RandomAnimDelay : public engine::Component {
protected:
    RandomAnimDelay(int lowest, int highest) : m_lowest(lowest), m_highest(highest) {}
    void OnEnable() override { StartRoutine(Wait()); }

private:
    engine::Routine Wait();
    int m_lowest;
    int m_highest;
};

class OnDelayAnim : public RandomAnimDelay {
public:
    OnDelayAnim() : RandomAnimDelay(1, 6) {}
};

class IconAnimScript : public RandomAnimDelay {
public:
    IconAnimScript() : RandomAnimDelay(3, 8) {}
};

// Colours the images of the listed objects once, at start; an empty entry is skipped.
class ColorEditScript : public engine::Component {
public:
    std::vector<engine::Handle<engine::SceneObject>> GameObj;
    std::vector<engine::Color> GameObjColor;

protected:
    void Start() override;
};

// The image blends from origColor to blinkColor over one second and back over the next, on
// game time, so every pulse on screen beats together.
class ColorPulse : public engine::Component, public engine::UpdatesEachFrame {
public:
    engine::Color origColor;
    engine::Color blinkColor;

    static float PingPong(double seconds);

protected:
    void Update() override;
};

// Does nothing; scenes may carry it.
class WoobleFx : public engine::Component {};

}  // namespace game
