/*
 * Derives the whole shop from one bought flag per card plus the lists copied from the catalogue.
 * Enabling loads the flags; the catalogue's refresh message then copies the lists, rebuilds the
 * profit sums and fills the cards. A re-deal message chooses the unbought rows to list and
 * restarts a timed check, which colours them and collects what buy-all may take. Confirmed single
 * purchases and buy-all meet in Purchase, which records the row, announces its price and applies
 * its effect. A reset clears flags, count and sums, then sets up and deals again through the same
 * steps.
 */
#include "game/progression/angel_up_grade_script.h"

#include <algorithm>

#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "game/common/catalogue_row.h"
#include "game/common/message_names.h"
#include "game/common/save_keys.h"
#include "game/common/ui_handles.h"
#include "game/economy/main_generator_script.h"
#include "game/economy/money_manager.h"
#include "game/progression/angel_upgrade_list.h"
#include "game/progression/upgrade_messages.h"
#include "game/progression/upgrade_shop_rules.h"

namespace game {
namespace {

namespace um = upgrade_messages;

constexpr const char* kStatusList = "AngelUpgradeList_";
constexpr const char* kTotalUnlocks = "TotalAngelUnlock_";
// Only read here: spending leaves the shop as an OnDicrementAngel message carrying the price, not
// as a write to this key.
constexpr const char* kBalance = "TotalAngel_";
constexpr float kCheckSeconds = 1.0f;
constexpr int32_t kBadge = 12;
constexpr int kClick = 1;
constexpr int kRefused = 2;

}  // namespace

// Resolves the cards and loads the flags but starts no check; that begins with the first re-deal.
// The flags must be loaded before a refresh arrives, because the sums and the number of sellable
// cards are both taken from them.
void AngelUpGradeScript::OnEnable() {
    Listen(um::OnRestUpgradesAngel, &AngelUpGradeScript::OnRestUpgradesAngel);
    Listen(um::OnResetAllDataAngle, &AngelUpGradeScript::OnResetAllDataAngle);
    Listen(um::OnRefreshAngelUpgrades, &AngelUpGradeScript::OnRefreshAngelUpgrades);

    m_cards = UpgradeCard::ResolveAll(AngelUpgradeObject);
    m_cardsPort = UpgradeCard::ResolveAll(AngelUpgradeObjectPort);
    StatusList = upgrade_shop::LoadBoughtFlags(GetStore(), Key(kStatusList), AngelUpgradeObject.size());
    OnCancelSpendProgrammer();
}

// Clearing the flag is enough to end the check: CheckLoop tests it again after its wait and leaves
// before another pass.
void AngelUpGradeScript::OnDisable() { OnStarChecking = false; }

float AngelUpGradeScript::AngelUpgradeSum(int32_t position) const {
    if (position < 0 || static_cast<size_t>(position) >= GenMultipliers.size()) return 0.0f;
    return GenMultipliers[static_cast<size_t>(position)];
}

// Flags, count and balance all take their save key from here, so loading and saving agree on the
// name.
std::string AngelUpGradeScript::Key(std::string_view prefix) const { return upgrade_shop::WorldKey(MoneyManagerObj, prefix); }

// Reads the store on each call instead of keeping a copy, so a price test sees the balance saved
// at that moment; a missing key counts as 0.
double AngelUpGradeScript::Balance() const { return GetStore().Load(Key(kBalance), 0.0); }

std::string AngelUpGradeScript::NumberText(double value) const {
    const MoneyManager* wallet = MoneyManagerObj.Get();
    return wallet ? wallet->GetStringForValueNumbers(value) : std::string();
}

// Rows from 0 up to this count have a card, a price, a target, an amount and a flag, so they can
// index all five lists. Twelve cards with eleven catalogue rows give 11; before the catalogue is
// copied the result is 0 and nothing can be listed or bought.
size_t AngelUpGradeScript::SellableCards() const {
    return std::min({AngelUpgradeObject.size(), upgradeCost.size(), nameString.size(), numProfit.size(), StatusList.size()});
}

int AngelUpGradeScript::PositionOfCode(const std::string& code) const { return upgrade_shop::GeneratorPosition(mainGen.Get(), code); }

// ---- Setup ---------------------------------------------------------------------------------

void AngelUpGradeScript::OnRefreshAngelUpgrades() {
    // A late ready message of the scene just left can come before this scene's catalogue has
    // built its lists: only built lists set the shop up.
    const AngelUpgradeList* catalogue = upList.Get();
    if (!catalogue || !catalogue->listsBuilt) return;
    nameString = catalogue->profitStringAdd;
    upgradeCost = catalogue->CostUpgrade;
    numProfit = catalogue->profitAdd;
    // Replaces the sums instead of adding to them, so a repeated refresh does not count a bought
    // row twice. The three lists must be copied first, as SellableCards measures them.
    GenMultipliers = upgrade_shop::BoughtSums(mainGen.Get(), StatusList, nameString, numProfit, SellableCards());
    SetUpCards();
    GetBus().Send(um::OnRestUpgradesAngel, engine::Payload(0));
}

void AngelUpGradeScript::SetUpCards() {
    engine::SaveStore& store = GetStore();
    const std::string countKey = Key(kTotalUnlocks);
    // Creates the count with 0 on first use; afterwards the saved value wins, so setting up again
    // does not lose purchases.
    if (!store.Exists(countKey)) store.Save(countKey, int32_t{0});
    numUpgrade = store.Load(countKey, int32_t{0});

    const MainGeneratorScript* generators = mainGen.Get();
    const engine::Culture& culture = GetDevice().culture();
    // The buttons keep a handle, not a pointer to the shop: a tap that comes when the shop is gone
    // finds null and does nothing.
    const engine::Handle<AngelUpGradeScript> self = GetHandle<AngelUpGradeScript>();
    for (size_t i = 0; i < SellableCards(); ++i) {
        const std::string amount = engine::FormatNumber(numProfit[i], "G15", culture);
        std::string icon = btnIcon;
        std::string text;
        if (nameString[i] == catalogue_targets::All) {
            text = "All Profits x" + amount;
        } else if (nameString[i] == catalogue_targets::Investor) {
            text = "Godfather Effectiveness +" + amount + "%";
        } else if (const int p = PositionOfCode(nameString[i]); p >= 0) {
            const size_t position = static_cast<size_t>(p);
            if (position < generators->genIcons.size()) icon = generators->genIcons[position];
            const std::string name = position < generators->genNamesString.size() ? generators->genNamesString[position] : "";
            text = name + " Profits x" + amount;
        }
        const std::string price = " <#FBFF00FF>" + NumberText(upgradeCost[i]) + "</color> Godfather";
        const int32_t index = static_cast<int32_t>(i);
        // Both orientations get the same content and row index, so a tap on either copy leads to
        // the same row. Either list may be shorter than the other, hence the size test.
        for (const auto* copies : {&m_cards, &m_cardsPort}) {
            if (i >= copies->size()) continue;
            const UpgradeCard& card = (*copies)[i];
            card.SetIcon(icon);
            card.Bind([self, index] {
                if (AngelUpGradeScript* shop = self.Get()) shop->OnUpProfit(index);
            });
            card.SetTexts(text, price);
            card.SetBuyColour(notAvailToBuyBoarder);
        }
    }
}

// ---- Dealing and the check -----------------------------------------------------------------

void AngelUpGradeScript::OnRestUpgradesAngel() {
    ArrayTocheck.clear();
    const size_t sellable = SellableCards();
    for (size_t i = 0; i < AngelUpgradeObject.size(); ++i) {
        const bool listed = i < sellable && !StatusList[i] && ArrayTocheck.size() < kShown;
        if (listed) ArrayTocheck.push_back(static_cast<int32_t>(i));
        if (i < m_cards.size()) m_cards[i].SetShown(listed);
        if (i < m_cardsPort.size()) m_cardsPort[i].SetShown(listed);
    }
    OnStarChecking = true;
    // Stops the previous loop first, otherwise each re-deal would leave one more check running
    // beside the new one.
    if (m_check) StopRoutine(m_check);
    m_check = StartRoutine(CheckLoop());
}

engine::Routine AngelUpGradeScript::CheckLoop() {
    while (OnStarChecking) {
        // Waits before the pass, so new cards are coloured about a second after dealing. The flag
        // may be cleared during the wait and is therefore tested again.
        co_await engine::WaitSeconds{kCheckSeconds};
        if (!OnStarChecking) break;
        CheckPass();
        co_await engine::NextFrame{};
    }
}

// Walks the listed rows in order, adding up the prices that still fit. With a balance of 100 and
// prices 40, 70 and 50, the first fits (total 40), the second would need 110 and is passed over,
// and the third fits (total 90). QuickBuyList then holds the first and third rows, and the status
// message carries 1 and 90.
void AngelUpGradeScript::CheckPass() {
    engine::MessageBus& bus = GetBus();
    // While a buy-all runs, the list and its count are not refilled, so a pass in between cannot
    // change what was collected.
    if (!OnQuickUpgrade) QuickBuyList.clear();
    const double balance = Balance();
    const std::string balanceText = "Total Godfather " + NumberText(balance);
    for (const auto& handle : Text_TotalAngel) SetText(handle, balanceText);
    tempNumToQuickBuy = 0;
    double total = 0.0;
    bool anyAffordable = false;
    for (const int32_t index : ArrayTocheck) {
        const size_t i = static_cast<size_t>(index);
        const double price = upgradeCost[i];
        engine::Color colour = notAvailToBuy;
        // Affordable only together with the cards before it that were.
        if (balance - (total + price) >= 0.0) {
            if (!OnQuickUpgrade) {
                QuickBuyList.push_back(index);
                ++tempNumToQuickBuy;
                total += price;
            }
            const engine::SceneObject* object = i < m_cards.size() ? m_cards[i].object.Get() : nullptr;
            // The card's current colour serves as memory of the last pass: the badge is sent only
            // when a visible card turns from unaffordable to affordable, not on each pass. This
            // test must therefore come before the new colour is set below.
            if (object && object->activeSelf() && m_cards[i].BuyColourIs(notAvailToBuy)) {
                bus.Send(messages::OnTriggerMenuNotifyOn, engine::Payload(kBadge));
            }
            anyAffordable = true;
            colour = availToBuy;
        }
        if (i < m_cards.size()) m_cards[i].SetBuyColour(colour);
        if (i < m_cardsPort.size()) m_cardsPort[i].SetBuyColour(colour);
    }
    bus.Send(um::OnChangeStatusBuy_Angle, engine::Payload({tempNumToQuickBuy > 0 ? 1.0 : 0.0, total}));
    if (!anyAffordable) bus.Send(messages::OnTriggerMenuNotifyOff, engine::Payload(kBadge));
}

// ---- Purchases -----------------------------------------------------------------------------

void AngelUpGradeScript::OnUpProfit(int32_t numbtn) {
    if (numbtn < 0 || static_cast<size_t>(numbtn) >= SellableCards()) return;
    engine::MessageBus& bus = GetBus();
    const double price = upgradeCost[static_cast<size_t>(numbtn)];
    if (Balance() - price < 0.0) {
        bus.Send(messages::PopButton, engine::Payload(kRefused));
        return;
    }
    bus.Send(messages::OnTapGA_Report, engine::Payload("OnBuy_Godfather"));
    bus.Send(messages::PopButton, engine::Payload(kClick));
    NumToUpgrade = numbtn;
    const std::string question = " Are you sure you want to spend <#fff200>" + NumberText(price) + "</color> Godfather for this upgrade?";
    for (const auto& handle : angelSpenTpopUp) {
        engine::SceneObject* popup = handle.Get();
        if (!popup) continue;
        popup->SetActive(true);
        SetText(popup->Find("InvestorsYesNoBg/Text03"), question);
    }
}

void AngelUpGradeScript::OnAcceptSpendProgrammer() {
    if (NumToUpgrade < 0 || static_cast<size_t>(NumToUpgrade) >= SellableCards()) return;
    Purchase(static_cast<size_t>(NumToUpgrade));
}

void AngelUpGradeScript::Purchase(size_t k) {
    engine::MessageBus& bus = GetBus();
    engine::SaveStore& store = GetStore();
    if (k < m_cards.size()) m_cards[k].SetShown(false);
    if (k < m_cardsPort.size()) m_cardsPort[k].SetShown(false);
    // The flag is set before the re-deal below, so the bought row is not listed again and its
    // place goes to the next unbought one.
    StatusList[k] = true;
    store.Save(Key(kStatusList), StatusList);
    ++numUpgrade;
    bus.Send(um::OnRestUpgradesAngel, engine::Payload(0));
    store.Save(Key(kTotalUnlocks), numUpgrade);
    bus.Send(messages::OnDicrementAngel, engine::Payload(upgradeCost[k]));
    // A single purchase makes its own click and re-deal here; during a buy-all,
    // OnBuyNumberToUpgrade makes the click at the start and the closing re-deal at the end.
    if (!OnQuickUpgrade) {
        OnStarChecking = false;
        if (m_check) StopRoutine(m_check);
        bus.Send(messages::PopButton, engine::Payload(kClick));
        bus.Send(um::OnRestUpgradesAngel, engine::Payload(0));
    }
    ApplyRow(k);
    OnCancelSpendProgrammer();
}

// Tells the four kinds of target apart by name: all generators, the investor bonus, a generator's
// levels, or one generator's profit. Only the first and last change GenMultipliers, and they add:
// rows of 3 and 5 for one generator leave a sum of 8, not 15.
void AngelUpGradeScript::ApplyRow(size_t k) {
    engine::MessageBus& bus = GetBus();
    const std::string& target = nameString[k];
    const double amount = numProfit[k];
    const MainGeneratorScript* generators = mainGen.Get();
    if (!generators || target.empty()) return;
    const auto& codes = generators->genNames_Code;
    // GenMultipliers has kGenerators places, so further codes are left out.
    const size_t positions = std::min(codes.size(), kGenerators);
    if (target == catalogue_targets::All) {
        for (size_t p = 0; p < positions; ++p) {
            GenMultipliers[p] += static_cast<float>(amount);
            bus.Send(std::string(messages::OnAngelMultiplier) + codes[p], engine::Payload(amount));
        }
        return;
    }
    if (target == catalogue_targets::Investor) {
        bus.Send(um::OnUpgradePerBonus, engine::Payload(amount));
        return;
    }
    for (size_t p = 0; p < positions; ++p) {
        // A level target is a generator code with the suffix appended; the match is on the whole
        // string, and the message goes to that generator alone.
        if (codes[p] + std::string(catalogue_targets::LevelSuffix) == target) {
            bus.Send(messages::LevelUpgrade(codes[p]), engine::Payload(amount));
            return;
        }
    }
    if (const int p = PositionOfCode(target); p >= 0) {
        GenMultipliers[static_cast<size_t>(p)] += static_cast<float>(amount);
        bus.Send(std::string(messages::OnAngelMultiplier) + target, engine::Payload(amount));
    }
}

void AngelUpGradeScript::OnCancelSpendProgrammer() {
    for (const auto& handle : angelSpenTpopUp) SetActive(handle, false);
}

void AngelUpGradeScript::OnBuyNumberToUpgrade() {
    engine::MessageBus& bus = GetBus();
    bus.Send(messages::PopButton, engine::Payload(kClick));
    // A tap while a buy-all is still running gets its click and nothing more.
    if (OnQuickUpgrade) return;
    bus.Send(um::OnChangeStatusBuying_Angle, engine::Payload(0));
    bus.Send(messages::OnTapGA_Report, engine::Payload("OnBuyAll_Godfather"));
    OnQuickUpgrade = true;
    OnStarChecking = false;
    if (m_check) StopRoutine(m_check);
    // The list is the last check's: a row bought since (a confirmed single purchase) is skipped,
    // and each row is paid only while the balance still covers it.
    const std::vector<int32_t> list = QuickBuyList;
    for (const int32_t index : list) {
        const size_t k = static_cast<size_t>(index);
        if (k >= SellableCards() || StatusList[k]) continue;
        // Goes on after a refusal because a later row may be cheaper: with 60 left, a price of 70
        // is refused and a following 50 is still bought.
        if (Balance() - upgradeCost[k] < 0.0) {
            bus.Send(messages::PopButton, engine::Payload(kRefused));
            continue;
        }
        NumToUpgrade = index;
        Purchase(k);
    }
    // Ends once the list is walked, an empty one too, so the check and the badge go on.
    QuickBuyList.clear();
    // Must be cleared before the closing re-deal: while it is set, passes do not refill
    // QuickBuyList and further buy-all taps return early.
    OnQuickUpgrade = false;
    bus.Send(um::OnRestUpgradesAngel, engine::Payload(0));
}

void AngelUpGradeScript::OnResetAllDataAngle() {
    engine::SaveStore& store = GetStore();
    numUpgrade = 0;
    if (store.Exists(Key(kTotalUnlocks))) store.Save(Key(kTotalUnlocks), int32_t{0});
    // Keeps the list's length and changes only the values, so the number of sellable cards stays
    // the same.
    std::fill(StatusList.begin(), StatusList.end(), false);
    for (const auto* copies : {&m_cards, &m_cardsPort}) {
        // Empties the action of every card; SetUpCards then binds the sellable ones again, and
        // cards beyond them stay without one.
        for (const UpgradeCard& card : *copies) card.Bind({});
    }
    store.Save(Key(kStatusList), StatusList);
    GenMultipliers.fill(0.0f);
    SetUpCards();
    GetBus().Send(um::OnRestUpgradesAngel, engine::Payload(0));
}

}  // namespace game
