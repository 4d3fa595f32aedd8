// The free gift and the daily reward in "MainScene": the gift's first-run gap, its cooldown
// across the background, one payment per offer, the shared place with the daily reward; the
// daily reward's window, its row of slots, one payment per due day and the wheel's refill; and
// the authored tables they read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/common/general_date_text.h"
#include "game/services/ad_manager_script.h"
#include "game/services/daily_reward_script.h"
#include "game/services/reward_manager.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"
#include "scenes/reward_tables.h"

namespace scenes_test {

namespace {

constexpr const char* kGiftButton = "RewardManager/MainLandScape/Launcher";
constexpr const char* kGiftButtonPort = "RewardManager/MainPortrait/Launcher";
constexpr const char* kDailyButton = "RewardsScreen/MainLandScape/Launcher";
constexpr const char* kOffer = "RewardManager/LandScape/GiftPanel/GiftPopup";
constexpr const char* kClaim = "RewardManager/LandScape/GiftPanel/GiftClaimPopup";
constexpr const char* kClaimButton = "RewardManager/LandScape/GiftPanel/GiftClaimPopup/Window/Body/ClaimBtn";
constexpr const char* kShopReady = "ShopScreen/LandScape/ShopPanel/Window/Window/Body/Offers/FreeGift/Ready";
constexpr const char* kShopLater = "ShopScreen/LandScape/ShopPanel/Window/Window/Body/Offers/FreeGift/Later";
constexpr float kLoadCheck = 1.6f;  // just past the gift's load check

// Turns an ISO text into a time point; the texts used below end in Z and so are in UTC.
engine::SystemTime At(const char* iso) {
    engine::SystemTime t;
    engine::ParseIsoTime(iso, t);
    return t;
}

struct RewardsTest : ::testing::Test {
    harness::Harness h{RegisterAllScenes};

