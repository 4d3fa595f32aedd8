// The rate prompt in "MainScene": the promise of 12 hours, then 24 after "Later"; "Yes" opens
// the store page, pays managed income on the return and never asks again; the wait counts only
// in managed play, is caught up after time away and never ends over the open wheel; and the
// main screen and the offline earnings as the places it may show.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "game/common/time_stamp.h"
#include "game/economy/game_manager.h"
#include "game/economy/generator_script.h"
#include "game/economy/money_manager.h"
#include "game/services/rate_review_script.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace scenes_test {

namespace {

constexpr const char* kPrompt = "RateReviewHandler/LandScape/RatePanel/RatePopup";
constexpr const char* kPromptBody = "RateReviewHandler/LandScape/RatePanel/RatePopup/Window/Body";
constexpr const char* kThanks = "RateReviewHandler/LandScape/RatePanel/ThanksPopup";
// Save key that marks the first business as managed; without a manager the prompt's wait does not
// fall.
constexpr const char* kFirstManager = "btnName_Miner?tag=HasManager";
constexpr const char* kStorePage = "https://www.example.com/idle-empire/store?id=com.example.idleempire";

// The four generator values the time-warp sum depends on, with cycle in seconds.
struct Card {
    double perCycle;
    float cycle;
    bool manager;
    bool owned;
};

struct RatePromptTest : ::testing::Test {
    harness::Harness h{RegisterAllScenes};
    // Counts the calls to the hook that Enter installs. Entering may already raise it, so tests
    // that check the count set it to 0 first.
    int spinOffers = 0;

    // Past the tutorial, with the first business (owned from the start) managed.
    void SetUp() override {
        // The flags and the manager are saved before any load, since the scene takes its state
        // from the store when it starts.
        h.store().Save("TotalTutorial", std::vector<bool>(14, true));
        h.store().Save(kFirstManager, true);
    }
    game::MoneyManager& Wallet() { return h.Component<game::MoneyManager>("Managers/MoneyManager"); }
    game::RateReviewScript& Rate() { return h.Component<game::RateReviewScript>("RateReviewHandler"); }
    // Into the world, past the offline earnings' turn (no time away: it calls the prompt's check).
    void Enter() {
        h.Load("MainScene");
        // Set after the load, because the load creates the component, and before the frames, so
        // that the check made during them already finds this hook.
        Rate().OnCheckforSpinAgain = [this] { ++spinOffers; };
        h.StepSeconds(1.2f);
    }
    // Every card as given, the rest without a manager.
    void SetCards(const std::vector<Card>& cards) {
        // Overwrites the live generators. Cards beyond the given list get zero profit, a 1 s
        // cycle, no manager and no owner, so they add nothing to the sum.
        for (size_t i = 0; i < Rate().generatorsObj.size(); ++i) {
            game::GeneratorScript* card = Rate().generatorsObj[i].Get();
            const Card c = i < cards.size() ? cards[i] : Card{0.0, 1.0f, false, false};
            card->earningsPerCycle = c.perCycle;
            card->tempTime = c.cycle;
            card->hasManagerGen = c.manager;
            card->isActiveGen = c.owned;
        }
    }
    bool Shown() { return h.Active(kPrompt); }
    std::string Promise() { return h.Text(std::string(kPromptBody) + "/RewardText"); }
    void Answer(const char* button) { ASSERT_TRUE(h.Click(std::string(kPromptBody) + "/Buttons/" + button)); }
    // Runs the wait out in managed play.
    void FallDue() {
        // 0.6 s of frames carry a wait of 0.5 s below zero. This works only while the wait may
        // fall: with a manager hired and tutorial step 3 done, as SetUp leaves it.
        Rate().timeShowup = 0.5f;
        h.StepSeconds(0.6f);
    }
    size_t Reports(const char* parameter) {
        size_t n = 0;
        for (const auto& record : h.bus().Sent("OnGA_Report_New")) {
            // Reports whose payload is not a list of strings, or not exactly a pair, are skipped
            // and not treated as failures.
            const auto* pair = record.payload.AsStrings();
            if (pair && pair->size() == 2 && (*pair)[0] == "Rating_v3" && (*pair)[1] == parameter) ++n;
        }
        return n;
    }
    size_t Paid(double amount) {
        size_t n = 0;
        // Exact comparison is enough because the tests take the expected amount from
        // OnTimeWarpHours, the script's own sum. A payload without a number compares unequal.
        for (const auto& record : h.bus().Sent("OnIncrementMoney")) n += record.payload.AsDouble() == amount ? 1 : 0;
        return n;
    }
    // A trip to the background with no clock advance in between, which is all the script needs to
    // notice that the player came back from the store page.
    void Return() {
        h.Pause();
        h.Resume();
    }
};

TEST_F(RatePromptTest, TheFirstWaitIsTheTablesAndTheMainScreenMayShowThePromptOnceTheOfflineTurnIsOver) {
    // Loads without Enter, because the state before the offline earnings' turn is checked as well:
    // the wait is running but clearToShow is still false.
    h.Load("MainScene");
    EXPECT_NEAR(Rate().timeShowup, 3600.0f, 0.1f);
    EXPECT_TRUE(Rate().OnStartTime);
    EXPECT_FALSE(Rate().clearToShow);
    h.StepSeconds(1.2f);
    EXPECT_TRUE(Rate().clearToShow) << "the offline earnings found no time away and called the check";
    EXPECT_EQ(Rate().GplayRateMeLink, kStorePage);
}

TEST_F(RatePromptTest, CollectingTheOfflineEarningsIsAPlaceWhereTheDuePromptShows) {
    Enter();
    Rate().timeShowup = 1e6f;  // not run out by the time away
    h.Pause();
    // Two hours away are enough for an offline earnings offer, which holds the screen until it is
    // collected.
    h.AdvanceClock(7200.0);
    h.Resume();
    // Enter has already left this flag set. Lowering it by hand lets the check below prove that
    // the return did not set it again.
    Rate().clearToShow = false;
    h.StepSeconds(1.6f);
    ASSERT_EQ(h.bus().Count("OnCheckReward"), 1u);
    EXPECT_FALSE(Rate().clearToShow) << "the offer is up, so the check was not called";
    FallDue();
    // The prompt is due but has no place to show yet: hasRateReview remembers it until the
    // collection below calls the check.
    EXPECT_TRUE(Rate().hasRateReview);
    EXPECT_FALSE(Shown());
    h.Component<game::GameManager>("Managers/GameManager").OnCollectOffline();
    EXPECT_TRUE(Shown());
}

TEST_F(RatePromptTest, TwelveHoursArePromisedFirstAndTwentyFourAfterLaterWhichPaysThemOnTheReturn) {
    Enter();
    FallDue();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Promise(), "+12 hours Time-warp.");
    EXPECT_EQ(Reports("ShowingRatePopup_v3"), 1u);

