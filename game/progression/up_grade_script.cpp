/*
 * Runs a shop of one-time cash upgrades, from the catalogue's lists through dealt cards to saved
 * purchases. Setup copies the catalogue's rows, rebuilds the sums from the bought flags and fills
 * the cards; dealing then picks the shown cards and restarts a timed check, which compares their
 * prices with the cash and reports the result over the bus. Single, easy-buy and buy-all purchases
 * share one buying path that marks the row bought, saves, charges and applies the effect. The
 * bought flags are the lasting record: the sums are derived from them and never saved here.
 */
#include "game/progression/up_grade_script.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "game/common/catalogue_row.h"
#include "game/common/message_names.h"
#include "game/common/save_keys.h"
#include "game/common/scene_names.h"
#include "game/economy/main_generator_script.h"
#include "game/economy/money_manager.h"
#include "game/progression/upgrade_master_script.h"
#include "game/progression/upgrade_messages.h"
#include "game/progression/upgrade_shop_rules.h"

namespace game {
namespace {

namespace um = upgrade_messages;

// Key() appends the world's name to these prefixes, so each world keeps its own flags and count.
constexpr const char* kStatusList = "UpgradeList_";
constexpr const char* kTotalUpgrades = "TotalUpgrades_";
constexpr const char* kEzBuyUnlock = "OnShowEzBuyUpgrades_";
constexpr float kCheckSeconds = 0.8f;
// Sent to open the tutorial when a shown card is affordable, and also the step StepDone is asked
// about.
constexpr int32_t kAffordableStep = 12;
constexpr int32_t kBoughtStep = 13;
constexpr int32_t kBadge = 11;
constexpr int kClick = 1;
constexpr int kRefused = 2;

}  // namespace

// An amount as a card and the easy-buy button write it: its 32-bit value, at most 7 digits.
std::string CashAmountText(float amount, const engine::Culture& culture) {
    // Seven digits hide the error of widening: 6.66 as a 32-bit float becomes about 6.65999985 as
    // a double and is written 6.66 again.
    return engine::FormatNumber(static_cast<double>(amount), "G7", culture);
}

void UpGradeScript::OnEnable() {
    Listen(um::OnRestUpgradesCash, &UpGradeScript::OnRestUpgrades);
    Listen(um::OnResetAllData, &UpGradeScript::OnResetAllData);
    Listen(um::OnSetupCashUpgrade, &UpGradeScript::OnSetupCashUpgrade);

    m_cards = UpgradeCard::ResolveAll(CashUpgradeObject);
    m_cardsPort = UpgradeCard::ResolveAll(CashUpgradeObjectPort);
    // There is one flag per landscape card, whatever the catalogue's length. The flags must be
    // loaded before setup, because SellableCards and OnLoadMultipliers read them.
    StatusList = upgrade_shop::LoadBoughtFlags(GetStore(), Key(kStatusList), CashUpgradeObject.size());
    GenMultipliers.fill(0.0f);
}

// Lowering the flag ends CheckLoop at its next test, so no pass runs after the wait in progress.
void UpGradeScript::OnDisable() { OnStarChecking = false; }

float UpGradeScript::CashUpgradeSum(int32_t position) const {
    // The sign is tested before the cast, since a negative position would turn into a huge index.
    // A position outside 0 to 9 counts as having no upgrades.
    if (position < 0 || static_cast<size_t>(position) >= GenMultipliers.size()) return 0.0f;
    return GenMultipliers[static_cast<size_t>(position)];
}

std::string UpGradeScript::Key(std::string_view prefix) const { return upgrade_shop::WorldKey(MoneyManagerObj, prefix); }

double UpGradeScript::Cash() const {
    const MoneyManager* wallet = MoneyManagerObj.Get();
    return wallet ? wallet->totalMoney : 0.0;
}

bool UpGradeScript::StepDone(int32_t step) const {
    if (tutorialStepDone) return tutorialStepDone(step);
    const std::vector<bool> flags = GetStore().Load(save_keys::TotalTutorial, std::vector<bool>{});
    // A saved list too short to hold the step means the step is not done.
    return step >= 0 && static_cast<size_t>(step) < flags.size() && flags[static_cast<size_t>(step)];
}

size_t UpGradeScript::SellableCards() const {
    // The shortest list sets the limit, so an index below it is valid in all five. With 20 cards
    // but 18 rows, 18 cards can be sold; before setup the rows are empty and the result is 0.
    return std::min({CashUpgradeObject.size(), upgradeCost.size(), nameString.size(), numProfit_1.size(), StatusList.size()});
}

int UpGradeScript::PositionOfCode(const std::string& code) const { return upgrade_shop::GeneratorPosition(mainGen.Get(), code); }

// ---- Setup ---------------------------------------------------------------------------------

void UpGradeScript::OnSetupCashUpgrade() {
    // A late ready message of the scene just left can come before this scene's catalogue has
    // built its lists: only built lists set the shop up.
    const UpgradeMasterScript* catalogue = upgradeMasterList.Get();
    if (!catalogue || !catalogue->listsBuilt) return;
    nameString = catalogue->profitStringAdd;
    upgradeCost = catalogue->CostUpgrade;
    numProfit_1 = catalogue->profitAdd;
    OnLoadMultipliers();
    OnStartSetup();
    GetBus().Send(um::OnRestUpgradesCash, engine::Payload(0));
}

// Replaces the sums instead of adding to them, so repeating the setup cannot count a bought row
// twice.
void UpGradeScript::OnLoadMultipliers() {
    GenMultipliers = upgrade_shop::BoughtSums(mainGen.Get(), StatusList, nameString, numProfit_1, SellableCards());
}

// Loads the purchase count and writes icon, texts and click handler on both copies of each
// sellable card. It runs at setup and again after a reset, which needs it to bind the buttons it
// has just cleared.
void UpGradeScript::OnStartSetup() {
    engine::SaveStore& store = GetStore();
    const std::string countKey = Key(kTotalUpgrades);
    if (!store.Exists(countKey)) store.Save(countKey, int32_t{0});
    numUpgrade = store.Load(countKey, int32_t{0});

    const MainGeneratorScript* generators = mainGen.Get();
    const MoneyManager* wallet = MoneyManagerObj.Get();
    const engine::Culture& culture = GetDevice().culture();
    const engine::Handle<UpGradeScript> self = GetHandle<UpGradeScript>();
    for (size_t i = 0; i < SellableCards(); ++i) {
        const std::string amount = CashAmountText(numProfit_1[i], culture);
        std::string text;
        std::string icon;
        if (nameString[i] == catalogue_targets::Investor) {
            icon = btnIcon;
            text = "Grand Masters Effectiveness +" + amount + "%";
        } else if (nameString[i] == catalogue_targets::All) {
            icon = btnIcon;
            text = "All Profits x" + amount;
        } else if (const int p = PositionOfCode(nameString[i]); p >= 0) {
            // A position of 0 or more implies that the generator catalogue exists, so it is used
            // without another null test. Its icon and name lists may still be shorter than its
            // code list, hence the separate bounds checks.
            const size_t position = static_cast<size_t>(p);
            if (position < generators->genIcons.size()) icon = generators->genIcons[position];
            const std::string name = position < generators->genNamesString.size() ? generators->genNamesString[position] : "";
            text = name + " Profits x" + amount;
        }
        const std::string price = "<#FBFF00FF> $" + (wallet ? wallet->GetStringForValue(upgradeCost[i]) : std::string());
        const int32_t index = static_cast<int32_t>(i);
        for (const auto* copies : {&m_cards, &m_cardsPort}) {
            // The portrait list may be shorter than the landscape one; the missing copies are
            // skipped.
            if (i >= copies->size()) continue;
            const UpgradeCard& card = (*copies)[i];
            if (!icon.empty()) card.SetIcon(icon);
            card.SetTexts(text, price);
            // The click holds a handle and not the bare object, and does nothing once the handle
            // no longer resolves. Bind replaces the earlier listener, so repeated setups do not
            // make one tap buy twice.
            card.Bind([self, index] {
                if (UpGradeScript* shop = self.Get()) shop->OnUpProfit(index);
            });
        }
    }
    engine::Log::Info("OnSetup CashUpgradeObject");
}

// ---- Dealing and the check -----------------------------------------------------------------

void UpGradeScript::OnRestUpgrades() {
    // Deals the first unbought rows into the slots. With 14 cards and rows 0 and 2 bought, the
    // slots hold 1 and 3 to 11, while 12 and 13 stay hidden until a later deal.
    shownCount = 0;
    const size_t sellable = SellableCards();
    for (size_t i = 0; i < CashUpgradeObject.size(); ++i) {
        const bool shown = i < sellable && !StatusList[i] && shownCount < kShown;
        if (shown) ArrayTocheck[shownCount++] = static_cast<int32_t>(i);
        if (i < m_cards.size()) m_cards[i].SetShown(shown);
        if (i < m_cardsPort.size()) m_cardsPort[i].SetShown(shown);
    }
    // The flag must be up before the routine starts, since CheckLoop tests it first. The old
    // routine is stopped so that repeated deals never leave two checks running.
    OnStarChecking = true;
    if (m_check) StopRoutine(m_check);
    m_check = StartRoutine(CheckLoop());
}

engine::Routine UpGradeScript::CheckLoop() {
    while (OnStarChecking) {
        co_await engine::WaitSeconds{kCheckSeconds};
        // The component may have been disabled during the wait, so the flag is tested again before
        // the pass.
        if (!OnStarChecking) break;
        CheckPass();
        co_await engine::NextFrame{};
    }
}

// Goes through the dealt slots once, colours the buy buttons, fills the buy-all list and reports
// the outcome. It reads ArrayTocheck as the last deal left it and buys nothing itself.
void UpGradeScript::CheckPass() {
    engine::MessageBus& bus = GetBus();
    const double cash = Cash();
    double total = 0.0;
    int32_t counted = 0;
    bool anyAffordable = false;
    m_quickBuy.clear();
    const engine::Scene* scene = gameObject().scene();
    const bool mainScene = scene && scene->name() == scene_names::MainScene;
    for (size_t s = 0; s < shownCount; ++s) {
        const size_t i = static_cast<size_t>(ArrayTocheck[s]);
        // While no offer stands, the first shown card becomes the easy-buy target. A standing
        // offer keeps its target, even when the cards are dealt anew.
        if (s == 0 && !OnEzUpgradeTool) {
            EzNumGetNumber = static_cast<int32_t>(i);
            if (i < m_cards.size()) {
                if (const engine::Image* icon = m_cards[i].icon.Get()) EzSpriteGet = icon->sprite();
            }
        }
        const double price = upgradeCost[i];
        const bool target = static_cast<int32_t>(i) == EzNumGetNumber;
        if (cash >= price) {
            anyAffordable = true;
            // A card joins the buy-all only if it fits beside those already counted. With cash 100
            // and prices 60, 50 and 30, the first takes 60, the second would make 110 and is
            // passed over, the third makes 90: two cards for 90, though each one alone is
            // affordable.
            if (cash - (total + price) >= 0.0) {
                total += price;
                ++counted;
                m_quickBuy.push_back(static_cast<int32_t>(i));
            }
            // The offer names its target, so it stands only while the target itself is affordable.
            if (target) OnEzUpgradeTool = true;
            bus.Send(messages::OnShowTutorial, engine::Payload(kAffordableStep));
            // Compared before the colour is changed below, so the badge is raised when a card
            // turns affordable and not again on each pass.
            if (i < m_cards.size() && m_cards[i].BuyColourIs(notAvailToBuy)) {
                bus.Send(messages::OnTriggerMenuNotifyOn, engine::Payload(kBadge));
            }
            if (mainScene && !hasAvailableToBuy && !StepDone(kAffordableStep)) hasAvailableToBuy = true;
            if (i < m_cards.size()) m_cards[i].SetBuyColour(availToBuy);
            if (i < m_cardsPort.size()) m_cardsPort[i].SetBuyColour(availToBuy);
        } else {
            if (target) OnEzUpgradeTool = false;
            if (i < m_cards.size()) m_cards[i].SetBuyColour(notAvailToBuy);
            if (i < m_cardsPort.size()) m_cardsPort[i].SetBuyColour(notAvailToBuy);
        }
    }
    // The easy-buy button hears of its target only once this world's save holds the unlock key.
    if (GetStore().Exists(Key(kEzBuyUnlock))) {
        const size_t target = static_cast<size_t>(EzNumGetNumber);
        const double amount = target < numProfit_1.size() ? static_cast<double>(numProfit_1[target]) : 0.0;
        bus.Send(um::OnChangeIconEzBuy, engine::Payload(EzSpriteGet));
        bus.Send(um::OnChangeStatusEzBuy, engine::Payload({OnEzUpgradeTool ? 1.0 : 0.0, amount}));
    }
    bus.Send(um::OnChangeStatusBuy, engine::Payload({counted > 0 ? 1.0 : 0.0, total}));
    if (!anyAffordable) bus.Send(messages::OnTriggerMenuNotifyOff, engine::Payload(kBadge));
    tempNumToQuickBuy = counted;
}

// ---- Purchases -----------------------------------------------------------------------------

void UpGradeScript::OnUpProfit(int32_t index) {
    // Buys one row for every kind of purchase. Cash equal to the price is enough; a refusal
    // changes no state and only sends the button message.
    if (index < 0 || static_cast<size_t>(index) >= SellableCards()) return;
    const size_t i = static_cast<size_t>(index);
    engine::MessageBus& bus = GetBus();
    const double price = upgradeCost[i];
    if (Cash() - price < 0.0) {
        bus.Send(messages::PopButton, engine::Payload(kRefused));
        return;
    }
    if (i < m_cards.size()) m_cards[i].SetShown(false);
    if (i < m_cardsPort.size()) m_cardsPort[i].SetShown(false);
    StatusList[i] = true;
    engine::SaveStore& store = GetStore();
    store.Save(Key(kStatusList), StatusList);
    bus.Send(messages::OnCloseTutorial, engine::Payload(kBoughtStep));
    ++numUpgrade;
    // A buy-all sends its own click, report and deal once for the whole batch, so they are left
    // out for its single cards.
    if (!OnQuickUpgrade) {
        bus.Send(messages::PopButton, engine::Payload(kClick));
        bus.Send(messages::OnTapGA_Report, engine::Payload("OnBuy_Cash"));
        bus.Send(um::OnRestUpgradesCash, engine::Payload(0));
    }
    // Withdrawing the offer lets the next pass choose a new target from the first slot.
    OnEzUpgradeTool = false;
    store.Save(Key(kTotalUpgrades), numUpgrade);
    bus.Send(messages::OnDicrementMoney, engine::Payload(price));
    ApplyRow(i);
    if (onCardBought) onCardBought();
}

// Adds a bought row by the same rules as BoughtSums, so a reload gives matching sums; a change to
// one must be made in the other. Amounts add up and do not multiply: an "All" row of 3 and a
// generator's own row of 6 give that generator 9. An "Investor" row leaves the sums alone and goes
// out as a message.
void UpGradeScript::ApplyRow(size_t i) {
    engine::MessageBus& bus = GetBus();
    const std::string& target = nameString[i];
    const float amount = numProfit_1[i];
    const MainGeneratorScript* generators = mainGen.Get();
    if (target == catalogue_targets::All) {
        if (!generators) return;
        const auto& codes = generators->genNames_Code;
        for (size_t p = 0; p < codes.size() && p < kGenerators; ++p) {
            GenMultipliers[p] += amount;
            bus.Send(std::string(messages::OnUpgradeMultiplier) + codes[p], engine::Payload(0));
        }
    } else if (target == catalogue_targets::Investor) {
        bus.Send(um::OnUpgradePerBonus, engine::Payload(static_cast<double>(amount)));
    } else if (const int p = PositionOfCode(target); p >= 0) {
        GenMultipliers[static_cast<size_t>(p)] += amount;
        bus.Send(std::string(messages::OnUpgradeMultiplier) + target, engine::Payload(0));
    }
}

void UpGradeScript::OnBuyNumberToUpgrade() {
    engine::MessageBus& bus = GetBus();
    bus.Send(messages::PopButton, engine::Payload(kClick));
    bus.Send(um::OnChangeStatusBuying, engine::Payload(0));
    bus.Send(messages::OnTapGA_Report, engine::Payload("AllOnBuy_Cash"));
    OnQuickUpgrade = true;
    // Works on a copy because CheckPass clears and refills m_quickBuy. Each purchase still checks
    // the cash itself, and rows bought since the pass are skipped.
    const std::vector<int32_t> counted = m_quickBuy;
    for (const int32_t index : counted) {
        const size_t i = static_cast<size_t>(index);
        if (i < StatusList.size() && !StatusList[i]) OnUpProfit(index);
    }
    OnQuickUpgrade = false;
    bus.Send(um::OnRestUpgradesCash, engine::Payload(0));
}

void UpGradeScript::OnEzBuyNumberToUpgrade() {
    // A successful purchase lowers the flag, so a second tap before the next pass buys nothing.
    if (OnEzUpgradeTool) OnUpProfit(EzNumGetNumber);
}

void UpGradeScript::OnResetAllData() {
    engine::SaveStore& store = GetStore();
    numUpgrade = 0;
    // The zero must be stored before OnStartSetup, which reads the count back from the save.
    if (store.Exists(Key(kTotalUpgrades))) store.Save(Key(kTotalUpgrades), int32_t{0});
    std::fill(StatusList.begin(), StatusList.end(), false);
    for (const auto* copies : {&m_cards, &m_cardsPort}) {
        for (const UpgradeCard& card : *copies) card.Bind({});
    }
    store.Save(Key(kStatusList), StatusList);
    GenMultipliers.fill(0.0f);
    OnEzUpgradeTool = false;
    OnStartSetup();
    GetBus().Send(um::OnRestUpgradesCash, engine::Payload(0));
}

}  // namespace game
