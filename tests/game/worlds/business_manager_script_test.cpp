/*
 * Drives BusinessManagerScript through a small world with two businesses, from purchase through
 * countdown to opening, and also through time away, reloads and tab switches. A test sets the
 * saved balance, loads a world, calls the script's methods directly, steps frames and then
 * compares script fields, screen texts, save keys and recorded bus messages. The screen exists in
 * two copies, and the view helpers demand the same state in both. The fixture's Load clears the
 * bus after loading, so counts start from zero there; a test that reloads through h.Load keeps the
 * saved balance but has to clear the bus itself.
 */
#include "game/worlds/business_manager_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/save/save_store.h"
#include "engine/ui/text.h"
#include "game/common/time_stamp.h"
#include "game/economy/money_manager.h"
#include "harness/harness.h"

namespace game_test {
using namespace game;
namespace {

constexpr double kResortPrice = 1e6;
constexpr double kOldSchoolPrice = 1e8;
// Whole numbers that a float holds exactly, so saved and untouched times can be compared with
// EXPECT_EQ.
constexpr float kResortSeconds = 600.0f;
constexpr float kOldSchoolSeconds = 3600.0f;
// These names become path parts below "Old/". The builder and the lookup helpers share the array,
// so a rename here reaches both.
constexpr const char* kCopies[] = {"Land", "Port"};
// The position is the business number given to OpenBusiness and the index into timerLaunch and
// TimeBusinessUnlock. It must agree with the order of the prices and seconds set in BuildOldWorld.
constexpr const char* kNames[] = {"Resort", "OldSchool"};

// "Old/<copy>/<business>/..." with the lines and buttons the screen writes, and the events page.
void BuildOldWorld(engine::Scene& scene, const std::string& world) {
    engine::SceneObject& managers = scene.CreateObject("Managers");
    auto& wallet = managers.AddChild("MoneyManager").AddComponent<MoneyManager>();
    // Must equal the suffix of the "TotalMoney_" key that the fixture saves, or the wallet would
    // not start with the test's cash.
    wallet.worldName = world;
    engine::SceneObject& object = scene.CreateObject("Old");
    auto& old = object.AddComponent<BusinessManagerScript>();
    old.MoneyManagerObj = wallet.GetHandle<MoneyManager>();
    old.AmountBusiness = {kResortPrice, kOldSchoolPrice};
    old.TimeBusinessUnlock = {kResortSeconds, kOldSchoolSeconds};
    for (const char* name : kCopies) {
        engine::SceneObject& copy = object.AddChild(name);
        engine::SceneObject& businesses = copy.AddChild("Businesses");
        // The per-copy lists are filled in step, Land first and Port second, so one index means
        // the same copy in each of them.
        old.MissionControl.push_back(businesses.GetHandle());
        old.EventsObject.push_back(copy.AddChild("Events").GetHandle());
        for (size_t b = 0; b < 2; ++b) {
            engine::SceneObject& card = businesses.AddChild(kNames[b]);
            // Adds an empty text line to the current card and returns a handle to the text
            // component, not to its object. It holds the card by reference, so it must not outlive
            // this pass of the loop.
            const auto line = [&card](const char* n) { return card.AddChild(n).AddComponent<engine::Text>().GetHandle<engine::Text>(); };
            (b == 0 ? old.Resort_Message_1 : old.OldSchool_Message_1).push_back(line("Message1"));
            (b == 0 ? old.Resort_Message_2_Time : old.OldSchool_Message_2_Time).push_back(line("Message2"));
            (b == 0 ? old.launchBtnResort : old.launchBtnOldSchool).push_back(card.AddChild("Launch").GetHandle());
            // The button's list gets the object while the caption sits in a child named "Text".
            // ExpectOpening later finds "OPENING" there in place of the starting price, so the
            // script has to reach the caption through the button.
            engine::SceneObject& unlock = card.AddChild("Unlock");
            unlock.AddChild("Text").AddComponent<engine::Text>("$1 Million");
            (b == 0 ? old.UnlockBtnResort : old.UnlockBtnOldSchool).push_back(unlock.GetHandle());
        }
    }
}

class OldBusinesses : public ::testing::Test {
protected:
    OldBusinesses() {
        // Both worlds have the same content and differ only in name, because the countdown depends
        // on the world being "Raverid". The inner lambda copies the pointer, which stays valid
        // since it points to a literal.
        for (const char* world : {"Raverid", "MainScene"}) h.Register(world, [world](engine::Scene& s) { BuildOldWorld(s, world); });
    }

