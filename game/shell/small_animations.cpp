/*
 * Runs small looping effects in two ways: per-frame updates for the shake and the colour pulse,
 * and endless routines that wait, act and wait again for the random colours and animations.
 * ColorEditScript differs, as it colours a list of objects once. The shake uses both ways: Update
 * counts timerFloat down, then hands over to the Rest routine, which starts the next round.
 */
#include "game/shell/small_animations.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/tween/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

void ShakingScript::OnEnable() {
    StartAnim = true;
    // Keeps the full length, because Update counts timerFloat itself down and needs a value to
    // reset it to.
    tempTime = timerFloat;
    Tilt(kTilt);
    Shake(true);
}

void ShakingScript::Update() {
    if (!StartAnim) return;
    timerFloat -= GetTime().deltaTime();
    if (timerFloat < 0.0f) {
        StartAnim = false;
        timerFloat = tempTime;
        Shake(false);
        Tilt(0.0f);
        StartRoutine(Rest());
    }
}

engine::Routine ShakingScript::Rest() {
    co_await engine::WaitSeconds(kRestSeconds);
    Tilt(kTilt);
    Shake(true);
    // Lets Update count again; while it was false, the rest did not use up shake time.
    StartAnim = true;
}

void ShakingScript::Tilt(float degrees) {
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) rect->SetLocalRotationZ(degrees);
}

void ShakingScript::Shake(bool playing) {
    auto* animator = gameObject().GetComponent<engine::Animator>();
    if (!animator) return;
    if (playing) animator->Play("Shake");
    else animator->Stop();
}

engine::Routine ChangeColor::Change() {
    while (true) {
        co_await engine::WaitSeconds(delayTime);
        // 1, 3, 5 the first colour; 2, 4, 6 the second; 7, 8, 9 the third.
        const int n = GetDevice().random().Range(1, 10);
        const size_t pick = n >= 7 ? 2 : (n % 2 == 1 ? 0 : 1);
        if (auto* image = gameObject().GetComponent<engine::Image>()) image->SetColor(colorText[pick]);
    }
}

engine::Routine RandomAnimDelay::Wait() {
    while (true) {
        co_await engine::WaitSeconds(static_cast<float>(GetDevice().random().Range(m_lowest, m_highest)));
        // A hidden object skips this turn and waits for a new draw; the loop goes on.
        if (!gameObject().activeInHierarchy()) continue;
        if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->Play("Anim");
    }
}

void ColorEditScript::Start() {
    for (size_t i = 0; i < GameObj.size() && i < GameObjColor.size(); ++i) {
        engine::SceneObject* object = GameObj[i].Get();
        if (auto* image = object ? object->GetComponent<engine::Image>() : nullptr) image->SetColor(GameObjColor[i]);
    }
}

float ColorPulse::PingPong(double seconds) {
    // The phase repeats every 2 s: 3.25 s gives 1.25, which is past the peak and returns 0.75.
    const double phase = std::fmod(seconds, 2.0);
    return static_cast<float>(phase <= 1.0 ? phase : 2.0 - phase);
}

void ColorPulse::Update() {
    if (auto* image = gameObject().GetComponent<engine::Image>()) {
        image->SetColor(engine::Color::Lerp(origColor, blinkColor, PingPong(GetTime().timeAsDouble())));
    }
}

}  // namespace game
