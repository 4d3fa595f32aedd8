// The analytics reporter: the events it makes of the game's messages, the milestone text and the
// cash-achievement check.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "analytics_test_world.h"
#include "engine/core/log.h"
#include "engine/device/culture.h"
#include "game/common/money_text.h"
#include "game/services/sign_in_on_click.h"
#include "scenes/register_scenes.h"

namespace game_test {
namespace {

using engine::AnalyticsParameter;
using engine::AnalyticsParameters;
using engine::AnalyticsService;
using game::AdStatsTracker;

constexpr const char* kDate = "2026_01_05_10_00_00_AM";  // the harness clock's start, local = UTC

// The two helpers keep a parameter's type visible in the expectations. A purchase's amount is
// text, "4.99", while its Count is the number 1.0, so using the wrong helper would make the
// comparison fail.
AnalyticsParameter Text(const char* name, const std::string& value) { return {name, value}; }
AnalyticsParameter Number(const std::string& name, double value) { return {name, value}; }

// The world is a second base, so a test gets its own harness and save and can use h, analytics()
// and tracker() unqualified. CashCheckTest below builds on the same pair.
struct ReporterTest : ::testing::Test, AnalyticsWorld {};

TEST_F(ReporterTest, AReportCarriesItsParameterAndTheRoomOfTheLoadedScene) {
    struct Case {
        const char* scene;
        const char* room;
    };
    // Two of the four worlds have a room name. The other two must still send RoomName, with an
    // empty text, so the parameter list keeps its length in every world.
    for (const Case c : {Case{"MainScene", "New York"}, Case{"Las Vegas", "Las Vegas"}, Case{"Chicago", ""}, Case{"JapanEvent", ""}}) {
        SCOPED_TRACE(c.scene);
        h.Load(c.scene);
        // Takes away what the load itself reported. Without this the count of one below would
        // include start-up events.
        analytics().TakeNew();
        // The first string becomes the event's name and the second becomes the name of a parameter
        // whose value is 1.
        h.engine().GetBus().Send("OnGA_Report_New", engine::Payload(std::vector<std::string>{"FinishWatchingAds", "Adviser"}));
        const std::vector<engine::AnalyticsEvent> events = analytics().TakeNew();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0], (engine::AnalyticsEvent{
                                 AnalyticsService::Hosted, "FinishWatchingAds", {Number("Adviser", 1.0), Text("RoomName", c.room)}}));
    }
}

// Four sends are wrong in four ways: a list with one string too few, a bare string where a list is
// expected, two of a purchase's seven fields, and one of the two Orvask texts. One warning per
// send gives the 4 below, and no half-filled event may come out.
TEST_F(ReporterTest, AMalformedReportIsLoggedAndDropped) {
    std::vector<std::string> warnings;
    // The sink holds a reference to the local vector, so the previous sink must be back in place
    // before the test returns.
    auto previous = engine::Log::SetSink([&warnings](engine::LogLevel level, std::string_view line) {
        // Info lines are left out, because ordinary loading messages would upset the exact count
        // of warnings.
        if (level != engine::LogLevel::Info) warnings.emplace_back(line);
    });
    h.Load("MainScene");
    analytics().TakeNew();
    auto& bus = h.engine().GetBus();
    bus.Send("OnGA_Report_New", engine::Payload(std::vector<std::string>{"FinishWatchingAds"}));
    bus.Send("OnGA_Report_New", engine::Payload("FinishWatchingAds"));
    bus.Send("OnGA_BusinessEvent", engine::Payload(std::vector<std::string>{"USD", "0.99"}));
    bus.Send("OnSendAnalytics_Orvask", engine::Payload(std::vector<std::string>{"Ads"}));
    engine::Log::SetSink(std::move(previous));
    EXPECT_TRUE(analytics().TakeNew().empty());
    EXPECT_EQ(warnings.size(), 4u);
}

