// The spin wheel: the draw and the turn on a wheel of six segments, the add-time limit, the
// timed multiplier in "MainScene" and the prize table.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/net/scripted_http.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/common/message_names.h"
#include "game/economy/generator_script.h"
#include "game/economy/money_manager.h"
#include "game/services/ad_manager_script.h"
#include "game/services/ad_messages.h"
#include "game/services/rate_review_script.h"
#include "game/services/shop_manager.h"
#include "game/services/spin_handler.h"
#include "game/services/spinner_dg.h"
#include "game/services/uidg.h"
#include "game/services/weekend_deals_handler.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"
#include "scenes/spin_wheel.h"
#include "scenes/wheel_table.h"

namespace scenes_test {
namespace {

// The popup has a landscape and a portrait copy, each with its own Wheel object. Most checks read
// the landscape one; the first spin test reads the angle of both.
constexpr const char* kPanel = "SpinWheelPopup/LandScape/SpinWheelPanel";
constexpr const char* kPanelPort = "SpinWheelPopup/Portrait/SpinWheelPanelPort";
constexpr const char* kFreeSpin = "SpinWheelPopup/MainLandScape/FreeSpinBtn";

std::string Defaults(const char* part) { return std::string(kPanel) + "/DefaultPanel/" + part; }

// The wheel's angle from the pointer to segment 0, in [0, 360).
float TurnedFrom(const engine::SceneObject* wheel) {
    // The inner fmod leaves a value between -360 and 360 with the sign of z, and adding 360 before
    // the outer one makes it non-negative. For z = -4020 the steps give -60, then 300.
    const float z = wheel->GetComponent<engine::RectTransform>()->localRotationZ();
    return std::fmod(std::fmod(z, 360.0f) + 360.0f, 360.0f);
}

// Every segment is a Chips prize with its own amount, 5 to 10, so only the index decides what is
// granted. Six segments make each one 60° wide, which the expected angles below rely on.
scenes::WheelTable SixSegments() {
    scenes::WheelTable table;
    for (int j = 0; j < 6; ++j) table.segments.push_back({"Chips", 5.0 + j, 0.0f, 1.0f, engine::Color::White()});
    table.icons = {"a", "b", "c"};
    return table;
}

// Builds the wheel alone in a scene of its own, without MainScene, so no world state takes part in
// the draw. The panel is opened through SpinHandler, and the 0.3 s step outlasts the 0.25 s wait
// of the refresh.
struct SixSegmentWheel : ::testing::Test {
    harness::Harness h;
    void SetUp() override {
        h.Register("Wheel", [](engine::Scene& scene) { scenes::BuildSpinWheel(scene, SixSegments()); });
        h.Load("Wheel");
        h.Component<game::SpinHandler>("SpinHandler").OnShowSpinner();
        h.StepSeconds(0.3f);
    }
    game::SpinnerDG& Wheel() { return h.Component<game::SpinnerDG>("SpinHandler"); }
    // A spin paid for and pressed, the wheel to draw `offset`. The scene has no videos, so the
    // spin button is greyed until the payment: a paid spin needs no ad.
    void SpinTo(size_t offset) {
        // With one weight at 1 and the other five at 0 the draw can land on one place only. The
        // offset counts from the segment now under the pointer, not from segment 0: with prizeList
        // at 2, 3, 4, 5, 0, 1 an offset of 5 grants segment 1.
        Wheel().weightList.assign(6, 0.0f);
        Wheel().weightList[offset] = 1.0f;
        h.engine().GetBus().Send(game::ad_messages::OnWatchAndSpin, engine::Payload(0));
        // A fatal assertion inside a helper leaves the helper only; the calling test is marked
        // failed but runs on.
        ASSERT_TRUE(h.Click(Defaults("SpinBtn")));
    }
    // Reads the newest reward message on the recorded bus, so one must have been sent since the
    // last Clear. A payload that is not an int gives -1, which is no segment index.
    int Granted() { return h.bus().Last(game::OnSpinnerGiveReward)->payload.AsInt().value_or(-1); }
};

// Spins twice in a row to show that the second draw starts from where the first stopped. The
// expected angle adds up over the spins instead of being reset, so a wrong starting point would
// show in the second result.
TEST_F(SixSegmentWheel, EachSpinStopsWithTheGrantedSegmentUnderThePointer) {
    SpinTo(2);
    // 2.5 s is about the middle of the turn; together with the 2.6 s stepped later it makes 5.1 s,
    // just past its end.
    h.StepSeconds(2.5f);
    // Turning: a second press neither spins nor asks for a video.
    ASSERT_TRUE(Wheel().isRotating);
    // Emptying the record here makes the count below cover the second press alone. The reward is
    // sent later, when the wheel stops, so Granted still finds it.
    h.bus().Clear();
    ASSERT_TRUE(h.Click(Defaults("SpinBtn")));
    EXPECT_EQ(h.bus().Count("OnGA_NormalReport"), 0u);
    h.StepSeconds(2.6f);
    EXPECT_FALSE(Wheel().isRotating);
    // The list is rotated so that the granted segment comes first: an offset of 2 turns 0, 1, 2,
    // 3, 4, 5 into 2, 3, 4, 5, 0, 1.
    EXPECT_EQ(Wheel().prizeList, (std::vector<int32_t>{2, 3, 4, 5, 0, 1}));
    EXPECT_EQ(Granted(), 2);
    const engine::SceneObject* land = h.Find(std::string(kPanel) + "/Wheel");
    const engine::SceneObject* port = h.Find(std::string(kPanelPort) + "/Wheel");
    // Five full turns of 360° make 1800°, and two segments of 60° add 120°. The sign is negative
    // because the wheel turns clockwise.
    EXPECT_FLOAT_EQ(land->GetComponent<engine::RectTransform>()->localRotationZ(), -(1800.0f + 120.0f));
    EXPECT_FLOAT_EQ(port->GetComponent<engine::RectTransform>()->localRotationZ(), -(1800.0f + 120.0f));

    SpinTo(5);
    h.StepSeconds(5.1f);
    EXPECT_EQ(Granted(), 1);
    // The first spin left 1920°, and the second adds 1800° and five segments, 300°. The total of
    // 4020° is eleven turns and 60°, which gives the 300° checked below.
    EXPECT_FLOAT_EQ(land->GetComponent<engine::RectTransform>()->localRotationZ(), -(1920.0f + 1800.0f + 300.0f));
    // Segment j sits j × 60° clockwise of segment 0, so the wheel turned back by 60° has 1 on top.
    EXPECT_NEAR(TurnedFrom(land), 360.0f - 60.0f, 0.01f);
}

// Switching the object off and on runs its enabling code a second time. That must neither put the
// prize order back to 0, 1, 2 while the wheel still shows segment 2, nor bind the spin button
// twice.
TEST_F(SixSegmentWheel, AWheelEnabledAgainKeepsItsSegmentsAndGrantsWhatItShows) {
    SpinTo(2);
    h.StepSeconds(5.1f);
    engine::SceneObject* object = h.Find("SpinHandler");
    object->SetActive(false);
    object->SetActive(true);
    h.Component<game::SpinHandler>("SpinHandler").OnShowSpinner();
    h.StepSeconds(0.3f);
    EXPECT_EQ(Wheel().prizeList, (std::vector<int32_t>{2, 3, 4, 5, 0, 1}));
    // An offset of 1 from segment 2 is segment 3. The wheel has then turned 1920° + 1860° = 3780°,
    // ten turns and 180°, hence the expected 360° - 3 × 60°.
    SpinTo(1);
    h.StepSeconds(5.1f);
    EXPECT_EQ(Granted(), 3);
    EXPECT_NEAR(TurnedFrom(h.Find(std::string(kPanel) + "/Wheel")), 360.0f - 3 * 60.0f, 0.01f);
    // The bus is not cleared in this test, so the two messages are one from each SpinTo.
    EXPECT_EQ(h.bus().Count(game::OnSpinnerGiveReward), 2u) << "one button press, one spin";
}

// UIDG gets a button and a spinner by handle and must connect them by itself. The extra button
// lies outside the popup, and the wheel's own panel is never opened here.
TEST(SpinBinder, AnotherButtonBoundToTheWheelSpinsIt) {
    harness::Harness h;
    h.Register("Wheel", [](engine::Scene& scene) {
        scenes::BuildSpinWheel(scene, SixSegments());
        engine::SceneObject& extra = scene.CreateObject("ExtraSpin");
        auto& button = extra.AddComponent<engine::Button>();
        auto& binder = extra.AddComponent<game::UIDG>();
        binder.spinButton = button.GetHandle<engine::Button>();
        // The lookup works only after BuildSpinWheel has created SpinHandler in the same scene.
        binder.spinner = scene.Find("SpinHandler")->GetComponent<game::SpinnerDG>()->GetHandle<game::SpinnerDG>();
    });
    h.Load("Wheel");
    h.engine().GetBus().Send(game::ad_messages::OnWatchAndSpin, engine::Payload(0));
    ASSERT_TRUE(h.Click("ExtraSpin"));
    EXPECT_TRUE(h.Component<game::SpinnerDG>("SpinHandler").isRotating);
}

// Runs the wheel inside the full MainScene with its shop, cards, deals and saves. Enter is
// separate from SetUp because a test that restarts the app has to load the scene again. The
// accessors look their component up at each call, so they can be used again after such a reload.
struct WheelInWorld : ::testing::Test {
    harness::Harness h{RegisterAllScenes};
    void SetUp() override { Enter(); }
    void Enter() {
        h.Load("MainScene");
        h.StepSeconds(1.2f);
    }
    game::SpinHandler& Handler() { return h.Component<game::SpinHandler>("SpinHandler"); }
    game::SpinnerDG& Wheel() { return h.Component<game::SpinnerDG>("SpinHandler"); }
    engine::MessageBus& Bus() { return h.engine().GetBus(); }
    // Sends the reward message directly, so a test gets a chosen prize without a payment, a draw
    // or the wait for the turn.
    void Grant(int segment) { Bus().Send(game::OnSpinnerGiveReward, engine::Payload(segment)); }
    // The shipped table's segment of this kind and amount.
    int Segment(const std::string& kind, double amount) {
        // Looks the index up by content, so reordering the rows of the table does not break the
        // tests. If nothing matches, the test is marked failed but goes on with segment 0.
        const auto& kinds = Handler().Rewards;
        for (size_t j = 0; j < kinds.size(); ++j) {
            if (kinds[j] == kind && Handler().giveRewards[j] == amount) return static_cast<int>(j);
        }
        ADD_FAILURE() << "no " << kind << " segment of " << amount;
        return 0;
    }
    // Puts a countdown straight into the handler's fields. No reward message is sent, so the time
    // left can be any value and not just one the table offers.
    void Run(double multiplier, float seconds) {
        Handler().TotalMultiplier = multiplier;
        Handler().timeEventHolder = seconds;
        Handler().startSpinner = true;
    }
    void AddTimeReply() { Bus().Send(game::ad_messages::OnWatchAndSpinAddTime, engine::Payload(0)); }
    // Counts the requests made so far to the deals address. A test takes the number before and
    // after a step and compares the two.
    size_t DealChecks() {
        const std::string& url = h.Component<game::WeekendDealsHandler>("WeekendDealsHandler").url;
        return h.platform().scriptedHttp()->RequestCount(url);
    }
    // The device clock follows game time as it does in the app.
    void PlaySeconds(float seconds) {
        for (float t = 0.0f; t < seconds; t += harness::Harness::kFrame) {
            h.AdvanceClock(harness::Harness::kFrame);
            h.Step();
        }
    }
};

// A running x3 with 10000 s left gives way to x2 with that segment's own seconds; neither the
// factors nor the times are added up. No frame is stepped after the grant, so the fields, the save
// and the label must all be set while the message is handled.
TEST_F(WheelInWorld, ANewMultiplierReplacesTheRunningOne) {
    Run(3.0, 10000.0f);
    Grant(Segment("Multiplier", 2.0));
    const float seconds = Handler().givetimeEvent[static_cast<size_t>(Segment("Multiplier", 2.0))];
    EXPECT_EQ(Handler().TotalMultiplier, 2.0);
    EXPECT_EQ(Handler().timeEventHolder, seconds);
    EXPECT_EQ(h.store().Load("SpinMultiplierMainScene", 0.0), 2.0);
    EXPECT_EQ(h.store().Load("SpinMultiplierTimeMainScene", 0.0f), seconds);
    EXPECT_EQ(h.Text(Defaults("Time-x/Multiplier")), "x2");
    EXPECT_TRUE(h.Active(std::string(kPanel) + "/Wheel"));
    // A multiplier leaves the wheel in view; the prize popup belongs to the diamond and time-warp
    // prizes.
    EXPECT_FALSE(h.Active(std::string(kPanel) + "/PrizePopup"));
}

TEST_F(WheelInWorld, AddTimeVideosAddFourHoursOnlyToARunningMultiplier) {
    Run(2.0, 100.0f);
    AddTimeReply();
    AddTimeReply();
    // Each reply adds 14400 s, so 100 s becomes 28900 s. The limit starts at 5 and loses one per
    // reply, which leaves 3.
    EXPECT_FLOAT_EQ(Handler().timeEventHolder, 100.0f + 2 * 14400.0f);
    EXPECT_EQ(Wheel().adLimit, 3);
    EXPECT_EQ(h.store().Load("SpinAdLimit_MainScene", 0), 3);

    // A reply that comes after the multiplier ran out adds nothing and spends nothing.
    Handler().timeEventHolder = 0.01f;
    h.StepSeconds(0.1f);
    ASSERT_FALSE(Handler().startSpinner);
    AddTimeReply();
    // Half a second outlasts the 0.25 s refresh, so a delayed change to the time or the limit
    // would show in the checks below.
    h.StepSeconds(0.5f);
    EXPECT_EQ(Handler().timeEventHolder, 0.0f);
    EXPECT_EQ(Handler().TotalMultiplier, 0.0);
    EXPECT_EQ(Wheel().adLimit, 3);
    // The default of -1 tells a saved 0 from a key that was not saved.
    EXPECT_EQ(h.store().Load("SpinMultiplierTimeMainScene", -1.0f), 0.0f);
}

// The card sums the two sources rather than multiplying them: a boost of 2 and a wheel prize of 3
// give 5, not 6. When the countdown ends, just the wheel's 3 is taken away.
TEST_F(WheelInWorld, TheCardsAddTheWheelMultiplierToTheBoost) {
    Bus().Send("OnSetAdMultiplier", engine::Payload(2.0));
    Grant(Segment("Multiplier", 3.0));
    h.StepSeconds(1.1f);
    const auto& card = h.Component<game::GeneratorScript>("Generators/LandScape/Miner");
    EXPECT_EQ(card.TotalMultiplierAdditive, 5.0);
    Handler().timeEventHolder = 0.01f;
    h.StepSeconds(1.1f);
    EXPECT_EQ(card.TotalMultiplierAdditive, 2.0) << "the term goes back once the wheel's multiplier ends";
}

// An end found on return must stay silent, unlike an end during play. Each case pauses, moves the
// device clock and resumes, then plays just over a second so that a late offer or deal check would
// appear.
TEST_F(WheelInWorld, ACountdownIsCaughtUpAfterTheBackground) {
    struct Case {
        const char* what;
        double away;
        bool running;
        float left;
    };
    const Case cases[] = {
        {"back an hour later: ended, quietly", 3600.0, false, 0.0f},
        {"back 2000 s later: the time away is taken off", 2000.0, true, 1599.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bus().Send(game::messages::OnStartSpinBtn, engine::Payload(0));
        Run(2.0, 3600.0f);
        h.Pause();
        h.AdvanceClock(c.away);
        // Taken before Resume, so a request sent by the resume itself would be counted too.
        const size_t checks = DealChecks();
        h.Resume();
        PlaySeconds(1.05f);
        EXPECT_EQ(Handler().startSpinner, c.running);
        EXPECT_NEAR(Handler().timeEventHolder, c.left, 0.1f);
        if (!c.running) {
            EXPECT_EQ(h.store().Load("SpinMultiplierMainScene", -1.0), 0.0);
            EXPECT_EQ(h.store().Load("SpinMultiplierTimeMainScene", -1.0f), 0.0f);
        }
        EXPECT_FALSE(h.Active(Defaults("SpinAgainNotice"))) << "no offer after a catch-up";
        EXPECT_FALSE(Handler().activePopup);
        EXPECT_EQ(DealChecks(), checks) << "no deal check after a catch-up";
        // Stops the second case's countdown as well, so nothing keeps running past the end of its
        // case.
        Handler().startSpinner = false;
    }
}

TEST_F(WheelInWorld, AnEndedMultiplierStaysEndedWithTheClockSetBack) {
    Run(2.0, 5.0f);
    h.StepSeconds(5.5f);
    ASSERT_FALSE(Handler().startSpinner);
    // Quit, set the clock back an hour, play again: the time away reads -3600 s.
    h.Restart();
    // Subtracting an absence of -3600 s from the 0 s left would give 3600 s and bring the ended
    // multiplier back to life.
    h.AdvanceClock(-3600.0);
    Enter();
    EXPECT_FALSE(Handler().startSpinner);
    EXPECT_EQ(Handler().timeEventHolder, 0.0f);
    EXPECT_EQ(h.store().Load("SpinMultiplierTimeMainScene", -1.0f), 0.0f);
    EXPECT_FALSE(Handler().activePopup);
}

TEST_F(WheelInWorld, TheCountdownReadsTotalHoursOnTheWheelAndTheButton) {
    Bus().Send(game::messages::OnStartSpinBtn, engine::Payload(0));
    EXPECT_EQ(h.Text(std::string(kFreeSpin) + "/Text"), "Spin Now!");
    // This is 90061.5 s. The extra half second keeps the one frame stepped below from crossing
    // into the next second. The hours run past 24 instead of turning into days.
    Run(2.0, 25 * 3600.0f + 61.5f);
    h.Step();
    EXPECT_EQ(h.Text(Defaults("Time-x/Time")), "25:01:01");
    EXPECT_EQ(h.Text(std::string(kFreeSpin) + "/Text"), "25:01:01");
}

// Follows an end that happens while the player is in the game, the counterpart of the silent
// catch-up after the background.
TEST_F(WheelInWorld, FreeSpinsUnlockWithTheTutorialAndAnEndInPlayOffersANewSpinAndTheDeal) {
    EXPECT_FALSE(h.Active(kFreeSpin)) << "hidden from a beginner";
    Bus().Send(game::messages::OnStartSpinBtn, engine::Payload(0));
    EXPECT_TRUE(h.Active(kFreeSpin));
    Grant(Segment("Multiplier", 2.0));
    // The panel is closed first, so finding it active at the end means that the ended multiplier
    // opened it again.
    ASSERT_TRUE(h.Click(std::string(kPanel) + "/ExitBtn"));
    Handler().timeEventHolder = 0.5f;
    const size_t checks = DealChecks();
    h.StepSeconds(1.5f);
    EXPECT_FALSE(Handler().startSpinner);
    EXPECT_TRUE(h.Active(Defaults("SpinAgainNotice")));
    EXPECT_TRUE(h.Active(kPanel));
    EXPECT_TRUE(Handler().activePopup);
    EXPECT_GT(DealChecks(), checks);
    EXPECT_EQ(h.Text(std::string(kFreeSpin) + "/Text"), "Spin Now!");
    EXPECT_EQ(h.Text(Defaults("Time-x/Multiplier")), "x0");
}

TEST_F(WheelInWorld, TheRatePromptSeesTheOpenWheelAndLetsItOfferANewSpin) {
    auto& rate = h.Component<game::RateReviewScript>("RateReviewHandler");
    // Both callbacks must be bound by the scene before the test calls them. The assertion stops
    // the test here if either is empty.
    ASSERT_TRUE(rate.spinPopupOpen && rate.OnCheckforSpinAgain);
    Bus().Send(game::messages::OnStartSpinBtn, engine::Payload(0));
    ASSERT_TRUE(h.Click(kFreeSpin));
    EXPECT_TRUE(rate.spinPopupOpen());
    ASSERT_TRUE(h.Click(std::string(kPanel) + "/ExitBtn"));
    EXPECT_FALSE(rate.spinPopupOpen());
    rate.OnCheckforSpinAgain();
    EXPECT_TRUE(h.Active(Defaults("SpinAgainNotice")));
    EXPECT_TRUE(rate.spinPopupOpen());
}

// Checks both kinds of prize that use the popup. For these the popup takes the wheel's place until
// its button is pressed.
TEST_F(WheelInWorld, DiamondsAndTimeWarpsShowThePrizeAndPay) {
    const double diamonds = h.Component<game::MoneyManager>("Managers/MoneyManager").TotalGold;
    Grant(Segment("Chips", 10.0));
    EXPECT_EQ(h.Component<game::MoneyManager>("Managers/MoneyManager").TotalGold, diamonds + 10.0);
    EXPECT_TRUE(h.Active(std::string(kPanel) + "/PrizePopup"));
    EXPECT_FALSE(h.Active(std::string(kPanel) + "/Wheel"));
    EXPECT_EQ(h.Text(std::string(kPanel) + "/PrizePopup/RewardText"), "10 Diamond");
    ASSERT_TRUE(h.Click(std::string(kPanel) + "/PrizePopup/okaybtn"));
    EXPECT_TRUE(h.Active(std::string(kPanel) + "/Wheel"));

    // The warp is paid by the shop of the world while its screen is closed: two hours of a
    // managed first card.
    Bus().Send("OnHireManagerMiner", engine::Payload(0));
    h.StepSeconds(0.2f);
    ASSERT_FALSE(h.Active("ShopScreen/LandScape/ShopPanel"));
    // Hiring and the steps after it may have paid money already; clearing the record makes the
    // last payment below the warp's own.
    h.bus().Clear();
    Grant(Segment("TimeWarp", 2.0));
    const auto& card = h.Component<game::GeneratorScript>("Generators/LandScape/Miner");
    // Earnings per cycle divided by the cycle's time give a rate per second, and two hours are
    // 7200 of those seconds.
    const double expected = card.earningsPerCycle / static_cast<double>(card.tempTime) * 3600.0 * 2.0;
    // An expected sum of 0 would let a warp that pays nothing pass.
    ASSERT_GT(expected, 0.0);
    ASSERT_NE(h.bus().Last("OnIncrementMoney"), nullptr);
    EXPECT_DOUBLE_EQ(h.bus().Last("OnIncrementMoney")->payload.AsDouble().value_or(-1.0), expected);
    EXPECT_EQ(h.Text(std::string(kPanel) + "/PrizePopup/RewardText"), "2 Hours Time-Warp");
}

TEST_F(WheelInWorld, EachSceneKeepsItsOwnAddTimeLimit) {
    EXPECT_EQ(h.store().Load("SpinAdLimit_MainScene", 0), 5) << "written by the first refresh";
    // Different values under the two scene keys show that MainScene reads its own and leaves the
    // other alone. The restart makes the wheel take its limit from the save and not from memory.
    h.store().Save("SpinAdLimit_MainScene", 1);
    h.store().Save("SpinAdLimit_Las Vegas", 2);
    h.Restart();
    Enter();
    EXPECT_EQ(h.store().Load("SpinAdLimit_Las Vegas", 0), 2);
    EXPECT_EQ(Wheel().adLimit, 1);

    // The button needs an available ad, a running multiplier and a limit above 0. The first two
    // are set up here, so the last decides when it goes grey.
    h.Component<game::AdManagerScript>("Managers/AdManager").ifHasAdsAvailable = true;
    Grant(Segment("Multiplier", 2.0));
    Handler().OnShowSpinner();
    h.StepSeconds(0.3f);
    const auto* addTime = h.Find(Defaults("AddTimeBtn"))->GetComponent<engine::Button>();
    ASSERT_TRUE(addTime->interactable());
    EXPECT_EQ(h.Text(Defaults("Count")), "You have 1 more ads bonuses that you can use today!");
    AddTimeReply();
    // 0.2 s falls short of the 0.25 s wait, and the further 0.1 s passes it. The limit has gone
    // from 1 to 0 by then.
    h.StepSeconds(0.2f);
    EXPECT_TRUE(addTime->interactable()) << "the refresh waits 0.25 s";
    h.StepSeconds(0.1f);
    EXPECT_FALSE(addTime->interactable());
    EXPECT_EQ(h.Text(Defaults("Count")), "");
    EXPECT_EQ(h.store().Load("SpinAdLimit_MainScene", -1), 0);
}

// The shipped prize table, and what the reader refuses.
TEST(WheelTable, TheShippedTableKeepsItsCountsRangesAndRarity) {
    engine::Result<scenes::WheelTable> table = scenes::WheelTable::Read(scenes::WheelTable::DefaultFile());
    ASSERT_TRUE(table) << table.message();
    EXPECT_EQ(table->defaultAngle, 1800.0f);
    EXPECT_EQ(table->segments.size(), 8u);
    // Richer is rarer: within a kind, a larger prize never has a larger weight.
    auto worth = [](const scenes::WheelTable::Segment& s) {
        // Makes prizes of one kind comparable. A multiplier is worth its gain over x1 times its
        // duration: x3 for 1800 s gives 2 × 1800 = 3600.
        return s.kind == "Multiplier" ? (s.amount - 1.0) * static_cast<double>(s.seconds) : s.amount;
    };
    // Goes through all ordered pairs, so each pair is seen both ways round and the order of the
    // rows does not matter. Rows of equal worth are not compared by weight.
    for (const auto& a : table->segments) {
        for (const auto& b : table->segments) {
            if (a.kind == b.kind && worth(a) > worth(b)) {
                EXPECT_LE(a.weight, b.weight) << a.kind << " " << a.amount;
            }
        }
    }
}

TEST(WheelTable, ARowThatWouldGrantNothingOrMisleadIsRefused) {
    std::ifstream in(scenes::WheelTable::DefaultFile());
    std::stringstream text;
    text << in.rdbuf();
    const std::string shipped = text.str();
    // Changes the first occurrence only, so each case differs from the shipped text in a single
    // place. If the pattern is gone from the file, the failure names it and the text comes back
    // unchanged.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string out = shipped;
        const size_t at = out.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? out : out.replace(at, from.size(), to);
    };
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // Rows are counted from 0 in the expected paths. Among the limits tried, 20000 s exceeds four
    // hours, 14400 s, and 1750° is no whole number of turns while 1800° is five.
    const Case cases[] = {
        {"a cash segment", replaced(R"("kind": "Chips", "amount": 5)", R"("kind": "Cash", "amount": 5)"), "segments[1].kind"},
        {"a multiplier of 1", replaced(R"("amount": 3, "seconds": 1800)", R"("amount": 1, "seconds": 1800)"), "segments[2].amount"},
        {"a multiplier beyond four hours", replaced(R"("seconds": 7200)", R"("seconds": 20000)"), "segments[4].seconds"},
        {"half a diamond", replaced(R"("amount": 10,)", R"("amount": 10.5,)"), "segments[5].amount"},
        {"a negative weight", replaced(R"("weight": 28)", R"("weight": -1)"), "segments[0].weight"},
        {"part turns", replaced(R"("defaultAngle": 1800)", R"("defaultAngle": 1750)"), "defaultAngle"},
        {"one segment",
         R"({"defaultAngle": 1800, "icons": ["a", "b", "c"], "segments": [{"kind": "Chips", "amount": 5, "weight": 1, "colour": "#FFFFFF"}]})",
         "segments"},
        {"no weight at all",
         R"({"defaultAngle": 1800, "icons": ["a", "b", "c"], "segments": [{"kind": "Chips", "amount": 5, "weight": 0, "colour": "#FFFFFF"}, {"kind": "Chips", "amount": 6, "weight": 0, "colour": "#FFFFFF"}]})",
         "segments"},
    };
    for (const Case& c : cases) {
        engine::Result<scenes::WheelTable> table = scenes::WheelTable::Parse(c.text, "wheel/wheel.json");
        ASSERT_FALSE(table) << c.what;
        // The opening quote ties the match to the start of the path named in the message, so each
        // refusal must point at the field that caused it.
        EXPECT_NE(table.message().find(std::string("\"") + c.message), std::string::npos) << c.what << ": " << table.message();
    }
}

}  // namespace
}  // namespace scenes_test
