/*
 * Fills two parallel sets of upgrade cards from row-indexed lists and turns a tap or an adviser
 * message into one bus message for whoever carries the purchase out. Start looks the cards up,
 * binds their buttons and sends the repaint message to itself; the repaint writes the texts and
 * starts the affordability loop. A row index is the shared key: entry i of the titles,
 * descriptions, prices, action words, values and both card lists belongs to one upgrade. No
 * diamonds are deducted here, so a purchase leaves the lists and cards unchanged.
 */
#include "game/progression/gold_up_grade_script.h"

#include <algorithm>

#include "engine/device/culture.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/text.h"
#include "game/common/message_names.h"
#include "game/common/save_keys.h"
#include "game/common/ui_handles.h"
#include "game/economy/money_manager.h"

namespace game {
namespace {

constexpr std::string_view kOnRestUpgradesGold = "OnRestUpgradesGold";
constexpr std::string_view kOnAddPermanentMultiplierShop = messages::OnAddPermanentMultiplierShop;
constexpr std::string_view kOnTimeWarpGoldUpgrade = messages::OnTimeWarpGoldUpgrade;
constexpr std::string_view kOnClaimWithNoReset = messages::OnClaimWithNoReset;
constexpr int kBadge = 13;
constexpr int kClick = 1;
constexpr int kRefused = 2;
constexpr float kCheckSeconds = 1.0f;

}  // namespace

// Position is the only link between a title, its description and its price, so a row inserted here
// needs an entry at the same index in the other two defaults. Index 3, for instance, is the x12
// multiplier in all three lists and costs 50.
std::vector<std::string> GoldUpGradeScript::DefaultTitles() {
    return {"Micro-Manager Upgrade",
            "Micro-Manager",
            "x3 Multiplier",
            "x12 Multiplier",
            "x27 Multiplier",
            "x99 Multiplier",
            "x501 Multiplier",
            "Tycoon Claim",
            "1 Day Time Warp",
            "7 Day Time Warp",
            "14 Day Time Warp",
            "Flux Capitalor",
            "Flux Capitalor Deluxe",
            "Gold Suit",
            "Blue Suit",
            "White Suit",
            "Green Suit",
            "Professor Ellery's Beacon",
            "Martian Law"};
}

// Some gaps are no-break spaces and two descriptions end with a blank, as the texts were written.
std::vector<std::string> GoldUpGradeScript::DefaultDescriptions() {
    return {"Adds a x2 Speed Buff to the current planet's Micro-Manager.",
            "Increases the speed of investments by 300% when you click it",
            "Applies a permanent 3x profit multiplier to the planet you are on",
            "Applies a permanent 12x profit multiplier to the planet you are on",
            "Applies a permanent 27x profit multiplier to the planet you are on",
            "Applies a permanent 99x profit multiplier to the planet you are on",
            "Applies a permanent 501x profit multiplier to the planet you are on",
            "Immediately claim your pending\u00A0Tycoon Investors\u00A0without having to reset.",
            "Immediately earn\u00A0Money\u00A0and\u00A0Tycoon Investors\u00A0as if you'd idled for one day.",
            "Immediately earn\u00A0Money\u00A0and\u00A0Tycoon Investors\u00A0as if you'd idled for one week.",
            "Immediately earn\u00A0Money\u00A0and\u00A0Tycoon Investors\u00A0as if you'd idled for two weeks.",
            "Applies a permanent 121% profit speed boost for a new multiplier of (1+1.21)/100=2.21x to the planet you are on. ",
            "Applies a permanent 363% profit speed boost for a new multiplier of (1+3.63)/100=4.63x to the planet you are on.",
            "Applies a 2x profit multiplier when worn on any or all planets. ",
            "Applies a 3x profit multiplier when worn on any or all planets.",
            "Applies a 2x profit speed boost when worn on any or all planets. Cannot be worn on event planets.",
            "Applies +10%\u00A0Tycoon Investor\u00A0effectiveness when worn on any or all planets.",
            "Cut Martian wait time by 1/2 and add x1 to their surge.",
            "Cut Martian wait time by 1/32 and add x5 to their surge."};
}

std::vector<double> GoldUpGradeScript::DefaultPrices() {
    return {10, 45, 20, 50, 100, 300, 1200, 20, 10, 25, 40, 40, 80, 40, 50, 140, 240, 50, 200};
}

// The match is exact and case-sensitive. A new word needs a branch in OnUpProfit as well as an
// entry here, and an icon choice in Start if it is not to share the multiplier icon.
bool GoldUpGradeScript::HasAction(const std::string& word) { return word == kMultiplier || word == kClaimWithnoReset || word == kTimeWarp; }

// The colour tag wraps the number alone, and the leading blank belongs to the text. The "n0"
// format drops decimals: 1200 reads 1,200 in a culture that groups with commas.
std::string GoldUpGradeScript::PriceText(double price) const {
    return " <#fff200>" + engine::FormatNumber(price, "n0", GetDevice().culture()) + "</color> Diamonds";
}

// Each object yields one card, even when it or its price text cannot be found, so that a card's
// index still equals its row. Skipping an unresolved object would shift the later cards onto the
// wrong price and action.
std::vector<GoldUpGradeScript::Card> GoldUpGradeScript::Resolve(const std::vector<engine::Handle<engine::SceneObject>>& objects) {
    std::vector<Card> out;
    out.reserve(objects.size());
    for (const auto& object : objects) {
        Card card{UpgradeCard::Resolve(object), {}};
        const engine::SceneObject* o = object.Get();
        const engine::SceneObject* price = o ? o->Find("BuyBtn/Text02") : nullptr;
        if (const auto* text = price ? price->GetComponent<engine::Text>() : nullptr) card.price = text->GetHandle<engine::Text>();
        out.push_back(std::move(card));
    }
    return out;
}

// The cards that have a row in every list the scene gave; the rest are left alone.
size_t GoldUpGradeScript::Cards() const {
    // The shortest list sets the limit, which keeps indexing by row in range. With 19 titles but
    // 17 action words, rows 0 to 16 are used and the last two are neither drawn nor bound.
    return std::min({GoldUpgradeObject.size(), nameUpgradeString.size(), nameUpgradeStringDiscript.size(), upgradeCost.size(),
                     nameString.size(), numProfit.size()});
}

// The flag is raised before the repaint message goes out, because the loop started by that message
// ends at once if it finds the flag down. The listeners come first too, since the closing send
// relies on this object hearing it.
void GoldUpGradeScript::Start() {
    OnStarChecking = true;
    Listen(kOnRestUpgradesGold, &GoldUpGradeScript::OnRestUpgradesGold);
    Listen(messages::OnUpgradeAdviser, &GoldUpGradeScript::OnUpProfit);
    m_cards = Resolve(GoldUpgradeObject);
    m_cardsPort = Resolve(GoldUpgradeObjectPort);
    const engine::Handle<GoldUpGradeScript> self = GetHandle<GoldUpGradeScript>();
    for (size_t i = 0; i < Cards(); ++i) {
        const std::string& word = nameString[i];
        // The result is an index into btnIcon: "TimeWarp" gives 2, and an unknown or empty word
        // falls to 0. If btnIcon is too short for the index, the card keeps the icon it has.
        const size_t iconIndex = word == kClaimWithnoReset ? 1 : word == kTimeWarp ? 2 : 0;
        const int32_t row = static_cast<int32_t>(i);
        for (const auto* copies : {&m_cards, &m_cardsPort}) {
            // The two card lists may differ in length, and Cards() measures only the first, so
            // each is checked on its own.
            if (i >= copies->size()) continue;
            const UpgradeCard& card = (*copies)[i].parts;
            if (iconIndex < btnIcon.size()) card.SetIcon(btnIcon[iconIndex]);
            // The callback holds a handle rather than a raw pointer, so a tap that comes after
            // this component is gone does nothing. The row is captured by value, which lets both
            // copies of a card buy the same upgrade.
            card.Bind([self, row] {
                if (GoldUpGradeScript* list = self.Get()) list->OnUpProfit(row);
            });
        }
    }
    GetBus().Send(kOnRestUpgradesGold, engine::Payload(0));
}

void GoldUpGradeScript::OnDisable() { OnStarChecking = false; }

void GoldUpGradeScript::OnRestUpgradesGold() {
    for (size_t i = 0; i < Cards(); ++i) {
        const std::string price = PriceText(upgradeCost[i]);
        for (const auto* copies : {&m_cards, &m_cardsPort}) {
            if (i >= copies->size()) continue;
            const Card& card = (*copies)[i];
            card.parts.SetTexts(nameUpgradeString[i], nameUpgradeStringDiscript[i]);
            SetText(card.price, price);
        }
        // Only the first card set gets this colour, and it is also the one whose colour CheckPass
        // reads. The other set keeps its colour until the next pass.
        if (i < m_cards.size()) m_cards[i].parts.SetBuyColour(notAvailToBuyBoarder);
    }
    // A repaint can come while a loop is running; stopping that one first keeps a single loop
    // alive instead of adding one per repaint. It also restarts the one-second wait.
    if (m_check) StopRoutine(m_check);
    m_check = StartRoutine(CheckLoop());
}

engine::Routine GoldUpGradeScript::CheckLoop() {
    while (OnStarChecking) {
        co_await engine::WaitSeconds{kCheckSeconds};
        // The flag can drop during the wait, so it is tested again before the cards are touched.
        if (!OnStarChecking) break;
        CheckPass();
        co_await engine::NextFrame{};
    }
}

// The balance is read from the save store here, whereas OnUpProfit tests the wallet's own
// TotalGold. The painted colour is therefore a hint, and the purchase makes its own decision.
void GoldUpGradeScript::CheckPass() {
    engine::MessageBus& bus = GetBus();
    const double diamonds = GetStore().Load(save_keys::TotalGold, 0.0);
    bool any = false;
    for (size_t i = 0; i < Cards(); ++i) {
        const bool affordable = diamonds >= upgradeCost[i];
        const Card* land = i < m_cards.size() ? &m_cards[i] : nullptr;
        const Card* port = i < m_cardsPort.size() ? &m_cardsPort[i] : nullptr;
        if (affordable) {
            any = true;
            const engine::SceneObject* object = land ? land->parts.object.Get() : nullptr;
            // The button's colour serves as the memory of the last pass: the badge message goes
            // out when an affordable row is still painted notAvailToBuy. This test must stay ahead
            // of the repaint below, which would wipe out that evidence. A hidden card raises no
            // badge.
            if (land && land->parts.BuyColourIs(notAvailToBuy) && object && object->activeSelf()) {
                bus.Send(messages::OnTriggerMenuNotifyOn, engine::Payload(kBadge));
            }
        }
        for (const Card* card : {land, port}) {
            if (card) card->parts.SetBuyColour(affordable ? availToBuy : notAvailToBuy);
        }
    }
    // This is sent on every pass that finds no affordable row, not just on the first, so the
    // receiver gets it repeatedly while the player is short of diamonds.
    if (!any) bus.Send(messages::OnTriggerMenuNotifyOff, engine::Payload(kBadge));
}

void GoldUpGradeScript::OnUpProfit(int32_t row) {
    // Only the lists this method reads set the limit here, so a row without a card can still be
    // bought by message. The sign is tested first because a negative row cast to size_t would
    // become a huge index.
    if (row < 0 || static_cast<size_t>(row) >= std::min({upgradeCost.size(), nameString.size(), numProfit.size()})) return;
    const size_t i = static_cast<size_t>(row);
    const MoneyManager* wallet = MoneyManagerObj.Get();
    engine::MessageBus& bus = GetBus();
    // A missing wallet is refused like an empty one. An exact balance is enough: 45 diamonds buy a
    // row priced 45, while 44 are refused.
    if (!wallet || wallet->TotalGold < upgradeCost[i]) {
        bus.Send(messages::PopButton, engine::Payload(kRefused));
        return;
    }
    bus.Send(messages::PopButton, engine::Payload(kClick));
    // The payload differs by action: a time warp sends only its value, the claim only its price,
    // and a multiplier both, value first. Row 3 with value 12 would send 12 and 50. A row with any
    // other word plays the click and sends nothing more.
    const std::string& word = nameString[i];
    if (word == kTimeWarp) {
        bus.Send(kOnTimeWarpGoldUpgrade, engine::Payload(numProfit[i]));
    } else if (word == kClaimWithnoReset) {
        bus.Send(kOnClaimWithNoReset, engine::Payload(upgradeCost[i]));
    } else if (word == kMultiplier) {
        bus.Send(kOnAddPermanentMultiplierShop, engine::Payload(std::vector<double>{numProfit[i], upgradeCost[i]}));
    }
}

}  // namespace game