TEST_F(ReporterTest, APurchaseIsTheAddPaymentInfoEventWithElevenParametersAndNoLogLine) {
    // This sink keeps lines of every level, unlike the one in the test above, so a receipt logged
    // as plain information is found too.
    std::vector<std::string> log;
    auto previous = engine::Log::SetSink([&log](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    h.Load("MainScene");
    // The sign-in component on the tracker's object supplies user_id and user_name. The tests that
    // don't add it expect both as empty texts.
    auto& signIn = tracker().AddComponent<game::SignInOnClick>();
    signIn.FirebaseUID = "uid-7";
    signIn.DisableName = "Boss";
    analytics().TakeNew();
    // The order of the seven strings matters, since they are matched by position: currency,
    // amount, item type, item id, cart type, receipt, signature. The reporter puts user and date
    // before them and Count after them, which makes eleven.
    h.engine().GetBus().Send(
        "OnGA_BusinessEvent",
        engine::Payload(std::vector<std::string>{"USD", "4.99", "Gold", "500Gold", "ChipBank_500", "receipt-body", "signature-body"}));
    engine::Log::SetSink(std::move(previous));
    const std::vector<engine::AnalyticsEvent> events = analytics().TakeNew();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, engine::IAnalytics::kEventAddPaymentInfo);
    const AnalyticsParameters expected = {Text("user_id", "uid-7"),
                                          Text("user_name", "Boss"),
                                          Text("user_date", kDate),
                                          Text("currency", "USD"),
                                          Text("amount", "4.99"),
                                          Text("itemType", "Gold"),
                                          Text("itemId", "500Gold"),
                                          Text("cartType", "ChipBank_500"),
                                          Text("receipt", "receipt-body"),
                                          Text("signature", "signature-body"),
                                          Number("Count", 1.0)};
    EXPECT_EQ(events[0].parameters, expected);
    for (const std::string& line : log) EXPECT_EQ(line.find("receipt-body"), std::string::npos) << line;
}

TEST_F(ReporterTest, ResetPlayTimeAndAdNoticesBecomeTheirEvents) {
    h.Load("MainScene");
    // Set after the load and with no step before the report, so exactly 4321.5 arrives as
    // Time_Spent.
    playTime().TimeSpentInApp = 4321.5;
    analytics().TakeNew();
    auto& bus = h.engine().GetBus();
    bus.Send("OnFirebaseReportResetReport", engine::Payload(std::vector<std::string>{"3", "1.5 Million"}));
    bus.Send("OnFirebaseReport", engine::Payload(int32_t{0}));
    bus.Send("OstravelRewardShow", engine::Payload(1));
    bus.Send("AdLovinRewardShow", engine::Payload(1));
    bus.Send("OnSendAnalytics_Orvask", engine::Payload(std::vector<std::string>{"Unlocked", "Pizza Place"}));
    // The events must come in the order of the sends. The reset count serves twice, as the event's
    // name "3" and as the number 3.0. The two reward notices are named after their message, and
    // the Orvask pair is joined with " - ".
    const std::vector<engine::AnalyticsEvent> expected = {
        {AnalyticsService::Hosted, "3", {Number("Total Reset", 3.0), Text("Cash Amount", "1.5 Million"), Text("Date", kDate)}},
        {AnalyticsService::Hosted,
         "App_Time_Spent",
         {Text("user_id", ""), Text("user_name", ""), Text("Date_played", kDate), Number("Time_Spent", 4321.5)}},
        {AnalyticsService::Engine, "Ads - OstravelRewardShow", {}},
        {AnalyticsService::Engine, "Ads - AdLovinRewardShow", {}},
        {AnalyticsService::Engine, "Unlocked - Pizza Place", {}},
    };
    EXPECT_EQ(analytics().TakeNew(), expected);
}

// This test uses the game's real scenes instead of the small worlds, because the order in which
// the start-up objects begin to listen is part of what it checks.
TEST(ReporterStartUp, AFreshInstallReportsItsDeviceOnceAcrossRuns) {
    harness::Harness h(RegisterAllScenes);
    // The identity has to be set before the first load, since the report goes out during start-up.
    // The device's id becomes the parameter's name, with the value 1.
    h.engine().GetDevice().SetIdentity("desk-7", "Desktop x86_64");
    h.Load("sabelton_SplashScreen");
    h.Step(5);
    auto devices = h.platform().scriptedAnalytics()->Named(AnalyticsService::Hosted, "Devices");
    ASSERT_EQ(devices.size(), 1u) << "sent once the reporter listens";
    EXPECT_EQ(devices[0].parameters, (AnalyticsParameters{Number("desk-7", 1.0), Text("RoomName", "")}));
    // The save outlives the restart, so the second run knows that the device was reported and
    // sends nothing.
    h.Restart();
    h.Load("sabelton_SplashScreen");
    h.Step(5);
    EXPECT_TRUE(h.platform().scriptedAnalytics()->Named(AnalyticsService::Hosted, "Devices").empty());
}

TEST(MilestoneText, PowersOfAThousandNameTheNumber) {
    const engine::Culture culture;
    struct Case {
        double value;
        const char* text;
    };
    // The number in front is rounded to a whole one: 1234567890123 is 1.23 trillion and gives 1,
    // while the largest double, about 1.798e308, is 179.8 times 10^306 and gives 180. Below 100 no
    // name is added, and infinity and NaN have no power to name.
    const Case cases[] = {
        {99.0, "99"},
        {100.0, "100Hundred"},
        {100000.0, "100Thousand"},
        {5e7, "50Million"},
        {1e9, "1Billion"},
        {1234567890123.0, "1Trillion"},
        {std::numeric_limits<double>::max(), "180Uncentillion"},
        {std::numeric_limits<double>::infinity(), "∞"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(AdStatsTracker::MilestoneText(c.value, culture), c.text) << c.value;
    // Starting at 8 in steps of 3, 10^n is 100 times a power of a thousand, so the text starts
    // with "100" throughout. The name's index is (n - 2) / 3: for n = 8 it is 2, Million, and for
    // n = 308 it is 102, the last step a double can hold.
    for (int n = 8; n <= 308; n += 3) {
        const size_t k = static_cast<size_t>(n - 2) / 3;
        EXPECT_EQ(AdStatsTracker::MilestoneText(AdStatsTracker::TenToThe(n), culture),
                  "100" + std::string(game::MoneyText::PowerNames()[k]))
            << "10^" << n;
    }
    EXPECT_TRUE(std::isinf(AdStatsTracker::TenToThe(309)));
}

struct CashCheckTest : ReporterTest {
    std::vector<std::string> Reached() {
        std::vector<std::string> out;
        // The milestone is the name of the fifth parameter, after user id, user name, date and
        // room. Changing the order of the event's parameters breaks this index.
        for (const engine::AnalyticsEvent& e : Hosted("User_Cash_Achievements")) out.push_back(e.parameters[4].name);
        return out;
    }
    // Steps through one check interval, so a call gives the check one turn. Reached() doesn't take
    // events away, so its list grows from call to call.
    void Check() { h.StepSeconds(game::TimeTrackerScript::kCashCheckSeconds, 0.5f); }
};

TEST_F(CashCheckTest, FarPastSeveralThresholdsTheyComeOnePerCheck) {
    h.Load("MainScene");
    // 2e9 is past 100 thousand, 50 million and 100 million at once, yet the first check may report
    // just the lowest of them.
    wallet().totalMoney = 2e9;
    Check();
    const std::vector<engine::AnalyticsEvent> first = Hosted("User_Cash_Achievements");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].parameters,
              (AnalyticsParameters{Text("user_id", ""), Text("user_name", ""), Text("Date_played", kDate), Text("Room_Name", "New York"),
                                   Number("User_Reach_100Thousand", 1.0), Number("Count", 1.0)}));
    Check();
    Check();
    Check();
    Check();
    // Four more checks add two events and then fall silent. The exponent starts at 8; once 10^8 is
    // reported it moves to 11, and 10^11 is more than 2e9.
    EXPECT_EQ(Reached(), (std::vector<std::string>{"User_Reach_100Thousand", "User_Reach_50Million", "User_Reach_100Million"}));
    engine::SaveStore& store = h.store();
    EXPECT_EQ(store.Load("MainScene CashReach_0", 0), 11);
    EXPECT_EQ(store.Load("MainScene_Got100k_0", 0), 8);
    EXPECT_EQ(store.Load("MainScene_Got50mill_0", 0), 8);
    EXPECT_EQ(store.Load("MainScene Got100Million_0", 0), 11);

    // Exactly 10^11, so this also shows that reaching a threshold is enough and it need not be
    // exceeded.
    wallet().totalMoney = 1e11;
    Check();
    EXPECT_EQ(Reached().back(), "User_Reach_100Billion");
    // A reset starts a fresh set of keys: the world's milestones are reported again.
    store.Save("TotalResetMainScene", int32_t{1});
    Check();
    EXPECT_EQ(Reached().back(), "User_Reach_100Thousand");
    // The number at the end of the key is the reset count, so the marks of the world before the
    // reset stay under _0.
    EXPECT_TRUE(store.Exists("MainScene_Got100k_1"));
}

TEST_F(CashCheckTest, OutsideTheTwoRoomsTheCheckOnlyCreatesItsExponent) {
    for (const char* scene : {"Chicago", "JapanEvent"}) {
        SCOPED_TRACE(scene);
        h.Load(scene);
        wallet().totalMoney = 2e9;
        Check();
        Check();
        EXPECT_TRUE(Reached().empty());
        // The exponent is stored with its first value, 8, and stays there although 2e9 is past
        // 10^8.
        EXPECT_EQ(h.store().Load(std::string(scene) + " CashReach_0", 0), 8);
        EXPECT_FALSE(h.store().Exists(std::string(scene) + "_Got100k_0"));
    }
}

TEST_F(CashCheckTest, AnInfiniteCashEndsAtTheLastFinitePowerOfTen) {
    h.Load("MainScene");
    engine::SaveStore& store = h.store();
    // Marks the two fixed milestones as reported, so that the checks go straight to the powers of
    // ten, starting near the top at 10^305.
    store.Save("MainScene_Got100k_0", int32_t{8});
    store.Save("MainScene_Got50mill_0", int32_t{8});
    store.Save("MainScene CashReach_0", int32_t{305});
    wallet().totalMoney = std::numeric_limits<double>::infinity();
    // Two of the four checks report: 10^305 is 100 Centillion and 10^308 is 100 Uncentillion. The
    // exponent then stands at 311, where 10^n is itself infinite. Infinite cash would equal it, so
    // without a stop there the reports would go on forever.
    for (int i = 0; i < 4; ++i) Check();
    EXPECT_EQ(Reached(), (std::vector<std::string>{"User_Reach_100Centillion", "User_Reach_100Uncentillion"}));
    EXPECT_EQ(store.Load("MainScene CashReach_0", 0), 311) << "no further exponent once 10^n is past the double's range";
    wallet().totalMoney = std::numeric_limits<double>::quiet_NaN();
    // Puts the exponent back to a reachable threshold, so that the NaN alone can be what holds the
    // report back. Comparisons of NaN with a threshold are false.
    store.Save("MainScene CashReach_0", int32_t{8});
    Check();
    EXPECT_EQ(Reached().size(), 2u) << "a NaN cash reaches nothing";
}

}  // namespace
}  // namespace game_test
