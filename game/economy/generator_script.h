#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bus/message_bus.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/generator_prices.h"

namespace game {

class MainGeneratorScript;
class MoneyManager;

// What the milestone bar needs of this generator's milestone tracker.
struct MilestoneLevels {
    std::vector<int32_t> numLevels;  // the levels of its milestones, ascending
    bool OnDoneUnlock = false;       // every milestone is reached
};

// Whether a profit computation also pays the cycle.
enum class EarningCall { Pay, Update };

// One generator card, a child of "Generators/LandScape": its level and prices, its timed
// production cycle and payout, its multipliers and its saved record "btnName_" + code.
// Money leaves and arrives only over the bus; the wallet's cash is read for affordability.
class GeneratorScript : public engine::Component, public engine::UpdatesEachFrame {
public:
    // Set by the scene.
    engine::Handle<MainGeneratorScript> mainGen;
    int32_t num_generator = 0;
    // The upgrade shops' sums for the card at a position (their GenMultipliers); empty reads 0.
    std::function<float(int32_t)> cashUpgradeSum;
    std::function<float(int32_t)> angelUpgradeSum;
    // This generator's milestone tracker; empty until one exists, and the bar stays as it is.
    std::function<MilestoneLevels()> getNumLevels;
    engine::Handle<MoneyManager> getMoneyUnit;
    engine::Handle<engine::SceneObject> fillBarAnim, fillBarAnimPort;
    engine::Handle<engine::Image> fillbar, fillbarPort;
    engine::Handle<engine::SceneObject> lockObj, lockObjPort;
    engine::Handle<engine::Image> fillLevel, fillLevelPort;
    engine::Handle<engine::SceneObject> upBtn, upBtnPort;
    engine::Handle<engine::Button> buyBtn, buyBtnPort;
    engine::Handle<engine::Image> IconnBg, IconnBgPort;
    std::string nameString;
    // Authored cycle length; then the seconds left in the running cycle, or the full length.
    float basicTime = 1.0f;
    engine::Handle<engine::Text> textMultiplier, textMultiplierPort;
    engine::Handle<engine::Text> textTime, textTimePort;
    engine::Handle<engine::Text> startAmountText, startAmountTextPort;
    engine::Handle<engine::Text> itemAmountText, itemAmountTextPort;
    engine::Handle<engine::Text> levelText, levelTextPort;
    engine::Handle<engine::Text> upTextAmount, upTextAmountPort;
    engine::Handle<engine::Text> card_nameLand, card_nameLandPort, gen_titleNameLand, gen_titleNamePort;
    double basicCost = 1.0;        // profit per level per cycle
    double percentIncrease = 0.0;  // growth rate of level prices
    double upgradeAmount = 0.0;    // base price: the price of level 0
    int32_t levelItem = 1;
    bool isActiveGen = false;
    double xTimesAmount = 1.0;  // buy mode of the next purchase: 1, 10, 100, 0 for MAX, or an advisor count
    engine::Color colorAvail;
    engine::Color iconColor;
    engine::Color iconColor_Buying;
    engine::Color readycolorBuy;
    engine::Color OnDisableCardColor{0.5f, 0.5f, 0.5f, 1.0f};

