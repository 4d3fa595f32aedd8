/*
 * Sells time warps and profit boosts for diamonds and keeps the shop's income, balance and price
 * texts current. An offer stores its price, its effect and a name in goldtoSpent, timewarpEarned
 * or multiplier_Num, and buyname; OnConfirmBuyWarp then turns those fields into messages that
 * grant the effect and take the diamonds. Deals skip the question and send their cash at once. Two
 * routines started in OnEnable refresh the balance and wait for the store's prices, while Update
 * handles the income line.
 */
#include "game/services/shop_manager.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/text.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/save_keys.h"
#include "game/common/ui_handles.h"
#include "game/economy/generator_script.h"
#include "game/economy/money_manager.h"
#include "game/services/iap_script.h"

namespace game {
namespace {

constexpr int kClick = 1;
constexpr double kBoostAddition = 2.0;
constexpr float kBalanceDelay = 0.3f;
constexpr float kPriceLabelPeriod = 2.0f;
// The store's price list must have exactly this many entries before the labels are filled.
constexpr size_t kPriceLabels = 12;

constexpr std::string_view kOnTimeWarpGoldUpgrade = "OnTimeWarpGoldUpgrade";
constexpr std::string_view kOnAddPermanentMultiplierShop = "OnAddPermanentMultiplierShop";
constexpr std::string_view kOnDealsTimeWarp = "OnDealsTimeWarp";

// A double payload cut to a whole number the way a cast does, saturating; NaN gives 0.
int32_t Truncated(double value) {
    // NaN is the one value that differs from itself. It has to be caught first, since it would
    // fail both range tests and reach a cast with no defined result.
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    // The lowest int32_t is written as a subtraction because 2147483648 does not fit an int.
    if (value <= -2147483648.0) return -2147483647 - 1;
    // The fraction is dropped toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int32_t>(value);
}

}  // namespace

void ShopManager::OnEnable() {
    goldtoSpent = 0.0;
    ShowPopups(false, false);
    StartRoutine(BalanceText());
    StartRoutine(PriceLabels());
    Listen(kOnTimeWarpGoldUpgrade, &ShopManager::OnTimeWarpGoldUpgrade, engine::PayloadRead::AnyNumber);
    Listen(kOnAddPermanentMultiplierShop, &ShopManager::OnAddPermanentMultiplierShop);
    Listen(kOnDealsTimeWarp, &ShopManager::OnDealsTimeWarp);
    Listen(messages::OnDealsTimeWarpInHour, &ShopManager::OnDealsTimeWarpInHour);
}

void ShopManager::OnTimeWarpGoldUpgrade(double index) { buytimeWarp(Truncated(index)); }

void ShopManager::OnAddPermanentMultiplierShop(const std::vector<double>& pair) {
    if (pair.size() < 2) {
        engine::Log::Warning("shop: OnAddPermanentMultiplierShop needs {multiplier, price}");
        return;
    }
    // Must be set before the offer is made, because the question quotes it and the confirmation
    // sends it. A pair {3, 500} offers x3 for 500 diamonds.
    multiplier_Num = pair[0];
    OnBuyAdd_AdMultiplier(Truncated(pair[1]));
}

// Without a wallet the balance counts as 0, so an offer with a positive price ends in the "not
// enough" popup.
double ShopManager::Diamonds() const {
    const MoneyManager* wallet = MoneyManagerObj.Get();
    return wallet ? wallet->TotalGold : 0.0;
}

// Adds up what the managed cards earn in the given hours. A card earning 50 in a 5 second cycle
// makes 10 a second, so 24 hours bring 864000.
double ShopManager::WarpCash(double hours) const {
    double cash = 0.0;
    for (const auto& handle : generatorsObj) {
        const GeneratorScript* card = handle.Get();
        // A card with no cycle length would earn without end.
        if (!card || !card->hasManagerGen || !(card->tempTime > 0.0f)) continue;
        cash += card->earningsPerCycle / static_cast<double>(card->tempTime) * 60.0 * 60.0 * hours;
    }
    return cash;
}

// One second is 1/3600 of an hour, which cancels the 60 * 60 in WarpCash.
double ShopManager::ManagedPerSecond() const { return WarpCash(1.0 / 3600.0); }

// The two flags drive both layouts together; two false values close everything.
void ShopManager::ShowPopups(bool confirmation, bool notEnough) {
    SetActive(onConfimationPopup, confirmation);
    SetActive(onConfimationPopupLand, confirmation);
    SetActive(OnDonthaveGold, notEnough);
    SetActive(OnDonthaveGoldLand, notEnough);
}

void ShopManager::buytimeWarp(int32_t numGold) {
    if (numGold < 0 || numGold >= static_cast<int32_t>(timeWarpGold.size())) {
        engine::Log::Error("shop: no time warp " + std::to_string(numGold) + "; nothing is offered");
        return;
    }
    engine::MessageBus& bus = GetBus();
    bus.Send(messages::PopButton, engine::Payload(kClick));
    bus.Send(messages::OnGA_NormalReport, engine::Payload("BuyTimeWarp:" + std::to_string(numGold)));
    const size_t i = static_cast<size_t>(numGold);
    timewarpEarned = 0.0;
    numWarp = numGold;
    goldtoSpent = timeWarpGold[i];
    // Cleared before the balance test, so a warp that is too dear leaves nothing for
    // OnConfirmBuyWarp to carry out.
    buyname.clear();
    // A balance equal to the price is enough.
    if (Diamonds() < goldtoSpent) {
        ShowPopups(false, true);
        return;
    }
    ShowPopups(true, false);
    buyname = "TimeWarp";
    // The list holds days, so 7 becomes 168 hours. OnConfirmBuyWarp sends this stored amount and
    // does not work it out again.
    timewarpEarned = WarpCash(timeWarpNumDays[i] * 24.0);
    const MoneyManager* wallet = MoneyManagerObj.Get();
    const std::string question = "Are you ready to spend " + engine::FormatNumber(goldtoSpent, "R", GetDevice().culture()) +
                                 " Diamond and gain $" + (wallet ? wallet->GetStringForValue(timewarpEarned) : std::string()) + "?";
    SetText(numberEarnText, question);
    SetText(numberEarnTextLand, question);
}

// The shared path for both boosts. The name must be one that OnConfirmBuyWarp compares against, or
// the diamonds would be taken with no effect sent.
void ShopManager::OfferBoost(int32_t price, const char* name, const std::string& question) {
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    goldtoSpent = price;
    buyname.clear();
    if (Diamonds() < static_cast<double>(price)) {
        ShowPopups(false, true);
        return;
    }
    buyname = name;
    ShowPopups(true, false);
    SetText(numberEarnText, question);
    SetText(numberEarnTextLand, question);
}

void ShopManager::OnBuyAdd_AdMultiplier(int32_t numberGold) {
    const std::string price = std::to_string(numberGold);
    OfferBoost(numberGold, "add_adMultiplier",
               "Are you ready to spend " + price + " Diamond and to add x" +
                   engine::FormatNumber(multiplier_Num, "R", GetDevice().culture()) + " to all profit?");
}

void ShopManager::OnBoostGold(int32_t numberGold) {
    OfferBoost(numberGold, "Ad_Boost",
               "Are you ready to spend " + std::to_string(numberGold) + " Diamonds to add x2 to your ad Boost to all Business?");
}

void ShopManager::OnConfirmBuyWarp(int32_t num) {
    engine::MessageBus& bus = GetBus();
    bus.Send(messages::PopButton, engine::Payload(kClick));
    ShowPopups(false, false);
    // Only 0 confirms; any other number just closes the popups. An empty name means the last offer
    // was not affordable.
    if (num != 0 || buyname.empty()) return;
    if (buyname == "TimeWarp") bus.Send(messages::OnIncrementMoney, engine::Payload(timewarpEarned));
    else if (buyname == "add_adMultiplier") bus.Send(messages::OnPermanentMultiplier, engine::Payload(multiplier_Num));
    else if (buyname == "Ad_Boost") bus.Send(messages::OnBoostWithGold, engine::Payload(kBoostAddition));
    // The charge follows whichever effect was sent, using the price stored with the offer.
    bus.Send(messages::OnDicrementGold, engine::Payload(goldtoSpent));
}

void ShopManager::OnBuyGold(int32_t numGold) {
    GetBus().Send(messages::OnBuyChips, engine::Payload(numGold));
    GetBus().Send(messages::OnGA_NormalReport, engine::Payload("BuyDiamond:" + std::to_string(numGold)));
}

// Pays without a question or a diamond price: 2 days become 48 hours of managed income. The hourly
// variant below differs only in its unit.
void ShopManager::OnDealsTimeWarp(int32_t days) {
    timewarpEarned = WarpCash(static_cast<double>(days) * 24.0);
    GetBus().Send(messages::OnIncrementMoney, engine::Payload(timewarpEarned));
}

void ShopManager::OnDealsTimeWarpInHour(int32_t hours) {
    timewarpEarned = WarpCash(static_cast<double>(hours));
    GetBus().Send(messages::OnIncrementMoney, engine::Payload(timewarpEarned));
}

void ShopManager::Update() {
    // The text changes only when the managed income does; building it every frame would cost
    // the frame a money text for nothing.
    const double perSecond = ManagedPerSecond();
    // While the cards' numbers stay the same the sum comes out identical, so an exact comparison
    // is enough.
    if (perSecond == m_shownPerSecond) return;
    m_shownPerSecond = perSecond;
    const MoneyManager* wallet = MoneyManagerObj.Get();
    // 10 a second is shown as 600 per minute; without a wallet to format it the line reads "$0 Per
    // Minute".
    const std::string text = "$" + (wallet ? wallet->GetStringForValue(perSecond * 60.0) : std::string("0")) + " Per Minute";
    SetText(TestTextPreMinute, text);
    SetText(TestTextPreMinutePort, text);
}

engine::Routine ShopManager::BalanceText() {
    while (true) {
        co_await engine::WaitSeconds(kBalanceDelay);
        // The label shows the saved balance, while Diamonds reads the wallet's TotalGold, so the
        // text follows what has been saved.
        goldNumTotal = GetStore().Load(save_keys::TotalGold, 0.0);
        const std::string text = engine::FormatNumber(goldNumTotal, "R", GetDevice().culture());
        SetText(goldNumberText, text);
        SetText(goldNumberTextPort, text);
        co_await engine::NextFrame();
    }
}

// Looks for the store's prices every 2 seconds, fills the labels once and then ends.
engine::Routine ShopManager::PriceLabels() {
    while (true) {
        co_await engine::WaitSeconds(kPriceLabelPeriod);
        engine::SceneObject* timer = FindObject(object_paths::GameTimer);
        const IAP_Script* store = timer ? timer->GetComponent<IAP_Script>() : nullptr;
        // A missing store, prices not marked as loaded or a list of another length all mean trying
        // again after the next wait.
        if (!store || !store->LoadMoneyCurrency || store->StringtempCurrency.size() != kPriceLabels) continue;
        for (size_t i = 0; i < kPriceLabels; ++i) {
            // Each layout is checked by its own size, so a scene with fewer than 12 labels fills
            // the ones it has.
            if (i < iapBtns.size()) SetText(iapBtns[i], store->StringtempCurrency[i]);
            if (i < iapBtnsPort.size()) SetText(iapBtnsPort[i], store->StringtempCurrency[i]);
        }
        co_return;
    }
}

}  // namespace game
