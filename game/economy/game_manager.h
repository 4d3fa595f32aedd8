#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/bus/message_bus.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/color.h"
#include "engine/ui/text.h"
#include "game/common/orientation_rule.h"

namespace game {

class MoneyManager;
class TimeManager;

// The main-screen controller of one world scene: the full-screen panels by number and the
// menu that opens them, the three tabs of the upgrades screen, the menu's badge dots, the
// buy-mode button (x1, x10, x100, MAX, broadcast to every card), the offline-earnings offer
// and its doubled claim, the special offer, the tips, and the switch between the landscape
// and the portrait copy of every screen. Others reach it only over the bus.
class GameManager : public engine::Component, public engine::UpdatesEachFrame {
public:
    static constexpr int32_t kShopScreen = 14;

    // Set by the scene.
    engine::Handle<MoneyManager> MoneyManagerObj;
    engine::Handle<engine::SceneObject> menuPopup, menuPopupPort;
    // The world's own root panels; every other canvas of the scene follows them by its orientation.
    engine::Handle<engine::SceneObject> landscapePanel, portraitPanel;
    // Screens by number (0 the world view, never hidden), landscape and portrait copy.
    std::vector<engine::Handle<engine::SceneObject>> GameScreens, GameScreensPort;
    // The upgrades screen's tabs: 0 cash, 1 investor, 2 diamond upgrades.
    std::vector<engine::Handle<engine::SceneObject>> UpgradeScreen, UpgradeScreenPort;
    // The buy-mode button; its label is the first text under it.
    engine::Handle<engine::SceneObject> multiplierText, multiplierTextPort;
    double multiplierNum = 1.0;  // the buy mode: 1, 10, 100, or 0 for MAX; never saved
    engine::Handle<TimeManager> adLimiter;
    // The tab buttons, each with its label at "Name/Name".
    std::vector<engine::Handle<engine::SceneObject>> upBtn, upBtnPort;
    engine::Handle<engine::SceneObject> popupDoubleErning, popupDoubleErningPort;
    // The parts of one copy of the offline offer, handed over by its builder. A scene that sets
    // none (a hand-made one) has them found by name under the offer's background.
    struct OfflineOffer {
        engine::Handle<engine::Text> time, money, doubled;
        engine::Handle<engine::SceneObject> watch;
    };
    OfflineOffer offlineOffer, offlineOfferPort;
    // The doubled popup's amount in each copy; found by name when unset.
    engine::Handle<engine::Text> doubledMoney, doubledMoneyPort;
    // The menu entries' dots by dot number (0 upgrades, 1 managers, 2 investors, 4 screen 5, 5 stats).
    std::vector<engine::Handle<engine::SceneObject>> menucircle, menucirclePort;
    // The pulsing dot on the menu button (an image).
    engine::Handle<engine::SceneObject> menuMainCircle, menuMainCirclePort;
    std::vector<engine::Handle<engine::Text>> timeTextObj;
    std::vector<std::string> tipsMessage{
        "It's well worth taking the time to think about should we go Las Vegas or Chicago next.",
        "Hire a manager to watch over your business. Someone we can trust.",
        "Make sure you pay the cops and the politicians. They all love money",
        "Boss, we need to think whether our family business gets bigger or stay here.",
        "You don't tell me what to do. I know what I am doing.",
    };
    engine::Color UpgradebtnActive = engine::Color::White();
    engine::Color UpgradebtnDeactive = engine::Color::Black();
    std::vector<engine::Handle<engine::SceneObject>> specialOfferPopup;

    // What screen 3 asks of the cash-upgrade shop and the tutorial, and the rate prompt's turn
    // after an offline payment. The shop and the prompt come with their own features: until
    // the scene sets these, nothing is buyable, a step counts as done when "TotalTutorial"
    // (which the tutorial saves at every close) says so, and the prompt has no turn.
    std::function<bool()> hasAvailableToBuy;
    std::function<bool(int32_t)> tutorialStepDone;
    std::function<void()> OnCheckIfHasRateReview;

    // State.
    bool menuNotify = false;  // the menu button's dot pulses
    bool portraitcheck = false;
    bool landscapecheck = false;
    bool StartApp = false;    // start-up has run; the copies follow the device from then on
    double OfflineNum = 0.0;  // the offline reward on offer
    int32_t numUpG = 0;       // the upgrade badge (11, 12 or 13) that last lit dot 0

    // Buttons.
    void OnShowScreen(int32_t numScreen);
    void OnSwitchScreen(int32_t numScreen);
    void OnShowMenu();
    void OnCloseMenu();
    void OnChangeMultiplier();
    void OnCollectOffline();
    void OnClaimDoubleEarningOffline();
    void OnSpecialoffer();
    void OnCloseSpecialoffer();
    void OnCheckForAds();
    void OnSetTipMessage();
    void OnDisableMultiplier();

    // Bus handlers.
    void OnCheckReward(double reward, double seconds);
    void OnDoubleScreen();
    void OnTriggerMenuNotifyOn(int32_t code);
    void OnTriggerMenuNotifyOff(int32_t code);
    void OnRestMenuTriggers();
    void OnShowMultiplierBtn();

    // An offer is open until it is paid once (single or doubled) or replaced.
    bool offlineOfferOpen() const { return m_offerOpen; }
    // "You were offline for H:MM:SS" with the hours not wrapped at a day.
    static std::string OfflineTimeText(double seconds);

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void HideScreens();
    void ShowScreen(size_t number, bool shown);
    bool DotShown(size_t dot) const;
    void SetDot(size_t dot, bool shown);
    void SetMainDots(bool shown);
    void SetMultiplierLabels(const std::string& label);
    void ShowCopy(ScreenCopy copy);
    void PulseMainDot(const engine::Handle<engine::SceneObject>& dot, float wave);
    bool StepDone(int32_t step) const;
    bool InMainScene() const;
    std::string MoneyText(double value) const;
    void RateReviewTurn();
    OfflineOffer OfferOf(bool portrait) const;

    bool m_offerOpen = false;
};

}  // namespace game
