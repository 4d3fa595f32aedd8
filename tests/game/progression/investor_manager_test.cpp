/*
 * Runs the investor ledger in a small built world with a wallet, an ad manager and two copies of
 * each popup. Tests drive it through its own methods, button clicks and bus messages, then check
 * the balance, the saved keys, the popups and the messages sent. Money earned raises the lifetime
 * total and triggers a recount of pending investors. A claim moves the pending count into the
 * balance and the claimed total, either with a reset of the run or for diamonds. Boot must come
 * before the other fixture helpers, since they look things up in the loaded scene.
 */
#include "game/progression/investor_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/economy/money_manager.h"
#include "game/economy/time_manager.h"
#include "game/services/ad_manager_script.h"
#include "harness/harness.h"

namespace game_test {
using namespace game;
namespace {

// Also the ending of the save keys checked below. Some keys have an underscore before it and some
// don't, as in TotalAngel_MainScene and BonusPerAngelMainScene, so copy them exactly.
constexpr const char* kWorld = "MainScene";
constexpr const char* kLedger = "Managers/InvestorManager";

// Filled by position in the tests: Boot({1e15, 100.0, 777.0}) means lifetime earnings, then
// diamonds, then cash. Fields left out are zero.
struct LedgerSetup {
    double lifetime = 0.0;
    double diamonds = 0.0;
    double cash = 0.0;
};

engine::Handle<engine::Text> AddText(engine::SceneObject& parent, const char* name) {
    return parent.AddChild(name).AddComponent<engine::Text>().GetHandle<engine::Text>();
}

// A popup copy: an object with a text at `textPath` ("Info/EnjoyText"), handed to `text`.
engine::Handle<engine::SceneObject> AddPopup(engine::SceneObject& parent, const std::string& name, const char* window, const char* textName,
                                             std::vector<engine::Handle<engine::Text>>& text) {
    engine::SceneObject& popup = parent.AddChild(name);
    // Takes child slot 0, which puts the window in slot 1, where AddOffer looks for it.
    popup.AddChild("Header");
    text.push_back(AddText(popup.AddChild(window), textName));
    return popup.GetHandle();
}

// The video offer: its line, and the watch (with its label), claim and close buttons.
engine::Handle<engine::SceneObject> AddOffer(engine::SceneObject& parent, const std::string& name, InvestorManager& ledger) {
    // AddPopup appends its text to a list. The offer's line belongs in OfferParts instead, so a
    // throwaway list catches it.
    std::vector<engine::Handle<engine::Text>> line;
    engine::Handle<engine::SceneObject> offer = AddPopup(parent, name, "InvestorsYesNoBg", "GodfatherGet", line);
    // Slot 1 is the window, because AddPopup adds the header first.
    engine::SceneObject& window = *offer->Child(size_t{1});
    window.AddChild("Title");
    InvestorManager::OfferParts parts;
    parts.text = line[0];
    // Each pointer lines up with the name at the same index below, so the loop can fill the three
    // fields of parts. Keep both arrays in the same order.
    engine::Handle<engine::Button>* buttons[] = {&parts.watch, &parts.claim, &parts.close};
    const char* names[] = {"Watch", "Claim", "Close"};
    for (size_t i = 0; i < 3; ++i) {
        engine::SceneObject& b = window.AddChild(names[i]);
        *buttons[i] = b.AddComponent<engine::Button>().GetHandle<engine::Button>();
        const engine::Handle<engine::Text> label = AddText(b, "Label");
        // Just the watch button's label is handed over, as its text changes with ad availability.
        if (i == 0) parts.watchLabel = label;
    }
    // Appended once per offer, so entry i here belongs to entry i of ClaimAdsPopup as long as the
    // caller pushes the returned popup straight away.
    ledger.offerParts.push_back(parts);
    return offer;
}

// Runs each time the scene is loaded, including after a restart, so it must give the same object
// names and order every time. The paths used by the tests depend on them.
void BuildLedgerWorld(engine::Scene& scene, const LedgerSetup& setup) {
    engine::SceneObject& managers = scene.CreateObject("Managers");
    auto& wallet = managers.AddChild("MoneyManager").AddComponent<MoneyManager>();
    wallet.worldName = kWorld;
    wallet.lifeTimeEarnings = setup.lifetime;
    wallet.TotalGold = setup.diamonds;
    wallet.totalMoney = setup.cash;
    managers.AddChild("AdManager").AddComponent<AdManagerScript>();
    engine::SceneObject& object = managers.AddChild("InvestorManager");
    auto& ledger = object.AddComponent<InvestorManager>();
    // The ledger gets its lifetime earnings from this wallet, so the claimable count follows what
    // setup puts in there.
    ledger.MoneyManagerObj = wallet.GetHandle<MoneyManager>();
    ledger.TotalAngelText = AddText(object, "Balance");
    ledger.TotalAngelTextPort = AddText(object, "BalancePort");
    ledger.TotalAngelToClaimText = AddText(object, "Pending");
    ledger.TotalAngelToClaimTextPort = AddText(object, "PendingPort");
    ledger.TotalAngelbonusPercent = AddText(object, "Bonus");
    ledger.TotalAngelbonusPercentPort = AddText(object, "BonusPort");
    ledger.popNoInvestor = object.AddChild("NoInvestor").GetHandle();
    ledger.popNoInvestorPort = object.AddChild("NoInvestorPort").GetHandle();
    // Each list gets the plain copy at index 0 and the Port copy at index 1, so the lists stay in
    // step with one another and with offerParts.
    for (const std::string suffix : {"", "Port"}) {
        ledger.ClaimChipsPopup.push_back(AddPopup(object, "Choice" + suffix, "Info", "EnjoyText", ledger.claimChoiceText));
        ledger.ClaimWithChipsPopup.push_back(object.AddChild("Diamonds" + suffix).GetHandle());
        ledger.OnShowNotEnoughGold.push_back(object.AddChild("NotEnough" + suffix).GetHandle());
        ledger.ClaimAdsPopup.push_back(AddOffer(object, "Offer" + suffix, ledger));
        ledger.ClaimAdsPopupGet.push_back(AddPopup(object, "Claimed" + suffix, "InvestorsYesNoBg", "GodfatherGet", ledger.claimedText));
    }
    // Created at the scene root rather than under Managers, so its path is plain TimeManager. It
    // is here to show that a running ad boost outlives a claim with reset.
    engine::SceneObject& timers = scene.CreateObject("TimeManager");
    auto& boost = timers.AddComponent<TimeManager>();
    boost.MoneyManagerObj = wallet.GetHandle<MoneyManager>();
}

// Holds the harness and the setup for one test, with short helpers for the ledger, its neighbours
// and the texts and popups below it.
class Ledger : public ::testing::Test {
protected:
    void Boot(LedgerSetup setup = {}) {
        // Stored before loading because the builder reads m_setup when the scene is made, not when
        // it is registered.
        m_setup = setup;
        h.Register(kWorld, [this](engine::Scene& s) { BuildLedgerWorld(s, m_setup); });
        h.Load(kWorld);
        h.StepSeconds(1.05f);  // the first recount
    }

