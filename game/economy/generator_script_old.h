#pragma once
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/device/culture.h"
#include "engine/ui/button.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class MoneyManager;
class UnlockSript;

// The older form of a generator card: its own record entries, a price base that grows with
// every level bought, a profit that adds its factors, and fewer messages. No world places one;
// it runs on test scenes and through the bus, the save store and the wallet it is given.
class GeneratorScript_OLD : public engine::Component, public engine::UpdatesEachFrame {
public:
    engine::Handle<UnlockSript> getNumLevels;
    engine::Handle<MoneyManager> getMoneyUnit;
    engine::Handle<engine::SceneObject> fillBarAnim;
    engine::Handle<engine::Image> fillbar;
    engine::Handle<engine::SceneObject> lockObj;    // a button and a child image "Gray"
    engine::Handle<engine::SceneObject> fillLevel;  // drawn by its horizontal scale
    engine::Handle<engine::SceneObject> upBtn;      // a button and an image
    engine::Handle<engine::Button> buyBtn;
    engine::Handle<engine::Image> IconnBg;
    std::string nameString;
    float basicTime = 1.0f;
    engine::Handle<engine::Text> textMultiplier, textTime, startAmountText, itemAmountText, levelText, upTextAmount;
    double basicCost = 1.0;
    double percentIncrease = 0.0;
    double upgradeAmount = 0.0;
    int32_t levelItem = 1;
    bool isActiveGen = false;
    double xTimesAmount = 1.0;
    engine::Color colorAvail, iconColor, readycolorBuy;

    bool timerStart = false;
    float timeleftOffline = 0.0f;
    float origTime = 0.0f;
    float tempTime = 0.0f;
    int32_t tempLevel = 0;
    double mainMultiplier = 0.0;
    double TempAmount = 0.0;
    float tempScaler = 0.0f;
    int32_t Orig_Level = 0;
    float Orig_basicTime = 0.0f;
    double Orig_basicCost = 0.0, Orig_percentIncrease = 0.0, Orig_upgradeAmount = 0.0;
    bool Orig_isActiveGen = false;
    double unlockMultiplierOfProft = 0.0;
    double upgradeMultipliers = 0.0;
    double adMultipliers = 0.0;
    double angelMultiplier = 1.0;
    double totalMultiplier = 1.0;
    bool OnStartGame = false;
    bool OnSuspend = true;
    bool hasManagerGen = false;
    double earnings = 0.0;  // the profit of one cycle, as last computed

    // The short form of an amount: " Quad", " Tril", " Bil", " Mil" or two decimals.
    static std::string HasDecimalValue(double amount, const engine::Culture& culture);
    // The price of n levels from the price base p: p(1+r)^2 + ... + p(1+r)^(n+1).
    static double PriceOfLevels(double p, double r, int32_t n);

    void OnSetupGenerators();
    // One step of the price refresh (its routine runs it every 0.3 s).
    void RefreshStep();
    void OnUpgradeButton();
    void OnUnlockedButton();
    void OnBuyButton();
    void OnHireManager();
    void OnDoubleSpeedEarning();
    void OnResetAllGenerator(double bonus);
    void OnEarningFunction(bool pay);
    // Whether a refresh has priced the pending purchase since the last set-up.
    bool priced() const { return m_priced; }

protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void OnUnlockedFactor(double n);
    void OnUpgradeFactor(double n);
    void OnAngelFactor(double v);
    void OnAdFlag(double flag);
    void OnExtraLevels(double n);
    std::string Entry(std::string_view tag) const;
    bool RecordExists() const;
    void OnLoadDatas();
    void WriteRecord();
    int32_t Span(int32_t k) const;
    void DrawMilestoneBar(int32_t k);
    void LevelText();
    void ShowTime(float seconds);
    void SetRunButton(bool on);
    void SetCover(bool shown);
    double Cash() const;
    std::string Money(double v) const;
    engine::Routine PriceRefresh();
    engine::Routine EndFill();
    engine::Routine EmptyBarLater();

    engine::RoutineHandle m_refresh;
    bool m_priced = false;
};

}  // namespace game
