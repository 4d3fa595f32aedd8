/*
 * Pays out wheel prizes and runs the timed profit multiplier that some of them give. A spin result
 * arrives as a message with a segment number, which indexes the parallel prize tables; diamonds
 * and time warps are passed on as further messages, while a multiplier is kept here and saved
 * under keys that carry the scene name. While startSpinner is set, Update counts timeEventHolder
 * down, and at zero it clears the multiplier and offers another spin. CalculateTime must run after
 * enabling or resuming, since it subtracts the time away and decides whether the countdown runs.
 */
#include "game/services/spin_handler.h"

#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/culture.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/countdown_text.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/save_keys.h"
#include "game/common/time_stamp.h"
#include "game/common/ui_handles.h"
#include "game/common/whole_number.h"
#include "game/economy/generator_messages.h"
#include "game/economy/timer_singleton.h"
#include "game/services/ad_messages.h"
#include "game/services/spinner_dg.h"
#include "game/services/weekend_deals_handler.h"

namespace game {
namespace {

constexpr const char* kSpinMultiplier = "SpinMultiplier";          // + scene
constexpr const char* kSpinMultiplierTime = "SpinMultiplierTime";  // + scene
constexpr const char* kExitButton = "ExitBtn";
constexpr size_t kWheelView = 6;
constexpr size_t kPrizePopup = 7;
constexpr const char* kOkayButton = "okaybtn";
constexpr const char* kTimeText = "DefaultPanel/Time-x/Time";
constexpr const char* kMultiplierText = "DefaultPanel/Time-x/Multiplier";
constexpr size_t kTimeWarpText = 0;
constexpr size_t kMultiplierLabel = 1;
constexpr size_t kDiamondText = 2;
constexpr size_t kIcon = 3;
// Four hours: 4 * 3600 = 14400 seconds.
constexpr float kAddTimeSeconds = 14400.0f;
constexpr float kRecomputeDelay = 1.0f;
constexpr float kUnlockDelay = 0.5f;
constexpr float kRestoreQuestionDelay = 0.5f;
constexpr float kCatchUpDelay = 1.0f;
constexpr int32_t kSpinStep = 9;
constexpr int32_t kWheelOpenStep = 10;
constexpr int32_t kUnlockSteps[] = {8, 9, 10, 11};

// Accepts null, so the result of a child lookup can be passed in directly and a popup copy without
// that child is skipped.
void Show(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

engine::Button* ButtonAt(engine::SceneObject* object) { return object ? object->GetComponent<engine::Button>() : nullptr; }

}  // namespace

std::string SpinHandler::SceneName() const {
    const engine::Scene* scene = gameObject().scene();
    return scene ? scene->name() : std::string();
}

// The scene name is part of both keys, so each world keeps its own multiplier and its own time
// left.
std::string SpinHandler::MultiplierKey() const { return kSpinMultiplier + SceneName(); }
std::string SpinHandler::TimeKey() const { return kSpinMultiplierTime + SceneName(); }

SpinnerDG* SpinHandler::Wheel() const { return gameObject().GetComponent<SpinnerDG>(); }

// The shortest general text of an amount, in the device's culture: 2 -> "2", 1.5 -> "1.5".
static std::string Amount(double value, const engine::Device& device) { return engine::FormatNumber(value, "", device.culture()); }

void SpinHandler::OnEnable() {
    UpdateTime();
    for (const auto& popup : spinAgainPopup) Show(popup.Get(), false);
    // The button listeners hold a handle instead of this, so a click after the component is gone
    // does nothing.
    const auto self = GetHandle<SpinHandler>();
    for (const auto& handle : SpinWheelPanel) {
        engine::SceneObject* panel = handle.Get();
        if (!panel) continue;
        panel->SetActive(false);
        if (engine::Button* exit = ButtonAt(panel->Child(std::string_view(kExitButton)))) {
            exit->onClick().AddListener([self] {
                if (SpinHandler* s = self.Get()) s->OnCloseSpinner();
            });
        }
        Show(panel->Child(kWheelView), true);
        engine::SceneObject* prize = panel->Child(kPrizePopup);
        if (engine::Button* okay = ButtonAt(prize ? prize->Child(std::string_view(kOkayButton)) : nullptr)) {
            okay->onClick().AddListener([self] {
                if (SpinHandler* s = self.Get()) s->OnGreatButton();
            });
        }
        Show(prize, false);
    }
    engine::SaveStore& store = GetStore();
    // These values only fill the labels at first. startSpinner is left alone until CalculateTime,
    // a second later, has taken off the time spent away.
    if (store.Exists(TimeKey())) timeEventHolder = store.Load(TimeKey(), timeEventHolder);
    if (store.Exists(MultiplierKey())) TotalMultiplier = store.Load(MultiplierKey(), TotalMultiplier);
    else store.Save(MultiplierKey(), TotalMultiplier);
    OnUpdateTotalMultiplier();
    Listen(game::OnSpinnerGiveReward, &SpinHandler::OnSpinnerGiveReward);
    Listen(messages::OnStartSpinBtn, &SpinHandler::OnStartSpinBtn);
    Listen(ad_messages::OnWatchAndSpinAddTime, &SpinHandler::OnWatchAndSpinAddTime);
    LabelSegments();
    StartRoutine(CalculateTime());
    if (store.Exists(save_keys::TotalTutorial)) {
        // The unlock is not saved by itself but derived from the tutorial steps: any one of the
        // listed steps being done is enough. A shorter saved list counts its absent steps as not
        // done; with nine entries, only index 8 can unlock the button.
        const std::vector<bool> steps = store.Load(save_keys::TotalTutorial, std::vector<bool>{});
        bool reached = false;
        for (int32_t step : kUnlockSteps)
            reached = reached || (static_cast<size_t>(step) < steps.size() && steps[static_cast<size_t>(step)]);
        // Sent as a delayed message to this component's own listener, so it has to follow the
        // Listen calls above.
        if (reached) GetBus().Send(messages::OnStartSpinBtn, engine::Payload(0), kUnlockDelay);
    }
}

void SpinHandler::OnDisable() {
    // Only a running countdown is written. After the end, Update has already saved zero for both
    // values.
    if (startSpinner) SaveTimeLeft();
    for (const auto& handle : SpinWheelPanel) {
        engine::SceneObject* panel = handle.Get();
        engine::Button* exit = ButtonAt(panel ? panel->Child(std::string_view(kExitButton)) : nullptr);
        if (!exit) continue;
        // OnEnable adds the listeners afresh each time; without this removal, one click after a
        // second enable would run the handler twice. It clears every listener on the button,
        // including any added elsewhere.
        exit->onClick().RemoveAllListeners();
        engine::SceneObject* prize = panel->Child(kPrizePopup);
        if (engine::Button* okay = ButtonAt(prize ? prize->Child(std::string_view(kOkayButton)) : nullptr)) {
            okay->onClick().RemoveAllListeners();
        }
    }
}

void SpinHandler::LabelSegments() {
    const engine::Device& device = GetDevice();
    for (const auto& handle : wheelObj) {
        engine::SceneObject* wheel = handle.Get();
        if (!wheel) continue;
        for (size_t j = 0; j < Rewards.size(); ++j) {
            engine::SceneObject* segment = wheel->Child(j);
            // Segments are taken in child order, and the first absent child ends the labelling of
            // this wheel copy.
            if (!segment) break;
            // All three texts are hidden first and the branch for the prize kind shows its own
            // one, so relabelling leaves no text of another kind behind.
            for (size_t child : {kTimeWarpText, kMultiplierLabel, kDiamondText}) Show(segment->Child(child), false);
            engine::SceneObject* icon = segment->Child(kIcon);
            Show(icon, true);
            auto setIcon = [&](size_t which) {
                auto* image = icon ? icon->GetComponent<engine::Image>() : nullptr;
                if (image && which < rewardIcons.size()) image->SetSprite(rewardIcons[which]);
            };
            const std::string amount = j < giveRewards.size() ? Amount(giveRewards[j], device) : std::string();
            const std::string& kind = Rewards[j];
            if (kind == "Multiplier") {
                Show(segment->Child(kMultiplierLabel), true);
                SetTextInside(segment->Child(kMultiplierLabel), "x" + amount);
                setIcon(0);
                // A multiplier segment shows its text alone; the icon gets its sprite but stays
                // hidden.
                Show(icon, false);
            } else if (kind == "Chips") {
                Show(segment->Child(kDiamondText), true);
                SetTextInside(segment->Child(kDiamondText), amount + " Diamond");
                setIcon(1);
            } else if (kind == "TimeWarp") {
                Show(segment->Child(kTimeWarpText), true);
                SetTextInside(segment->Child(kTimeWarpText), amount + " Hours Time-Warp");
                setIcon(2);
            }
        }
    }
}

// Writes the labels unconditionally and also sets whether the spin buttons are visible, unlike
// WriteCountdown, which touches only texts and only on a change. Use this one after a jump in time
// or a change of state.
void SpinHandler::UpdateTime() {
    const std::string countdown = CountdownText::TotalHours(timeEventHolder);
    m_shownCountdown = countdown;
    for (const auto& handle : freespinBtn) {
        engine::SceneObject* button = handle.Get();
        Show(button, hasDoneToturial);
        SetTextInside(button, timeEventHolder <= 0.0f ? "Spin Now!" : countdown);
    }
    for (const auto& handle : SpinWheelPanel) {
        if (engine::SceneObject* panel = handle.Get()) SetTextInside(panel->Find(kTimeText), countdown);
    }
}

void SpinHandler::WriteCountdown() {
    // The text changes once a second; the frames in between leave the labels alone.
    const std::string countdown = CountdownText::TotalHours(timeEventHolder);
    // If the text for zero equals the one already shown, this returns before writing "Spin Now!".
    // Update then gets that label from UpdateTime, which it reaches through
    // OnUpdateTotalMultiplier when the countdown ends.
    if (countdown == m_shownCountdown) return;
    m_shownCountdown = countdown;
    for (const auto& handle : SpinWheelPanel) {
        if (engine::SceneObject* panel = handle.Get()) SetTextInside(panel->Find(kTimeText), countdown);
    }
    for (const auto& handle : freespinBtn) SetTextInside(handle.Get(), timeEventHolder <= 0.0f ? "Spin Now!" : countdown);
}

void SpinHandler::OnUpdateMultiplierText() {
    // With no multiplier running the label reads "x0"; a value of 1.5 reads "x1.5" in a culture
    // with a decimal point.
    const std::string text = "x" + Amount(TotalMultiplier, GetDevice());
    for (const auto& handle : SpinWheelPanel) {
        if (engine::SceneObject* panel = handle.Get()) SetTextInside(panel->Find(kMultiplierText), text);
    }
}

void SpinHandler::OnUpdateTotalMultiplier() {
    OnUpdateMultiplierText();
    // The cards are told to recompute a second later, while the labels here change at once.
    GetBus().Send(generator_messages::OnSpinnerUpdate_, engine::Payload(0), kRecomputeDelay);
    UpdateTime();
}

void SpinHandler::Report(const std::string& parameter) {
    GetBus().Send(messages::OnGA_Report_New, engine::Payload(std::vector<std::string>{"Spinner", parameter}));
}

// Opens every popup copy and shows either the wheel or the prize, never both: the two children get
// opposite states.
void SpinHandler::ShowPanels(bool wheelView) {
    for (const auto& handle : SpinWheelPanel) {
        engine::SceneObject* panel = handle.Get();
        if (!panel) continue;
        panel->SetActive(true);
        Show(panel->Child(kWheelView), wheelView);
        Show(panel->Child(kPrizePopup), !wheelView);
    }
}

void SpinHandler::ShowPrize(const std::string& icon, const std::string& text) {
    // The panels are switched to the prize view first, then the icon and text are filled in for
    // each copy.
    ShowPanels(false);
    for (const auto& handle : SpinWheelPanel) {
        engine::SceneObject* panel = handle.Get();
        engine::SceneObject* prize = panel ? panel->Child(kPrizePopup) : nullptr;
        if (!prize) continue;
        engine::SceneObject* iconObject = prize->Child(std::string_view("RewardIcon"));
        if (auto* image = iconObject ? iconObject->GetComponent<engine::Image>() : nullptr) image->SetSprite(icon);
        SetTextInside(prize->Child(std::string_view("RewardText")), text);
    }
}

void SpinHandler::OnSpinnerGiveReward(int32_t segment) {
    engine::MessageBus& bus = GetBus();
    const size_t j = static_cast<size_t>(segment);
    // The negative test comes first because the cast turns -1 into a huge index. Both tables must
    // cover the segment; otherwise nothing is granted, but the money refresh is still sent.
    if (segment < 0 || j >= Rewards.size() || j >= giveRewards.size()) {
        engine::Log::Warning("spin wheel: no prize for segment " + std::to_string(segment));
        bus.Send(generator_messages::OnRefreshGeneratorMoney, engine::Payload(0));
        return;
    }
    const std::string& kind = Rewards[j];
    const double value = giveRewards[j];
    const std::string amount = Amount(value, GetDevice());
    auto icon = [this](size_t which) { return which < rewardIcons.size() ? rewardIcons[which] : std::string(); };
    engine::SaveStore& store = GetStore();
    if (kind == "Multiplier") {
        // A new multiplier replaces a running one in both value and time; nothing is added up.
        // Winning x2 for 3600 s with x3 and 600 s left gives x2 for 3600 s.
        TotalMultiplier = value;
        store.Save(MultiplierKey(), TotalMultiplier);
        OnUpdateMultiplierText();
        timeEventHolder = j < givetimeEvent.size() ? givetimeEvent[j] : 0.0f;
        // Value and time are saved at the moment of the win, so they do not depend on a later
        // pause or quit being reported.
        store.Save(TimeKey(), timeEventHolder);
        // Without a matching time entry the multiplier gets 0 seconds, and the next Update ends
        // it.
        startSpinner = true;
        // A multiplier goes back to the wheel view, where its value and countdown are shown,
        // instead of opening the prize popup.
        ShowPanels(true);
        Report("x" + amount + "_Multiplier");
        bus.Send(generator_messages::OnSpinnerUpdate_, engine::Payload(0), kRecomputeDelay);
    } else if (kind == "Chips") {
        bus.Send(messages::OnIncrementGold, engine::Payload(value));
        Report(amount + "_Diamond");
        ShowPrize(icon(1), amount + " Diamond");
    } else if (kind == "TimeWarp") {
        bus.Send(messages::OnDealsTimeWarpInHour, engine::Payload(TruncateToInt32(value)));
        Report("2Hours_TimeWarp");
        ShowPrize(icon(2), amount + " Hours Time-Warp");
    }
    bus.Send(generator_messages::OnRefreshGeneratorMoney, engine::Payload(0));
}

void SpinHandler::Update() {
    if (!startSpinner) return;
    timeEventHolder -= GetTime().deltaTime();
    bool ended = false;
    if (timeEventHolder <= 0.0f) {
        ended = true;
        startSpinner = false;
        // Cleared and saved before the labels and the cards are told, so both see 0 instead of the
        // expired value.
        TotalMultiplier = 0.0;
        GetStore().Save(MultiplierKey(), 0.0);
        GetStore().Save(TimeKey(), 0.0f);
        engine::SceneObject* deals = FindObject(object_paths::WeekendDealsHandler);
        if (auto* handler = deals ? deals->GetComponent<WeekendDealsHandler>() : nullptr) handler->OnStartWeekendDeal();
        // Clamps the overshoot of the last frame: 0.01 s left minus a 0.016 s frame would
        // otherwise stay at -0.006.
        timeEventHolder = 0.0f;
    }
    WriteCountdown();
    if (!ended) return;
    // The wheel hears of the end before OnCheckforSpinAgain, because that leads to OnShowSpinner,
    // which reads the wheel's canSpin.
    if (SpinnerDG* wheel = Wheel()) wheel->OnDoneTime();
    OnUpdateTotalMultiplier();
    OnCheckforSpinAgain();
}

engine::Routine SpinHandler::CalculateTime() {
    // After a resume startSpinner is still set during this wait, so Update goes on counting. If it
    // reaches zero meanwhile, it saves 0 and the load below finds an ended multiplier.
    co_await engine::WaitSeconds{kCatchUpDelay};
    engine::SaveStore& store = GetStore();
    const TimerSingleton* clock = TimerSingleton::instance(GetEngine());
    const std::string stampKey = save_keys::SceneStamp(clock ? clock->ActiveScene : std::string());
    // Without both a saved time and a leaving stamp there is no time away to work out, and the
    // state stays as it is.
    if (!store.Exists(TimeKey()) || !store.Exists(stampKey)) co_return;
    const std::optional<double> away = TimeStamp::SecondsSince(store.Load(stampKey, std::string()), GetDevice().clock());
    // A stamp that gives no duration counts as no time away, so the saved time is kept in full.
    const double elapsed = away ? *away : 0.0;
    double left = store.Load(TimeKey(), 0.0f);
    TotalMultiplier = store.Load(MultiplierKey(), 0.0);
    // A saved time of 0 or less is a multiplier that already ended: with the clock set back
    // the time away is negative, and it must not start a countdown at x0.
    if (elapsed > left || left <= 0.0) {
        // A multiplier that ran out while the player was away is cleared quietly; the spin-again
        // notice and the wheel are not opened from here.
        TotalMultiplier = 0.0;
        timeEventHolder = 0.0f;
        store.Save(MultiplierKey(), 0.0);
        store.Save(TimeKey(), 0.0f);
        startSpinner = false;
        left = 0.0;
    } else {
        startSpinner = true;
        // With 3600 s saved and 1200 s away, 2400 s remain; with 4000 s away the branch above ends
        // the multiplier.
        left -= elapsed;
    }
    OnUpdateTotalMultiplier();
    // The call above still drew the old time, so the labels are written once more after the
    // caught-up value is in place.
    timeEventHolder = static_cast<float>(left);
    UpdateTime();
}

void SpinHandler::OnWatchAndSpinAddTime() {
    // Only a running multiplier takes the hours: after its end they would sit at x0 and never count.
    if (!startSpinner) return;
    timeEventHolder += kAddTimeSeconds;
    // Saved at once: with 600 s left, 15000 s are stored. The labels follow on the next Update.
    GetStore().Save(TimeKey(), timeEventHolder);
}

void SpinHandler::OnShowSpinner() {
    engine::Log::Info("OnShowSpinner");
    activePopup = true;
    engine::MessageBus& bus = GetBus();
    bus.Send(messages::OnTapGA_Report, engine::Payload("OnShowSpinnerPopup"));
    Report("PressFreeSprinButton");
    bus.Send(messages::OnCloseTutorial, engine::Payload(kSpinStep));
    bus.Send(messages::OnShowTutorial, engine::Payload(kWheelOpenStep));
    SpinnerDG* wheel = Wheel();
    // Asked before the panels open, and only when the wheel has no spin ready.
    if (wheel && !wheel->canSpin) wheel->OnCheckForAds();
    ShowPanels(true);
}

void SpinHandler::OnCloseSpinner() {
    activePopup = false;
    OnClosePopupSpinAgain();
    engine::MessageBus& bus = GetBus();
    bus.Send(messages::OnTapGA_Report, engine::Payload("OnCloseSpinnerPopup"));
    for (const auto& handle : SpinWheelPanel) Show(handle.Get(), false);
    engine::SaveStore& store = GetStore();
    // The restore question is asked only while its key is absent from the save, and half a second
    // late so the popup closes first.
    if (!store.Exists(save_keys::OnShowRestorDataPopup)) {
        bus.Send(messages::OnShowRestorDataPopup, engine::Payload(0), kRestoreQuestionDelay);
    }
    if (store.Exists(save_keys::SpinTutorialAgain)) bus.Send(messages::OnCloseSkipSideTutorial, engine::Payload(0));
}

// Reopening is enough to return from the prize, since ShowPanels(true) hides the prize popup and
// shows the wheel.
void SpinHandler::OnGreatButton() { OnShowSpinner(); }

void SpinHandler::OnCheckforSpinAgain() {
    // Needs an expired countdown and an unlocked wheel, so a multiplier ending before the unlock
    // opens nothing.
    if (timeEventHolder > 0.0f || !hasDoneToturial) return;
    for (const auto& popup : spinAgainPopup) Show(popup.Get(), true);
    OnShowSpinner();
}

void SpinHandler::OnClosePopupSpinAgain() {
    for (const auto& popup : spinAgainPopup) Show(popup.Get(), false);
}

void SpinHandler::OnStartSpinBtn() {
    // UpdateTime sets the buttons' visibility from this flag, so showing them without setting it
    // would last only until the next UpdateTime.
    hasDoneToturial = true;
    for (const auto& button : freespinBtn) Show(button.Get(), true);
}

void SpinHandler::SaveTimeLeft() { GetStore().Save(TimeKey(), timeEventHolder); }

void SpinHandler::OnApplicationPause(bool paused) {
    // startSpinner stays set through the pause, which is how the return knows there is a countdown
    // to catch up.
    if (!startSpinner) return;
    if (paused) SaveTimeLeft();
    else StartRoutine(CalculateTime());
}

void SpinHandler::OnApplicationQuit() {
    if (startSpinner) SaveTimeLeft();
}

}  // namespace game
