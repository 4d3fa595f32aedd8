// The restore question: when it settles itself (signed out, the node not answered yet, an empty
// node) and, for a node that holds a record, the popup's cards and either copy's two answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/save/save_store.h"
#include "game/economy/money_manager.h"
#include "game/shell/tutorial_manager.h"
#include "scenes/restore_popup.h"
#include "start_up_road.h"

namespace game_test {

namespace {

struct Case {
    const char* name;
    const char* signIn;
    bool hold;           // the node's values wait
    const char* record;  // the cloud node's value before start, or null
    // The question is closed for good: its key is saved on the device and an upload follows.
    bool settled;
    // OnCheckEventCall goes out at once, without waiting for a choice by the player.
    bool eventCheck;
};

TEST(RestoreQuestion, SettlesItselfOnlyWhenTheAnsweredNodeHoldsNoRecord) {
    // Signed out and not answered both leave the question open, since neither tells whether a
    // record exists, but the event check still goes ahead. A record with only a "UserId" and no
    // "CryptoMainScene" does not settle it either, and does not hold the check back. Only the full
    // record does that.
    const std::vector<Case> cases = {
        {"signed out", "refused", false, nullptr, false, true},
        {"node not answered", "ok", true, nullptr, false, true},
        {"empty node", "ok", false, nullptr, true, true},
        {"record in the cloud", "ok", false, R"({"UserId":"scripted-uid","CryptoMainScene":{"UserCash":"5"}})", false, false},
        {"record without a home world", "ok", false, R"({"UserId":"scripted-uid"})", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game_test::Road run;
        run.h.Register("MainScene", [](engine::Scene& s) {
            s.CreateObject("Managers").AddChild("TutorialManager").AddComponent<game::TutorialManager>();
        });
        // The node must be filled or held before Start, because signing in leads to its being
        // read.
        if (c.record) run.h.platform().database().Put("users/scripted-uid/android", c.record);
        if (c.hold) run.h.platform().database().Hold();
        // Taken after the node is prepared, so that only writes made by the game count.
        const int before = run.h.platform().database().writes();
        run.Start(c.signIn);
        ASSERT_TRUE(run.h.StepUntil([&] { return run.h.SceneName() == "MainScene"; }, 2000));
        run.h.Step(2);
        // Start-up may have sent this message already, so the test looks for an increase and not
        // for a fixed count.
        const size_t checks = run.h.bus().Count("OnCheckEventCall");
        run.h.engine().GetBus().Send("OnShowRestorDataPopup", engine::Payload(0));
        EXPECT_EQ(run.h.store().Exists("OnShowRestorDataPopup"), c.settled);
        // No frame has run since the question was sent, so the check must go out from within its
        // handling.
        EXPECT_EQ(run.h.bus().Count("OnCheckEventCall") > checks, c.eventCheck);
        run.h.StepSeconds(3.2f);
        EXPECT_EQ(run.h.platform().database().writes() > before, c.settled) << "the settling save uploads 3 s later";
        if (c.settled) {
            const auto node = run.h.platform().database().Peek("users/scripted-uid/android");
            ASSERT_TRUE(node);
            EXPECT_NE(node->find("\"UserId\":\"scripted-uid\""), std::string::npos);
        }
    }
}

// Signed in with an empty node, the same question settles itself in MainScene, so here only the
// scene can be the reason that nothing happens.
TEST(RestoreQuestion, IsIgnoredOutsideTheMainScene) {
    game_test::Road run;
    run.h.Register("Las Vegas",
                   [](engine::Scene& s) { s.CreateObject("Managers").AddChild("TutorialManager").AddComponent<game::TutorialManager>(); });
    run.Start("ok");
    ASSERT_TRUE(run.h.StepUntil([&] { return !run.enteredAt.empty(); }, 2000));
    run.h.Load("Las Vegas");
    run.h.engine().GetBus().Send("OnShowRestorDataPopup", engine::Payload(0));
    EXPECT_FALSE(run.h.store().Exists("OnShowRestorDataPopup"));
    EXPECT_EQ(run.h.bus().Count("OnCheckEventCall"), 0u);
}

// "Gold" is shown as diamonds and restored into TotalGold, while "UserCash" is shown as cash and
// restored into TotalMoney_MainScene. Both differ from what the device holds, so the two sides can
// be told apart.
constexpr const char* kRecord =
    R"({"UserId":"scripted-uid","Gold":250,"DateSave":"2026-01-01 09:00:00 AM","CryptoMainScene":{"UserCash":"9000"}})";
// Both layouts of the popup exist in the scene at once, and the tests expect them to open and
// close together.
constexpr const char* kLand = "RestorePopup/LandScape/RestoreData";
constexpr const char* kPort = "RestorePopup/Portrait/RestoreDataPort";

// Signed in on a new install whose cloud node holds kRecord, in a first world with its wallet,
// tutorial and restore popup, the question asked once the node has answered.
struct AskedRun {
    game_test::Road run;
    // Shows whether the game restarted, since a restore goes back through the splash scene.
    int splashLoads = 0;
    AskedRun() {
        run.h.Register("MainScene", [](engine::Scene& s) {
            engine::SceneObject& managers = s.CreateObject("Managers");
            managers.AddChild("MoneyManager").AddComponent<game::MoneyManager>().worldName = "MainScene";
            managers.AddChild("TutorialManager").AddComponent<game::TutorialManager>();
            scenes::BuildRestorePopup(s);
        });
        // The handler captures this, so an AskedRun must not be copied or moved once built.
        run.h.Register("SplashScreen", [this](engine::Scene&) { ++splashLoads; });
        run.h.platform().database().Put("users/scripted-uid/android", kRecord);
        run.h.store().Save("TotalMoney_MainScene", 1234.5);
        run.Start("ok");
        // A fatal assertion returns from its function and cannot be used in a constructor, so the
        // failure is only recorded and the setup goes on.
        if (!run.h.StepUntil([&] { return run.h.SceneName() == "MainScene"; }, 2000)) ADD_FAILURE() << "never reached the first world";
        run.h.Step(2);
        run.h.engine().GetBus().Send("OnShowRestorDataPopup", engine::Payload(0));
    }
    // Card(kLand, "LocalCard", "Cash") reads the text at
    // RestorePopup/LandScape/RestoreData/Body/LocalCard/Cash.
    std::string Card(const char* copy, const char* card, const char* text) {
        return run.h.Text(std::string(copy) + "/Body/" + card + "/" + text);
    }
};

TEST(RestoreQuestion, ARecordShowsBothCopiesWithThisDevicesAndTheCloudsProgress) {
    AskedRun asked;
    harness::Harness& h = asked.run.h;
    EXPECT_FALSE(h.store().Exists("OnShowRestorDataPopup")) << "the popup waits for a choice";
    EXPECT_EQ(h.bus().Count("OnCheckEventCall"), 0u);
    for (const char* copy : {kLand, kPort}) {
        SCOPED_TRACE(copy);
        EXPECT_TRUE(h.Active(copy));
        EXPECT_EQ(asked.Card(copy, "LocalCard", "Diamonds"), "= 0") << "no diamonds saved on this device yet";
        EXPECT_EQ(asked.Card(copy, "LocalCard", "Cash"), "$1,234.50");
        EXPECT_FALSE(asked.Card(copy, "LocalCard", "Date").empty());
        EXPECT_EQ(asked.Card(copy, "CloudCard", "Diamonds"), "= 250");
        EXPECT_EQ(asked.Card(copy, "CloudCard", "Cash"), "$9,000");
        EXPECT_EQ(asked.Card(copy, "CloudCard", "Date"), "2026-01-01 09:00:00 AM") << "the record's own save time";
    }
    const int writes = h.platform().database().writes();
    // Half a minute is far longer than the 3 s upload delay and the later save tick, so either
    // would have written by then.
    h.StepSeconds(30.0f);
    EXPECT_EQ(h.platform().database().writes(), writes) << "nothing uploads over the record while the player decides";
}

TEST(RestoreQuestion, EitherCopysCardsSettleItOneWayOrTheOther) {
    struct Answer {
        const char* copy;
        const char* card;
        const char* report;
        bool restored;
    };
    const std::vector<Answer> cases = {
        {kLand, "LocalCard", "UseLocalData", false},
        {kPort, "LocalCard", "UseLocalData", false},
        {kLand, "CloudCard", "UseCloudData", true},
        {kPort, "CloudCard", "UseCloudData", true},
    };
    // An answer settles the question for its whole run, so each row needs a newly asked one.
    for (const Answer& c : cases) {
        SCOPED_TRACE(std::string(c.copy) + " " + c.card);
        AskedRun asked;
        harness::Harness& h = asked.run.h;
        const int writes = h.platform().database().writes();
        const size_t reports = h.bus().Count("OnGA_Report_New");
        ASSERT_TRUE(h.Click(std::string(c.copy) + "/Body/" + c.card + "/okaybtn"));
        // Whichever copy was clicked, both must close, or the other would still offer a choice
        // after turning the device.
        EXPECT_FALSE(h.Active(kLand));
        EXPECT_FALSE(h.Active(kPort));
        ASSERT_EQ(h.bus().Count("OnGA_Report_New"), reports + 1);
        const std::vector<std::string>* report = h.bus().Last("OnGA_Report_New")->payload.AsStrings();
        ASSERT_TRUE(report);
        EXPECT_EQ(*report, (std::vector<std::string>{"RestoreData", c.report}));
        // Only the cloud answer asks for the record to be loaded.
        EXPECT_EQ(h.bus().Count("OnLoadFirebaseDatabase"), c.restored ? 1u : 0u);
        EXPECT_EQ(h.bus().Count("OnCheckEventCall"), c.restored ? 0u : 1u) << "a restore checks the events after its restart";
        // Long enough for a restore to load the record, write it to the store and restart.
        h.StepSeconds(3.2f);
        EXPECT_TRUE(h.store().Exists("OnShowRestorDataPopup"));
        EXPECT_EQ(asked.splashLoads, c.restored ? 1 : 0);
        EXPECT_EQ(h.store().Load("TotalMoney_MainScene", 0.0), c.restored ? 9000.0 : 1234.5);
        if (c.restored) {
            EXPECT_EQ(h.store().Load("TotalGold", 0.0), 250.0);
            // The upload checks below concern kept progress only. After a restore the device
            // already matches the record.
            continue;
        }
        // The answer's own save ran before the key was written; the next tick uploads.
        h.StepSeconds(11.0f);
        EXPECT_GT(h.platform().database().writes(), writes) << "the kept progress is uploaded";
        // The device's 1234.5 has replaced the record's 9000 in the node, written as a text.
        EXPECT_NE(h.platform().database().Peek("users/scripted-uid/android")->find("\"UserCash\":\"1234.5\""), std::string::npos);
    }
}

}  // namespace

}  // namespace game_test
