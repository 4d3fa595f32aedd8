/*
 * Checks the timed profit boost earned by watching videos, first its plain rules and then the
 * component in a loaded world. Messages on the bus use up a daily video, add time or set the gold
 * boost; the component answers with texts, saved entries and a factor message, which the harness
 * records. Played time passes through stepped frames, which run the countdown, while time away
 * passes by moving the clock alone, so the loss has to be worked out on return. Entries are kept
 * per world in one store that survives a restart, which is what the travel and daily limit tests
 * rely on.
 */
#include "game/economy/time_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/device/culture.h"
#include "engine/save/save_store.h"
#include "engine/ui/text.h"
#include "game/common/time_stamp.h"
#include "game/economy/ad_boost_rules.h"
#include "game/economy/custom_notification.h"
#include "game/economy/money_manager.h"
#include "game/economy/timer_singleton.h"
#include "harness/harness.h"

namespace game_test {
using namespace game;
namespace {

// ---- The rules ------------------------------------------------------------------------------

TEST(AdBoostRules, DailyLimitHoldsOnlyOnTheSavedDayOfTheMonth) {
    // The arguments are the saved day, the saved limit and today's day. The saved limit is used
    // only if both entries exist and the days match; otherwise the count starts again at 6.
    EXPECT_EQ(AdBoostRules::LimitAtSetup(5, 2, 5).limit, 2);
    EXPECT_FALSE(AdBoostRules::LimitAtSetup(5, 2, 5).restarted);
    EXPECT_EQ(AdBoostRules::LimitAtSetup(5, 2, 6).limit, 6);
    EXPECT_TRUE(AdBoostRules::LimitAtSetup(5, 2, 6).restarted);
    EXPECT_EQ(AdBoostRules::LimitAtSetup(std::nullopt, std::nullopt, 5).limit, 6);
    EXPECT_EQ(AdBoostRules::LimitAtSetup(5, std::nullopt, 5).limit, 6);
}

TEST(AdBoostRules, ResumeComparesWholeSecondsWithHalvesToEven) {
    // Takes the saved time left and the seconds spent away: 100 - 40 = 60. The boost expires only
    // when the rounded time away is greater than the time left, so an equal value still counts as
    // running.
    EXPECT_FLOAT_EQ(AdBoostRules::Resumed(100.0f, 40.0).timeLeft, 60.0f);
    EXPECT_TRUE(AdBoostRules::Resumed(100.0f, 200.0).expired);
    // 100.4 rounds to 100 and 100.5 to the even 100: still time left (a sliver below zero).
    EXPECT_FALSE(AdBoostRules::Resumed(100.0f, 100.5).expired);
    EXPECT_TRUE(AdBoostRules::Resumed(100.0f, 100.6).expired);
    // A clock set back leaves more than was saved.
    EXPECT_FLOAT_EQ(AdBoostRules::Resumed(100.0f, -30.0).timeLeft, 130.0f);
}

// The rule has already been called when a case is built, so a single comparison serves each text.
// The name becomes the test's suffix, which GoogleTest limits to letters and digits and wants
// unique.
struct TextCase {
    const char* name;
    std::string actual;
    std::string expected;
};

class AdBoostText : public ::testing::TestWithParam<TextCase> {};

TEST_P(AdBoostText, ReadsAsTheGameWritesIt) { EXPECT_EQ(GetParam().actual, GetParam().expected); }

const engine::Culture kUs;

// Hours are not wrapped into days: 26 * 3600 + 5 * 60 + 3.4 s reads 26:05:03. A gold boost of 0 is
// labelled x2, and any other value here is labelled with itself, its decimal mark taken from the
// culture. The sentences are compared letter by letter, blanks included.
INSTANTIATE_TEST_SUITE_P(
    AdBoostRules, AdBoostText,
    ::testing::Values(
        TextCase{"CountdownPassesADay", AdBoostRules::Countdown(26 * 3600 + 5 * 60 + 3.4f), "26:05:03"},
        TextCase{"CountdownOfFourHours", AdBoostRules::Countdown(14400.0f), "04:00:00"},
        TextCase{"PopupCountdownSaysRemaining", AdBoostRules::PopupCountdown(61.0f), "00:01:01 Remaining"},
        TextCase{"NoVideoLeftHasTwoBlanks", AdBoostRules::VideosLeft(0), "You have 0  ad bonuses that you can use today"},
        TextCase{"OneVideoLeftIsABonus", AdBoostRules::VideosLeft(1), "You have 1 more ad bonus that you can use today"},
        TextCase{"FiveVideosLeft", AdBoostRules::VideosLeft(5), "You have 5 more ad bonuses that you can use today"},
        TextCase{"SetupAlwaysSaysMore", AdBoostRules::VideosLeftAtSetup(0), "You have 0 more ad bonuses that you can use today"},
        TextCase{"IdleOfferWithoutGold", AdBoostRules::OfferText(false, 0.0, kUs),
                 "Watch fine quality ad and will recieve a x2 Profit boost for 4 hrs"},
        TextCase{"IdleOfferWithGold", AdBoostRules::OfferText(false, 2.5, kUs),
                 "Watch fine quality ad and will recieve a x2.5 Profit boost for 4 hrs"},
        TextCase{"RunningOffer", AdBoostRules::OfferText(true, 2.0, kUs), "Watch another ad to increase your timer by 4 hours"},
        TextCase{"IdleLabelWithoutGold", AdBoostRules::IdleLabel(0.0, kUs), "x2"},
        TextCase{"IdleLabelWithGold", AdBoostRules::IdleLabel(4.0, kUs), "x4"},
        TextCase{"FactorInTheCulture", AdBoostRules::FactorLabel(4.5, engine::Culture::German()), "x4,5"}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- The component in a world ---------------------------------------------------------------

constexpr const char* kWorld = "MainScene";
constexpr const char* kElsewhere = "Las Vegas";
// Short enough to step through a whole boost, yet long enough that 40 s away leaves time over
// while 200 s away ends it.
constexpr float kVideoSeconds = 100.0f;
// Loading a scene runs one frame, in which a running boost already counts down.
constexpr float kFrame = harness::Harness::kFrame;

// A world with the clock, a wallet and the boost with every text and button of its popup.
void BuildBoostWorld(engine::Scene& scene, const std::string& world) {
    engine::SceneObject& timer = scene.CreateObject("GameTimer");
    timer.AddComponent<TimerSingleton>();
    auto& wallet = scene.CreateObject("Managers").AddChild("MoneyManager").AddComponent<MoneyManager>();
    wallet.worldName = world;
    engine::SceneObject& root = scene.CreateObject("TimeManager");
    auto& boost = root.AddComponent<TimeManager>();
    boost.MoneyManagerObj = wallet.GetHandle<MoneyManager>();
    boost.adMultiplierTimer = kVideoSeconds;
    // The name given here is also the path below TimeManager by which the fixture's Text reads the
    // line back.
    auto text = [&root](const char* name) { return root.AddChild(name).AddComponent<engine::Text>().GetHandle<engine::Text>(); };
    boost.multiplierText = {text("Label"), text("LabelPort")};
    boost.onGameTextTimer = text("GameTimer");
    boost.onGameTextTimerPort = text("GameTimerPort");
    boost.onPopupTextTimer = text("PopupTimer");
    boost.onPopupTextTimerPort = text("PopupTimerPort");
    boost.onPopupAdRemaining = text("Remaining");
    boost.onPopupAdRemainingPort = text("RemainingPort");
    boost.onPopupMessage = text("Message");
    boost.onPopupMessagePort = text("MessagePort");
    boost.watchbtn = root.AddChild("Watch").GetHandle();
    boost.watchbtnPort = root.AddChild("WatchPort").GetHandle();
    boost.continueBtn = root.AddChild("Continue").GetHandle();
    boost.continueBtnPort = root.AddChild("ContinuePort").GetHandle();
}

class BoostWorld : public ::testing::Test {
protected:
    BoostWorld() {
        // Both worlds hold the same objects and differ only in the name given to the wallet, which
        // keeps their saved entries apart in the shared store.
        h.Register(kWorld, [](engine::Scene& s) { BuildBoostWorld(s, kWorld); });
        h.Register(kElsewhere, [](engine::Scene& s) { BuildBoostWorld(s, kElsewhere); });
        // Nothing is built here, so no boost or wallet runs while this scene is loaded.
        h.Register("LoadScene", [](engine::Scene&) {});
    }

    TimeManager& Boost() { return h.Component<TimeManager>("TimeManager"); }
    engine::MessageBus& Bus() { return h.engine().GetBus(); }
    engine::SaveStore& Store() { return h.store(); }
    std::string Text(const char* name) { return h.Text(std::string("TimeManager/") + name); }
    // A message enters the record when it is sent, not when its delay has passed, so a factor with
    // a 0.5 s delay is listed at once. Each recorded payload must hold a double, because it is
    // dereferenced unchecked.
    std::vector<double> FactorsSent() {
        std::vector<double> values;
        for (const auto& r : h.bus().Sent("OnSetAdMultiplier")) values.push_back(*r.payload.AsDouble());
        return values;
    }
    // A video of the boost popup: counted when it starts, paid 1 s after it ends.
    void WatchBoostVideo() {
        // The first message uses up one of the day's videos and the second adds the time. No frame
        // runs between them, so tests can compare the time left exactly.
        Bus().Send("OnUseAdsLimit", engine::Payload(0));
        Bus().Send("OnStartAdMultiplierTime", engine::Payload(0));
    }
    // The clock moves while no frame is stepped, so the countdown cannot account for the time
    // away; whatever is missing afterwards was taken off on resuming.
    void Background(double seconds) {
        h.Pause();
        h.AdvanceClock(seconds);
        h.Resume();
    }

    harness::Harness h;
};

TEST_F(BoostWorld, FirstStartWritesTheDefaultsAndSendsNoFactor) {
    h.Load(kWorld);
    EXPECT_EQ(Store().Load("AdMultiplierTime_MainScene", -1.0f), 0.0f);
    EXPECT_EQ(Store().Load("permanentAdMultiplier_MainScene", 0.0), 2.0);
    // This key joins the world name without an underscore, unlike the other entries read here. The
    // fallback of -1 tells a written 0 from a missing entry.
    EXPECT_EQ(Store().Load("BoostGoldMultiplier" + std::string(kWorld), -1.0), 0.0);
    EXPECT_EQ(Store().Load("AdLimitPerDay_MainScene", 0), 6);
    EXPECT_EQ(Store().Load("HasDate_MainScene", 0), 5);  // the harness starts on 5 January
    h.StepSeconds(1.0f);
    EXPECT_FALSE(Boost().adMultiplierStatus);
    EXPECT_TRUE(FactorsSent().empty());
    EXPECT_EQ(Text("Label"), "x2");
    EXPECT_EQ(Text("Remaining"), "You have 6 more ad bonuses that you can use today");
    EXPECT_EQ(Text("Message"), "Watch fine quality ad and will recieve a x2 Profit boost for 4 hrs");
    EXPECT_EQ(h.bus().Count("OnRefreshEventStatus"), 2u);
}

// The second video finds the boost running, so it only extends the time to 200 s and sends no
// second factor. After one frame slightly less than 200 s is left, and the countdown drops the
// fraction: 3:19, not 3:20.
TEST_F(BoostWorld, TwoVideosAddTheirTimeAndSendTheFactorOnce) {
    h.Load(kWorld);
    WatchBoostVideo();
    WatchBoostVideo();
    EXPECT_FLOAT_EQ(Boost().adTimerHolder, 2 * kVideoSeconds);
    EXPECT_EQ(Text("Label"), "x2");
    ASSERT_EQ(h.bus().Sent("OnSetAdMultiplier").size(), 1u);
    EXPECT_EQ(h.bus().Last("OnSetAdMultiplier")->delay, 0.5f);
    EXPECT_EQ(FactorsSent(), std::vector<double>{2.0});
    h.Step();
    EXPECT_EQ(Text("GameTimer"), "00:03:19");  // one frame into 200 s
    EXPECT_EQ(Text("PopupTimer"), "00:03:19 Remaining");
}

TEST_F(BoostWorld, TheBoostEndsWithTheGoldBoostAloneAtOnce) {
    h.Load(kWorld);
    Bus().Send("OnBoostWithGold", engine::Payload(1.5));
    WatchBoostVideo();
    // Removes the factors sent for the purchase and the start, so the list below holds only what
    // the end of the boost sends.
    h.bus().Clear();
    h.StepSeconds(kVideoSeconds + 0.1f);
    EXPECT_FALSE(Boost().adMultiplierStatus);
    EXPECT_EQ(FactorsSent(), std::vector<double>{1.5});
    EXPECT_EQ(h.bus().Last("OnSetAdMultiplier")->delay, 0.0f);
    EXPECT_EQ(Text("GameTimer"), "00:00:00");
    EXPECT_EQ(Text("PopupTimer"), "00:00:00");
    EXPECT_EQ(Text("Label"), "x1.5");
}

TEST_F(BoostWorld, GoldBoostBoughtWhileIdleSendsGoldPlusTwoAndLabelsTheGoldAlone) {
    h.Load(kWorld);
    Bus().Send("OnBoostWithGold", engine::Payload(3.0));
    // The factor sent is 3 + 2 = 5, while the label and the saved entry keep the bare 3.
    EXPECT_EQ(FactorsSent(), std::vector<double>{5.0});
    EXPECT_EQ(Text("Label"), "x3");
    EXPECT_EQ(Store().Load("BoostGoldMultiplierMainScene", 0.0), 3.0);
}

TEST_F(BoostWorld, CountdownBeyondADayShowsTheTotalHours) {
    h.Load(kWorld);
    // Replaces the length of a video after loading, before the message that adds it. The extra
    // half second covers the one frame that runs before the text is read, so the seconds still
    // show 03.
    Boost().adMultiplierTimer = 26 * 3600 + 5 * 60 + 3.5f;
    Bus().Send("OnStartAdMultiplierTime", engine::Payload(0));
    h.Step();
    EXPECT_EQ(Text("GameTimer"), "26:05:03");
    EXPECT_EQ(Text("PopupTimerPort"), "26:05:03 Remaining");
}

// Five videos leave 6 - 5 = 1. The sixth sends only the starting message and still uses up the
// last one. One more message must leave the limit at 0 in the component and in the store, not at
// -1.
TEST_F(BoostWorld, SixthVideoOfTheDaySwapsTheWatchButtonsForContinue) {
    h.Load(kWorld);
    for (int i = 0; i < 5; ++i) WatchBoostVideo();
    EXPECT_EQ(Text("Remaining"), "You have 1 more ad bonus that you can use today");
    // Counted when it starts, even if it is then skipped and never pays.
    Bus().Send("OnUseAdsLimit", engine::Payload(0));
    EXPECT_EQ(Text("RemainingPort"), "You have 0  ad bonuses that you can use today");
    EXPECT_FALSE(h.Active("TimeManager/Watch"));
    EXPECT_TRUE(h.Active("TimeManager/ContinuePort"));
    Bus().Send("OnUseAdsLimit", engine::Payload(0));
    EXPECT_EQ(Boost().adMultiplierLimit, 0);
    EXPECT_EQ(Store().Load("AdLimitPerDay_MainScene", -1), 0);
}

// Only the number of the day is saved, not the month, so the test takes three starts: the same day
// keeps the spent limit, 5 to 6 January renews it, and 6 January to 6 February counts as the same
// day again.
TEST_F(BoostWorld, DailyLimitResetsWhenTheDayOfTheMonthDiffers) {
    h.Load(kWorld);
    for (int i = 0; i < 6; ++i) Bus().Send("OnUseAdsLimit", engine::Payload(0));
    h.Restart();
    h.Load(kWorld);
    EXPECT_EQ(Boost().adMultiplierLimit, 0) << "same day";
    EXPECT_TRUE(h.Active("TimeManager/Continue"));
    // 6 January: a new day of the month.
    h.Restart();
    h.AdvanceClock(24 * 3600.0);
    h.Load(kWorld);
    EXPECT_EQ(Boost().adMultiplierLimit, 6);
    EXPECT_EQ(Store().Load("HasDate_MainScene", 0), 6);
    for (int i = 0; i < 6; ++i) Bus().Send("OnUseAdsLimit", engine::Payload(0));
    // 6 February, with no start in between: the same day of the month keeps the spent limit.
    h.Restart();
    h.AdvanceClock(31 * 24 * 3600.0);
    h.Load(kWorld);
    EXPECT_EQ(Boost().adMultiplierLimit, 0);
}

// A return from the background acts as a new setup: it takes the 40 s off, leaving about 59.4 of
// 99.4 s, and sends the factor again with its 0.5 s delay. No frame runs on resuming, so none is
// subtracted.
TEST_F(BoostWorld, ResumesAfterFortySecondsInTheBackgroundWithTheTimeLeft) {
    h.Load(kWorld);
    WatchBoostVideo();
    h.StepSeconds(0.6f);
    const float left = Boost().adTimerHolder;
    h.bus().Clear();
    Background(40.0);
    EXPECT_TRUE(Boost().adMultiplierStatus);
    EXPECT_NEAR(Boost().adTimerHolder, left - 40.0f, 1e-3);
    EXPECT_EQ(FactorsSent(), std::vector<double>{2.0});
    EXPECT_EQ(h.bus().Last("OnSetAdMultiplier")->delay, 0.5f);
}

// Resuming already clears the time left, the saved entry and the text, and sends the first 0.0.
// The next frame ends the boost and sends the second, which is why the list grows from one value
// to two.
TEST_F(BoostWorld, EndsInTheNextFrameAfterTwoHundredSecondsInTheBackground) {
    h.Load(kWorld);
    WatchBoostVideo();
    h.StepSeconds(0.6f);
    h.bus().Clear();
    Background(200.0);
    EXPECT_EQ(Boost().adTimerHolder, 0.0f);
    EXPECT_EQ(Store().Load("AdMultiplierTime_MainScene", -1.0f), 0.0f);
    EXPECT_EQ(Text("GameTimer"), "00:00:00");
    EXPECT_EQ(FactorsSent(), std::vector<double>{0.0});
    h.Step();
    EXPECT_FALSE(Boost().adMultiplierStatus);
    h.StepSeconds(0.6f);
    // Both the setup's 0.5 s message and the end of the countdown carry the gold boost alone.
    EXPECT_EQ(FactorsSent(), (std::vector<double>{0.0, 0.0}));
}

TEST_F(BoostWorld, ReturnFromAVideoIsNotASetup) {
    h.Load(kWorld);
    WatchBoostVideo();
    h.StepSeconds(0.6f);
    const float left = Boost().adTimerHolder;
    h.bus().Clear();
    // Marks the coming pause as a video, so its 30 s cost nothing. The mark lasts for one return:
    // the second pause takes off its own 10 s, and the earlier 30 s are not added later.
    Bus().Send("OnWatchingAds", engine::Payload(0));
    Background(30.0);
    EXPECT_FLOAT_EQ(Boost().adTimerHolder, left);
    EXPECT_TRUE(FactorsSent().empty());
    // The next ordinary return is a setup again.
    Background(10.0);
    EXPECT_NEAR(Boost().adTimerHolder, left - 10.0f, 1e-3);
}

// Travel never writes "sysString": the boost measures from its own stamp, written with its
// time left as the world is torn down.
TEST_F(BoostWorld, TravelAwayAndBackTakesOffTheTimeAwayWithoutABackground) {
    h.Load(kWorld);
    WatchBoostVideo();
    h.StepSeconds(0.5f);
    const float left = Boost().adTimerHolder;
    // The payload names the target world, and the stamp checked below carries that name instead of
    // the one being left.
    Bus().Send("OnStartChangeScene", engine::Payload(kElsewhere));
    h.Step();
    EXPECT_TRUE(Store().Exists("sysString_Las Vegas")) << "the leaving stamp is filed under the target";
    EXPECT_FALSE(Store().Exists("sysString"));
    h.Load(kElsewhere);
    h.AdvanceClock(30.0);
    h.Load(kWorld);
    EXPECT_TRUE(Boost().adMultiplierStatus);
    EXPECT_NEAR(Boost().adTimerHolder, left - 30.0f - kFrame, 1e-3);
}

// On the way back the old stamp is more than 500 s old. Measured from it, a boost of 100 s would
// be over; measured from the boost's own stamp, only the 20 s in the other world come off.
TEST_F(BoostWorld, AStampFromAnEarlierBackgroundDoesNotShortenTheBoostAfterTravel) {
    h.Load(kWorld);
    Background(1.0);        // writes "sysString"
    h.AdvanceClock(500.0);  // long play after the return
    WatchBoostVideo();
    h.StepSeconds(0.5f);
    const float left = Boost().adTimerHolder;
    h.Load(kElsewhere);
    h.AdvanceClock(20.0);
    h.Load(kWorld);
    EXPECT_TRUE(Boost().adMultiplierStatus);
    EXPECT_NEAR(Boost().adTimerHolder, left - 20.0f - kFrame, 1e-3);
}

// Without a stamp there is nothing to measure from, so the time away counts as zero and the boost
// resumes with its 500 s, less the frame that loading runs. The factor is sent again as at any
// resumed start.
TEST_F(BoostWorld, SavedTimeWithoutItsStampLosesNothing) {
    Store().Save("AdMultiplierTime_MainScene", 500.0f);
    h.Load(kWorld);
    EXPECT_TRUE(Boost().adMultiplierStatus);
    EXPECT_NEAR(Boost().adTimerHolder, 500.0f - kFrame, 1e-3);
    EXPECT_EQ(FactorsSent(), std::vector<double>{2.0});
}

TEST_F(BoostWorld, QuitWhileRunningSchedulesTheReminderWithTheTimeLeft) {
    h.Load(kWorld);
    WatchBoostVideo();
    h.Step();
    const float left = Boost().adTimerHolder;
    // Quitting both saves the time left and hands the same figure to the reminder, so the two must
    // agree. The null checks stop the test before a missing message or a payload of another type
    // is read.
    h.engine().Quit();
    const auto* reminder = h.bus().Last("OnSetCustomNotification");
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(reminder->delay, 1.0f);
    const auto* payload = reminder->payload.AsStruct<CustomNotification>();
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(payload->NotificationMessage, "Boss! Ads multiplier is out of juice. Kick it back and earn double!");
    EXPECT_FLOAT_EQ(payload->NotificationTime, left);
    EXPECT_FLOAT_EQ(Store().Load("AdMultiplierTime_MainScene", 0.0f), left);
}

// No frame runs between the messages, so the time left must match exactly. The limit of 5 is the
// day's 6 less the one video watched here, not a result of the reset.
TEST_F(BoostWorld, APrestigeResetLeavesTheBoostAlone) {
    h.Load(kWorld);
    Bus().Send("OnBoostWithGold", engine::Payload(2.0));
    WatchBoostVideo();
    const float left = Boost().adTimerHolder;
    Bus().Send("OnResetAllGenerator", engine::Payload(3.0));
    Bus().Send("OnResetTotalMoney", engine::Payload(0));
    EXPECT_TRUE(Boost().adMultiplierStatus);
    EXPECT_FLOAT_EQ(Boost().adTimerHolder, left);
    EXPECT_EQ(Boost().adMultiplierLimit, 5);
    EXPECT_EQ(Boost().BoostGoldMultiplier, 2.0);
}

}  // namespace
}  // namespace game_test