    game::RewardManager& Gift() { return h.Component<game::RewardManager>("RewardManager"); }
    game::DailyRewardScript& Daily() { return h.Component<game::DailyRewardScript>("DailyRewardManager"); }
    void Enter() {
        h.Load("MainScene");
        h.StepSeconds(kLoadCheck);
    }
    // A save whose gift record exists and whose daily reward is not due today.
    void ReturningPlayer(float giftLeft = 0.0f) {
        // With the record present and no cooldown left, the gift is ready at the load check. A
        // play date of today keeps the daily reward from taking its place. Call this before Enter,
        // since the scene reads these keys as it starts.
        h.store().Save("hasReward", false);
        h.store().Save("rewardtimeleft", giftLeft);
        SavePlayDate(h.clock().LocalNow());
    }
    void SavePlayDate(engine::SystemTime local) {
        // The date is stored as text in the device's culture, so it must be written with the same
        // culture the script will read it with.
        h.store().Save("PlayDate", game::GeneralDateText::Write(local, h.engine().GetDevice().culture()));
    }
    size_t GoldPaid() { return h.bus().Count("OnIncrementGold"); }
    // Dereferences the last payment, so at least one must have been sent; check GoldPaid first.
    double LastGold() { return *h.bus().Last("OnIncrementGold")->payload.AsDouble(); }
    // The offer up, its video watched.
    void OpenAndWatch() {
        ASSERT_TRUE(h.Click(kGiftButton));
        // Sends the message that ends a watched video straight to the bus, so no real ad has to
        // run.
        h.engine().GetBus().Send("OnShowReward", engine::Payload(0));
    }
};

// ---- the free gift ----

TEST_F(RewardsTest, ANewInstallShowsNoGiftInItsFirstSceneAndAReadyOneInTheNext) {
    Enter();
    EXPECT_FALSE(h.Active(kGiftButton));
    EXPECT_FALSE(Gift().hasReward);
    // The first scene writes the gift's record without offering a gift. The restart keeps the
    // store, and the next scene finds the record with 0 s left.
    EXPECT_TRUE(h.store().Exists("hasReward"));
    EXPECT_EQ(h.store().Load("rewardtimeleft", -1.0f), 0.0f);

    h.Restart();
    Enter();
    EXPECT_TRUE(Gift().hasReward);
    EXPECT_TRUE(h.Active(kGiftButton));
    // activeSelf reads an object's own flag, so the portrait button and the shop's offer can be
    // checked without being on screen.
    EXPECT_TRUE(h.Find(kGiftButtonPort)->activeSelf());
    EXPECT_TRUE(h.Find(kShopReady)->activeSelf());
    EXPECT_FALSE(h.Find(kShopLater)->activeSelf());
}

TEST_F(RewardsTest, TheCooldownIsSavedAtTheBackgroundAndGoesOnFromTheTimeAway) {
    // Quarter-second frames count a float cooldown down exactly.
    constexpr float kDt = 0.25f;
    ReturningPlayer();
    Enter();
    // Closing the offer starts the cooldown from rewardTime, so the value has to be in place
    // before that.
    Gift().rewardTime = 3600.0f;
    ASSERT_TRUE(h.Click(kGiftButton));
    Gift().OncloseRewardPopup();
    EXPECT_FALSE(h.Active(kGiftButton));
    EXPECT_FALSE(h.Find(kShopReady)->activeSelf());
    EXPECT_TRUE(h.Find(kShopLater)->activeSelf());
    EXPECT_EQ(h.store().Load("rewardtimeleft", -1.0f), 0.0f) << "closing the offer saves nothing";

    h.StepSeconds(600.0f, kDt);
    h.Pause();
    // 3600 s less 2400 frames of 0.25 s, which is 600 s. The background is what writes the
    // cooldown to the store.
    EXPECT_EQ(h.store().Load("rewardtimeleft", 0.0f), 3000.0f);

    h.AdvanceClock(1000.0);
    h.Resume();
    h.StepSeconds(kLoadCheck, kDt);
    EXPECT_TRUE(Gift().timeStart);
    // 3000 s saved less 1000 s away. The countdown goes on only after the load check, so just the
    // last part of the 1.6 s is missing, within the tolerance of 0.6.
    EXPECT_NEAR(Gift().temptime, 2000.0f, 0.6f);
    EXPECT_FALSE(h.Active(kGiftButton));

    h.Pause();
    // 2500 s away are more than the 2000 s or so that are left, so this return finds the gift
    // ready.
    h.AdvanceClock(2500.0);
    h.Resume();
    h.StepSeconds(kLoadCheck, kDt);
    EXPECT_TRUE(Gift().hasReward);
    EXPECT_TRUE(h.Active(kGiftButton));
}

TEST_F(RewardsTest, ACooldownThatEndsInPlayWaitsForTheNextSceneStart) {
    ReturningPlayer();
    Enter();
    Gift().rewardTime = 10.0f;
    ASSERT_TRUE(h.Click(kGiftButton));
    Gift().OncloseRewardPopup();
    // One second past the cooldown of 10 s. The countdown stops and 0 is saved, but nothing is
    // offered until a scene start runs the load check again.
    h.StepSeconds(11.0f);
    EXPECT_FALSE(Gift().timeStart);
    EXPECT_FALSE(Gift().hasReward);
    EXPECT_FALSE(h.Active(kGiftButton));
    EXPECT_EQ(h.store().Load("rewardtimeleft", -1.0f), 0.0f);
    h.Load("MainScene");
    h.StepSeconds(kLoadCheck);
    EXPECT_TRUE(h.Active(kGiftButton));
}

TEST_F(RewardsTest, AnOfferPaysItsDrawnDiamondsOnceAndTheClaimClosesIt) {
    ReturningPlayer();
    Enter();
    OpenAndWatch();
    ASSERT_TRUE(h.Active(kClaim));
    // rewardSelect is the row drawn for this offer. The text and the payment are both compared
    // with that row, so they cannot come from different draws.
    const int32_t drawn = Gift().rewardNum[static_cast<size_t>(Gift().rewardSelect)];
    EXPECT_EQ(h.Text(std::string(kOffer) + "/Window/Body/Content/RewardText"), std::to_string(drawn) + " Diamonds");
    ASSERT_TRUE(h.Click(kClaimButton));
    ASSERT_EQ(GoldPaid(), 1u);
    EXPECT_EQ(LastGold(), static_cast<double>(drawn));
    EXPECT_FALSE(h.Active(kOffer));
    EXPECT_TRUE(Gift().timeStart) << "the claim starts the cooldown";
    // The cooldown is at its full length, as no frame has counted it down yet.
    EXPECT_EQ(Gift().temptime, Gift().rewardTime);

    // A second video, or one that ends after the claim, pays nothing.
    h.engine().GetBus().Send("OnShowReward", engine::Payload(0));
    EXPECT_FALSE(h.Active(kClaim));
    Gift().OnCloseClaimReward();
    EXPECT_EQ(GoldPaid(), 1u);
}

TEST_F(RewardsTest, AVideoForAClosedOfferOrAClaimWithoutAVideoPaysNothing) {
    ReturningPlayer();
    Enter();
    ASSERT_TRUE(h.Click(kGiftButton));
    // The claim has to check for itself that a video was watched, since it can be called while the
    // offer is up.
    Gift().OnCloseClaimReward();
    EXPECT_EQ(GoldPaid(), 0u) << "no video watched";
    Gift().OncloseRewardPopup();
    // The offer was closed before the video's message came, so the message must not open the claim
    // popup, and the claim after it must not pay.
    h.engine().GetBus().Send("OnShowReward", engine::Payload(0));
    EXPECT_FALSE(h.Active(kClaim));
    Gift().OnCloseClaimReward();
    EXPECT_EQ(GoldPaid(), 0u);
}

TEST_F(RewardsTest, TheWatchButtonFollowsTheVideosOnOffer) {
    ReturningPlayer();
    Enter();
    ASSERT_TRUE(h.Click(kGiftButton));
    auto& ads = h.Component<game::AdManagerScript>("Managers/AdManager");
    const std::string watch = std::string(kOffer) + "/Window/Body/Content/okaybtn";
    for (const bool available : {false, true}) {
        // The flag is changed first and the message sent second, because the popup reads the flag
        // when OnAdUpdate arrives. Testing false before true shows that the button also comes
        // back.
        ads.ifHasAdsAvailable = available;
        h.engine().GetBus().Send("OnAdUpdate", engine::Payload(0));
        EXPECT_EQ(h.Find(watch)->GetComponent<engine::Button>()->interactable(), available);
        EXPECT_EQ(h.Text(watch + "/Text"), available ? "Watch" : "No Ads Available");
    }
}

TEST_F(RewardsTest, ADueDailyRewardKeepsTheGiftHiddenUntilItIsCollected) {
    ReturningPlayer();
    // Replaces the date that ReturningPlayer has just saved, so it must come after it. 25 hours
    // are past the 24 that make the reward due and well short of the 48 that break the row.
    SavePlayDate(h.clock().LocalNow() - std::chrono::hours(25));
    Enter();
    // The gift is ready, and only the daily reward keeps its button off the screen; collecting
    // that reward brings the gift up without a new load.
    EXPECT_TRUE(Gift().hasReward);
    EXPECT_TRUE(h.Active(kDailyButton));
    EXPECT_FALSE(h.Active(kGiftButton));
    Daily().OnCollectReward();
    EXPECT_FALSE(h.Active(kDailyButton));
    EXPECT_TRUE(h.Active(kGiftButton));
}

TEST_F(RewardsTest, ADailyRewardFallingDueOnAReturnHidesAShownGift) {
    ReturningPlayer();
    Enter();
    ASSERT_TRUE(h.Active(kGiftButton));
    h.Pause();
    // The play date was saved as now, so 25 hours away make the daily reward due. Its button shows
    // on the return itself, while the gift's button is gone after the further second of frames.
    h.AdvanceClock(25.0 * 3600.0);
    h.Resume();
    EXPECT_TRUE(h.Active(kDailyButton));
    h.StepSeconds(1.1f);
    EXPECT_FALSE(h.Active(kGiftButton)) << "they share one place on the screen";
}

// ---- the daily reward ----

TEST_F(RewardsTest, AFirstRunCoversEverySlotAndPaysNothing) {
    Enter();
    EXPECT_FALSE(Daily().hasDailyReward);
    EXPECT_FALSE(h.Active(kDailyButton));
    EXPECT_TRUE(h.store().Exists("PlayDate"));
    EXPECT_EQ(h.store().Load("numReward", -1), 0);
    // Nothing can be collected on the first day, so even the first slot is covered; on a due day
    // the covers begin after the current slot.
    for (const auto& cover : Daily().coverReward) EXPECT_TRUE(cover.Get()->activeSelf());
    const std::vector<std::string> labels = {"5", "10", "15", "25", "35", "50"};
    for (size_t slot = 0; slot < labels.size(); ++slot) EXPECT_EQ(Daily().rewardText[slot].Get()->PlainText(), labels[slot]);
}

TEST_F(RewardsTest, ACollectionAtElevenIsDueFromElevenTheNextDayUntilElevenTheDayAfter) {
    struct Case {
        const char* now;
        bool due;
        int32_t slot;
    };
    // The reward is due from 24 hours after the last collection, and the row goes on until 48
    // hours are reached. 23:59:59 after it is too early and 24:00:00 is due; 47:59:59 keeps slot
    // 2, and 48:00:00 still pays but from slot 0. A clock set back 3 hours gives a negative gap,
    // which is not due and leaves the slot alone.
    const Case cases[] = {
        {"2026-01-06T22:59:59Z", false, 2}, {"2026-01-06T23:00:00Z", true, 2},
        {"2026-01-07T22:59:59Z", true, 2},  {"2026-01-07T23:00:00Z", true, 0},  // a break starts the row again
        {"2026-01-05T20:00:00Z", false, 2},                                     // the clock set back
    };
    for (const Case& c : cases) {
        harness::Harness fresh{RegisterAllScenes};
        // Clock, date and slot all have to be set before the load, since the scene start decides
        // whether the reward is due.
        fresh.clock().Set(At(c.now));
        fresh.store().Save("PlayDate", game::GeneralDateText::Write(At("2026-01-05T23:00:00Z"), fresh.engine().GetDevice().culture()));
        fresh.store().Save("numReward", int32_t{2});
        fresh.Load("MainScene");
        auto& daily = fresh.Component<game::DailyRewardScript>("DailyRewardManager");
        EXPECT_EQ(daily.hasDailyReward, c.due) << c.now;
        EXPECT_EQ(fresh.Active(kDailyButton), c.due) << c.now;
        EXPECT_EQ(daily.numReward, c.slot) << c.now;
        EXPECT_EQ(fresh.store().Load("numReward", -1), c.slot) << c.now;
        // Slots up to the current one are open and later ones covered: with slot 2 the covers are
        // on 3, 4 and 5. The same holds on a day that is not due.
        for (size_t s = 0; s < daily.coverReward.size(); ++s)
            EXPECT_EQ(daily.coverReward[s].Get()->activeSelf(), static_cast<int32_t>(s) > c.slot) << c.now << " slot " << s;
    }
}

TEST_F(RewardsTest, CollectingPaysTheSlotOnceAndMovesTheRowOnPastTheSixth) {
    struct Case {
        int32_t stored;
        double paid;
        int32_t next;
    };
    // The paid amount is the one in the stored slot, and the slot then moves on by one: 3 pays 25
    // and leaves 4. After the last slot, 5, the row goes back to 0. A stored 9 or -1 lies outside
    // the six slots and is taken as 0, so it pays 5 and leaves 1.
    const Case cases[] = {{0, 5.0, 1}, {3, 25.0, 4}, {5, 50.0, 0}, {9, 5.0, 1}, {-1, 5.0, 1}};
    for (const Case& c : cases) {
        harness::Harness fresh{RegisterAllScenes};
        fresh.store().Save("numReward", c.stored);
        // 30 hours lie between the 24 that make the reward due and the 48 that would send the row
        // back to its first slot.
        fresh.store().Save("PlayDate", game::GeneralDateText::Write(fresh.clock().LocalNow() - std::chrono::hours(30),
                                                                    fresh.engine().GetDevice().culture()));
        fresh.Load("MainScene");
        auto& daily = fresh.Component<game::DailyRewardScript>("DailyRewardManager");
        daily.OnCollectReward();
        daily.OnCollectReward();  // a double tap
        ASSERT_EQ(fresh.bus().Count("OnIncrementGold"), 1u) << c.stored;
        EXPECT_EQ(*fresh.bus().Last("OnIncrementGold")->payload.AsDouble(), c.paid) << c.stored;
        EXPECT_EQ(*fresh.bus().Last("OnGA_NormalReport")->payload.AsString(),
                  "CollectDailyReward:NumberReward:" + std::to_string(static_cast<int>(c.paid)));
        EXPECT_EQ(fresh.store().Load("numReward", -1), c.next) << c.stored;
        // The new date is the moment of collection, not the moment the reward fell due, so the
        // next 24 hours count from here.
        EXPECT_EQ(fresh.store().Load("PlayDate", std::string()),
                  game::GeneralDateText::Now(fresh.clock(), fresh.engine().GetDevice().culture()));
        EXPECT_FALSE(fresh.Active(kDailyButton));
    }
}

TEST_F(RewardsTest, ADueDayRefillsTheWheelsAddTimeVideosOnlyOnceItsTalkHasBegun) {
    struct Case {
        const char* name;
        double hoursAgo;
        bool talkBegun;
        int32_t limit;
    };
    // 30 hours is a due day inside the row and refills the limit to 6. 60 hours is past the 48
    // that break the row: the reward is due but the limit stays at 0. Two hours is not due at all.
    const Case cases[] = {
        {"a due day", 30.0, true, 6},
        {"a day after a break", 60.0, true, 0},
        {"before the wheel's talk", 30.0, false, 0},
        {"not due", 2.0, true, 0},
    };
    for (const Case& c : cases) {
        harness::Harness fresh{RegisterAllScenes};
        // Both scenes start with a used-up limit, so a refill that reached the wrong scene would
        // show.
        fresh.store().Save("SpinAdLimit_MainScene", int32_t{0});
        fresh.store().Save("SpinAdLimit_Las Vegas", int32_t{0});
        if (c.talkBegun) fresh.store().Save("SpinTutorialAgain", int32_t{1});
        // hoursAgo is a double, so the hours have to be cast explicitly to the clock's own
        // duration before they are subtracted.
        const auto last = fresh.clock().LocalNow() - std::chrono::duration_cast<engine::SystemTime::duration>(
                                                         std::chrono::duration<double, std::ratio<3600>>(c.hoursAgo));
        fresh.store().Save("PlayDate", game::GeneralDateText::Write(last, fresh.engine().GetDevice().culture()));
        fresh.Load("MainScene");
        EXPECT_EQ(fresh.store().Load("SpinAdLimit_MainScene", -1), c.limit) << c.name;
        EXPECT_EQ(fresh.store().Load("SpinAdLimit_Las Vegas", -1), 0) << c.name << ": only the loaded scene's";
    }
}

TEST_F(RewardsTest, AScenesFirstLimitIsNotWrittenByTheDailyReward) {
    h.store().Save("SpinTutorialAgain", int32_t{1});
    SavePlayDate(h.clock().LocalNow() - std::chrono::hours(30));
    h.Load("MainScene");
    // The day is due and the talk has begun, yet no key may appear: the refill raises a limit that
    // is already stored and leaves the first write to others.
    EXPECT_FALSE(h.store().Exists("SpinAdLimit_MainScene"));
}

TEST_F(RewardsTest, AnUnreadableLastDatePaysNothingAndStartsTheDayAgain) {
    // There is no month 31 and no hour 99, so this text cannot be read back as a date.
    h.store().Save("PlayDate", std::string("31.31.2026 99:00"));
    h.store().Save("numReward", int32_t{3});
    h.Load("MainScene");
    EXPECT_FALSE(Daily().hasDailyReward);
    EXPECT_EQ(h.store().Load("PlayDate", std::string()), game::GeneralDateText::Now(h.clock(), h.engine().GetDevice().culture()));
    // The slot survives a bad date, unlike a break, which sends it back to 0; the player loses the
    // wait but not the place in the row.
    EXPECT_EQ(h.store().Load("numReward", -1), 3);
}

// ---- the tables ----

TEST(RewardTables, TheShippedTablesKeepTheirCountsRangesAndOrder) {
    // Reads the data files the game uses, so an edit to them that leaves the agreed limits fails
    // here.
    const auto gift = scenes::FreeGiftTable::Read(scenes::RewardTableFile("free_gift.json"));
    ASSERT_TRUE(gift) << gift.message();
    EXPECT_EQ(gift->rewardTime, 4.0f * 3600.0f);
    EXPECT_GE(gift->rewardNum.size(), 3u);
    EXPECT_LE(gift->rewardNum.size(), 8u);
    for (size_t row = 0; row < gift->rewardNum.size(); ++row) {
        // rewardName and rewardNum run in parallel, one entry per gift row, so the same index
        // reads both.
        EXPECT_TRUE(game::RewardManager::PaysDiamonds(gift->rewardName[row])) << row;
        EXPECT_GE(gift->rewardNum[row], 2) << row;
        EXPECT_LE(gift->rewardNum[row], 10) << row;
    }
    const auto daily = scenes::DailyRewardTable::Read(scenes::RewardTableFile("daily_reward.json"));
    ASSERT_TRUE(daily) << daily.message();
    EXPECT_EQ(daily->rewardNum, (std::vector<int32_t>{5, 10, 15, 25, 35, 50}));
    const auto rate = scenes::RatePromptTable::Read(scenes::RewardTableFile("rate_prompt.json"));
    ASSERT_TRUE(rate) << rate.message();
    // The same hour that the rate prompt's first wait is checked against in its own scene test.
    EXPECT_EQ(rate->firstWait, 3600.0f);
}

TEST(RewardTables, ABrokenGiftTableIsRefusedNamingTheField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Three valid rows with one kind in a different letter case; the last check wraps them in a
    // table that must be accepted.
    const std::string three = R"({"kind": "chips", "amount": 2}, {"kind": "Chips", "amount": 5}, {"kind": "chips", "amount": 10})";
    // Each text breaks a single rule, so the message can be compared whole. Rows in the messages
    // count from 0. The amounts 1 and 11 lie just outside the allowed 2 to 10, two rows are one
    // too few, and a rewardTime of 0 is refused too.
    const Case cases[] = {
        {R"({"rewardTime": 14400, "gifts": [{"kind": "timewarp", "amount": 2}, {"kind": "chips", "amount": 5}, {"kind": "chips", "amount": 10}]})",
         "g.json: field \"gifts[0].kind\" must be \"chips\": any other kind pays nothing after the video"},
        {R"({"rewardTime": 14400, "gifts": [{"kind": "chips", "amount": 2}, {"kind": "chips", "amount": 5}]})",
         "g.json: field \"gifts\" must have 3 to 8 rows, has 2"},
        {R"({"rewardTime": 14400, "gifts": [{"kind": "chips", "amount": 1}, {"kind": "chips", "amount": 5}, {"kind": "chips", "amount": 10}]})",
         "g.json: field \"gifts[0].amount\" must be 2 to 10"},
        {R"({"rewardTime": 14400, "gifts": [{"kind": "chips", "amount": 2}, {"kind": "chips", "amount": 5}, {"kind": "chips", "amount": 11}]})",
         "g.json: field \"gifts[2].amount\" must be 2 to 10"},
        {R"({"rewardTime": 0, "gifts": [{"kind": "chips", "amount": 2}, {"kind": "chips", "amount": 5}, {"kind": "chips", "amount": 10}]})",
         "g.json: field \"rewardTime\" must be 0 to 604800"},
    };
    for (const Case& c : cases) {
        const auto table = scenes::FreeGiftTable::Parse(c.text, "g.json");
        ASSERT_FALSE(table) << c.text;
        EXPECT_EQ(table.message(), c.message);
    }
    const auto mixedCase = scenes::FreeGiftTable::Parse(R"({"rewardTime": 60, "gifts": [)" + three + "]}", "g.json");
    ASSERT_TRUE(mixedCase) << mixedCase.message();
    // The kind is matched without regard to letter case but stored as written.
    EXPECT_EQ(mixedCase->rewardName[1], "Chips");
}

TEST(RewardTables, ADailyTableMustHoldSixGrowingWholeAmounts) {
    // In order: five amounts, seven amounts, a repeated 10 that does not grow, a fraction, and a
    // first amount of 0.
    const char* const refused[] = {
        R"({"amounts": [5, 10, 15, 25, 35]})",     R"({"amounts": [5, 10, 15, 25, 35, 50, 60]})",
        R"({"amounts": [5, 10, 10, 25, 35, 50]})", R"({"amounts": [5, 10, 15, 25, 35.5, 50]})",
        R"({"amounts": [0, 10, 15, 25, 35, 50]})",
    };
    for (const char* text : refused) EXPECT_FALSE(scenes::DailyRewardTable::Parse(text, "d.json")) << text;
}

}  // namespace
}  // namespace scenes_test
