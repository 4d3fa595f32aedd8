/*
 * Runs a wheel whose spins are paid for with a rewarded video. A press without a paid spin
 * requests the video, its reply sets canSpin, and the next press draws an offset, turns the lists
 * and starts the tween. When the tween completes, RotateEnd announces the front segment, spends
 * the spin and refreshes the buttons. canSpin stays true through the whole turn, which holds off
 * the refreshes caused by messages, while isRotating blocks a second press. weightList, prizeList
 * and angleList must describe the same number of segments.
 */
#include "game/services/spinner_dg.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/device/random.h"
#include "engine/save/save_store.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/save_keys.h"
#include "game/common/ui_handles.h"
#include "game/services/ad_manager_script.h"
#include "game/services/ad_messages.h"
#include "game/services/spin_handler.h"

namespace game {
namespace {

constexpr size_t kCloseButton = 4;  // child of the wheel's parent
constexpr const char* kDefaultPanel = "DefaultPanel";
// The buttons and the text are found by their position in the panel, so reordering the panel's
// children in the scene would bind the wrong objects.
constexpr size_t kSpinButton = 0;
constexpr size_t kSpinAgainButton = 1;
constexpr size_t kAddTimeButton = 2;
// The same number as kCloseButton, but counted among the panel's children and not those of the
// wheel's parent.
constexpr size_t kCountText = 4;
constexpr float kTurnSeconds = 5.0f;
constexpr float kRefreshDelay = 0.25f;
// Sent with both the close and the show messages, so a spin closes the same tutorial step that is
// shown again later.
constexpr int32_t kWheelStep = 11;
constexpr int32_t kStopClip = 4;
constexpr const char* kAddTimeLabel = "+4HRS TO TIME";
constexpr const char* kNoAds = "ADS NOT AVAILBLE";

engine::Button* ButtonOf(engine::SceneObject* object) { return object ? object->GetComponent<engine::Button>() : nullptr; }

// An object without a button is passed over, so callers need no check for a wheel copy that lacks
// a panel child.
void SetClickable(engine::SceneObject* object, bool clickable) {
    if (engine::Button* button = ButtonOf(object)) button->SetInteractable(clickable);
}

void Show(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

SpinHandler* SpinnerDG::Handler() const { return gameObject().GetComponent<SpinHandler>(); }

// Reports no ads when the manager object or its component is absent, which makes ButtonRefresh
// grey the video buttons.
bool SpinnerDG::AdsAvailable() const {
    engine::SceneObject* object = FindObject(object_paths::AdManager);
    const auto* ads = object ? object->GetComponent<AdManagerScript>() : nullptr;
    return ads && ads->ifHasAdsAvailable;
}

// Asks for the video and returns; nothing is granted here. The spin or the added time follows when
// OnWatchAndSpin or OnWatchAndSpinAddTime hears its message.
void SpinnerDG::RequestVideo(const char* adName) {
    engine::SceneObject* object = FindObject(object_paths::AdManager);
    if (auto* ads = object ? object->GetComponent<AdManagerScript>() : nullptr) {
        ads->OnWatchAd(adName);
    } else {
        engine::Log::Warning(std::string("spin wheel: no rewarded videos in this scene for ") + adName);
    }
}

// The count of add-time videos is kept per scene name; without a scene the name part is empty.
std::string SpinnerDG::LimitKey() const {
    const engine::Scene* scene = gameObject().scene();
    return save_keys::PerWorld(save_keys::SpinAdLimit_, scene ? scene->name() : std::string());
}

engine::SceneObject* SpinnerDG::PanelChild(const engine::SceneObject* wheel, size_t index) {
    engine::SceneObject* parent = wheel ? wheel->parent() : nullptr;
    engine::SceneObject* panel = parent ? parent->Child(std::string_view(kDefaultPanel)) : nullptr;
    return panel ? panel->Child(index) : nullptr;
}

template <class Fn>
void SpinnerDG::ForEachWheel(Fn&& fn) const {
    // An empty handle is skipped, so a scene with a single wheel runs through the same code.
    for (const engine::Handle<engine::SceneObject>* handle : {&wheelObj, &wheelObjPort}) {
        if (engine::SceneObject* wheel = handle->Get()) fn(*wheel);
    }
}

void SpinnerDG::OnEnable() {
    Listen(ad_messages::OnWatchAndSpin, &SpinnerDG::OnWatchAndSpin);
    Listen(ad_messages::OnWatchAndSpinAddTime, &SpinnerDG::OnWatchAndSpinAddTime);
    Listen(messages::OnAdUpdate, &SpinnerDG::OnAdUpdate);
    OnActiveCloseButton();
    isRotating = false;
    const size_t count = weightList.size();
    // With 8 segments the unit is 45 degrees, and at the default angle angleList runs 1800, 1845,
    // 1890 and so on. The guard avoids a division by zero. Spins do not rotate angleList, because
    // its index is a distance from the pointer and not a segment number.
    angleUnit = count > 0 ? 360.0f / static_cast<float>(count) : 0.0f;
    angleList.clear();
    for (size_t k = 0; k < count; ++k) angleList.push_back(defaultAngle + static_cast<float>(k) * angleUnit);
    // Filled once: a list kept from an earlier enable already follows the wheel's turns, and
    // appending again would grant segments other than the one shown.
    if (prizeList.empty()) {
        for (size_t k = 0; k < count; ++k) prizeList.push_back(static_cast<int32_t>(k));
    }
    // The buttons hold a handle instead of this, so a click after the component is gone does
    // nothing.
    const auto self = GetHandle<SpinnerDG>();
    ForEachWheel([&](engine::SceneObject& wheel) {
        SetTextInside(PanelChild(&wheel, kAddTimeButton), kAddTimeLabel);
        for (size_t index : {kSpinButton, kSpinAgainButton, kAddTimeButton}) {
            engine::Button* button = ButtonOf(PanelChild(&wheel, index));
            if (!button) continue;
            const bool addTime = index == kAddTimeButton;
            button->onClick().AddListener([self, addTime] {
                if (SpinnerDG* s = self.Get()) addTime ? s->AddTime() : s->Spin();
            });
        }
        // All three stay hidden until the delayed refresh decides which of them fit the current
        // state.
        for (size_t index : {kSpinAgainButton, kAddTimeButton, kSpinButton}) Show(PanelChild(&wheel, index), false);
    });
    StartRefresh();
}

void SpinnerDG::OnDisable() {
    // The bindings of the set-up go with it, so an enable again binds each button once.
    ForEachWheel([](engine::SceneObject& wheel) {
        for (size_t index : {kSpinButton, kSpinAgainButton, kAddTimeButton}) {
            if (engine::Button* button = ButtonOf(PanelChild(&wheel, index))) button->onClick().RemoveAllListeners();
        }
    });
}

void SpinnerDG::OnActiveCloseButton() {
    ForEachWheel([](engine::SceneObject& wheel) {
        if (engine::SceneObject* parent = wheel.parent()) Show(parent->Child(kCloseButton), true);
    });
}

void SpinnerDG::StartRefresh() { StartRoutine(ButtonRefresh()); }

// Reads the state after the delay, not at the moment of the request, then gives each panel one of
// two looks: multiplier running or not.
engine::Routine SpinnerDG::ButtonRefresh() {
    co_await engine::WaitSeconds{kRefreshDelay};
    engine::SaveStore& store = GetStore();
    const std::string key = LimitKey();
    // The first visit stores the current count, so later loads under this key have a value to
    // start from.
    if (store.Exists(key)) adLimit = store.Load(key, adLimit);
    else store.Save(key, adLimit);
    const SpinHandler* handler = Handler();
    const bool running = handler && handler->startSpinner;
    const bool ads = AdsAvailable();
    ForEachWheel([&](engine::SceneObject& wheel) {
        engine::SceneObject* spin = PanelChild(&wheel, kSpinButton);
        engine::SceneObject* again = PanelChild(&wheel, kSpinAgainButton);
        engine::SceneObject* addTime = PanelChild(&wheel, kAddTimeButton);
        engine::SceneObject* count = PanelChild(&wheel, kCountText);
        if (running) {
            Show(again, true);
            SetClickable(again, true);
            SetTextInside(again, "SPIN AGAIN");
            Show(addTime, true);
            Show(spin, false);
            // Has to follow the lines that enable the button, because it overrides them.
            if (!ads) {
                SetClickable(again, false);
                SetTextInside(again, kNoAds);
            }
            if (adLimit < 1) {
                SetClickable(addTime, false);
                SetTextInside(count, "");
                // Leaves the lambda and not the routine, so the other wheel is still updated.
                return;
            }
            SetTextInside(count, "You have " + std::to_string(adLimit) + " more ads bonuses that you can use today!");
            SetTextInside(addTime, kAddTimeLabel);
            SetClickable(addTime, ads);
        } else {
            SetTextInside(count, "");
            Show(again, false);
            Show(addTime, false);
            Show(spin, true);
            SetClickable(spin, ads);
            SetTextInside(spin, ads ? "WATCH A VIDEO TO SPIN" : kNoAds);
        }
    });
}

void SpinnerDG::OnCheckForAds() {
    // A refresh would replace the start prompt with the label that asks for a video, so it is
    // skipped while a paid spin is waiting or turning.
    if (!canSpin) StartRefresh();
}

void SpinnerDG::OnDoneTime() {
    if (!canSpin) StartRefresh();
}

void SpinnerDG::OnAdUpdate() {
    if (!canSpin) StartRefresh();
}

void SpinnerDG::AddTime() { RequestVideo("WatchSpinAddtime"); }

void SpinnerDG::Spin() {
    if (canSpin && isRotating) return;
    engine::MessageBus& bus = GetBus();
    if (!canSpin) {
        if (SpinHandler* handler = Handler()) handler->OnClosePopupSpinAgain();
        bus.Send(messages::OnGA_NormalReport, engine::Payload("Spinner:Watch Ads To Spin"));
        RequestVideo("WatchSpin");
        return;
    }
    engine::SceneObject* wheel = wheelObj.Get();
    // Returning before any state changes keeps canSpin set, so the paid spin stays available.
    if (weightList.empty() || !wheel) {
        engine::Log::Warning("spin wheel: no segments to spin");
        return;
    }
    isRotating = true;
    bus.Send(messages::OnCloseTutorialTemp, engine::Payload(kWheelStep));
    if (auto* sound = gameObject().GetComponent<engine::AudioSource>()) sound->Play();
    const int32_t k = BiasRandom(weightList);
    // angleList dates from the last enable, while weightList is public and may have changed since;
    // an offset past the end falls back to entry 0.
    const size_t offset = static_cast<size_t>(k) < angleList.size() ? static_cast<size_t>(k) : 0;
    const float turn = angleList.empty() ? defaultAngle : angleList[offset];
    const auto* rect = wheel->GetComponent<engine::RectTransform>();
    // The turn is subtracted, so the angle falls: from 0, with offset 3 of 8 segments, the end is
    // -(1800 + 3 * 45) = -1935.
    const float end = (rect ? rect->localRotationZ() : 0.0f) - turn;
    // The lists turn at once, ahead of the wheel. With segments 0 to 7 and k = 3, prizeList
    // becomes 3, 4, 5, 6, 7, 0, 1, 2; a following k = 6 brings segment 1 to the front. Both lists
    // must move by the same k, or the weights would belong to other segments.
    Shift(k, prizeList);
    Shift(k, weightList);
    const auto self = GetHandle<SpinnerDG>();
    GetTweens().RotateZ(*wheel, end, kTurnSeconds).SetEase(engine::Ease::InOutQuad).OnComplete([self] {
        if (SpinnerDG* s = self.Get()) s->RotateEnd();
    });
    // Gets the same end angle as the main wheel but no completion callback, so RotateEnd runs once
    // per spin.
    if (engine::SceneObject* portrait = wheelObjPort.Get()) {
        GetTweens().RotateZ(*portrait, end, kTurnSeconds).SetEase(engine::Ease::InOutQuad);
    }
    bus.Send(messages::OnGA_NormalReport, engine::Payload("Spinner:Press To Spin Wheel"));
}

int32_t SpinnerDG::BiasRandom(const std::vector<float>& weights) { return BiasRandom(weights, GetDevice().random()); }

int32_t SpinnerDG::BiasRandom(const std::vector<float>& weights, engine::Random& random) {
    float sum = 0.0f;
    for (float w : weights) sum += w;
    // Weights that are empty or add up to zero give the first entry without drawing a number.
    if (sum == 0.0f) return 0;
    return BiasRandom(weights, random.Range(0.0f, sum));
}

// Subtracts the weights in order until r is used up. For weights 1, 2, 1 and r = 2.5 the
// remainders are 1.5 and -0.5, which picks index 1. A value on a border, such as r = 1, belongs to
// the earlier entry.
int32_t SpinnerDG::BiasRandom(const std::vector<float>& weights, float r) {
    float sum = 0.0f;
    for (float w : weights) sum += w;
    if (sum == 0.0f) return 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        r -= weights[i];
        if (r <= 0.0f) return static_cast<int32_t>(i);
    }
    // Reached when r lies above the sum, or when rounding leaves a tiny remainder after the last
    // weight.
    return 0;
}

void SpinnerDG::RotateEnd() {
    engine::MessageBus& bus = GetBus();
    engine::SaveStore& store = GetStore();
    // Without a saved value the step is shown with text 0, a saved 0 shows it with text 1, and
    // other values leave the tutorial alone.
    if (!store.Exists(save_keys::SpinTutorialAgain)) {
        bus.Send(messages::OnShowTutorial, engine::Payload(kWheelStep));
        bus.Send(messages::OnUpdateTextTutorial, engine::Payload(0));
    } else if (store.Load(save_keys::SpinTutorialAgain, -1) == 0) {
        bus.Send(messages::OnUpdateTextTutorial, engine::Payload(1));
        bus.Send(messages::OnShowTutorial, engine::Payload(kWheelStep));
    }
    if (auto* sound = gameObject().GetComponent<engine::AudioSource>()) sound->Stop();
    // Spin has already turned the list, so the front entry is the segment the wheel now shows.
    const int32_t prize = prizeList.empty() ? 0 : prizeList.front();
    engine::Log::Info("CONGRATULATIONS! GET PRIZE AT INDEX " + std::to_string(prize));
    bus.Send(OnSpinnerGiveReward, engine::Payload(prize));
    bus.Send(messages::OnSoundFx, engine::Payload(kStopClip));
    isRotating = false;
    // The next press asks for a new video. The refresh waits before it reads startSpinner, so a
    // multiplier started in the meantime by the reward message is taken into account.
    canSpin = false;
    StartRefresh();
}

void SpinnerDG::OnWatchAndSpin() {
    if (!GetStore().Exists(save_keys::SpinTutorialAgain)) GetBus().Send(messages::OnShowTutorial, engine::Payload(kWheelStep));
    engine::Log::Info("Done Watch ADS");
    ForEachWheel([](engine::SceneObject& wheel) {
        Show(PanelChild(&wheel, kSpinAgainButton), false);
        Show(PanelChild(&wheel, kAddTimeButton), false);
        engine::SceneObject* spin = PanelChild(&wheel, kSpinButton);
        Show(spin, true);
        SetTextInside(spin, "START TO SPIN NOW!");
        // The spin is paid: no ad is needed to press it, and a refresh while the video played
        // may have greyed the button for want of one.
        SetClickable(spin, true);
    });
    // From here Spin turns the wheel instead of asking for a video.
    canSpin = true;
}

void SpinnerDG::OnWatchAndSpinAddTime() {
    // Only a running multiplier takes the hours; a reply after its end spends nothing.
    const SpinHandler* handler = Handler();
    if (!handler || !handler->startSpinner) return;
    adLimit = adLimit > 0 ? adLimit - 1 : 0;
    // ButtonRefresh reloads adLimit from the store, so without this save the old count would come
    // back.
    GetStore().Save(LimitKey(), adLimit);
    StartRefresh();
}

}  // namespace game