    // State.
    bool timerStart = false;
    float timeleftOffline = 0.0f;  // seconds left while a cycle runs, else 0: what "time_GenLeft" saves
    float origTime = 0.0f;         // authored cycle length, the base of speed doublings
    double mainMultiplier = 1.0;   // the last buy mode received
    float tempScaler = 0.0f;       // progress-bar offset after a mid-cycle speed doubling
    int32_t Orig_Level = 0;
    float Orig_basicTime = 0.0f;
    double Orig_basicCost = 0.0;
    double Orig_percentIncrease = 0.0;
    double Orig_upgradeAmount = 0.0;
    bool Orig_isActiveGen = false;
    double unlockMultiplierOfProft = 1.0;
    double upgradeMultipliers = 1.0;
    double adMultipliers = 1.0;
    double angelMultiplier = 1.0;
    double permanentMultiplier = 1.0;
    double explorationMultiplier = 0.0;
    bool OnStartGame = false;  // set-up ran since the app last went to the background
    bool OnSuspend = true;     // false while in the background with a cycle running
    bool hasManagerGen = false;
    bool hasAccountantGen = false;
    bool OnStartCheck = false;  // the price loop may run
    double earningsPerCycle = 0.0;
    float tempTime = 0.0f;  // current full cycle length
    int32_t levelTemp_LeveUp = 0;
    double upgrade_AmountBuy = 0.0;
    double TotalMultiplierAdditive = 0.0;
    bool AdvisortUpgrade = false;
    bool hasLevelUp = false;

    // The record.
    void OnSetupGenerators();
    void OnLoadDatas();
    void OnLoadNubrixData();

    // Buttons.
    void OnUpgradeEarningCyle();
    void OnUnlockItem();
    void OnBuy();

    // Prices with the accountant's cut already in `principle`.
    static double compound_amount(double principle, double rate_percent, int32_t level);
    static double cost_total(int32_t currenLevel, double principle, double rate_percent, int32_t level_togo);
    static int32_t highest_level(int32_t current_level, double principle, double rate_percent, double current_cash);

    // Computes one cycle's profit; EarningCall::Pay also pays it.
    void OnEarningFunction(EarningCall call);
    std::string timeTextFormat() const;
    void OnCheckUnlock_Small_Fill();

    // Bus handlers.
    void OnUpdateMultiplier(double mode);
    void OnHireManager();
    void OnHireAccountant();
    void OnUnlocked_Button();
    void OnUpgrade_Button();
    void OnAdvisorUpgrade(double count);
    void OnAdvisorUnlock(double count);
    void OnLevelUpgrade(double count);
    void OnBuy_Button();
    void On_UpdateSpeed();
    void On_UnlockedMultiplier(double factor);
    void OnResetAllGenerator(double bonus);
    void OnSetAdMultiplier(double value);
    void OnSetExplorationMultiplier(double value);
    void OnPermanentMultiplier(double value);

    // The price of the next purchase and the level it leads to, as the price loop computes it.
    void ComputePendingPurchase();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    engine::Routine OnCheckTotalMoney();
    engine::Routine OnEndFill();
    engine::Routine OnBackFill();
    engine::Routine delayCheckLevel();

    void AddListeners();
    std::string Entry(std::string_view tag) const;
    bool RecordExists() const;
    double Cash() const;
    std::string MoneyTextOf(double value) const;
    GeneratorPrices Prices() const;
    void SendCheckLevel(float delay);
    void SaveTimeLeft();

    void SetRunButtons(bool on);
    void SetUnlockButtons(bool on);
    void SetLockCovers(bool shown);
    void SetIconColor(const engine::Color& color);
    void SetBars(float fill);
    void SetBarAnims(bool shown);
    void SetMilestoneBars(float fill);
    void SetCountdown(float seconds);
    void SetLevelTexts();
    static void SetPair(const engine::Handle<engine::Text>& a, const engine::Handle<engine::Text>& b, const std::string& text);

    engine::RoutineHandle m_priceLoop;
    std::string m_displayName;
    void ResolveCardParts();

    // The Image and Button of the buy-level buttons and of the lock covers, found once when the
    // card is enabled: the price loop sets them every other frame.
    struct CardButton {
        engine::Handle<engine::Image> image;
        engine::Handle<engine::Button> button;
    };
    CardButton m_up[2];
    CardButton m_lock[2];
    std::string m_shownPrice;  // the price text last written, so an unchanged price is not formatted again
    double m_shownTotal = -1.0;
    // What the price loop last wrote, so the texts are set only when these change.
    double m_shownUpTotal = -1.0;
    double m_shownStartTotal = -1.0;
    int32_t m_shownCount = -1;
};

}  // namespace game
