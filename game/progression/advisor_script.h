#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "game/progression/advisor_rules.h"

namespace game {

class AdviserChecker;
class AdManagerScript;
class GeneratorScript;
class GoldUpGradeScript;
class MainGeneratorScript;
class ManagerBtnScript;
class MoneyManager;
class UnlockSript;

// The advisor: behind the "proTip" video it recommends one next step that cash or diamonds pay
// for now (level a business to its next milestone, unlock one, hire a manager, a gold boost, a
// diamond upgrade) and carries it out with one tap.
class AdvisorScript : public engine::Component {
public:
    // One kind's advice: no advice while the cost is 0.
    struct Advice {
        double cost = 0.0;
        std::string target;   // generator code (kinds 1, 2)
        double number = 0.0;  // levels, generator index or diamond row
        std::string text, button;
        std::array<std::string, 3> row;  // the panel row's "Text01" to "Text03"
    };
    static constexpr const char* kWords[5] = {"Upgrade", "Unlock", "HireManager", "UpgradeOffline", "UpgradeChips"};

    engine::Handle<MainGeneratorScript> mainGen;
    engine::Handle<MoneyManager> MoneyManager_;
    engine::Handle<GoldUpGradeScript> GoldUpgrade;
    std::vector<engine::Handle<UnlockSript>> genUnlocks_Levels;
    // Found by their paths when left empty: the cards' row, the managers screen, the video broker.
    engine::Handle<engine::SceneObject> generatorRow;
    engine::Handle<ManagerBtnScript> hireManager;
    engine::Handle<AdManagerScript> adManager;
    engine::Handle<AdviserChecker> checker;
    std::vector<engine::Handle<engine::SceneObject>> tipPop, landScapeAdvisor, NoAdVisorAvailble, multiplierAdvise;
    std::vector<engine::Handle<engine::Text>> textMessage;
    std::vector<engine::Handle<engine::SceneObject>> adviseOkaybtn, adviseOkaybtn_Port;
    bool ActiveMultiplerAdvise = false;

    std::vector<std::string> nameGen, nameGenString;
    std::string typeUpgrade;
    std::string genStringToUpgrade;
    double numberOfUpgrade = 0.0;
    int32_t numAdvice = 0;

    // The five kinds as the world stands now.
    std::array<Advice, 5> ComputeAll() const;
    bool OnCheckCanAdvise() const;

    void OnShowTip();
    void OnShowAdvisor();
    void OnAdUpdate();
    void OnUpgrade();
    void OnUpgradeMultipler(const std::string& word);
    void OnCloseAdviser();
    void OnCloseNoAdviserAvailable();
    void OnCloseTipPopup();

protected:
    void OnEnable() override;

private:
    Advice ComputeUpgrade() const;
    Advice ComputeUnlock() const;
    Advice ComputeHireManager() const;
    Advice ComputeOffline() const;
    Advice ComputeChips() const;
    GeneratorScript* CardAt(size_t i) const;
    const ManagerBtnScript* Managers() const;
    size_t Generators() const;
    double Cash() const;
    double Diamonds() const;
    void Present(int kind, const Advice& advice);
    void Carry(const std::string& word, const std::string& target, double number);
    void ShowRow(size_t kind, const Advice* advice);
    void Click(int clip);

    std::array<Advice, 5> m_advice;
};

}  // namespace game
