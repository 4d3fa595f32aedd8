/*
 * Turns a wheel to a randomly weighted prize and wires the buttons of its screen. Spin draws an
 * index, converts it to a turning angle and starts SpinProcess, which rotates the wheel frame by
 * frame towards lower angles. Start must run first, since it builds the angle and prize lists that
 * Spin reads, and isRotating blocks a second spin until the first has landed.
 */
#include "game/services/spinner.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/ui/rect_transform.h"
#include "game/common/scene_names.h"

namespace game {
namespace {

float MoveTowards(float from, float to, float step) {
    // Returns the target itself once it is within one step: from 10 to 0 by 4 gives 6, 2, 0.
    // SpinProcess relies on this exact landing to end its loop.
    if (std::abs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

}  // namespace

float Spinner::WheelZ() const {
    const auto* rect = gameObject().GetComponent<engine::RectTransform>();
    return rect ? rect->localRotationZ() : 0.0f;
}

void Spinner::SetWheelZ(float z) {
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) rect->SetLocalRotationZ(z);
}

void Spinner::Start() {
    isRotating = false;
    curEuler = {0.0f, 0.0f, WheelZ()};
    speedDownZ = curEuler[2] - defaultAngle + speedDownAngle;
    const size_t n = weightList.size();
    angleUnit = n > 0 ? 360.0f / static_cast<float>(n) : 0.0f;
    angleList.clear();
    prizeList.clear();
    for (size_t k = 0; k < n; ++k) {
        // With 8 weights a segment is 45 degrees, so a defaultAngle of 720 gives turns of 720,
        // 765, 810 and so on.
        angleList.push_back(defaultAngle + static_cast<float>(k) * angleUnit);
        prizeList.push_back(static_cast<int32_t>(k));
    }
}

int32_t Spinner::BiasRandom(const std::vector<float>& weights) { return SpinnerDG::BiasRandom(weights, GetDevice().random()); }

void Spinner::Spin() {
    if (isRotating) return;
    isRotating = true;
    const int32_t k = BiasRandom(weightList);
    const size_t offset = static_cast<size_t>(k) < angleList.size() ? static_cast<size_t>(k) : 0;
    const float a = angleList.empty() ? defaultAngle : angleList[offset];
    rotateSpeed = rotateMaxSpeed;
    // Constant braking from v² = u² - 2as: from 600 to 100 over 700 degrees gives 350000 / 1400 =
    // 250 degrees per second squared.
    rotateAcceleration = (rotateMaxSpeed * rotateMaxSpeed - rotateMinSpeed * rotateMinSpeed) / (2.0f * a);
    // Both lists are shifted by the same index so that each weight stays with its prize.
    Shift(k, prizeList);
    Shift(k, weightList);
    StartRoutine(SpinProcess(a));
}

engine::Routine Spinner::SpinProcess(float angle) {
    curEuler = {0.0f, 0.0f, WheelZ()};
    const float target = curEuler[2] - angle;
    while (curEuler[2] > target) {
        const float dt = GetTime().deltaTime();
        float speed = rotateSpeed;
        // Full speed holds until the wheel passes speedDownZ; from there it slows, but not below
        // rotateMinSpeed, so it keeps moving until it lands.
        if (curEuler[2] < speedDownZ) {
            speed = MoveTowards(speed, rotateMinSpeed, rotateAcceleration * dt);
            rotateSpeed = speed;
        }
        curEuler[2] = MoveTowards(curEuler[2], target, speed * dt);
        SetWheelZ(curEuler[2]);
        co_await engine::NextFrame();
    }
    engine::Log::Info("CONGRATULATIONS! GET PRIZE AT INDEX " + std::to_string(prizeList.empty() ? 0 : prizeList.front()));
    isRotating = false;
}

void UIController::Start() {
    const auto wheel = spinner;
    if (engine::Button* b = spinButton.Get()) {
        b->onClick().AddListener([wheel] {
            if (Spinner* s = wheel.Get()) s->Spin();
        });
    }
    const auto self = GetHandle<UIController>();
    if (engine::Button* b = backButton.Get()) {
        b->onClick().AddListener([self] {
            if (UIController* c = self.Get()) c->BackToMenu();
        });
    }
}

void UIController::BackToMenu() { GetScenes().LoadScene(scene_names::MainMenu); }

}  // namespace game