    // The balance is saved before the world loads, since the new wallet takes its starting cash
    // from the store.
    void Load(double cash, const char* world = "Raverid") {
        h.store().Save(std::string("TotalMoney_") + world, cash);
        h.Load(world);
        h.bus().Clear();
    }
    BusinessManagerScript& Old() { return h.Component<BusinessManagerScript>("Old"); }
    double Cash() { return h.Component<MoneyManager>("Managers/MoneyManager").totalMoney; }
    std::string Card(const char* copy, int b, const char* part) {
        return h.Text(std::string("Old/") + copy + "/Businesses/" + kNames[b] + "/" + part);
    }
    bool Shown(const char* copy, int b, const char* part) {
        return h.Find(std::string("Old/") + copy + "/Businesses/" + kNames[b] + "/" + part)->activeSelf();
    }
    // The view of business b in both copies: opening, open, or neither (offered).
    void ExpectOpening(int b) {
        for (const char* copy : kCopies) {
            SCOPED_TRACE(copy);
            EXPECT_FALSE(Shown(copy, b, "Launch"));
            EXPECT_TRUE(Shown(copy, b, "Unlock"));
            EXPECT_EQ(Card(copy, b, "Unlock/Text"), "OPENING");
        }
    }
    void ExpectOpen(int b) {
        for (const char* copy : kCopies) {
            SCOPED_TRACE(copy);
            EXPECT_TRUE(Shown(copy, b, "Launch"));
            EXPECT_FALSE(Shown(copy, b, "Unlock"));
            EXPECT_EQ(Card(copy, b, "Message1"), "OPEN FOR");
            EXPECT_EQ(Card(copy, b, "Message2"), "BUSINESS");
        }
    }
    // Writes the leaving time as the current clock less the given seconds. Going through
    // milliseconds keeps halves: 2.5 becomes 2500 ms, which the rounding test relies on.
    void StampAway(double seconds) {
        h.store().Save("sysString",
                       TimeStamp::TextOf(h.clock().UtcNow() - std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000))));
    }

    harness::Harness h;
};

TEST_F(OldBusinesses, CashEqualToThePriceBuysAndACentLessRefuses) {
    struct Case {
        double cash;
        bool buys;
    };
    // The second case has 999999.99 against a price of 1000000, so the comparison must accept
    // equality and must not round the cash.
    for (const Case& c : {Case{kResortPrice, true}, Case{kResortPrice - 0.01, false}}) {
        SCOPED_TRACE(c.cash);
        // The buying case leaves this key behind. Without the delete, the refusing case would load
        // a Resort that is already bought.
        h.store().DeleteKey("OpenResort");
        Load(c.cash);
        Old().OpenBusiness(0);
        h.Step();
        // An ASSERT, because the next line dereferences the last message. Its payload is 1 for a
        // purchase and 2 for a refusal.
        ASSERT_EQ(h.bus().Count("PopButton"), 1u);
        EXPECT_EQ(*h.bus().Last("PopButton")->payload.AsInt(), c.buys ? 1 : 2);
        EXPECT_EQ(h.bus().Count("OnDicrementMoney"), c.buys ? 1u : 0u);
        EXPECT_EQ(Cash(), c.buys ? 0.0 : c.cash);
        EXPECT_EQ(h.store().Exists("OpenResort"), c.buys);
        EXPECT_EQ(Old().timerLaunch[0], c.buys);
        if (!c.buys) continue;
        // The key holds the full 600 seconds although a frame has already been stepped, so it
        // records the time at purchase, not the running countdown.
        EXPECT_EQ(h.store().Load("OpenResort", 0.0f), kResortSeconds);
        ExpectOpening(0);
        EXPECT_EQ(*h.bus().Last("OnSendAnalytics_Orvask")->payload.AsStrings(), (std::vector<std::string>{"Business", "OpenResort"}));
        EXPECT_FLOAT_EQ(h.bus().Last("OnShowWatchLauch")->delay, 0.3f);
        EXPECT_FALSE(Old().timerLaunch[1]) << "the other business stays offered";
    }
}

