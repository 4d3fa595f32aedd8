/*
 * Plays the rooms popup through purchase, countdown, launch cuts and travel, and checks the save,
 * the messages sent and both screen copies. A test writes the save first and then loads a world,
 * because the component works out its card states on entry. The store outlives a load, so cases
 * that share a test must leave the world and clear their keys before the next setup. In the saved
 * "Open..." values a missing key means not bought, a positive number is the seconds left and 0
 * means open.
 */
#include "game/worlds/business_manager_script_new.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/save/save_store.h"
#include "game/common/time_stamp.h"
#include "harness/harness.h"
#include "rooms_test_world.h"

namespace game_test {
using namespace game;
namespace {

using State = BusinessManagerScriptNew::CardState;

constexpr const char* kWorlds[] = {"MainScene", "Las Vegas", "Chicago", "JapanEvent"};
// The order counts: VegasOpenWith() gives a level to the first entries, and the Chicago test picks
// entries 4 and 5 by index. With ten entries, owned may be at most 10.
const char* const kVegasCodes[] = {"Miner_LasVegas",  "ETH_LasVegas", "DodgeCoin_LasVegas",      "BTCCash_LasVegas",    "LiteCoin_LasVegas",
                                   "Ripple_LasVegas", "NEO_LasVegas", "SmartContracts_LasVegas", "BlockChain_LasVegas", "ICO_LasVegas"};

// Holds one harness for the whole test, so the save and the clock run on through its loads. The
// worlds are only registered here; each test loads its own once the save is ready.
class Rooms : public ::testing::Test {
protected:
    Rooms() {
        for (const char* world : kWorlds) h.Register(world, [world](engine::Scene& s) { BuildRoomsWorld(s, world); });
        h.Register("Empty", [](engine::Scene&) {});
    }

    // Leaves the world, which saves its running countdowns, so a case can set the save up afresh.
    void Leave() { h.Load("Empty"); }

    // Fetched anew on each call, because every load builds another component. Do not keep the
    // reference across a load.
    BusinessManagerScriptNew& Component() { return h.Component<BusinessManagerScriptNew>("BusinessManager"); }
    engine::SaveStore& Store() { return h.store(); }
    engine::MessageBus& Bus() { return h.engine().GetBus(); }
    void Cash(double amount) { Store().Save("TotalMoney_MainScene", amount); }
    // Home with this much cash, the popup open.
    void Home(double cash) {
        Cash(cash);
        h.Load("MainScene");
        Component().OnOpenBusinessPopup();
    }
    // Gives -1 for a missing key, which keeps "never bought" apart from the 0 of an open room.
    float Saved(const char* key) { return Store().Load(key, -1.0f); }
    std::string Label(const char* copy, int card) {
        return h.Text(std::string("BusinessManager/") + copy + "/Rooms/Room" + std::to_string(card) + "/Label");
    }
    // Shown in its copy, whether the copy is open or not.
    bool Shown(const std::string& path) {
        // A wrong path is reported as a failure and then answered with false, so that a mistyped
        // name neither crashes the test nor passes as a hidden object unnoticed.
        const engine::SceneObject* object = h.Find("BusinessManager/" + path);
        EXPECT_NE(object, nullptr) << path;
        return object && object->activeSelf();
    }
    void Background(double seconds) {
        h.Pause();
        // The clock moves between pause and resume, with no frames stepped, so the countdown can
        // learn of the gap only from its stamp. The step after the resume lets it act on what it
        // found.
        h.AdvanceClock(seconds);
        h.Resume();
        h.Step();
    }
    // Las Vegas bought and opened, with `owned` of its businesses above level 0.
    void VegasOpenWith(int owned) {
        // Clears every business first, since a case with fewer owned may follow one with more and
        // would otherwise inherit its levels.
        for (const char* code : kVegasCodes) Store().DeleteFile(std::string("btnName_") + code);
        // Zero seconds left stands for a room that is bought and open.
        Store().Save("OpenLasVegas", 0.0f);
        for (int i = 0; i < owned; ++i) Store().Save(std::string("btnName_") + kVegasCodes[i] + "?tag=Level", int32_t{1});
    }

