/*
 * Counts down a wait that runs only while an active card has a manager, then asks for a rating and
 * later pays the promised reward. Update and OnCalculateTime decide that the prompt is due, the
 * first from frame time and the second from time spent away; OnCheckIfHasRateReview shows one that
 * had to wait. Both answers pass through OnUpdateMessage, and after "Yes" the next resume pays
 * through OpenReward. The save keys carry the wait and the answers between sessions, so Leave must
 * write the stamp and the remaining wait before OnCalculateTime can use them on the way back.
 */
#include "game/services/rate_review_script.h"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/common/message_names.h"
#include "game/common/save_keys.h"
#include "game/common/time_stamp.h"
#include "game/common/ui_handles.h"
#include "game/economy/generator_script.h"
#include "game/economy/money_manager.h"

namespace game {
namespace {

// The waiting time left when last saved; when the world was last left, the app last went to the
// background or quit, or the wait was last caught up; "Yes" was chosen; the first answer was
// given (the promise grows from 12 to 24 hours).
constexpr const char* kSetTime = "RateReviewSetTimeV2";
constexpr const char* kTimeLeftOffline = "RateReviewTimeLeftOffline";
constexpr const char* kHasRateReview = "HasRateReviewSetTime";
constexpr const char* kFirstAnswer = "firstRateReviewSetTimeV2";

constexpr const char* kEvent = "Rating_v3";
constexpr int32_t kFirstHours = 12;
constexpr int32_t kLaterHours = 24;
// An index into the saved tutorial flags, counted from 0.
constexpr size_t kManagerStep = 3;
constexpr int32_t kYes = 0;
constexpr int32_t kLater = 1;

}  // namespace

// The scene's wait must be copied before the saved wait overwrites timeShowup, because
// timeShowupTemp is what the wait is reset to once the prompt falls due.
void RateReviewScript::OnEnable() {
    timeShowupTemp = timeShowup;
    for (const ThanksPopup& thanks : rateReviewObjReward) {
        SetActive(thanks.popup, false);
        SetText(thanks.message, "");
        if (engine::Button* yes = thanks.yes.Get()) {
            yes->onClick().RemoveAllListeners();
            // The click holds a handle and looks the component up again, so a click that outlives
            // the component does nothing.
            yes->onClick().AddListener([self = GetHandle<RateReviewScript>()] {
                if (RateReviewScript* r = self.Get()) r->OnCloseReward();
            });
        }
    }
    for (const RatePopup& rate : rateReviewObj) {
        SetActive(rate.popup, false);
        SetText(rate.message, kPromptMessage);
        for (const auto& [button, answer] : {std::pair{&rate.yes, kYes}, std::pair{&rate.no, kLater}}) {
            engine::Button* b = button->Get();
            if (!b) continue;
            b->onClick().RemoveAllListeners();
            b->onClick().AddListener([self = GetHandle<RateReviewScript>(), answer] {
                if (RateReviewScript* r = self.Get()) r->OnUpdateMessage(answer);
            });
        }
    }
    const engine::SaveStore& store = GetStore();
    // Only the key's existence counts. With OnStartTime false, Update returns at once and no wait
    // runs.
    if (store.Exists(kHasRateReview)) {
        OnStartTime = false;
        return;
    }
    if (store.Exists(kSetTime)) {
        timeShowup = store.Load(kSetTime, 0.0f);
        OnCalculateTime();
    } else {
        // With no saved wait the countdown starts from the scene's own value.
        OnStartTime = true;
    }
}

void RateReviewScript::OnDisable() { SaveStamp(); }

// A flag list that is missing or too short counts as not done: steps 9, 10 and 11 need at least 12
// flags.
bool RateReviewScript::StepsDone(std::initializer_list<size_t> steps) const {
    const std::vector<bool> flags = GetStore().Load(save_keys::TotalTutorial, std::vector<bool>{});
    for (const size_t step : steps) {
        if (step >= flags.size() || !flags[step]) return false;
    }
    return true;
}

bool RateReviewScript::checkifhasManagerRunning() const {
    if (!StepsDone({kManagerStep})) return false;
    for (const auto& handle : generatorsObj) {
        const GeneratorScript* card = handle.Get();
        if (card && card->hasManagerGen && card->isActiveGen) return true;
    }
    return false;
}

void RateReviewScript::Update() {
    // Without an active managed card the wait stands still instead of running on.
    if (!OnStartTime || !checkifhasManagerRunning()) return;
    timeShowup -= GetTime().deltaTime();
    // Due, but never over the open wheel: the test repeats each frame until it closes.
    if (timeShowup < 0.0f && !WheelOpen()) {
        // Stopping the countdown first makes the prompt fall due once. If the main screen has not
        // yet cleared popups, hasRateReview keeps it for OnCheckIfHasRateReview.
        OnStartTime = false;
        hasRateReview = true;
        // A full wait is saved in place of the spent one, so a session that ends without an answer
        // begins the next one with a new wait, less the time away.
        timeShowup = timeShowupTemp;
        GetStore().Save(kSetTime, timeShowup);
        if (clearToShow) OnShowPopup();
    }
}

// Sets the wait against the time since the last stamp. With 3600 seconds saved, 600 seconds away
// leave 3000 to count, while 4000 seconds away make the prompt due.
void RateReviewScript::OnCalculateTime() {
    engine::SaveStore& store = GetStore();
    if (!store.Exists(kSetTime)) return;
    OnStartTime = false;
    // A missing stamp counts as the earliest date: the wait has run out.
    double elapsed = std::numeric_limits<double>::infinity();
    if (store.Exists(kTimeLeftOffline)) {
        const std::optional<double> away = TimeStamp::SecondsSince(store.Load(kTimeLeftOffline, std::string()), GetDevice().clock());
        // A stamp that yields no time leaves elapsed infinite, which also ends the wait.
        if (away) elapsed = *away;
    }
    const double saved = static_cast<double>(store.Load(kSetTime, 0.0f));
    if (elapsed > saved) {
        OnStartTime = false;
        timeShowup = timeShowupTemp;
        // Zero keeps an unanswered prompt due, since at the next load a positive time away exceeds
        // it.
        store.Save(kSetTime, 0.0f);
        hasRateReview = true;
        // If popups are not cleared yet or the wheel is open, hasRateReview stays set and the
        // prompt is left for OnCheckIfHasRateReview.
        if (!store.Exists(kHasRateReview) && clearToShow && !WheelOpen()) OnShowPopup();
    } else {
        OnStartTime = true;
        timeShowup = static_cast<float>(saved - elapsed);
        hasRateReview = false;
    }
    SaveStamp();
}

void RateReviewScript::OnCheckIfHasRateReview() {
    clearToShow = true;
    if (hasRateReview) {
        OnShowPopup();
    } else if (StepsDone({9, 10, 11})) {
        SpinAgain();
    }
}

// OpenReward tests the same key, so the hours named in the prompt are the hours paid. The key is
// only read here, as showing a prompt is not an answer.
int32_t RateReviewScript::PromisedHours() const { return GetStore().Exists(kFirstAnswer) ? kLaterHours : kFirstHours; }

void RateReviewScript::Report(const char* parameter) {
    GetBus().Send(messages::OnGA_Report_New, engine::Payload(std::vector<std::string>{kEvent, parameter}));
}

void RateReviewScript::OnShowPopup() {
    Report("ShowingRatePopup_v3");
    // Drops an earlier "Yes", so that a resume pays only for an answer given to this prompt.
    tapRateBtn = false;
    const std::string reward = "<color=#00D5FFFF>+" + std::to_string(PromisedHours()) + " hours Time-warp.</color>";
    for (const RatePopup& rate : rateReviewObj) {
        SetActive(rate.popup, true);
        SetText(rate.rewardText, reward);
    }
}

void RateReviewScript::OnUpdateMessage(int32_t numbtn) {
    engine::SaveStore& store = GetStore();
    if (numbtn == kYes) {
        Report("YES_RateTheApp_v3");
        GetBus().Send(messages::OnTapGA_Report, engine::Payload("YES_RateTheApp"));
        // Saved before the store page opens, so the answer is already kept if the app ends while
        // the player is away.
        store.Save(kHasRateReview, true);
        // Nothing is paid yet: OnApplicationPause looks at this flag on the return.
        tapRateBtn = true;
        hasRateReview = false;
        OnCloseRatePopup();
        if (GplayRateMeLink.empty()) {
            engine::Log::Warning("rate prompt: no store page address");
            return;
        }
        // A refused or failed link is logged by the device; the reward still waits for the return.
        (void)GetDevice().OpenLink(GplayRateMeLink);
    } else if (numbtn == kLater) {
        Report("Later_RateTheApp_v3");
        GetBus().Send(messages::OnTapGA_Report, engine::Payload("Later_RateTheApp"));
        // From this answer on the promise is 24 hours instead of 12.
        store.Save(kFirstAnswer, true);
        OnSetTime(0);
        OnStartTime = true;
        // Put off: the next check offers no prompt until the new wait has run out.
        hasRateReview = false;
        OnCloseRatePopup();
    }
}

// The argument is ignored: the wait is set to kPostpone, 86400 seconds, or 24 hours.
void RateReviewScript::OnSetTime(int32_t) {
    timeShowup = kPostpone;
    GetStore().Save(kSetTime, timeShowup);
}

void RateReviewScript::OnCloseRatePopup() {
    // OnCheckIfHasRateReview leaves out the new spin when it shows a prompt, so the offer is made
    // up for here after either answer.
    SpinAgain();
    for (const RatePopup& rate : rateReviewObj) SetActive(rate.popup, false);
}

void RateReviewScript::SpinAgain() {
    if (OnCheckforSpinAgain) OnCheckforSpinAgain();
}

// A card earning 50 in a 5 second cycle brings 10 a second, so 12 hours pay 10 * 3600 * 12 =
// 432000.
double RateReviewScript::OnTimeWarpHours(int32_t numHours) const {
    double perSecond = 0.0;
    for (const auto& handle : generatorsObj) {
        const GeneratorScript* card = handle.Get();
        if (!card || !card->hasManagerGen || !card->isActiveGen) continue;
        // A card with no cycle length, or a share that is not a number, has no rate to pay.
        if (!(card->tempTime > 0.0f)) continue;
        const double share = card->earningsPerCycle / static_cast<double>(card->tempTime);
        // An infinite share is skipped too, as a single one would make the whole sum infinite.
        if (!std::isfinite(share)) continue;
        perSecond += share;
    }
    return perSecond * 60.0 * 60.0 * static_cast<double>(numHours);
}

void RateReviewScript::OpenReward() {
    engine::SaveStore& store = GetStore();
    int32_t hours = kLaterHours;
    // Without an earlier "Later" this is the first answer: it pays 12 hours and records the key.
    // After a "Later" the key exists and 24 hours are paid.
    if (!store.Exists(kFirstAnswer)) {
        store.Save(kFirstAnswer, true);
        hours = kFirstHours;
    }
    const double reward = OnTimeWarpHours(hours);
    const MoneyManager* wallet = moneyManager.Get();
    const std::string amount = wallet ? wallet->GEtNumberNoDecimal(reward) : std::string();
    const std::string message = "Thank you for rating our GAME! You get <color=#00D5FFFF>$" + amount + "</color> from " +
                                std::to_string(hours) + " hours Time-warp.";
    for (const ThanksPopup& thanks : rateReviewObjReward) {
        SetActive(thanks.popup, true);
        SetText(thanks.message, message);
    }
    // The money is sent as the thanks popup opens; OnCloseReward only hides it. Without a wallet
    // the message lacks the amount, but the reward is still sent.
    GetBus().Send(messages::OnIncrementMoney, engine::Payload(reward));
    Report("GiveReward_v3");
    // Cleared so that the next resume does not pay again.
    tapRateBtn = false;
}

void RateReviewScript::OnCloseReward() {
    for (const ThanksPopup& thanks : rateReviewObjReward) SetActive(thanks.popup, false);
}

void RateReviewScript::SaveStamp() { GetStore().Save(kTimeLeftOffline, TimeStamp::Now(GetDevice().clock())); }

void RateReviewScript::Leave() {
    SaveStamp();
    // Outside the countdown kSetTime keeps what was last written, such as the full wait from
    // Update or the 0 from OnCalculateTime.
    if (OnStartTime && checkifhasManagerRunning()) GetStore().Save(kSetTime, timeShowup);
}

void RateReviewScript::OnApplicationPause(bool paused) {
    if (paused) {
        Leave();
        return;
    }
    // Tests the same condition as Leave, so the wait is caught up from a value saved while it was
    // counting.
    if (OnStartTime && checkifhasManagerRunning()) OnCalculateTime();
    if (tapRateBtn) OpenReward();
}

void RateReviewScript::OnApplicationQuit() { Leave(); }

}  // namespace game
