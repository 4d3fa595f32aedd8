#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/device/culture.h"
#include "engine/ui/color.h"
#include "game/progression/upgrade_card.h"

namespace game {

class MainGeneratorScript;
class MoneyManager;
class UpgradeMasterScript;

// A cash row's amount as its card and the easy-buy button write it: the 32-bit value with at
// most 7 significant digits (3, 6.66, 3.141593).
std::string CashAmountText(float amount, const engine::Culture& culture);

// The world's cash-upgrade shop on "Upgrades/CashUpgradeManager": sells the catalogue's rows as
// cards, at most ten shown at a time (the first unbought in table order), keeps the bought flags
// per world and the per-generator sums the cards multiply their profit by, and every 0.8 s tells
// the badge, the tutorial, the buy-all and the easy-buy buttons what cash can buy.
class UpGradeScript : public engine::Component {
public:
    static constexpr size_t kShown = 10;
    static constexpr size_t kGenerators = 10;

    // Set by the scene.
    engine::Handle<UpgradeMasterScript> upgradeMasterList;
    engine::Handle<MoneyManager> MoneyManagerObj;
    engine::Handle<MainGeneratorScript> mainGen;
    // Card i sells catalogue row i; landscape and portrait copy.
    std::vector<engine::Handle<engine::SceneObject>> CashUpgradeObject, CashUpgradeObjectPort;
    std::string btnIcon;  // icon of "All" and "Investor" cards (an emoji)
    engine::Color availToBuy, notAvailToBuy;
    // Whether a tutorial step is done; until the tutorial sets it, "TotalTutorial" says so.
    std::function<bool(int32_t)> tutorialStepDone;
    // The scene's further binding of a bought card, after the tutorial heard of it (the world's
    // starter pack unlocks from here).
    std::function<void()> onCardBought;

    // Taken over from the catalogue at setup.
    std::vector<std::string> nameString;
    std::vector<double> upgradeCost;
    std::vector<float> numProfit_1;

    // State.
    std::vector<bool> StatusList;
    int32_t numUpgrade = 0;
    std::array<float, kGenerators> GenMultipliers{};
    std::array<int32_t, kShown> ArrayTocheck{};
    size_t shownCount = 0;  // the filled slots of ArrayTocheck
    int32_t tempNumToQuickBuy = 0;
    bool OnStarChecking = false;
    bool OnQuickUpgrade = false;
    bool OnEzUpgradeTool = false;
    int32_t EzNumGetNumber = 0;
    std::string EzSpriteGet;
    bool hasAvailableToBuy = false;

    // The cash-upgrade sum of the generator at a position, 0 when none is bought.
    float CashUpgradeSum(int32_t position) const;

    // Bus handlers.
    void OnSetupCashUpgrade();
    void OnRestUpgrades();
    void OnResetAllData();
    // Buttons.
    void OnUpProfit(int32_t index);
    void OnBuyNumberToUpgrade();
    void OnEzBuyNumberToUpgrade();
    // Setup and reset.
    void OnLoadMultipliers();
    void OnStartSetup();

    // One pass of the periodic check; the check's routine runs it (public for the benchmark).
    void CheckPass();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine CheckLoop();
    void ApplyRow(size_t index);
    std::string Key(std::string_view prefix) const;
    double Cash() const;
    bool StepDone(int32_t step) const;
    size_t SellableCards() const;
    int PositionOfCode(const std::string& code) const;

    std::vector<UpgradeCard> m_cards, m_cardsPort;
    std::vector<int32_t> m_quickBuy;  // the cards the last pass counted for the buy-all
    engine::RoutineHandle m_check;
};

}  // namespace game