TEST_F(OldBusinesses, InRaveridABoughtBusinessCountsDownAndOpensOnceBelowZero) {
    Load(kOldSchoolPrice);
    Old().OpenBusiness(1);
    h.StepSeconds(60.0f);
    EXPECT_EQ(Card("Land", 1, "Message2"), "00:59:00");
    EXPECT_EQ(Card("Port", 1, "Message2"), "00:59:00");
    // Exactly 0 is not below 0: the next frame opens it.
    Old().TimeBusinessUnlock[1] = harness::Harness::kFrame;
    h.bus().Clear();
    h.Step();
    EXPECT_TRUE(Old().timerLaunch[1]);
    // Takes the time from 0 to one frame below it, which opens the business. The field then reads
    // 0 again and is not left negative.
    h.Step();
    EXPECT_FALSE(Old().timerLaunch[1]);
    EXPECT_EQ(Old().TimeBusinessUnlock[1], 0.0f);
    ExpectOpen(1);
    // The default of -1 makes a missing key fail here; a default of 0 would look like an opened
    // business.
    EXPECT_EQ(h.store().Load("OpenOldSchool", -1.0f), 0.0f);
    EXPECT_EQ(h.store().Load("OpenOldSchool_Time", -1.0f), 0.0f);
    ASSERT_EQ(h.bus().Count("OnShowWatchLauch"), 1u);
    EXPECT_FLOAT_EQ(h.bus().Last("OnShowWatchLauch")->delay, 0.3f);

    // The test button opens the other one at the next tick below 0.
    h.store().Save("TotalMoney_Raverid", kResortPrice);
    h.Load("Raverid");
    Old().OpenBusiness(0);
    Old().OnTestTime_Resort();
    h.Step();
    ExpectOpen(0);
}

TEST_F(OldBusinesses, OutsideRaveridABoughtBusinessNeverCountsDown) {
    Load(kResortPrice, "MainScene");
    Old().OpenBusiness(0);
    h.StepSeconds(kResortSeconds + 60.0f);
    EXPECT_TRUE(Old().timerLaunch[0]);
    // Exact equality after 660 stepped seconds shows that not even one frame was subtracted.
    EXPECT_EQ(Old().TimeBusinessUnlock[0], kResortSeconds);
    ExpectOpening(0);
}

TEST_F(OldBusinesses, TimeAwayIsTakenInWholeSecondsHalvesToEven) {
    struct Case {
        double away;
        float left;  // of a 10 s countdown; at 0 or below the business opens
    };
    // With 10 seconds left, 2.5 away counts as 2 and leaves 8, 3.5 counts as 4 and leaves 6, and
    // 9.5 counts as 10 and leaves 0.
    for (const Case& c : {Case{2.5, 8.0f}, Case{3.5, 6.0f}, Case{9.5, 0.0f}, Case{12.0, -2.0f}}) {
        SCOPED_TRACE(c.away);
        h.store().DeleteKey("OpenResort");
        Load(kResortPrice);
        Old().OpenBusiness(0);
        Old().TimeBusinessUnlock[0] = 10.0f;
        StampAway(c.away);
        Old().OnCalculateTimeDuringOffline();
        EXPECT_EQ(Old().TimeBusinessUnlock[0], c.left);
        // Here exactly 0 already opens the business, unlike the frame countdown, which needs a
        // value below 0. An overshoot also stays in the field, as -2 after 12 seconds away.
        EXPECT_EQ(Old().timerLaunch[0], c.left > 0.0f);
        if (c.left <= 0.0f) ExpectOpen(0);
    }
    // Without the stamp nothing is taken.
    h.store().DeleteKey("sysString");
    h.store().DeleteKey("OpenResort");
    Load(kResortPrice);
    Old().OpenBusiness(0);
    Old().OnCalculateTimeDuringOffline();
    EXPECT_EQ(Old().TimeBusinessUnlock[0], kResortSeconds);
}

