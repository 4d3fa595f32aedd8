/*
 * Drives a repeating bonus in stages: Start() notes where the movers stand and polls the gate, the
 * open gate leads to BeginWait(), and the drawn wait ends by putting the movers back and arming a
 * countdown. Update() runs that countdown down and hands over to StartRun(). The stages meet in
 * startTime and usedTime, and a further round begins only when BeginWait() is called again.
 */
#include "game/services/timed_bonus.h"

#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"
#include "game/common/ui_handles.h"
#include "game/economy/generator_script.h"

namespace game {

int TimedBonus::CountAtGateLevel(const std::vector<engine::Handle<GeneratorScript>>& cards) {
    int count = 0;
    for (const auto& handle : cards) {
        const GeneratorScript* card = handle.Get();
        // Just the unbroken front of the list counts: levels 30, 25, 10, 40 give 2, and a missing
        // card ends the count too.
        if (!card || card->levelItem < kGateLevel) break;
        ++count;
    }
    return count;
}

void TimedBonus::Start() {
    ShowStrips(false);
    auto& movers = Movers();
    for (size_t k = 0; k < movers.size(); ++k) {
        const engine::SceneObject* mover = movers[k].Get();
        const auto* rect = mover ? mover->GetComponent<engine::RectTransform>() : nullptr;
        posCoin[k] = rect ? rect->anchoredPosition() : engine::Vec2{};
    }
    startTime = false;
    checkIfcanServe = true;
    StartRoutine(GateCheck());
}

engine::Routine TimedBonus::GateCheck() {
    while (checkIfcanServe) {
        co_await engine::WaitSeconds(0.5f);
        if (CountAtGateLevel(generators) == kGateCards) {
            OnGateOpened();
            checkIfcanServe = false;
            BeginWait();
        }
        co_await engine::NextFrame();
    }
}

void TimedBonus::BeginWait() { StartRoutine(OnSelectTime()); }

float TimedBonus::Draw(const std::vector<float>& choices) {
    // An empty list gives 0, so the wait or countdown drawn from it is over almost at once.
    if (choices.empty()) return 0.0f;
    const int i = GetDevice().random().Range(0, static_cast<int>(choices.size()));
    return choices[static_cast<size_t>(i)];
}

engine::Routine TimedBonus::OnSelectTime() {
    const float wait = Draw(delayTimeCoin);
    OnWaitDrawn(wait);
    co_await engine::WaitSeconds(wait);
    PutMoversBack();
    usedTime = Draw(timeCoin);
    // Set last, since Update() starts taking time off usedTime as soon as this is true.
    startTime = true;
}

void TimedBonus::Update() {
    if (!startTime) return;
    usedTime -= GetTime().deltaTime();
    if (usedTime < 0.0f) {
        usedTime = 0.0f;
        // Cleared before StartRun(), so the next frame does not start a second run.
        startTime = false;
        StartRun();
    }
}

void TimedBonus::ShowStrips(bool shown) {
    for (const auto& strip : BottomBunos) SetActive(strip, shown);
}

void TimedBonus::PutMoversBack() {
    auto& movers = Movers();
    for (size_t k = 0; k < movers.size(); ++k) {
        engine::SceneObject* mover = movers[k].Get();
        if (auto* rect = mover ? mover->GetComponent<engine::RectTransform>() : nullptr) rect->SetAnchoredPosition(posCoin[k]);
    }
}

void TimedBonus::Run(engine::Ease ease, std::function<void()> done) {
    auto& movers = Movers();
    auto& markers = Markers();
    bool completionSet = false;
    for (size_t k = 0; k < movers.size(); ++k) {
        engine::SceneObject* mover = movers[k].Get();
        const engine::SceneObject* marker = markers[k].Get();
        const auto* markerRect = marker ? marker->GetComponent<engine::RectTransform>() : nullptr;
        // A pair without its mover or its marker's rect is skipped, so the completion goes to the
        // first pair that really moves.
        if (!mover || !markerRect) continue;
        engine::TweenHandle tween = GetTweens().MoveX(*mover, markerRect->anchoredPosition().x, timeMoveCoin).SetEase(ease);
        // Both runs last as long and end together: the first one carries the end.
        if (!completionSet) {
            tween.OnComplete(done);
            completionSet = true;
        }
    }
    // With nothing to move the run ends at once, so the cycle still goes on.
    if (!completionSet && done) done();
}

}  // namespace game
