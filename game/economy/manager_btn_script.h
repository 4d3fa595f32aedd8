#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/bus/message_bus.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/color.h"

namespace game {

class GeneratorScript;
class InvestorManager;
class MainGeneratorScript;
class MoneyManager;

// The managers screen of one world, on "Managers/HireManager". Managers are hired for cash,
// one per card, and run its cycles without taps; accountants are bought with investors and cut
// that card's level prices by 10 %. Accountant rows past the cards carry a code of their own:
// "QuickBuy" unlocks the buy-all buttons and "EzBuy" the easy-buy button.
//
// Manager row k serves card k; accountant row k serves card N - 1 - k, so the cheapest
// accountant goes to the last card.
class ManagerBtnScript : public engine::Component {
public:
    static constexpr const char* kQuickBuy = "QuickBuy";
    static constexpr const char* kEzBuy = "EzBuy";

    engine::Handle<MainGeneratorScript> mainGen;
    engine::Handle<MoneyManager> MoneyManagerObj;
    engine::Handle<InvestorManager> investorManagerObj;
    // Entry k: manager row k's icon; entry k + 10: accountant row k's; 10 and 12 also serve
    // the special codes.
    std::vector<std::string> mangerIcon;
    std::vector<std::string> nameString;  // the world's generator codes, taken on enabling
    std::vector<std::string> nameManagerString;
    std::vector<std::string> nameManagerStringDiscript;
    std::vector<double> AmountManager;  // cash price of each card's manager
    std::vector<engine::Handle<engine::SceneObject>> ManagerObj;
    std::vector<engine::Handle<engine::SceneObject>> ManagerObjPort;
    std::vector<engine::Handle<engine::SceneObject>> ManagerObjAngel;
    std::vector<engine::Handle<engine::SceneObject>> ManagerObjPortAngel;
    // Accountant row codes: generator codes for the card rows, set on enabling; a row past the
    // cards keeps the code the scene gives it.
    std::vector<std::string> nameStringAngel;
    std::vector<std::string> nameManagerStringAngel = DefaultAccountantNames();
    std::vector<double> AmountManagerAngel3 = DefaultAccountantPrices();  // in investors
    // Descriptions; a row past the cards keeps the scene's text.
    std::vector<std::string> nameManagerStringDiscriptAngel;
    int32_t numManager = 0;       // managers hired since the last prestige reset
    int32_t numManagerAngel = 0;  // accountants bought since the last prestige reset
    engine::Color availColor = engine::Color::FromBytes(61, 190, 90);
    engine::Color notavailColor = engine::Color::FromBytes(128, 128, 128);
    bool hasStart = false;      // the affordability poll runs while set
    bool tutorialbool = false;  // while false, an affordable manager asks for tutorial step 3

    static std::vector<std::string> DefaultAccountantNames();
    static std::vector<double> DefaultAccountantPrices();

    void OnBuyManager(int numbtn);
    void OnBuyManageraAngel(int numbtn);
    void OnShowTutorial();
    engine::Routine OnSetupManager();
    engine::Routine CheckBuyManager();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Affordable { No, Yes };

    GeneratorScript* Card(size_t index) const;
    size_t CardCount() const;
    size_t GeneratorCount() const;  // N: the world's display names
    // The card an accountant row serves, or none for a row past the cards.
    GeneratorScript* AccountantCard(size_t row) const;
    bool IsSpecial(size_t row) const;
    bool AccountantOwned(size_t row) const;
    std::string UnlockKey(size_t row) const;
    bool EventWorld() const;
    const std::string& World() const;

    void BindRow(const engine::Handle<engine::SceneObject>& row, bool accountant, int index);
    void FillRow(const engine::Handle<engine::SceneObject>& row, const std::string& icon, const std::string& name, const std::string& price,
                 const std::string& description);
    // Colours one row copy; says whether this turned it from greyed to affordable.
    bool Colour(const engine::Handle<engine::SceneObject>& row, Affordable affordable);
    void ShowRow(const engine::Handle<engine::SceneObject>& landscape, const engine::Handle<engine::SceneObject>& portrait, bool shown);
    void OnResetTotalMoney();
    void LoadCount(const std::string& key, int32_t& count);

    bool m_bound = false;
};

}  // namespace game