    spinOffers = 0;
    Answer("NoBtn");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(spinOffers, 1) << "closing the prompt offers a new spin";
    EXPECT_EQ(Reports("Later_RateTheApp_v3"), 1u);
    EXPECT_EQ(*h.bus().Last("OnTapGA_Report")->payload.AsString(), "Later_RateTheApp");
    EXPECT_TRUE(h.store().Exists("firstRateReviewSetTimeV2"));
    // 24 hours in seconds, written to the store as soon as "Later" is pressed and not at the next
    // background.
    EXPECT_EQ(h.store().Load("RateReviewSetTimeV2", 0.0f), 86400.0f);
    EXPECT_EQ(Rate().timeShowup, 86400.0f);
    // Put off for a day: the next place a popup may show asks nothing.
    Rate().OnCheckIfHasRateReview();
    EXPECT_FALSE(Shown());

    FallDue();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Promise(), "+24 hours Time-warp.");
    Answer("YesBtn");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(h.engine().GetDevice().TakeOpenedLinks(), (std::vector<std::string>{kStorePage}));
    EXPECT_TRUE(h.store().Exists("HasRateReviewSetTime"));
    EXPECT_EQ(Reports("GiveReward_v3"), 0u) << "paid on the return from the store page";

    Return();
    // The expected amount is the script's own sum, so this test is about when and how often it is
    // paid; the figures themselves are checked in the reward test below.
    const double day = Rate().OnTimeWarpHours(24);
    EXPECT_GT(day, 0.0);
    EXPECT_EQ(Paid(day), 1u);
    EXPECT_TRUE(h.Active(kThanks));
    EXPECT_EQ(h.Text(std::string(kThanks) + "/Window/Body/Message"),
              "Thank you for rating our GAME! You get $" + Wallet().GEtNumberNoDecimal(day) + " from 24 hours Time-warp.");
    EXPECT_EQ(Reports("GiveReward_v3"), 1u);
    // A second return finds the reward already given, so neither the payment nor the report may be
    // repeated.
    Return();
    EXPECT_EQ(Paid(day), 1u) << "paid once";
    EXPECT_EQ(Reports("GiveReward_v3"), 1u);
    ASSERT_TRUE(h.Click(std::string(kThanks) + "/Window/Body/YesBtn"));
    EXPECT_FALSE(h.Active(kThanks));
}

