#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/color.h"
#include "game/progression/upgrade_card.h"

namespace game {

class MoneyManager;

// The world's diamond-upgrade list: cards bought with diamonds as often as the player likes.
// A purchase only passes on, by the row's action word, to the diamond shop's permanent
// multiplier or time warp, or to the Godfather claim without a reset; the receiver confirms and
// takes the diamonds. Once a second the buy buttons are painted by affordability and badge 13
// is fed. The advisor reads the lists and buys a row with "OnUpgradeAdviser".
class GoldUpGradeScript : public engine::Component {
public:
    static constexpr size_t kRows = 19;
    static constexpr const char* kMultiplier = "Multiplier";
    static constexpr const char* kClaimWithnoReset = "ClaimWithnoReset";
    static constexpr const char* kTimeWarp = "TimeWarp";

    engine::Handle<MoneyManager> MoneyManagerObj;
    std::vector<std::string> nameUpgradeString = DefaultTitles();
    std::vector<std::string> nameUpgradeStringDiscript = DefaultDescriptions();
    std::vector<double> upgradeCost = DefaultPrices();
    // Set by the scene: each row's action word and value (multiplier or time-warp index).
    std::vector<std::string> nameString;
    std::vector<double> numProfit;
    // Card icons: 0 multipliers and rows without an action, 1 the claim, 2 time warps.
    std::vector<std::string> btnIcon;
    std::vector<engine::Handle<engine::SceneObject>> GoldUpgradeObject, GoldUpgradeObjectPort;
    engine::Color availToBuy, notAvailToBuy, notAvailToBuyBoarder;
    bool OnStarChecking = false;

    static std::vector<std::string> DefaultTitles();
    static std::vector<std::string> DefaultDescriptions();
    static std::vector<double> DefaultPrices();
    // Whether the word is one of the three that reach a receiver.
    static bool HasAction(const std::string& word);

    // The price as its card writes it, in the device culture's digit groups.
    std::string PriceText(double price) const;

    void OnRestUpgradesGold();
    // The purchase of a row; a row outside the list does nothing.
    void OnUpProfit(int32_t row);
    // One pass of the affordability check (its routine runs it every second).
    void CheckPass();

protected:
    void Start() override;
    void OnDisable() override;

private:
    struct Card {
        UpgradeCard parts;                   // "Black/Text01" title, "Black/Text02" description, "BuyBtn"
        engine::Handle<engine::Text> price;  // "BuyBtn/Text02"
    };
    engine::Routine CheckLoop();
    size_t Cards() const;
    static std::vector<Card> Resolve(const std::vector<engine::Handle<engine::SceneObject>>& objects);

    std::vector<Card> m_cards, m_cardsPort;
    engine::RoutineHandle m_check;
};

}  // namespace game
