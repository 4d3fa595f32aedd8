#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bus/message_bus.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

class MoneyManager;

// The investor ledger of one world ("Godfathers"): counts the investors that lifetime earnings
// have made claimable and pays them out with a reset of the world's run (20 % more after a
// rewarded video) or for diamonds without one. It keeps the spendable balance that investor
// upgrades and accountants draw on, and owns every save key of the ledger.
class InvestorManager : public engine::Component {
public:
    // What the claim popup's diamond choice asks; the diamond list may ask another price.
    static constexpr double kDiamondClaimPrice = 20.0;

    engine::Handle<MoneyManager> MoneyManagerObj;
    std::string nameWorld;  // the wallet's worldName, taken when the scene starts

    double numAngelInvestor = 0.0;               // pending: claimable now; memory only
    double TotalAngel = 0.0;                     // spendable balance
    double totalclaimAngle = 0.0;                // claimed total: raised by claims, lowered by spending
    double TotalAngelSacrifice = 0.0;            // spent total; only rises
    int32_t TotalReset = 0;                      // claims made in this world
    double numAngelInvestorEffectiveness = 2.0;  // bonus per investor, in percent
    double NumAngelGetAds = 0.0;                 // the video bonus offered for the claim in hand
    double tempInvestorNum = 0.0;                // the balance last drawn
    bool noresetClaim = false;                   // the confirmation in hand is a claim for diamonds
    double noresetGoldAmount = 0.0;              // its diamond price

    engine::Handle<engine::Text> TotalAngelText;
    engine::Handle<engine::Text> TotalAngelTextPort;
    engine::Handle<engine::Text> TotalAngelToClaimText;
    engine::Handle<engine::Text> TotalAngelToClaimTextPort;
    engine::Handle<engine::Text> TotalAngelbonusPercent;
    engine::Handle<engine::Text> TotalAngelbonusPercentPort;
    engine::Handle<engine::SceneObject> popNoInvestor;
    engine::Handle<engine::SceneObject> popNoInvestorPort;
    // Popup copies, landscape and portrait; every element is acted on.
    std::vector<engine::Handle<engine::SceneObject>> ClaimChipsPopup;      // reset or diamonds; "Info/EnjoyText"
    std::vector<engine::Handle<engine::SceneObject>> ClaimWithChipsPopup;  // confirm the claim for diamonds
    std::vector<engine::Handle<engine::SceneObject>> OnShowNotEnoughGold;
    // The confirmation's price line, written with the price in hand as it opens, so the player
    // sees what the claim will take.
    std::vector<engine::Handle<engine::Text>> noresetPriceText;
    std::vector<engine::Handle<engine::SceneObject>> ClaimAdsPopup;     // the video offer
    std::vector<engine::Handle<engine::SceneObject>> ClaimAdsPopupGet;  // what the video added

    // The parts of the popups above that the ledger writes and wires, one per copy, as the
    // investors screen built them.
    struct OfferParts {
        engine::Handle<engine::Button> watch, claim, close;
        engine::Handle<engine::Text> watchLabel;
        engine::Handle<engine::Text> text;  // the offer's line
    };
    std::vector<OfferParts> offerParts;
    std::vector<engine::Handle<engine::Text>> claimChoiceText;  // the reset-or-diamonds question
    std::vector<engine::Handle<engine::Text>> claimedText;      // what the video added

    // Buttons of the investors screen and its popups.
    void OnClaimInvestors();
    void OnShowWatchAdsClaim();
    void OnClaimPopupNoReset_Chips();
    // "yes" claims (with a reset unless the diamond claim is in hand), "no" backs out.
    void OnClaimInvestorsConfirmation(const std::string& name);
    void OnCloseClaimPopup();
    void OnCloseClaimWithChipsPopup();
    // The offer's watch button: the rewarded video "WatchAdsGodFather".
    void WatchAds();

    // Bus handlers.
    void OnCheckInvestors();
    void OnIncrementAngel(double amount);
    void OnDicrementAngel(double amount);
    void OnUpgradePerBonus(double bonus);
    void OnClaimWithNoReset(double price);
    void OnDoneWatchAdsGodFather();
    void OnAdUpdate();

    // Developer buttons; nothing calls them.
    void tempAngel();
    void tempAngel2();
    void TempResetAll();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class VideoBonus { None, Included };

    void Confirm(const std::string& name, VideoBonus bonus);
    void ClaimYes(VideoBonus bonus);
    void ResetTheRun(double payout);
    void LoadLedger();
    void WireOfferButtons();
    void HideAllPopups();
    void DrawPending();
    void DrawBonus();
    void Click(int clip);
    void Tap(const char* name);
    std::string Key(std::string_view prefix) const;
    double LifetimeEarnings() const;
    std::string WholeText(double value) const;
    engine::Routine BalanceRoutine();
    engine::Routine HideClaimedNotice();

    bool m_videoClaimInHand = false;  // the video was requested for this claim and its reply is awaited
    bool m_offerWired = false;
};

}  // namespace game