    // Looks the component up on each call instead of keeping a reference, so the helper still
    // works after a restart has rebuilt the scene.
    InvestorManager& Investors() { return h.Component<InvestorManager>(kLedger); }
    AdManagerScript& Ads() { return h.Component<AdManagerScript>("Managers/AdManager"); }
    MoneyManager& Wallet() { return h.Component<MoneyManager>("Managers/MoneyManager"); }
    engine::MessageBus& Bus() { return h.engine().GetBus(); }
    std::string Text(const std::string& path) { return h.Text(std::string(kLedger) + "/" + path); }
    bool Shown(const std::string& path) { return h.Active(std::string(kLedger) + "/" + path); }
    // The payload of the last send of a type; none when it was never sent.
    engine::Payload LastPayload(const char* type) {
        const auto* record = h.bus().Last(type);
        return record ? record->payload : engine::Payload();
    }
    // Raises cash and lifetime earnings, and the pending count is redone before the call returns.
    // Earn(0.0) therefore forces a recount without changing the money.
    void Earn(double cash) { Bus().Send("OnIncrementMoney", engine::Payload(cash)); }
    // Lifetime earnings that make `investors` claimable in all.
    static double LifetimeFor(double investors) { return investors / 150.0 * (investors / 150.0) * 1e15; }
    // Clicks in the plain copy of the offer; the Port copy is checked by what it shows.
    void ClickOffer(const char* button) { h.Click(std::string(kLedger) + "/Offer/InvestorsYesNoBg/" + button); }