TEST_F(RatePromptTest, YesOnTheFirstPromptPaysTwelveHoursAndNoPromptFollows) {
    Enter();
    FallDue();
    Answer("YesBtn");
    Return();
    EXPECT_GT(Rate().OnTimeWarpHours(12), 0.0);
    EXPECT_EQ(Paid(Rate().OnTimeWarpHours(12)), 1u);
    EXPECT_TRUE(h.store().Exists("firstRateReviewSetTimeV2"));

    h.Restart();
    // A saved wait of 0 would make the prompt due for a player who has not answered; here the
    // earlier "Yes", kept in the store across the restart, has to win.
    h.store().Save("RateReviewSetTimeV2", 0.0f);  // even with a wait run out on file
    Enter();
    EXPECT_FALSE(Rate().OnStartTime);
    h.StepSeconds(5.0f);
    Rate().OnCheckIfHasRateReview();
    EXPECT_FALSE(Shown());
}

TEST_F(RatePromptTest, TheRewardCountsOnlyOwnedManagedCardsWithARateToPay) {
    struct Case {
        const char* name;
        std::vector<Card> cards;
        double twelveHours;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // 12 hours are 43200 s. 100 per 2 s is 50 a second, or 2,160,000; 50 per 10 s is 5 a second,
    // or 216,000; together 2,376,000. In the next four cases the second card must drop out whole,
    // leaving 2,160,000. A 0 s cycle would otherwise divide by zero, and an infinite profit would
    // make the whole sum infinite.
    const Case cases[] = {
        {"100 per 2 s and 50 per 10 s", {{100.0, 2.0f, true, true}, {50.0, 10.0f, true, true}}, 2376000.0},
        {"a managed card not owned", {{100.0, 2.0f, true, true}, {50.0, 10.0f, true, false}}, 2160000.0},
        {"an owned card without a manager", {{100.0, 2.0f, true, true}, {50.0, 10.0f, false, true}}, 2160000.0},
        {"a 0 s cycle", {{100.0, 2.0f, true, true}, {50.0, 0.0f, true, true}}, 2160000.0},
        {"an endless profit", {{100.0, 2.0f, true, true}, {inf, 10.0f, true, true}}, 2160000.0},
        {"no managed card", {}, 0.0},
    };
    Enter();
    for (const Case& c : cases) {
        SetCards(c.cards);
        EXPECT_DOUBLE_EQ(Rate().OnTimeWarpHours(12), c.twelveHours) << c.name;
    }
}

TEST_F(RatePromptTest, TheWaitFallsOnlyInManagedPlayOnceStepThreeIsDone) {
    struct Case {
        const char* name;
        bool manager;
        bool stepThree;
        bool falls;
    };
    const Case cases[] = {
        {"managed play", true, true, true},
        {"no manager hired", false, true, false},
        {"step 3 not done", true, false, false},
    };
    for (const Case& c : cases) {
        // A new harness for each case keeps one case's saved manager and flags from reaching the
        // next.
        harness::Harness fresh{RegisterAllScenes};
        std::vector<bool> flags(14, true);
        flags[3] = c.stepThree;
        fresh.store().Save("TotalTutorial", flags);
        if (c.manager) fresh.store().Save(kFirstManager, true);
        fresh.Load("MainScene");
        auto& rate = fresh.Component<game::RateReviewScript>("RateReviewHandler");
        rate.timeShowup = 100.0f;
        // 0.25 has an exact binary form, so 40 frames take 100 down to exactly 90 and the check
        // below can use plain equality.
        fresh.StepSeconds(10.0f, 0.25f);
        EXPECT_EQ(rate.timeShowup, c.falls ? 90.0f : 100.0f) << c.name;
    }
}

TEST_F(RatePromptTest, APromptDueUnderTheOpenWheelShowsInTheFrameAfterItCloses) {
    Enter();
    bool wheelOpen = true;
    // The lambda holds a reference to the local flag, so changing wheelOpen later is seen at the
    // script's next question.
    Rate().spinPopupOpen = [&wheelOpen] { return wheelOpen; };
    FallDue();
    h.StepSeconds(2.0f);
    EXPECT_FALSE(Shown());
    // While the wheel is open the prompt is not even marked as due; only the falling wait records
    // that its time has come.
    EXPECT_FALSE(Rate().hasRateReview);
    EXPECT_LT(Rate().timeShowup, 0.0f) << "it goes on falling while the wheel is open";
    wheelOpen = false;
    h.Step();
    EXPECT_TRUE(Shown());
    // Showing the prompt starts a new wait of an hour and saves it at once, so a prompt left
    // unanswered comes back later.
    EXPECT_EQ(Rate().timeShowup, 3600.0f);
    EXPECT_EQ(h.store().Load("RateReviewSetTimeV2", 0.0f), 3600.0f);
}

TEST_F(RatePromptTest, TheTimeAwayIsTakenOffTheSavedWaitWhenTheWorldStarts) {
    struct Case {
        const char* name;
        double stampAgo;  // below 0: no stamp
        bool due;
        float left;
    };
    // 1000 - 400 leaves 600 s. 2000 s away use up the wait, so the prompt is due and the running
    // value goes back to 3600. A saved wait without a stamp counts as run out.
    const Case cases[] = {
        {"400 s away from 1000", 400.0, false, 600.0f},
        {"2000 s away from 1000", 2000.0, true, 3600.0f},
        {"no stamp", -1.0, true, 3600.0f},
    };
    for (const Case& c : cases) {
        harness::Harness fresh{RegisterAllScenes};
        fresh.store().Save("TotalTutorial", std::vector<bool>(14, true));
        fresh.store().Save("RateReviewSetTimeV2", 1000.0f);
        if (c.stampAgo >= 0.0) {
            // The stamp is written first and the clock moved afterwards, so the script measures
            // exactly stampAgo seconds away.
            fresh.store().Save("RateReviewTimeLeftOffline", game::TimeStamp::Now(fresh.clock()));
            fresh.AdvanceClock(c.stampAgo);
        }
        fresh.Load("MainScene");
        auto& rate = fresh.Component<game::RateReviewScript>("RateReviewHandler");
        EXPECT_EQ(rate.hasRateReview, c.due) << c.name;
        // A due prompt stops the countdown until it has been shown.
        EXPECT_EQ(rate.OnStartTime, !c.due) << c.name;
        EXPECT_NEAR(rate.timeShowup, c.left, 0.01f) << c.name;
        if (c.due) {
            // The store keeps 0 while the prompt is due, although the running value already reads
            // 3600; a player who quits before seeing it still has it due at the next start.
            EXPECT_EQ(fresh.store().Load("RateReviewSetTimeV2", -1.0f), 0.0f) << c.name;
        }
        fresh.StepSeconds(1.2f);
        EXPECT_EQ(fresh.Active(kPrompt), c.due) << c.name << ": shown at the offline earnings' turn";
    }
}

TEST_F(RatePromptTest, TheBackgroundSavesTheWaitAndTheReturnTakesTheTimeAwayOff) {
    Enter();
    Rate().timeShowup = 1000.0f;
    h.StepSeconds(100.0f, 0.25f);
    h.Pause();
    // 1000 s less the 100 s played. Quarter-second frames keep the float exact here as well.
    EXPECT_EQ(h.store().Load("RateReviewSetTimeV2", 0.0f), 900.0f);
    h.AdvanceClock(300.0);
    h.Resume();
    // 900 s saved less the 300 s away; the countdown then goes on by itself.
    EXPECT_NEAR(Rate().timeShowup, 600.0f, 0.01f);
    EXPECT_TRUE(Rate().OnStartTime);
}

TEST_F(RatePromptTest, WithNothingDueTheCheckOffersANewSpinOnceTheWheelsStepsAreDone) {
    Enter();
    spinOffers = 0;
    Rate().OnCheckIfHasRateReview();
    EXPECT_EQ(spinOffers, 1);
    EXPECT_FALSE(Shown());

    std::vector<bool> flags(14, true);
    flags[10] = false;
    // Saved after the scene has started: the check reads the tutorial flags from the store when it
    // is called, so a missing step 10 stops the spin offer at once.
    h.store().Save("TotalTutorial", flags);
    Rate().OnCheckIfHasRateReview();
    EXPECT_EQ(spinOffers, 1);
}

TEST(RatePromptWorlds, OnlyTheFirstWorldHasThePrompt) {
    harness::Harness h{RegisterAllScenes};
    h.Load("Las Vegas");
    EXPECT_EQ(h.Find("RateReviewHandler"), nullptr);
}

}  // namespace
}  // namespace scenes_test
