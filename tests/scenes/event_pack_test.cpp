// The event pack in an event scene: its offer and button, the purchase through the store, the
// grant and its keys, and a pack whose purchase completes outside an event.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/scripted_store.h"
#include "engine/save/save_store.h"
#include "game/economy/money_manager.h"
#include "game/services/iap_script.h"
#include "game/worlds/event_iap_script.h"
#include "game/worlds/time_online_manager_event.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace scenes_test {

namespace {

// Enters an event scene with the event clock held on a chosen event, then follows the pack from
// the offer through the scripted store to the wallet and the saved keys. Enter must run first,
// since it fixes the active event, waits for the button and clears the message record. Purchases
// are either answered at once or held and released later, which lets a test finish one in another
// scene. Restarts in between leave only the store's saved keys to tell what was bought or is still
// owed.
constexpr const char* kOffers[] = {"EventPackScreen/LandScape/OfferPanel/OfferPopup", "EventPackScreen/Portrait/OfferPanelPort/OfferPopup"};
// Same order as kOffers, landscape and then portrait; the helpers below read both entries.
constexpr const char* kButtons[] = {"EventPackScreen/MainLandScape/Launcher", "EventPackScreen/MainPortrait/Launcher"};

struct EventPackTest : ::testing::Test {
    harness::Harness h{RegisterAllScenes};

    game::TimeOnlineManagerEvent& Clock() { return h.Component<game::TimeOnlineManagerEvent>("GameTimer"); }
    game::EventIAPScript& Pack() { return h.Component<game::EventIAPScript>("EventIAP"); }
    game::MoneyManager& Wallet() { return h.Component<game::MoneyManager>("Managers/MoneyManager"); }
    engine::ScriptedStore& Platform() { return *h.platform().scriptedStore(); }

