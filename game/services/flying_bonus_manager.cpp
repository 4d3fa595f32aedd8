/*
 * Offers a random bonus on the player's cash and pays it once as it stands or tenfold after a
 * video. OnBonusCoins draws the amount into numCoinGive and opens the offer popups. From there
 * OnCloseNoX10 pays that amount, while OnWatchADs copies it into m_claim and asks for the video.
 * The video's reply arrives over the bus and is paid from m_claim, so it depends on the claim
 * having been stored first. Payments leave as OnIncrementMoney messages; the wallet is only read
 * here, for its total and its number format.
 */
#include "game/services/flying_bonus_manager.h"

#include <cfenv>
#include <cmath>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/ui_handles.h"
#include "game/economy/money_manager.h"
#include "game/services/ad_manager_script.h"
#include "game/services/ad_messages.h"

namespace game {
namespace {

constexpr int kFlyingClip = 5;

// Child 1 of a popup holds, as its child 2, the popup's text.
engine::Text* PopupText(engine::SceneObject* popup) {
    engine::SceneObject* body = popup ? popup->Child(1) : nullptr;
    engine::SceneObject* text = body ? body->Child(2) : nullptr;
    return text ? text->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

// The factor is widened to double before the multiplication, so a large cash value is not squeezed
// through float. With r = 1.5, cash 3 gives 4.5 and an offer of 4, while cash 5 gives 7.5 and an
// offer of 8.
double FlyingBonusManager::Offer(double cash, float r) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return std::nearbyint(static_cast<double>(r) * cash);
}

void FlyingBonusManager::OnEnable() {
    Listen(ad_messages::OnDoneWatchflyCoinDouble, &FlyingBonusManager::OnShowWatchDoublePopupDone);
    Listen(messages::OnAdUpdate, &FlyingBonusManager::OnCheckAdsAvailble);
}

void FlyingBonusManager::Start() {
    ShowPopups(WatchDoublePopupDone, false);
    ShowPopups(WatchDoublePopup, false);
    TimedBonus::Start();
    // Sets the watch buttons once by hand, since OnAdUpdate reports only later changes.
    OnCheckAdsAvailble();
}

void FlyingBonusManager::OnGateOpened() { engine::Log::Info("ON Start Bonus Running"); }

void FlyingBonusManager::OnWaitDrawn(float seconds) {
    engine::Log::Info("Fly Set Delay " + engine::FormatNumber(seconds, "G", GetDevice().culture()));
}

void FlyingBonusManager::StartRun() {
    GetBus().Send(messages::PopButton, engine::Payload(kFlyingClip));
    ShowStrips(true);
    Run(engine::Ease::Linear, [this] {
        ShowStrips(false);
        BeginWait();
        PutMoversBack();
    });
}

// Without a wallet the plain general format stands in, so the popup texts can still be built.
std::string FlyingBonusManager::Money(double value) const {
    const MoneyManager* wallet = MoneyManagerObj.Get();
    return wallet ? wallet->GetStringForValue(value) : engine::FormatNumber(value, "G", GetDevice().culture());
}

void FlyingBonusManager::OnBonusCoins() {
    ShowStrips(false);
    const MoneyManager* wallet = MoneyManagerObj.Get();
    const double cash = wallet ? wallet->totalMoney : 0.0;
    // The draw is kept because both ways of taking the offer must pay what the popup shows. Cash
    // 1000 and a factor of 1.5 store 1500, and the text then offers 1500 against 15000. With no
    // wallet, cash counts as 0 and so does the offer.
    numCoinGive = Offer(cash, GetDevice().random().Range(1.0f, 2.0f));
    const std::string text = "Watch an ad to earn x10 coins\n" + Money(numCoinGive) + " To " + Money(numCoinGive * 10.0);
    for (const auto& popup : WatchDoublePopup) {
        if (engine::Text* label = PopupText(popup.Get())) label->SetText(text);
    }
    ShowPopups(WatchDoublePopup, true);
    OnCheckAdsAvailble();
}

void FlyingBonusManager::OnCloseNoX10() {
    GetBus().Send(messages::OnIncrementMoney, engine::Payload(numCoinGive));
    // Cleared after paying, so a second close of the same offer adds zero.
    numCoinGive = 0.0;
    ShowPopups(WatchDoublePopup, false);
}

void FlyingBonusManager::OnWatchADs() {
    ShowPopups(WatchDoublePopup, false);
    // Stored before the ad is requested, so that even a reply arriving during that call finds it.
    // Being a copy, it also keeps its value if a new offer overwrites numCoinGive before the video
    // ends.
    m_claim = numCoinGive;
    engine::SceneObject* adObject = FindObject(object_paths::AdManager);
    if (auto* ads = adObject ? adObject->GetComponent<AdManagerScript>() : nullptr) ads->OnWatchAd(std::string(kAdName));
}

void FlyingBonusManager::OnCloseWatchPopup() {
    // The size test keeps an empty or one-entry list in range.
    for (size_t i = 0; i < WatchDoublePopup.size() && i < 2; ++i) SetActive(WatchDoublePopup[i], false);
}

void FlyingBonusManager::OnCloseWatchDoublePopupDone() { ShowPopups(WatchDoublePopupDone, false); }

void FlyingBonusManager::OnShowWatchDoublePopupDone() {
    // A reply with no Watch in hand, or a second one, pays nothing.
    if (!m_claim) return;
    const double paid = *m_claim * 10.0;
    // Emptied before the bus is used, so a repeated reply triggered by one of the handlers below
    // finds no claim.
    m_claim.reset();
    const std::string text = "You Earned x10 Coins!\n" + Money(paid);
    for (const auto& popup : WatchDoublePopupDone) {
        if (engine::Text* label = PopupText(popup.Get())) label->SetText(text);
    }
    ShowPopups(WatchDoublePopupDone, true);
    GetBus().Send(messages::OnIncrementMoney, engine::Payload(paid));
}

void FlyingBonusManager::OnCheckAdsAvailble() {
    engine::Log::Info("OnCheckAdsAvailble WatchDoublePopup");
    engine::SceneObject* adObject = FindObject(object_paths::AdManager);
    const auto* ads = adObject ? adObject->GetComponent<AdManagerScript>() : nullptr;
    // A missing ad object or component counts as no ad, which disables the button instead of
    // leaving it in its last state.
    const bool available = ads && ads->ifHasAdsAvailable;
    const std::string label = available ? "Watch Ad" : "No Ad Availble";
    for (const auto& popup : WatchDoublePopup) {
        engine::SceneObject* object = popup.Get();
        engine::SceneObject* watch = object ? object->Child(4) : nullptr;
        if (!watch) continue;
        if (auto* button = watch->GetComponent<engine::Button>()) button->SetInteractable(available);
        if (auto* text = watch->GetComponentInChildren<engine::Text>(true)) text->SetText(label);
        engine::Log::Info(label);
    }
}

void FlyingBonusManager::ShowPopups(const std::vector<engine::Handle<engine::SceneObject>>& popups, bool shown) {
    for (const auto& popup : popups) SetActive(popup, shown);
}

}  // namespace game
