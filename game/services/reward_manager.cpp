/*
 * Runs the free gift from cooldown to payment. LoadCheck, started on enable and after some
 * resumes, decides from the saved seconds and the time offline whether the gift is ready or still
 * cooling down. OnStartRewardTime draws a row and opens the offer, the OnShowReward message makes
 * it claimable, and OnCloseClaimReward pays and closes it, which starts the next cooldown.
 * m_offerOpen and m_claimable keep these steps in order, so a video reply without an open offer
 * leads to no payment.
 */
#include "game/services/reward_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/ui_handles.h"
#include "game/economy/timer_singleton.h"
#include "game/services/ad_manager_script.h"
#include "game/services/ad_messages.h"
#include "game/services/daily_reward_script.h"

namespace game {
namespace {

// Its existence marks that the gift's record was made; the value is always false.
constexpr const char* kHasReward = "hasReward";
// Cooldown seconds left when last saved; 0: ready at the next load check.
constexpr const char* kRewardTimeLeft = "rewardtimeleft";
constexpr float kLoadCheckWait = 1.5f;
constexpr int32_t kClick = 1;

}  // namespace

// Both lengths take part in the comparison, so "CHIPS" matches but "chip" does not. Only the
// argument is lowered, so kChips must stay in lower case. The cast is needed because tolower is
// undefined for negative char values.
bool RewardManager::PaysDiamonds(std::string_view kind) {
    constexpr std::string_view kChips = "chips";
    return std::equal(kind.begin(), kind.end(), kChips.begin(), kChips.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

void RewardManager::OnEnable() {
    // Keeps a resume from starting a second load check until the app has been paused during a
    // cooldown.
    m_onload = true;
    hasReward = false;
    m_offerOpen = false;
    m_claimable = false;
    for (const auto* popup : {&rewardPopup, &rewardPopupPort, &rewardPopupClaim, &rewardPopupClaimPort}) SetActive(*popup, false);
    ShowGiftButtons(false);
    StartRoutine(LoadCheck());
    Listen(ad_messages::OnShowReward, &RewardManager::OnShowReward);
    Listen(messages::OnAdUpdate, &RewardManager::OnCheckForAds);
}

engine::Routine RewardManager::LoadCheck() {
    co_await engine::WaitSeconds(kLoadCheckWait);
    engine::SaveStore& store = GetStore();
    if (!store.Exists(kHasReward)) {
        // A new install: the gift is not offered in the first scene it starts.
        ShowGiftButtons(false);
        MakeNotReady();
        timeStart = false;
        temptime = 0.0f;
        store.Save(kHasReward, false);
        // Zero makes the next load check find the gift ready.
        store.Save(kRewardTimeLeft, 0.0f);
        co_return;
    }
    const float left = store.Load(kRewardTimeLeft, 0.0f);
    // An exact comparison works here because readiness is stored as a literal 0, never as the
    // result of a subtraction.
    if (left == 0.0f) {
        MakeReady();
        ShowShopReady(true);
        co_return;
    }
    const TimerSingleton* clock = TimerSingleton::instance(GetEngine());
    // Without a clock no time away is taken off, and the cooldown goes on from its saved value.
    const float away = clock ? clock->getTimeOfflineSeconds() : 0.0f;
    // With 3600 seconds left, 4000 away make the gift ready, while 600 away leave 3000 to count.
    if (away > left) {
        temptime = 0.0f;
        MakeReady();
        co_return;
    }
    temptime = left - away;
    store.Save(kRewardTimeLeft, temptime);
    timeStart = true;
    ShowGiftButtons(false);
    MakeNotReady();
}

void RewardManager::MakeReady() {
    timeStart = false;
    hasReward = true;
    const DailyRewardScript* daily = Daily();
    // The gift becomes ready even when its button stays hidden: a due daily reward, or no daily
    // reward object at all, keeps the button off.
    if (daily && !daily->hasDailyReward) ShowGiftButtons(true);
}

void RewardManager::MakeNotReady() {
    hasReward = false;
    ShowShopReady(false);
}

DailyRewardScript* RewardManager::Daily() {
    engine::SceneObject* object = FindObject(object_paths::DailyRewardManager);
    return object ? object->GetComponent<DailyRewardScript>() : nullptr;
}

void RewardManager::ShowGiftButtons(bool shown) {
    SetActive(rewardbtn, shown);
    SetActive(rewardbtnPort, shown);
}

void RewardManager::ShowShopReady(bool ready) {
    SetActive(shoprewardLand, ready);
    SetActive(shoprewardPort, ready);
    SetActive(shoprewardLandDis, !ready);
    SetActive(shoprewardPortDis, !ready);
}

void RewardManager::Update() {
    if (!timeStart) return;
    temptime -= GetTime().deltaTime();
    if (temptime < 0.0f) {
        // The gift waits for the next load check to show.
        timeStart = false;
        GetStore().Save(kRewardTimeLeft, 0.0f);
    }
}

void RewardManager::OnSelectReward() {
    // Only rows present in both lists count: 5 kinds with 3 amounts leave 3 entries.
    const size_t entries = std::min(rewardName.size(), rewardNum.size());
    if (entries == 0) {
        engine::Log::Warning("free gift: the gift table is empty");
        return;
    }
    // The drawn row is kept because the claim pays from it later, and the texts of both popups
    // must show that same amount.
    rewardSelect = GetDevice().random().Range(0, static_cast<int>(entries));
    const std::string amount = std::to_string(rewardNum[static_cast<size_t>(rewardSelect)]) + " Diamonds";
    for (const auto* text : {&rewardText, &rewardTextPort, &rewardTextClaim, &rewardTextClaimPort}) SetText(*text, amount);
}

void RewardManager::OnStartRewardTime() {
    OnSelectReward();
    SetActive(rewardPopup, true);
    SetActive(rewardPopupPort, true);
    m_offerOpen = true;
    // Each offer needs its own video reply before it can pay.
    m_claimable = false;
    OnCheckForAds();
}

// Runs when an offer opens and again on each OnAdUpdate message, so the button follows the ads
// while the offer is on screen. A missing ad manager counts as no ads.
void RewardManager::OnCheckForAds() {
    engine::SceneObject* object = FindObject(object_paths::AdManager);
    const auto* ads = object ? object->GetComponent<AdManagerScript>() : nullptr;
    const bool available = ads && ads->ifHasAdsAvailable;
    for (const WatchButton* watch : {&okaybtn, &okaybtnPort}) {
        if (engine::Button* button = watch->button.Get()) button->SetInteractable(available);
        SetText(watch->text, available ? "Watch" : "No Ads Available");
    }
}

void RewardManager::OnShowReward() {
    // A reply for an offer already claimed or closed (a second video, or one that ends late)
    // pays nothing.
    if (!m_offerOpen) return;
    // A repeated reply before the claim changes nothing: the flag is already set and is paid out
    // once.
    m_claimable = true;
    SetActive(rewardPopupClaim, true);
    SetActive(rewardPopupClaimPort, true);
}

void RewardManager::OnCloseClaimReward() {
    SetActive(rewardPopupClaim, false);
    SetActive(rewardPopupClaimPort, false);
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    // The flag is taken and cleared before the payment, so a second click on the claim button pays
    // nothing.
    const bool pays = m_claimable;
    m_claimable = false;
    // A negative index would turn into a huge one here and fail the range tests below.
    const size_t entry = static_cast<size_t>(rewardSelect);
    if (pays && entry < rewardName.size() && entry < rewardNum.size() && PaysDiamonds(rewardName[entry]))
        GetBus().Send(messages::OnIncrementGold, engine::Payload(static_cast<double>(rewardNum[entry])));
    // The claim ends the offer, so the cooldown starts as if it had been closed.
    if (pays) OncloseRewardPopup();
}

void RewardManager::OncloseRewardPopup() {
    SetActive(rewardPopup, false);
    SetActive(rewardPopupPort, false);
    ShowGiftButtons(false);
    hasReward = false;
    m_offerOpen = false;
    m_claimable = false;
    // The two gifts share a place, so a due daily reward gets its buttons back once this one is
    // hidden.
    if (const DailyRewardScript* daily = Daily(); daily && daily->hasDailyReward) {
        SetActive(daily->dailyRewardbtn, true);
        SetActive(daily->dailyRewardbtnPort, true);
    }
    ShowShopReady(false);
    timeStart = true;
    // Starts from the full rewardTime, 14400 seconds by default.
    temptime = rewardTime;
}

void RewardManager::OnApplicationPause(bool paused) {
    if (paused) {
        if (!timeStart) return;
        GetStore().Save(kRewardTimeLeft, temptime);
        // Lets the return run LoadCheck, which replaces temptime with the value saved above less
        // the time offline. A pause outside a cooldown leaves the flag as it was.
        m_onload = false;
        return;
    }
    if (!m_onload) StartRoutine(LoadCheck());
}

void RewardManager::OnApplicationQuit() {
    if (timeStart) GetStore().Save(kRewardTimeLeft, temptime);
}

}  // namespace game