    harness::Harness h;
};

TEST_F(Rooms, APurchaseNeedsTheWholePriceAndARoomNotYetBought) {
    struct Case {
        double spare;  // cash minus the price
        bool bought;
        bool buys;
    };
    // Covers both conditions on their own and together: the exact price is enough, a cent less is
    // not, and a room already bought is refused even with the money there.
    for (const Case c : {Case{0.0, false, true}, Case{-0.01, false, false}, Case{0.0, true, false}, Case{-0.01, true, false}}) {
        SCOPED_TRACE(testing::Message() << "spare " << c.spare << (c.bought ? ", bought" : ""));
        // Leaving has to come before the keys are deleted. Leaving saves a running countdown, so
        // in the other order the purchase of the case before would write its key back.
        Leave();
        Store().DeleteKey("OpenLasVegas");
        Store().DeleteKey("OpenLasVegasStamp");
        if (c.bought) Store().Save("OpenLasVegas", 100.0f);
        Home(kVegasPrice + c.spare);
        // Drops what the load and the opening of the popup have sent, so the counts below belong
        // to the purchase alone.
        h.bus().Clear();
        Component().OnUnlockRoom(0);
        // Slightly longer than the 0.3 s delay of "OnSetupAdsBtn", so that message is due before
        // the checks.
        h.StepSeconds(0.35f);
        if (c.buys) {
            EXPECT_EQ(*h.bus().Sent("PopButton").at(0).payload.AsInt(), 1);
            ASSERT_EQ(h.bus().Count("OnDicrementMoney"), 1u);
            EXPECT_EQ(*h.bus().Last("OnDicrementMoney")->payload.AsDouble(), kVegasPrice);
            EXPECT_DOUBLE_EQ(Store().Load("TotalMoney_MainScene", -1.0), 0.0);
            // The countdown has been running for the 0.35 s stepped above, so the saved time may
            // be a little under the full length.
            EXPECT_NEAR(Saved("OpenLasVegas"), kVegasSeconds, 1.0f);
            EXPECT_TRUE(Store().Exists("OpenLasVegasStamp"));
            EXPECT_EQ(*h.bus().Last("OnGA_Report_New")->payload.AsStrings(),
                      (std::vector<std::string>{"Empire", "Purchase_Empire_Las_Vegas"}));
            ASSERT_EQ(h.bus().Count("OnSetupAdsBtn"), 1u);
            EXPECT_FLOAT_EQ(h.bus().Last("OnSetupAdsBtn")->delay, 0.3f);
            EXPECT_EQ(h.Text("BusinessManager/Port/Rooms/Room0/UnlockBtn/Text"), "Opening");
            EXPECT_FALSE(Shown("Land/Rooms/Room0/GoBtn"));
            EXPECT_EQ(Component().StateOf(0), State::Opening);
        } else {
            ASSERT_EQ(h.bus().Count("PopButton"), 1u);
            // The payload tells the two outcomes apart: 1 for an accepted purchase, 2 for a
            // refused one.
            EXPECT_EQ(*h.bus().Last("PopButton")->payload.AsInt(), 2);
            EXPECT_EQ(h.bus().Count("OnDicrementMoney"), 0u);
            EXPECT_EQ(h.bus().Count("OnSetupAdsBtn"), 0u);
            EXPECT_DOUBLE_EQ(Store().Load("TotalMoney_MainScene", -1.0), kVegasPrice + c.spare);
            // A refusal must leave the save as it was, so the key exists only where the case
            // itself had put it.
            EXPECT_EQ(Store().Exists("OpenLasVegas"), c.bought);
        }
    }
}

TEST_F(Rooms, ChicagoOpensForSaleAtTheNextEntryOnceLasVegasIsOpenWithFiveBusinesses) {
    struct Case {
        const char* name;
        float vegasLeft;  // saved "OpenLasVegas"; below 0 means never bought
        int owned;
        bool fifthWithoutKey;
        State chicago;
    };
    const Case cases[] = {
        {"four owned", 0.0f, 4, false, State::NotAvailble},
        {"five owned", 0.0f, 5, false, State::Locked},
        {"the fifth has no level key", 0.0f, 4, true, State::NotAvailble},
        {"Las Vegas still opening", 50.0f, 10, false, State::NotAvailble},
        {"Las Vegas not bought", -1.0f, 10, false, State::NotAvailble},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Leave();
        VegasOpenWith(c.owned);
        // VegasOpenWith() has saved the room as open. For the other cases the key is removed, and
        // the next line puts it back only when time is left, so a negative value ends as never
        // bought.
        if (c.vegasLeft != 0.0f) Store().DeleteKey("OpenLasVegas");
        if (c.vegasLeft > 0.0f) Store().Save("OpenLasVegas", c.vegasLeft);
        // With entries 0 to 3 owned, this gives a fifth business a save that has an amount but no
        // level. Having a save is not enough, so the total stays at four.
        if (c.fifthWithoutKey) Store().Save("btnName_" + std::string(kVegasCodes[5]) + "?tag=Amount", int32_t{3});
        h.Load("MainScene");
        EXPECT_EQ(Component().StateOf(1), c.chicago);
        EXPECT_EQ(Shown("Land/Rooms/Room1/NotAvailable"), c.chicago == State::NotAvailble);
        EXPECT_EQ(Shown("Port/Rooms/Room1/NotAvailable"), c.chicago == State::NotAvailble);
    }
    // Evaluated on entry only: the fifth business bought during play changes nothing yet.
    Leave();
    VegasOpenWith(4);
    h.Load("MainScene");
    // Writes the fifth level straight into the save while the world is running, then steps frames
    // to give the component a chance to react.
    Store().Save(std::string("btnName_") + kVegasCodes[4] + "?tag=Level", int32_t{1});
    h.Step(10);
    EXPECT_EQ(Component().StateOf(1), State::NotAvailble);
    h.Load("MainScene");
    EXPECT_EQ(Component().StateOf(1), State::Locked);
    // Once for sale, the card's label carries the price.
    EXPECT_EQ(Label("Land", 1), "5,000");
}

TEST_F(Rooms, OneLaunchCutShortensEveryRunningCountdownAndNeverGoesBelowZero) {
    Store().Save("OpenLasVegas", 5000.0f);
    Store().Save("OpenChicago", 20000.0f);
    h.Load("MainScene");
    h.bus().Clear();
    Bus().Send("OnReduceTimeLaunch", engine::Payload(10800.0f));
    // 5000 - 10800 would be negative, so the value stops at 0 and the room is open.
    EXPECT_FLOAT_EQ(Saved("OpenLasVegas"), 0.0f);
    EXPECT_NEAR(Saved("OpenChicago"), 20000.0f - 10800.0f, 0.1f);
    const auto reports = h.bus().Sent("OnGA_Report_New");
    // One report for each room that was cut, in card order, and not only for those that opened:
    // Chicago is still counting down here.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(*reports[0].payload.AsStrings(), (std::vector<std::string>{"Empire", "Open_Empire_LasVegas"}));
    EXPECT_EQ(*reports[1].payload.AsStrings(), (std::vector<std::string>{"Empire", "Open_Empire_Chicago"}));
    EXPECT_EQ(Component().StateOf(0), State::Open);
    EXPECT_TRUE(Shown("Land/Rooms/Room0/GoBtn"));
    EXPECT_FALSE(Shown("Port/Rooms/Room0/UnlockBtn"));
    // 20000 - 10800 leaves 9200 s, which is 02:33:20. Only the hours are compared, so a frame more
    // or less does not matter.
    EXPECT_EQ(Label("Port", 1).substr(0, 3), "02:");

    // An open room is not cut again, nor reported.
    h.bus().Clear();
    Bus().Send("OnReduceTimeLaunch", engine::Payload(10800.0f));
    EXPECT_FLOAT_EQ(Saved("OpenLasVegas"), 0.0f);
    EXPECT_FLOAT_EQ(Saved("OpenChicago"), 0.0f);
    // The second cut takes Chicago from 9200 s to 0. Las Vegas was already open, so the single
    // report is Chicago's.
    EXPECT_EQ(h.bus().Count("OnGA_Report_New"), 1u);
}

TEST_F(Rooms, ACountdownCatchesUpFromItsOwnStampAfterTheBackgroundAndTravel) {
    // Back after fewer seconds than remain: the countdown goes on from what is left.
    Store().Save("OpenLasVegas", 1000.0f);
    // Stamped with the present time, so the load itself takes nothing off the 1000 s.
    Store().Save("OpenLasVegasStamp", TimeStamp::Now(h.clock()));
    h.Load("MainScene");
    Background(400.0);
    EXPECT_NEAR(Component().roomTimer[0], 600.0f, 0.2f);
    // 1000 - 400 leaves 600 s, and the frame stepped after the resume takes it just below. The
    // label drops the fraction, so it reads 9 minutes 59 and not 10.
    EXPECT_EQ(Label("Land", 0), "00:09:59");
    // After more: open at once.
    Background(601.0);
    EXPECT_EQ(Component().StateOf(0), State::Open);
    EXPECT_FLOAT_EQ(Saved("OpenLasVegas"), 0.0f);

    // Travel right after a purchase: the old leaving stamp of the whole game does not count.
    Store().Save("sysString", TimeStamp::TextOf(h.clock().UtcNow() - std::chrono::hours(100)));
    Store().Save("TotalMoney_MainScene", kChicagoPrice);
    h.Load("MainScene");
    Component().OnUnlockRoom(1);
    h.Load("Las Vegas");
    // Nearly the full time must be left. Had the 100 hours of the old stamp counted, 360000 s
    // would have been taken off.
    EXPECT_NEAR(Component().roomTimer[1], kChicagoSeconds, 1.0f);
    EXPECT_EQ(Component().StateOf(1), State::Opening);
}

TEST_F(Rooms, AQuitKeepsTheTimePlayedAndTheTimeAway) {
    Cash(kVegasPrice);
    h.Load("MainScene");
    Component().OnUnlockRoom(0);
    h.StepSeconds(3600.0f, 0.25f);
    // Three hours pass on the clock but only two come off: the hour played in frames and the hour
    // after the restart. This one, before the quit and without frames or a pause, is not counted.
    h.AdvanceClock(3600.0);
    h.Restart();
    h.AdvanceClock(3600.0);
    h.Load("MainScene");
    EXPECT_NEAR(Component().roomTimer[0], kVegasSeconds - 7200.0f, 2.0f);
    // Without a stamp nothing is taken off.
    Store().Save("OpenChicago", 100.0f * 3600.0f + 0.5f);
    h.Load("MainScene");
    // The extra half second saved above keeps the first frame from dropping the label to 99:59:59.
    // Hours run on past 24 instead of turning into days.
    EXPECT_EQ(Label("Port", 1), "100:00:00");
}

TEST_F(Rooms, TheWatchButtonShowsWhileACountdownRunsAtHomeWithVideosLeftAndFollowsAvailability) {
    Store().Save("OpenLasVegas", 5000.0f);
    h.Load("MainScene");
    h.StepSeconds(0.5f);
    auto& ads = h.Component<AdManagerScript>("Managers/AdManager");
    // Without an ad the button stays in view but cannot be pressed and changes its text, so
    // availability never hides it while videos are left.
    for (const bool available : {true, false}) {
        ads.ifHasAdsAvailable = available;
        Bus().Send("OnAdUpdate", engine::Payload(0));
        EXPECT_TRUE(Shown("Land/Rooms/WatchBtn"));
        // Visibility is read from one copy and the button's state from the other, which also shows
        // that a message updates both.
        EXPECT_EQ(h.Component<engine::Button>("BusinessManager/Port/Rooms/WatchBtn").interactable(), available);
        EXPECT_EQ(h.Text("BusinessManager/Port/Rooms/WatchBtn/Text"), available ? "Watch & Launch" : "No Ads Availble");
    }
    // No launch video left today: neither message shows it.
    Store().Save("LaunchTimeAds", int32_t{0});
    ads.ifHasAdsAvailable = true;
    // Each message gets the same setup before it, so one of them cannot pass on what the other has
    // done.
    for (const char* message : {"OnSetupAdsBtn", "OnAdUpdate"}) {
        Bus().Send("OnSetupAdsBtn", engine::Payload(0));
        Component().OnWatchBtnStatus(1);
        Bus().Send(message, engine::Payload(0));
        EXPECT_FALSE(Shown("Land/Rooms/WatchBtn")) << message;
        EXPECT_FALSE(Shown("Port/Rooms/WatchBtn")) << message;
    }
    // Outside home it never shows, a countdown running there or not.
    Store().DeleteKey("LaunchTimeAds");
    h.Load("Las Vegas");
    h.Component<AdManagerScript>("Managers/AdManager").ifHasAdsAvailable = true;
    Bus().Send("OnAdUpdate", engine::Payload(0));
    Component().OnWatchBtnStatus(1);
    EXPECT_FALSE(Shown("Land/Rooms/WatchBtn"));
    // The countdown itself does run in Las Vegas, so the button is missing because of the scene
    // and not for want of something to shorten.
    EXPECT_TRUE(Component().timerLaunch[0]);
}

TEST_F(Rooms, EachSceneShowsTheCardsThatLeadSomewhere) {
    struct Case {
        const char* scene;
        bool vegas, chicago;  // bought
        bool card0, card1, card2;
    };
    // Card 0 leads to Las Vegas, 1 to Chicago and 2 to home. Home shows both rooms even unbought,
    // elsewhere a room shows only once bought, and no scene shows the card to itself. So Chicago
    // with only Chicago bought is left with card 2.
    const Case cases[] = {
        {"MainScene", false, false, true, true, false},   {"MainScene", true, true, true, true, false},
        {"Las Vegas", true, false, false, false, true},   {"Las Vegas", true, true, false, true, true},
        {"Chicago", true, true, true, false, true},       {"Chicago", false, true, false, false, true},
        {"JapanEvent", false, false, false, false, true}, {"JapanEvent", true, false, true, false, true},
        {"JapanEvent", true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << (c.vegas ? " +Vegas" : "") << (c.chicago ? " +Chicago" : ""));
        Leave();
        Store().DeleteKey("OpenLasVegas");
        Store().DeleteKey("OpenChicago");
        // Saved as 0 seconds left, so a bought room is also open here. Rooms still counting down
        // are not part of this table.
        if (c.vegas) Store().Save("OpenLasVegas", 0.0f);
        if (c.chicago) Store().Save("OpenChicago", 0.0f);
        h.Load(c.scene);
        for (const char* copy : {"Land", "Port"}) {
            EXPECT_EQ(Shown(std::string(copy) + "/Rooms/Room0"), c.card0) << copy;
            EXPECT_EQ(Shown(std::string(copy) + "/Rooms/Room1"), c.card1) << copy;
            EXPECT_EQ(Shown(std::string(copy) + "/Rooms/Room2"), c.card2) << copy;
        }
    }
}

TEST_F(Rooms, TravelGoesToTheCardsSceneAndNowhereElse) {
    h.Load("Las Vegas");
    h.bus().Clear();
    // Only 0 to 2 are cards. Numbers on either side must be ignored without sending anything, not
    // even a report of the tap.
    for (int card : {-1, 3, 7}) Component().OnGotoScene(card);
    // Card 2 is the way home and has no price, so unlocking it does nothing, just like an index
    // below 0.
    Component().OnUnlockRoom(2);
    Component().OnUnlockRoom(-1);
    EXPECT_TRUE(h.bus().sent().empty());
    Component().OnGotoScene(2);
    EXPECT_EQ(*h.bus().Last("OnGA_NormalReport")->payload.AsString(), "Tap:GotoRoom:MainScene");
    EXPECT_EQ(*h.bus().Last("OnStartChangeScene")->payload.AsString(), "MainScene");
    // Nothing was saved as bought in this test, and the request still goes out: OnGotoScene()
    // checks the card number, not the ownership.
    Component().OnGotoScene(1);
    EXPECT_EQ(*h.bus().Last("OnStartChangeScene")->payload.AsString(), "Chicago");
}

TEST_F(Rooms, ThePopupOpensClosedSwitchesTabsAndAsksForTheEventButtonAfterTheTutorial) {
    h.Load("MainScene");
    EXPECT_FALSE(Shown("Land"));
    EXPECT_FALSE(Shown("Port"));
    int eventButton = 0;
    // Stands in for the event button and only counts the calls, so the test can tell a close that
    // asks for it from one that does not.
    Component().OnOpenBtnEvent = [&eventButton] { ++eventButton; };
    Component().OnOpenBusinessPopup();
    EXPECT_TRUE(Shown("Land"));
    EXPECT_TRUE(Shown("Port"));
    EXPECT_EQ(*h.bus().Last("OnGA_NormalReport")->payload.AsString(), "Tap:Business_OpenPopup");
    // Clicked in the Port copy and checked in the Land copy, then the other way round below: a tab
    // switch has to reach both.
    ASSERT_TRUE(h.Click("BusinessManager/Port/EventsTab"));
    EXPECT_TRUE(Shown("Land/Events"));
    EXPECT_FALSE(Shown("Land/Rooms"));
    const auto* grey = &h.Component<engine::Image>("BusinessManager/Land/EventsTab");
    EXPECT_EQ(grey->color(), Component().selectedTab);
    ASSERT_TRUE(h.Click("BusinessManager/Land/BusinessTab"));
    EXPECT_TRUE(Shown("Port/Rooms"));
    EXPECT_EQ(h.Component<engine::Image>("BusinessManager/Port/BusinessTab").color(), Component().selectedTab);

    // Closed while no "TotalTutorial" is saved. Missing flags must count as an unfinished tutorial
    // and not as an error.
    ASSERT_TRUE(h.Click("BusinessManager/Land/CloseBtn"));
    EXPECT_FALSE(Shown("Land"));
    EXPECT_EQ(eventButton, 0) << "no tutorial flags yet";
    std::vector<bool> flags(14, false);
    // Flag 10 is the only one set, so it alone is enough for the close below to call
    // OnOpenBtnEvent.
    flags[10] = true;
    Store().Save("TotalTutorial", flags);
    Component().OnOpenBusinessPopup();
    Component().OnCloseusinessPopup();
    // The count is 1 after two closes, so only the close made with the flag saved has asked for
    // the button.
    EXPECT_EQ(eventButton, 1);
}

}  // namespace
}  // namespace game_test
