#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/color.h"
#include "engine/ui/text.h"
#include "game/progression/upgrade_card.h"

namespace game {

class AngelUpgradeList;
class MainGeneratorScript;
class MoneyManager;

// The world's Godfather-upgrade shop on "Upgrades/AngelUpgradeManager": sells the catalogue's
// rows as cards paid in Godfathers after a confirmation, at most ten shown (the first unbought
// in table order); once a second it marks what the saved balance covers together, feeds badge
// 12 and the buy-all buttons. Its per-generator sums multiply the cards' profit.
class AngelUpGradeScript : public engine::Component {
public:
    static constexpr size_t kShown = 10;
    static constexpr size_t kGenerators = 10;

    // Set by the scene.
    engine::Handle<AngelUpgradeList> upList;
    engine::Handle<MoneyManager> MoneyManagerObj;
    engine::Handle<MainGeneratorScript> mainGen;
    std::vector<engine::Handle<engine::Text>> Text_TotalAngel;
    std::string btnIcon;  // icon of cards whose target is not one generator (an emoji)
    std::vector<engine::Handle<engine::SceneObject>> AngelUpgradeObject, AngelUpgradeObjectPort;
    // The confirmation, one per orientation, with its question at "InvestorsYesNoBg/Text03".
    std::vector<engine::Handle<engine::SceneObject>> angelSpenTpopUp;
    engine::Color availToBuy, notAvailToBuy, notAvailToBuyBoarder;

    // Taken over from the catalogue at setup.
    std::vector<std::string> nameString;
    std::vector<double> upgradeCost;
    std::vector<double> numProfit;

    // State.
    int32_t numUpgrade = 0;
    int32_t NumToUpgrade = 0;
    bool OnStarChecking = false;
    std::vector<int32_t> ArrayTocheck;
    int32_t tempNumToQuickBuy = 0;
    bool OnQuickUpgrade = false;
    std::vector<int32_t> QuickBuyList;
    std::vector<bool> StatusList;
    std::array<float, kGenerators> GenMultipliers{};

    // The Godfather-upgrade sum of the generator at a position, 0 when none is bought.
    float AngelUpgradeSum(int32_t position) const;

    // Bus handlers.
    void OnRefreshAngelUpgrades();
    void OnRestUpgradesAngel();
    void OnResetAllDataAngle();
    // Buttons.
    void OnUpProfit(int32_t numbtn);
    void OnAcceptSpendProgrammer();
    void OnCancelSpendProgrammer();
    void OnBuyNumberToUpgrade();

    // One pass of the periodic check; the check's routine runs it (public for the benchmark).
    void CheckPass();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine CheckLoop();
    void SetUpCards();
    void Purchase(size_t row);
    void ApplyRow(size_t row);
    std::string Key(std::string_view prefix) const;
    double Balance() const;
    std::string NumberText(double value) const;
    size_t SellableCards() const;
    int PositionOfCode(const std::string& code) const;

    std::vector<UpgradeCard> m_cards, m_cardsPort;
    engine::RoutineHandle m_check;
};

}  // namespace game
