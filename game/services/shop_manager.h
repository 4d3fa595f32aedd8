#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class GeneratorScript;
class MoneyManager;

// The world's diamond shop: time warps, a permanent profit multiplier and a doubling of the
// ad boost, each for diamonds after a confirmation; diamond packs through the store; the time
// warps that deals and the wheel grant. Sits on an object that stays active while the world is
// loaded, so a granted warp is paid with the shop screen closed.
class ShopManager : public engine::Component, public engine::UpdatesEachFrame {
public:
    std::vector<engine::Handle<GeneratorScript>> generatorsObj;
    engine::Handle<MoneyManager> MoneyManagerObj;
    engine::Handle<engine::Text> goldNumberText, goldNumberTextPort;
    engine::Handle<engine::Text> numberEarnText, numberEarnTextLand;
    engine::Handle<engine::SceneObject> onConfimationPopup, onConfimationPopupLand;
    engine::Handle<engine::SceneObject> OnDonthaveGold, OnDonthaveGoldLand;
    std::array<double, 3> timeWarpGold{10.0, 25.0, 40.0};
    std::array<double, 3> timeWarpNumDays{1.0, 7.0, 14.0};
    double goldNumTotal = 0.0;
    int32_t numWarp = 0;
    std::string buyname;
    double timewarpEarned = 0.0;
    double goldtoSpent = 0.0;
    double multiplier_Num = 2.0;
    // The managed income per minute; one text per orientation.
    engine::Handle<engine::Text> TestTextPreMinute, TestTextPreMinutePort;
    // Store buy buttons' price labels by consumable index; empty handles for indices without one.
    std::vector<engine::Handle<engine::Text>> iapBtns, iapBtnsPort;

    void buytimeWarp(int32_t numGold);
    void OnBuyAdd_AdMultiplier(int32_t numberGold);
    void OnBoostGold(int32_t numberGold);
    // 0 confirms; anything else closes.
    void OnConfirmBuyWarp(int32_t num);
    void OnBuyGold(int32_t numGold);
    void OnDealsTimeWarp(int32_t days);
    void OnDealsTimeWarpInHour(int32_t hours);

    // The cash the managed cards earn in `hours`; cards with no cycle length count nothing.
    double WarpCash(double hours) const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void OnTimeWarpGoldUpgrade(double index);
    void OnAddPermanentMultiplierShop(const std::vector<double>& pair);
    void OfferBoost(int32_t price, const char* name, const std::string& question);
    void ShowPopups(bool confirmation, bool notEnough);
    double ManagedPerSecond() const;
    double Diamonds() const;
    engine::Routine BalanceText();
    engine::Routine PriceLabels();

    double m_shownPerSecond = -1.0;
};

}  // namespace game