    harness::Harness h;
    // A member rather than a local, since the registered builder captures this object and reads
    // the setup again on later loads.
    LedgerSetup m_setup;
};

TEST_F(Ledger, StartWritesItsDefaultsAndTheFirstRecountDrawsAndLightsTheBadge) {
    m_setup.lifetime = 1e15;
    // Registers and loads by hand instead of calling Boot, because Boot steps past the first
    // recount and the state before it is checked here.
    h.Register(kWorld, [this](engine::Scene& s) { BuildLedgerWorld(s, m_setup); });
    h.Load(kWorld);
    EXPECT_EQ(Investors().numAngelInvestor, 150.0) << "counted at the start";
    EXPECT_EQ(h.bus().Count("OnTriggerMenuNotifyOn"), 0u) << "no badge at the start";
    EXPECT_TRUE(h.store().Exists("TotalAngel_MainScene"));
    EXPECT_TRUE(h.store().Exists("TotalAngelSacrifice_MainScene"));
    EXPECT_EQ(h.store().Load("BonusPerAngelMainScene", 0.0), 2.0);
    // The −1 fallback tells a stored 0 apart from a key that was not written.
    EXPECT_EQ(h.store().Load("TotalResetMainScene", -1), 0);
    EXPECT_FALSE(h.store().Exists("TotalAngelClaim_MainScene"));
    EXPECT_EQ(Text("Bonus"), "2%");
    h.StepSeconds(1.05f);
    EXPECT_EQ(Text("Pending"), "150");
    EXPECT_EQ(Text("PendingPort"), "150");
    // The count was already known at the start: only a rise lights the badge.
    EXPECT_EQ(h.bus().Count("OnTriggerMenuNotifyOn"), 0u);
    // Earns just the difference, which brings the total to 151.5 investors. The count goes from
    // 150 to 151, above both the count shown and the claimed total of 0, so the badge lights.
    Earn(LifetimeFor(151.5) - Wallet().lifeTimeEarnings);
    EXPECT_EQ(Text("Pending"), "151");
    EXPECT_EQ(LastPayload("OnTriggerMenuNotifyOn"), engine::Payload(2));
}

TEST_F(Ledger, RecountsInPlayShowWhatAReloadShowsAndTheBadgeWaitsForTheClaimedTotal) {
    Boot({LifetimeFor(150.5)});
    Investors().OnClaimInvestorsConfirmation("yes");  // claims 150 with a reset
    h.bus().Clear();
    // The reset kept the lifetime earnings, so only the difference up to 160.5 is added. 160.5 −
    // 150 is cut to 10, which is not above the 150 claimed, so there is no badge.
    Earn(LifetimeFor(160.5) - Wallet().lifeTimeEarnings);
    EXPECT_EQ(Investors().numAngelInvestor, 10.0);
    EXPECT_EQ(Text("Pending"), "10");
    EXPECT_EQ(h.bus().Count("OnTriggerMenuNotifyOn"), 0u);
    // The reload can give 10 only if both lifetime earnings and the claimed total come from the
    // save: the setup's own 150.5 would leave 0 after the 150 claimed.
    h.Restart();
    h.Load(kWorld);
    EXPECT_EQ(Investors().numAngelInvestor, 10.0) << "a reload agrees with play";
    // 301.5 − 150 is cut to 151, which passes the claimed 150 and lights the badge once.
    Earn(LifetimeFor(301.5) - Wallet().lifeTimeEarnings);
    EXPECT_EQ(Investors().numAngelInvestor, 151.0);
    EXPECT_EQ(h.bus().Count("OnTriggerMenuNotifyOn"), 1u);
    Earn(1.0);
    EXPECT_EQ(h.bus().Count("OnTriggerMenuNotifyOn"), 1u) << "the same count lights nothing";
}

// With no lifetime earnings the pending count is 0, so the refusal notice opens in both copies and
// the choice stays shut.
TEST_F(Ledger, ClaimButtonWithNothingPendingIsRefused) {
    Boot();
    Investors().OnClaimInvestors();
    EXPECT_EQ(LastPayload("PopButton"), engine::Payload(2));
    EXPECT_TRUE(Shown("NoInvestor"));
    EXPECT_TRUE(Shown("NoInvestorPort"));
    EXPECT_FALSE(Shown("Choice"));
}

TEST_F(Ledger, ClaimButtonOffersTheChoiceWithTheCount) {
    Boot({1e15});
    Investors().OnClaimInvestors();
    EXPECT_TRUE(Shown("ChoicePort"));
    EXPECT_EQ(Text("Choice/Info/EnjoyText"),
              "You have 150 Godfathers waiting to join and boost your profits!To claim them you will need to reset "
              "your progress or use your Diamonds. Choose wisely!");
    EXPECT_EQ(LastPayload("OnTapGA_Report"), engine::Payload("ClaimInvestorBtn"));
}

TEST_F(Ledger, InvestorCountsStayFinite) {
    Boot();
    const double before = Investors().TotalAngel;
    // Infinity and NaN must be dropped on both the adding and the spending side. Once in the
    // balance, a NaN would stay there through every later sum.
    for (const double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        Bus().Send("OnIncrementAngel", engine::Payload(bad));
        Bus().Send("OnDicrementAngel", engine::Payload(bad));
    }
    EXPECT_EQ(Investors().TotalAngel, before);
    Bus().Send("OnIncrementAngel", engine::Payload(1e308));
    // The second 1e308 would make 2e308, beyond the largest double of about 1.8e308, so balance,
    // claimed total and saved value stop at that maximum instead of turning infinite.
    Bus().Send("OnIncrementAngel", engine::Payload(1e308));
    EXPECT_EQ(Investors().TotalAngel, std::numeric_limits<double>::max());
    EXPECT_EQ(Investors().totalclaimAngle, std::numeric_limits<double>::max());
    EXPECT_EQ(h.store().Load("TotalAngel_MainScene", 0.0), std::numeric_limits<double>::max());
}

// The exact road of a claim with reset: the investors arrive before the run is reset, every
// reset listener has run before the all-generator milestones are zeroed and announced.
TEST_F(Ledger, ClaimWithResetSendsItsMessagesInOrderAndKeepsWhatSurvives) {
    Boot({LifetimeFor(100.0), 35.0, 5000.0});
    // Adds 50 to the balance and the claimed total. The next message spends 30, leaving both at 20
    // with 30 recorded as spent, and the one after raises the bonus from 2 % to 5 %.
    Bus().Send("OnIncrementAngel", engine::Payload(50.0));
    Bus().Send("OnDicrementAngel", engine::Payload(30.0));
    Bus().Send("OnUpgradePerBonus", engine::Payload(3.0));
    Bus().Send("OnStartAdMultiplierTime", engine::Payload(0));
    Earn(LifetimeFor(120.0) - Wallet().lifeTimeEarnings);  // F − C = 120 − 20: 100 pending
    ASSERT_EQ(Investors().numAngelInvestor, 100.0);
    const double lifetime = Wallet().lifeTimeEarnings;
    // Taken before the claim, because the reset empties the wallet while the report must carry the
    // cash held until then.
    const std::string cashText = Wallet().GetStringForValue(Wallet().totalMoney);
    // A late listener's write to a milestone key is wiped by the claim that follows it.
    auto stale = Bus().Listen("OnResetTotalMoney", [this](const engine::Payload&) {
        h.store().Save("GoldUnlock_MainScene", 7);
        h.store().Save("BonusPerAngelMainScene", 9.0);
    });
    // Stays at −1 if the announcement is never heard. The listener reads the store at that very
    // moment, so it proves the bonus was back at 2 before the message went out, not merely by the
    // end.
    double bonusAtAnnouncement = -1.0;
    auto announced = Bus().Listen("OnGoldUnlockReset",
                                  [&](const engine::Payload&) { bonusAtAnnouncement = h.store().Load("BonusPerAngelMainScene", -1.0); });
    Investors().OnClaimInvestors();
    Investors().OnShowWatchAdsClaim();
    // Drops the messages from setup and from opening the popups, so the list below holds just what
    // the click causes.
    h.bus().Clear();
    ClickOffer("Claim");  // without the video

    // The order is the contract. OnIncrementAngel comes before OnResetAllGenerator, and
    // OnGoldUnlockReset comes after OnResetTotalMoney, whose listeners may still write milestone
    // keys.
    EXPECT_EQ(h.bus().Types(), (std::vector<std::string>{"OnTapGA_Report", "PopButton", "OnFirebaseReportResetReport", "OnIncrementAngel",
                                                         "OnResetAllGenerator", "OnResetAllDataAngle", "OnResetAllData",
                                                         "OnRestMenuTriggers", "OnResetTotalMoney", "OnGoldUnlockReset", "PopButton",
                                                         "OnTapGA_Report", "PopButton", "OnTapGA_Report"}));
    // The type list can't tell the three reports apart, so their payloads are compared on their
    // own.
    std::vector<std::string> taps;
    for (const auto& r : h.bus().Sent("OnTapGA_Report")) taps.push_back(*r.payload.AsString());
    EXPECT_EQ(taps, (std::vector<std::string>{"YesClainInvestor", "CloseClaimInvestorBtn", "CloseClaimInvestorBtnWithDiamond"}));
    // A delayed message would be listed in the right place yet arrive later, so the delays have to
    // be zero for the order above to mean anything.
    for (const auto& r : h.bus().sent()) EXPECT_EQ(r.delay, 0.0f) << r.type;
    EXPECT_EQ(LastPayload("OnFirebaseReportResetReport"), engine::Payload(std::vector<std::string>{"1", cashText}));
    EXPECT_EQ(LastPayload("OnIncrementAngel"), engine::Payload(100.0));
    // ⌊100 + 0 + 20 − 30⌋ × 5 % = 4.5 on every card's base profit.
    EXPECT_DOUBLE_EQ(LastPayload("OnResetAllGenerator").AsDouble().value_or(-1.0), 4.5);
    // The listener above stored 7 during the reset, so 0 shows that the milestone keys are cleared
    // after the reset listeners have run.
    EXPECT_EQ(h.store().Load("GoldUnlock_MainScene", -1), 0);
    EXPECT_EQ(h.store().Load("GoldUnlock_DoubleSpeed_MainScene", -1), 0);
    EXPECT_EQ(h.store().Load("GoldUnlock_Multiplier_MainScene", -1), 0);
    EXPECT_EQ(bonusAtAnnouncement, 2.0);
    EXPECT_EQ(Text("BonusPort"), "2%");
    EXPECT_EQ(Text("Pending"), "0");

    // What survives: lifetime earnings, diamonds, investors and their totals, the ad boost.
    EXPECT_EQ(Wallet().totalMoney, 0.0);
    EXPECT_EQ(Wallet().seasonEarnings, 0.0);
    EXPECT_EQ(Wallet().lifeTimeEarnings, lifetime);
    EXPECT_EQ(Wallet().TotalGold, 35.0);
    // The balance of 20 plus the 100 claimed gives 120, and the claimed total moves by the same
    // amount. The 30 spent stay on record.
    EXPECT_EQ(Investors().TotalAngel, 120.0);
    EXPECT_EQ(Investors().totalclaimAngle, 120.0);
    EXPECT_EQ(Investors().TotalAngelSacrifice, 30.0);
    EXPECT_EQ(h.store().Load("TotalResetMainScene", 0), 1);
    EXPECT_TRUE(h.Component<TimeManager>("TimeManager").adMultiplierStatus);
    EXPECT_FALSE(Shown("Choice"));
    EXPECT_FALSE(Shown("Offer"));
}

TEST_F(Ledger, VideoBonusAddsTwentyPercentAndTheNoticeGoesAfterFiveSeconds) {
    Boot({1e15});
    Investors().OnClaimInvestors();
    Earn(0.0);
    // Set by hand after the recount to get round numbers. Another recount here would put it back
    // to 150, so no money may be earned before the offer is opened.
    Investors().numAngelInvestor = 100.0;
    Ads().ifHasAdsAvailable = true;
    Investors().OnShowWatchAdsClaim();
    EXPECT_EQ(Text("Offer/InvestorsYesNoBg/GodfatherGet"), "Get 20 more Godfathers by Watching a quick Ad Now!");
    EXPECT_TRUE(Shown("Choice")) << "the choice stays open beneath the offer";
    h.bus().Clear();
    ClickOffer("Watch");
    EXPECT_EQ(LastPayload("OnPickAdToShow"), engine::Payload("WatchAdsGodFather"));
    EXPECT_FALSE(Shown("Choice"));
    EXPECT_FALSE(Shown("OfferPort"));
    EXPECT_EQ(h.bus().Count("OnIncrementAngel"), 0u) << "nothing until the video was watched";

    // Stands for the ad service reporting a finished video; this is the moment the claim is paid.
    Bus().Send("OnDoneWatchAdsGodFather", engine::Payload(0));
    // The bonus is added unrounded, 100 + 20.000000298023224, while the notice shows the whole
    // 120.
    EXPECT_EQ(Investors().TotalAngel, 120.000000298023224);
    EXPECT_EQ(Text("ClaimedPort/InvestorsYesNoBg/GodfatherGet"), "You Claimed 120 more Godfathers");
    EXPECT_TRUE(Shown("Claimed"));
    // 4.9 s and then 0.2 s more bracket the hide at 5 s from both sides.
    h.StepSeconds(4.9f);
    EXPECT_TRUE(Shown("Claimed"));
    h.StepSeconds(0.2f);
    EXPECT_FALSE(Shown("Claimed"));
    EXPECT_FALSE(Shown("ClaimedPort"));
}

// Every reply hides the notice 5 s after itself, so a second video claim soon after the first
// is cut short by the first one's hide.
TEST_F(Ledger, TheClaimedNoticeHidesFiveSecondsAfterEachReplyNotAfterTheLastOnly) {
    Boot({1e15});
    Ads().ifHasAdsAvailable = true;
    // One whole round: open the choice, open the offer, start the video, then report it as
    // watched.
    auto claimWithVideo = [this] {
        Investors().OnClaimInvestors();
        Investors().OnShowWatchAdsClaim();
        ClickOffer("Watch");
        Bus().Send("OnDoneWatchAdsGodFather", engine::Payload(0));
    };
    claimWithVideo();
    h.StepSeconds(3.0f);
    // The first claim put 150 plus a bonus of 30 into the claimed total, more than the world has
    // earned, so nothing would be pending. Ten are set by hand, and 10 plus 20 % gives the 12 in
    // the notice.
    Investors().numAngelInvestor = 10.0;
    claimWithVideo();
    EXPECT_EQ(Text("Claimed/InvestorsYesNoBg/GodfatherGet"), "You Claimed 12 more Godfathers");
    // That makes 5.1 s since the first reply but only 2.1 s since the second, so the hide seen
    // here is the first one's.
    h.StepSeconds(2.1f);
    EXPECT_FALSE(Shown("Claimed"));
    EXPECT_FALSE(Shown("ClaimedPort"));
}

TEST_F(Ledger, AVideoReplyWithoutAVideoClaimInHandPaysNothing) {
    Boot({1e15});
    Bus().Send("OnDoneWatchAdsGodFather", engine::Payload(0));
    EXPECT_EQ(Investors().TotalAngel, 0.0);
    EXPECT_EQ(h.bus().Count("OnResetAllGenerator"), 0u);
    // Claimed by the offer's own button while the video was out: a late reply is stale.
    Investors().OnClaimInvestors();
    Ads().ifHasAdsAvailable = true;
    Investors().OnShowWatchAdsClaim();
    ClickOffer("Watch");
    // Claims the 150 without a bonus while the video is still out, which must also end the video
    // claim in hand.
    Investors().OnClaimInvestorsConfirmation("yes");
    Bus().Send("OnDoneWatchAdsGodFather", engine::Payload(0));
    // Had the late reply been paid, the balance would be above 150 and a second generator reset
    // would have been sent.
    EXPECT_EQ(Investors().TotalAngel, 150.0);
    EXPECT_EQ(h.bus().Count("OnResetAllGenerator"), 1u);
}

// The price travels as the payload of OnClaimWithNoReset, and opens says whether the diamonds are
// enough for it; an equal amount is.
struct DiamondCase {
    const char* name;
    double diamonds;
    double price;
    bool opens;
};

// Ledger is already a gtest Test, so only the parameter interface is added. TestWithParam would
// bring in a second Test base.
class DiamondClaim : public Ledger, public ::testing::WithParamInterface<DiamondCase> {};

// The test is against the price the claim will charge, not a fixed 20.
TEST_P(DiamondClaim, OpensTheConfirmationOnlyWhenTheDiamondsCoverItsPrice) {
    const DiamondCase& c = GetParam();
    Boot({1e15, c.diamonds});
    Bus().Send("OnClaimWithNoReset", engine::Payload(c.price));
    EXPECT_EQ(Shown("Diamonds"), c.opens);
    EXPECT_EQ(Shown("NotEnoughPort"), !c.opens);
    // This flag makes the next "yes" a diamond claim. It has to stay off when the diamonds fall
    // short, or the confirmation below could charge a price that isn't covered.
    EXPECT_EQ(Investors().noresetClaim, c.opens);
    Investors().OnClaimInvestorsConfirmation("yes");
    // Without the flag, "yes" is an ordinary claim with reset, so the diamond results are checked
    // just for the cases that opened.
    if (c.opens) {
        EXPECT_EQ(Wallet().TotalGold, c.diamonds - c.price);
        EXPECT_EQ(Investors().TotalAngel, 150.0);
        EXPECT_EQ(h.bus().Count("OnResetAllGenerator"), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Ledger, DiamondClaim,
                         ::testing::Values(DiamondCase{"ExactlyTwenty", 20.0, 20.0, true},
                                           DiamondCase{"JustShortOfTwenty", 19.9, 20.0, false},
                                           DiamondCase{"ADearRowAboveTheDiamonds", 20.0, 50.0, false},
                                           DiamondCase{"ACheapRowBelowTwenty", 15.0, 10.0, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Ledger, DiamondClaimKeepsTheRunAndCountsAClaim) {
    Boot({1e15, 100.0, 777.0});
    Investors().OnClaimInvestors();
    Investors().OnClaimPopupNoReset_Chips();
    EXPECT_EQ(LastPayload("OnClaimWithNoReset"), engine::Payload(20.0));
    Investors().OnClaimInvestorsConfirmation("yes");
    EXPECT_EQ(Wallet().TotalGold, 80.0);
    EXPECT_EQ(Wallet().totalMoney, 777.0);
    EXPECT_EQ(Investors().TotalAngel, 150.0);
    EXPECT_EQ(Investors().numAngelInvestorEffectiveness, 2.0);
    // The claim counter goes up for a diamond claim too, even though the run was not reset.
    EXPECT_EQ(h.store().Load("TotalResetMainScene", 0), 1);
    EXPECT_EQ(h.bus().Count("OnResetTotalMoney"), 0u);
    // Cleared after the claim, or a later "yes" meant as a reset would be handled as another
    // diamond claim.
    EXPECT_FALSE(Investors().noresetClaim);
    EXPECT_FALSE(Shown("Diamonds"));
}

// The 100 diamonds would cover the price of 20, so it is the empty pending count that refuses.
// Even a "yes" sent afterwards must not take diamonds.
TEST_F(Ledger, DiamondClaimWithNothingPendingChargesNothing) {
    Boot({0.0, 100.0});
    Bus().Send("OnClaimWithNoReset", engine::Payload(20.0));
    EXPECT_FALSE(Shown("Diamonds"));
    EXPECT_TRUE(Shown("NoInvestor"));
    EXPECT_EQ(LastPayload("PopButton"), engine::Payload(2));
    Investors().OnClaimInvestorsConfirmation("yes");
    EXPECT_EQ(Wallet().TotalGold, 100.0);
    EXPECT_EQ(h.bus().Count("OnDicrementGold"), 0u);
}

TEST_F(Ledger, ResetPayoutNeverGoesBelowZero) {
    // 100 investors added and all spent, in a world that has earned only 50 in all: the 50
    // pending, the balance 0 and the 100 spent leave ⌊50 + 0 − 100⌋ = −50.
    Boot({LifetimeFor(50.0)});
    Bus().Send("OnIncrementAngel", engine::Payload(100.0));
    Bus().Send("OnDicrementAngel", engine::Payload(100.0));
    // Recounts after adding and spending 100 have brought the claimed total back to 0, so all 50
    // investors earned are pending.
    Earn(0.0);
    ASSERT_EQ(Investors().numAngelInvestor, 50.0);
    Investors().OnClaimInvestorsConfirmation("yes");
    EXPECT_EQ(LastPayload("OnResetAllGenerator"), engine::Payload(0.0));
}

// Spending lowers the claimed total as well as the balance, so spent investors become claimable
// again: 150 earned − 110 claimed leaves 40 pending.
TEST_F(Ledger, SpendingLowersBalanceAndClaimedTotalAndRaisesTheRecount) {
    Boot({1e15});
    Investors().OnClaimInvestorsConfirmation("yes");
    EXPECT_EQ(Investors().TotalAngel, 150.0);
    Bus().Send("OnDicrementAngel", engine::Payload(40.0));
    EXPECT_EQ(Investors().TotalAngel, 110.0);
    EXPECT_EQ(Investors().totalclaimAngle, 110.0);
    EXPECT_EQ(h.store().Load("TotalAngelSacrifice_MainScene", 0.0), 40.0);
    Earn(0.0);
    EXPECT_EQ(Investors().numAngelInvestor, 40.0);
    // The fields above change at once, but the balance label is read only after some play time.
    h.StepSeconds(0.6f);
    EXPECT_EQ(Text("Balance"), "110");
}

TEST_F(Ledger, BonusRowsRaiseTheBonusPerInvestor) {
    Boot();
    // Adds to the default bonus, 2 + 0.5 = 2.5, and the label then shows the fraction that a whole
    // 2 % leaves out.
    Bus().Send("OnUpgradePerBonus", engine::Payload(0.5));
    EXPECT_EQ(Text("Bonus"), "2.5%");
    EXPECT_EQ(h.store().Load("BonusPerAngelMainScene", 0.0), 2.5);
}

TEST_F(Ledger, WatchButtonsFollowTheAdAvailability) {
    Boot({1e15});
    Ads().ifHasAdsAvailable = true;
    // Setting the flag alone is not relied on; this message is what makes the watch buttons read
    // it again.
    Bus().Send("OnAdUpdate", engine::Payload(0));
    auto* watch = &h.Component<engine::Button>(std::string(kLedger) + "/OfferPort/InvestorsYesNoBg/Watch");
    EXPECT_TRUE(watch->interactable());
    EXPECT_EQ(Text("OfferPort/InvestorsYesNoBg/Watch/Label"), "Watch Ad");
    Ads().ifHasAdsAvailable = false;
    Bus().Send("OnAdUpdate", engine::Payload(0));
    EXPECT_FALSE(watch->interactable());
    EXPECT_EQ(Text("Offer/InvestorsYesNoBg/Watch/Label"), "No Ads Available");
}

TEST_F(Ledger, NoBacksOutOfEveryPopup) {
    Boot({1e15, 100.0});
    Investors().OnClaimInvestors();
    // Opens the diamond confirmation while the choice is still up, so a single "no" has to close
    // both, clear the diamond flag and leave investors and diamonds as they were.
    Bus().Send("OnClaimWithNoReset", engine::Payload(20.0));
    Investors().OnClaimInvestorsConfirmation("no");
    EXPECT_FALSE(Shown("Choice"));
    EXPECT_FALSE(Shown("Diamonds"));
    EXPECT_FALSE(Investors().noresetClaim);
    EXPECT_EQ(Investors().TotalAngel, 0.0);
    EXPECT_EQ(Wallet().TotalGold, 100.0);
}

}  // namespace
}  // namespace game_test
