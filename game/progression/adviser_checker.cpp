/*
 * Polls the advisor from a routine and leaves the blinking to Update; the two meet only in
 * hasAdvise, which the advisor also clears when its tip opens.
 */
#include "game/progression/adviser_checker.h"

#include <cmath>

#include "engine/core/time.h"
#include "game/common/ui_handles.h"
#include "game/progression/advisor_script.h"

namespace game {
namespace {

constexpr float kFirstTest = 3.0f;
constexpr float kTestEvery = 5.0f;

}  // namespace

void AdviserChecker::Start() {
    hasAdvise = false;
    StartRoutine(CheckLoop());
}

engine::Routine AdviserChecker::CheckLoop() {
    co_await engine::WaitSeconds{kFirstTest};
    while (checkIfcanServe) {
        const AdvisorScript* script = advisor.Get();
        hasAdvise = script && script->OnCheckCanAdvise();
        // Update stops painting once the flag drops, so without this the buttons would keep the
        // blend of their last frame.
        if (!hasAdvise) Paint(origColor);
        co_await engine::WaitSeconds{kTestEvery};
        co_await engine::NextFrame{};
    }
}

void AdviserChecker::Update() {
    if (!hasAdvise) return;
    // A triangle wave of height 1: up in one second, down in the next.
    const float phase = std::fmod(GetTime().time(), 2.0f);
    // At 1.25 s the phase gives 0.75, three quarters of the way to blinkColor.
    const float w = phase < 1.0f ? phase : 2.0f - phase;
    Paint(engine::Color::Lerp(origColor, blinkColor, w));
}

void AdviserChecker::Paint(const engine::Color& colour) {
    for (const auto& button : TipBtn) SetColor(button, colour);
}

}  // namespace game