TEST_F(OldBusinesses, AfterAReloadABoughtBusinessShowsBoughtAndIsNotChargedAgain) {
    // Three times the price, so a mistaken second charge could be paid and would show in the
    // balance.
    Load(kResortPrice * 3);
    Old().OpenBusiness(0);
    h.StepSeconds(2.0f);
    // A saved 0 means opened, a positive number means bought and still waiting, and no key means
    // still on offer.
    h.store().Save("OpenOldSchool", 0.0f);  // opened in an earlier run
    h.Load("Raverid");
    EXPECT_TRUE(Old().timerLaunch[0]);
    EXPECT_NEAR(Old().TimeBusinessUnlock[0], kResortSeconds, 0.1f) << "from the saved seconds, less the frame of the load";
    ExpectOpening(0);
    EXPECT_FALSE(Old().timerLaunch[1]);
    ExpectOpen(1);
    const double cash = Cash();
    h.bus().Clear();
    Old().OpenBusiness(0);
    Old().OpenBusiness(1);
    EXPECT_EQ(h.bus().Count("OnDicrementMoney"), 0u);
    EXPECT_EQ(h.bus().Count("OnShowWatchLauch"), 0u) << "showing an opened business announces nothing";
    // Both calls still answer, each with a PopButton, and the last one carries the refusal value
    // 2.
    ASSERT_EQ(h.bus().Count("PopButton"), 2u);
    EXPECT_EQ(*h.bus().Last("PopButton")->payload.AsInt(), 2);
    EXPECT_EQ(Cash(), cash);
    EXPECT_EQ(h.store().Load("OpenResort", 0.0f), kResortSeconds);
    EXPECT_EQ(h.store().Load("OpenOldSchool", -1.0f), 0.0f);
}

TEST_F(OldBusinesses, ABusinessNumberOutsideTheTwoIsLoggedAndChangesNothing) {
    Load(kOldSchoolPrice * 2);
    std::vector<std::string> warnings;
    // The sink writes into a local vector, so the previous sink must be put back before this test
    // returns.
    const auto previous = engine::Log::SetSink([&warnings](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    Old().OpenBusiness(2);
    Old().OpenBusiness(-1);
    engine::Log::SetSink(previous);
    EXPECT_EQ(warnings.size(), 2u);
    // Not even a PopButton goes out for a bad number, although the balance would cover either
    // price.
    EXPECT_TRUE(h.bus().sent().empty());
    EXPECT_EQ(Cash(), kOldSchoolPrice * 2);
}

TEST_F(OldBusinesses, TheTabsSwitchBetweenTheBusinessesAndTheEvents) {
    Load(0.0);
    for (const char* copy : kCopies) {
        EXPECT_TRUE(h.Active(std::string("Old/") + copy + "/Businesses"));
        EXPECT_FALSE(h.Active(std::string("Old/") + copy + "/Events"));
    }
    Old().OnOpenEvents();
    for (const char* copy : kCopies) {
        EXPECT_FALSE(h.Active(std::string("Old/") + copy + "/Businesses"));
        EXPECT_TRUE(h.Active(std::string("Old/") + copy + "/Events"));
    }
    Old().OnOpenMissionControl();
    EXPECT_TRUE(h.Active("Old/Port/Businesses"));
    // One PopButton for each of the two tab switches above.
    EXPECT_EQ(h.bus().Count("PopButton"), 2u);

    Old().OnSetUpNotification("Resort is open", "600");
    EXPECT_EQ(*h.bus().Last("OnSetupNotificationBusiness")->payload.AsStrings(), (std::vector<std::string>{"Resort is open", "600"}));
}

}  // namespace
}  // namespace game_test
