/*
 * Plays one rewarded video for each row of a table and checks what the broker sends once it is
 * watched: a single reply with its payload and delay, the tutorial messages where they apply, then
 * the music resume and the report, in that order. The fixture boots the broker and records the
 * bus; the rows supply the expected values.
 */
#include <gtest/gtest.h>

#include "ad_test_world.h"

namespace game_test {

namespace {

using game_test::AdWorld;

// The reply each ad name earns, written out as the features expect it.
struct Row {
    // Also becomes the test's name suffix, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* adName;
    const char* reply;
    int payload;
    float delay;
    const char* label;
    // True for the rows that should also show and close tutorial step 11.
    bool boostTutorial;
};

// The last row is a name with no reply of its own; it must earn the same messages as
// "admultiplier".
const Row kRows[] = {
    {"offline", "OnDoubleScreen", 0, 1.0f, "DoubleEarningOfflinebtn", false},
    {"freeReward", "OnShowReward", 0, 1.0f, "FreeReward", false},
    {"proTip", "OnShowAdvisor", 1, 1.5f, "Adviser", false},
    {"LauchAds", "OnLaunchAds", 0, 1.0f, "BusinessTimeReduce", false},
    {"WatchSpin", "OnWatchAndSpin", 0, 1.0f, "OnWatchAndSpin", false},
    {"WatchSpinAddtime", "OnWatchAndSpinAddTime", 0, 1.0f, "WatchSpinAddtime", false},
    {"BoostExploration", "OnDoneWatchingBoost", 0, 1.0f, "Boost_Eploration", false},
    {"WatchAdsGodFather", "OnDoneWatchAdsGodFather", 0, 1.0f, "Boost_Eploration", false},
    {"WatchflyCoinDouble", "OnDoneWatchflyCoinDouble", 0, 1.0f, "WatchflyCoinDouble", false},
    {"admultiplier", "OnStartAdMultiplierTime", 0, 1.0f, "Double_Multiplier", true},
    {"SomeNameNobodyListed", "OnStartAdMultiplierTime", 0, 1.0f, "Double_Multiplier", true},
};

// Must list every reply used in kRows, or the check for exactly one reply would miss a stray one.
const char* const kReplies[] = {"OnDoubleScreen",           "OnShowReward",           "OnShowAdvisor",       "OnLaunchAds",
                                "OnWatchAndSpin",           "OnWatchAndSpinAddTime",  "OnDoneWatchingBoost", "OnDoneWatchAdsGodFather",
                                "OnDoneWatchflyCoinDouble", "OnStartAdMultiplierTime"};

struct ReplyTable : AdWorld, ::testing::WithParamInterface<Row> {};

}  // namespace

TEST_P(ReplyTable, AWatchedVideoSendsItsOwnReplyThenFreesTheBrokerAndReports) {
    const Row& row = GetParam();
    Boot();
    UntilAvailable();
    // Drops what booting sent, so the counts below start from the request.
    h.bus().Clear();
    manager().OnWatchAd(row.adName);
    // The two steps straddle the routing: nothing at 0.4 s, everything by 0.7 s. The reply is
    // already counted then despite its delay of 1 s or more, since the record notes a message when
    // it is sent.
    h.StepSeconds(0.4f);
    EXPECT_EQ(Count(row.reply), 0u) << "routed before the 0.5 s after completion";
    EXPECT_TRUE(controller().playingAds);
    h.StepSeconds(0.3f);

    // Exactly one reply, and only the one of this name.
    for (const char* other : kReplies) EXPECT_EQ(Count(other), std::string(other) == row.reply ? 1u : 0u) << other;
    const auto reply = Last(row.reply);
    EXPECT_EQ(reply.payload, engine::Payload(row.payload));
    EXPECT_FLOAT_EQ(reply.delay, row.delay);

    std::vector<std::string> expectedOrder{row.reply};
    if (row.boostTutorial) {
        const auto shows = h.bus().Sent("OnShowTutorial");
        const auto closes = h.bus().Sent("OnCloseTutorial");
        // Stops here on a wrong count, before the first entry is read.
        ASSERT_EQ(shows.size(), 1u);
        EXPECT_EQ(shows[0].payload, engine::Payload(11));
        EXPECT_FLOAT_EQ(shows[0].delay, 0.5f);
        ASSERT_EQ(closes.size(), 2u);  // step 10 by the request, step 11 after the boost
        EXPECT_EQ(closes[1].payload, engine::Payload(11));
        EXPECT_FLOAT_EQ(closes[1].delay, 5.0f);
        expectedOrder.insert(expectedOrder.end(), {"OnShowTutorial", "OnCloseTutorial"});
    } else {
        EXPECT_EQ(Count("OnShowTutorial"), 0u);
    }
    expectedOrder.insert(expectedOrder.end(), {"OnMusicSuspend", "OnGA_Report_New"});
    // Only these types are compared, so other traffic on the bus does not disturb the order. For
    // "offline" they are OnDoubleScreen, OnMusicSuspend and OnGA_Report_New.
    std::vector<std::string> filter{expectedOrder.begin(), expectedOrder.end()};
    auto sent = Types(filter);
    // Only what the routing sent: drop the request's own messages before the reply.
    sent.erase(sent.begin(), std::find(sent.begin(), sent.end(), row.reply));
    // Had the reply never been sent, the erase would have emptied the list and this would fail.
    EXPECT_EQ(sent, expectedOrder);

    EXPECT_FALSE(controller().playingAds);
    const auto resume = Last("OnMusicSuspend");
    EXPECT_EQ(resume.payload, engine::Payload(2));
    EXPECT_FLOAT_EQ(resume.delay, 1.5f);
    const auto report = Last("OnGA_Report_New");
    EXPECT_EQ(report.payload, engine::Payload(std::vector<std::string>{"FinishWatchingAds", row.label}));
    EXPECT_FLOAT_EQ(report.delay, 0.0f);
    EXPECT_EQ(controller().adNameUsed, row.adName);  // kept after the routing
}

INSTANTIATE_TEST_SUITE_P(EveryAdName, ReplyTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& rowInfo) { return std::string(rowInfo.param.adName); });

}  // namespace game_test