    // Into `scene` while `key` is the event on; past the pack button's first second.
    void Enter(const std::string& scene, const std::string& key = "Japan_Event") {
        h.Load("MainScene");
        // The clock is stopped before the name is set, or its own update could replace the name.
        // This happens in MainScene, so the event scene already starts with the chosen event.
        Clock().SetEnabled(false);  // held on this event
        Clock().eventNameActive = key;
        h.Load(scene);
        h.StepSeconds(1.5f);
        h.bus().Clear();
    }
    void UnlockThirdCard() {
        // The money comes before the unlock message. That message's name ends in the scene's, for
        // instance OnUnlocked_Button_DodgeCoin_JapanEvent, so the helper has to be called inside
        // the event scene.
        h.engine().GetBus().Send("OnIncrementMoney", engine::Payload(1e6));
        h.engine().GetBus().Send("OnUnlocked_Button_DodgeCoin_" + h.SceneName(), engine::Payload(0));
        h.Step();
    }
    bool OfferShown() const { return h.Active(kOffers[0]) && h.Active(kOffers[1]); }
    // Not the opposite of OfferShown: with just one copy visible both return false, so a test that
    // expects either one also catches copies that disagree.
    bool OfferHidden() const { return !h.Active(kOffers[0]) && !h.Active(kOffers[1]); }
    bool ButtonShown() const { return h.Active(kButtons[0]) && h.Active(kButtons[1]); }
    bool ButtonHidden() const { return !h.Active(kButtons[0]) && !h.Active(kButtons[1]); }
    std::string OfferText() const { return h.Text(std::string(kOffers[0]) + "/Window/Body/Text"); }
};

TEST_F(EventPackTest, TheThirdCardOpensTheOfferInTheJapanEventOnly) {
    struct Case {
        const char* scene;
        bool opens;
    };
    // Enter keeps its default key in all three cases, so the active event is the same and only the
    // scene decides whether the offer opens.
    for (const Case c : {Case{"JapanEvent", true}, Case{"RussiaEvent", false}, Case{"ChinatownEvent", false}}) {
        SCOPED_TRACE(c.scene);
        Enter(c.scene);
        EXPECT_TRUE(ButtonHidden());
        UnlockThirdCard();
        EXPECT_EQ(OfferShown(), c.opens);
        // The button waits for the scene's next start.
        h.StepSeconds(1.0f);
        EXPECT_TRUE(ButtonHidden());
        if (!c.opens) {
            // Elsewhere the button opens it, once the card is owned.
            h.Load(c.scene);
            // The fresh load needs the same wait as in Enter before the button can be expected.
            h.StepSeconds(1.5f);
            ASSERT_TRUE(ButtonShown());
            ASSERT_TRUE(h.Click(std::string(kButtons[0])));
            EXPECT_TRUE(OfferShown());
        }
        EXPECT_EQ(OfferText(), "Get 100 million and 15 diamonds!\nFOR ONLY USD 2.99");
        // Closing an unbought offer brings the button back.
        ASSERT_TRUE(h.Click(std::string(kOffers[1]) + "/Window/Body/Buttons/CloseBtn"));
        EXPECT_TRUE(OfferHidden());
        EXPECT_TRUE(ButtonShown());
    }
}

TEST_F(EventPackTest, WithoutPricesTheOfferNamesTheListedPrice) {
    Enter("JapanEvent");
    // The flag is cleared before the offer opens, as the text is read right after opening. The
    // price then reads $2.99 where the other test has USD 2.99.
    h.Component<game::IAP_Script>("GameTimer").LoadMoneyCurrency = false;
    Pack().OnOpenIAPEvent();
    EXPECT_EQ(OfferText(), "Get 100 million and 15 diamonds!\nFOR ONLY $2.99");
}

TEST_F(EventPackTest, ThePurchaseGrantsCashAndDiamondsOnceAndTheEventKeyKeepsItBought) {
    Enter("JapanEvent");
    UnlockThirdCard();
    // Both balances are read after the unlock, which itself pays in 1e6, so the differences below
    // belong to the pack alone.
    const double cash = Wallet().totalMoney;
    const double diamonds = Wallet().TotalGold;
    ASSERT_TRUE(h.Click(std::string(kOffers[0]) + "/Window/Body/Buttons/BuyBtn"));
    h.Step(2);
    // The cards' own payouts aside: the store's answer, then diamonds, then cash.
    std::vector<std::string> grant = h.bus().Types({"OnDonePurchaseEventIAP", "OnIncrementGold", "OnIncrementMoney"});
    // Drops what came before the store's answer. If the answer is missing, find returns the end,
    // the list becomes empty and the comparison fails.
    grant.erase(grant.begin(), std::find(grant.begin(), grant.end(), "OnDonePurchaseEventIAP"));
    // Keeps three entries at most without padding a shorter list. Money, Done, Gold, Money, Money
    // is thus cut to Done, Gold, Money.
    grant.resize(std::min<size_t>(grant.size(), 3));
    EXPECT_EQ(grant, (std::vector<std::string>{"OnDonePurchaseEventIAP", "OnIncrementGold", "OnIncrementMoney"}));
    EXPECT_EQ(h.bus().Last("OnIncrementGold")->payload.AsDouble(), std::optional<double>(15.0));
    // The granted amounts match the offer's wording: 1e8 is the 100 million, and the 15 above are
    // the diamonds.
    EXPECT_EQ(h.bus().Last("OnIncrementMoney")->payload.AsDouble(), std::optional<double>(1e8));
    EXPECT_EQ(Wallet().totalMoney, cash + 1e8);
    EXPECT_EQ(Wallet().TotalGold, diamonds + 15.0);
    // Both keys are built from the event's key and carry no date, so a later occurrence finds them
    // too, while another event such as Italy_Event has its own.
    EXPECT_TRUE(h.store().Load("OnPurchaseJapan_Event", false));
    EXPECT_TRUE(h.store().Load("OnPurchaseJapan_EventGiveReward", false));
    EXPECT_TRUE(OfferHidden());
    EXPECT_TRUE(ButtonHidden());
    EXPECT_TRUE(h.Component<game::IAP_Script>("GameTimer").isAlreadyPurchaseEvent);

    // A later visit, and a later occurrence of the same event, find it bought.
    h.Restart();
    Enter("JapanEvent");
    EXPECT_TRUE(Pack().IsPurchasePlovanda);
    // The offer is asked for directly, so its staying hidden is a refusal and not the lack of a
    // trigger.
    h.engine().GetBus().Send("OnTriggerEventIAp", engine::Payload(0));
    h.StepSeconds(2.0f);
    EXPECT_TRUE(OfferHidden());
    EXPECT_TRUE(ButtonHidden());
    // Another event's pack is still for sale.
    Enter("ItalyEvent", "Italy_Event");
    EXPECT_FALSE(Pack().IsPurchasePlovanda);
}

TEST_F(EventPackTest, APackPaidAtHomeIsGrantedOnceAtTheNextEvent) {
    Enter("JapanEvent");
    UnlockThirdCard();
    // The outcome applies to the next purchase, so it must be set before OnPurchase. The answer
    // then waits until Release, by which time the home world is loaded.
    Platform().SetNextOutcome(engine::StoreOutcome::Hold);
    Pack().OnPurchase();
    h.Step();
    h.Load("MainScene");
    h.Step(2);
    // Read before the release, so that any cash wrongly paid into the home world would show as a
    // difference.
    const double homeCash = Wallet().totalMoney;
    ASSERT_TRUE(Platform().Release());
    h.Step(2);
    EXPECT_EQ(h.bus().Count("OnDonePurchaseEventIAP"), 1u);
    EXPECT_EQ(Wallet().totalMoney, homeCash) << "the home world is not paid the event's cash";
    EXPECT_EQ(h.store().Load("EventPackPending", 0), 1);

    // The live wallet belongs to the home world here, so the event world's balance has to come
    // from its saved key, with 0 when nothing was saved.
    const double savedEventCash = h.store().Load("TotalMoney_JapanEvent", 0.0);
    h.Restart();
    h.Load("MainScene");
    h.Step(2);
    EXPECT_EQ(h.bus().Count("OnDonePurchaseEventIAP"), 0u) << "the store delivered it once";
    // The store sends nothing this time; the grant has to come from the saved EventPackPending.
    Enter("JapanEvent");
    EXPECT_EQ(Wallet().worldName, "JapanEvent");
    // The pack's cash, beside what the cards earned in that second and a half.
    EXPECT_GE(Wallet().totalMoney, savedEventCash + 1e8);
    // The two bounds allow exactly one grant. With 1e6 saved, the balance must be at least 1.01e8
    // and below 2.01e8, which a second grant would reach.
    EXPECT_LT(Wallet().totalMoney, savedEventCash + 2e8);
    EXPECT_FALSE(h.store().Exists("EventPackPending"));
    EXPECT_TRUE(Pack().IsPurchasePlovanda);
    EXPECT_TRUE(h.store().Load("OnPurchaseJapan_Event", false));
    // The balance after the grant is the new baseline; loading the same scene again must not add
    // the pack's cash a second time.
    const double eventCash = Wallet().totalMoney;
    h.Load("JapanEvent");
    h.Step(3);
    EXPECT_EQ(Wallet().totalMoney, eventCash) << "granted once";
}

}  // namespace

}  // namespace scenes_test
