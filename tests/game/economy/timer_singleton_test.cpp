/*
 * Drives TimerSingleton and the loading scene through a harness that supplies a manual clock, a
 * save store and a recording bus. The fixture registers worlds A and B, which both create a clock
 * object, and the LoadScene that travel passes through. A test loads a world, moves time or sends
 * OnStartChangeScene, then reads the stamps, ActiveScene or the loading bars.
 * getTimeOfflineSeconds depends on the "sysString" stamp, getTimeLeft and getTimeManager on the
 * one whose key also ends in a scene name. A world has to be loaded before clock() is called,
 * because loading creates the singleton.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/image.h"
#include "game/common/time_stamp.h"
#include "game/economy/timer_singleton.h"
#include "game/shell/loading_script.h"
#include "harness/harness.h"

namespace game_test {

namespace {

using game::TimerSingleton;

// Notes the clock's active scene at the moment its scene is torn down.
class TeardownWitness : public engine::Component {
public:
    explicit TeardownWitness(std::vector<std::string>& seen) : m_seen(seen) {}

protected:
    // Looks the clock up again at teardown instead of keeping a pointer, since the singleton may
    // already be gone; a placeholder is then noted in place of a scene name.
    void OnDisable() override {
        TimerSingleton* clock = TimerSingleton::instance(GetEngine());
        m_seen.push_back(clock ? clock->ActiveScene : "<no clock>");
    }

private:
    std::vector<std::string>& m_seen;
};

struct ClockTest : ::testing::Test {
    // Declared before the harness, which tears its scenes down (and so writes here) as it goes.
    std::vector<std::string> seenAtTeardown;
    // Counts runs of B's builder, which shows when the load begins, as distinct from when B
    // becomes the active scene.
    int builtB = 0;
    harness::Harness h;

    ClockTest() {
        h.Register("A", [this](engine::Scene& s) {
            s.CreateObject("GameTimer").AddComponent<TimerSingleton>();
            // Only A carries a witness, so the list grows when an A is torn down and not when B or
            // LoadScene goes.
            s.CreateObject("Witness").AddComponent<TeardownWitness>(seenAtTeardown);
        });
        h.Register("B", [this](engine::Scene& s) {
            ++builtB;
            s.CreateObject("GameTimer").AddComponent<TimerSingleton>();
            s.CreateObject("Marker");
        });
        h.Register("LoadScene", [](engine::Scene& s) {
            auto& loading = s.CreateObject("Loading").AddComponent<game::LoadingScript>();
            for (const char* name : {"LandPanel", "LoadObjPort"}) {
                auto& panel = s.CreateObject(name);
                // The image sits on a child, so the bar list gets the child's handle, while the
                // panel's own handle goes to landPanel or loadObjPort below.
                loading.loadingBar.push_back(panel.AddChild("Bar").AddComponent<engine::Image>().gameObject().GetHandle());
                (std::string(name) == "LandPanel" ? loading.landPanel : loading.loadObjPort) = panel.GetHandle();
            }
        });
    }

    // Throws when there is no singleton, so a test that forgot to load a world fails with a
    // message instead of dereferencing null.
    TimerSingleton& clock() {
        TimerSingleton* timer = TimerSingleton::instance(h.engine());
        if (!timer) throw std::runtime_error("no clock");
        return *timer;
    }
    // Formats the stamp with the game's own TimeStamp, using a second clock set back from the
    // harness time. A negative secondsAgo puts the stamp in the future: -30 gives one 30 seconds
    // ahead.
    void Stamp(const std::string& key, double secondsAgo) {
        engine::ManualClock past(h.clock().UtcNow() -
                                 std::chrono::duration_cast<engine::SystemTime::duration>(std::chrono::duration<double>(secondsAgo)));
        h.store().Save(key, game::TimeStamp::Now(past));
    }
    float Bar(const char* panel) { return h.Component<engine::Image>(std::string(panel) + "/Bar").fillAmount(); }
};

TEST_F(ClockTest, TheFirstStartReportsTheDeviceOnceAndLaterStartsDoNot) {
    h.Load("A");
    const auto reports = h.bus().Sent("OnGA_Report_New");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].payload, engine::Payload(std::vector<std::string>{"Devices", "Harness"}));
    EXPECT_EQ(h.store().Load("SendDeviceInfo", ""), "Harness");
    EXPECT_EQ(h.engine().targetFrameRate(), 60);
    // The store outlives the restart, and the saved device name is what holds back a second
    // report.
    h.Restart();
    h.Load("A");
    EXPECT_EQ(h.bus().Count("OnGA_Report_New"), 0u);
}

TEST_F(ClockTest, LeavingWritesBothStampsAndTheOfflineTimeIsMeasuredFromThem) {
    h.Load("A");
    EXPECT_EQ(clock().getTimeOfflineSeconds(), 0.0f);
    EXPECT_FALSE(h.store().Exists("sysString"));
    h.Pause();
    EXPECT_TRUE(h.store().Exists("sysString"));
    EXPECT_TRUE(h.store().Exists("sysString_"));  // no scene change yet: the empty scene name
    h.AdvanceClock(120.0);
    h.Resume();
    EXPECT_FLOAT_EQ(clock().getTimeOfflineSeconds(), 120.0f);
    // Coming back writes nothing.
    h.AdvanceClock(30.0);
    // Still measured from the stamp written at the pause: 120 + 30 seconds. A stamp renewed on
    // resuming would give 30.
    EXPECT_FLOAT_EQ(clock().getTimeOfflineSeconds(), 150.0f);
}

TEST_F(ClockTest, AfterTravelLeavingAlsoRefreshesTheStampTheNextRunStartsFrom) {
    h.Load("A");
    h.engine().GetBus().Send("OnStartChangeScene", engine::Payload("B"));
    h.StepUntil([this] { return h.SceneName() == "B"; });
    // Time played in B. If "sysString_" still dated from before it, the 100 seconds saved below
    // would be used up and the result would be 0.
    h.AdvanceClock(600.0);
    h.Restart();  // quits, writing the stamps
    h.Load("A");
    // The first world start of a run reads "sysString_"; it must not include the time played.
    h.AdvanceClock(5.0);
    h.store().Save("btnName_Miner?tag=time_GenLeft", 100.0f);
    // 100 seconds saved minus the 5 that passed since the quit.
    EXPECT_FLOAT_EQ(clock().getTimeLeft("Miner"), 95.0f);
    EXPECT_EQ(h.store().Load("sysString_", ""), h.store().Load("sysString_B", ""));
}

// Time left is the saved value minus the time since the stamp: 10 - 4 = 6. After 25 seconds the
// unmanaged cycle stops at 0, while the managed one answers with the full 10 again. A stamp 30
// seconds ahead lengthens the wait to 10 + 30 = 40, with no upper limit at the saved value.
TEST_F(ClockTest, TimeLeftOfACycleWithAndWithoutStamps) {
    h.Load("A");
    struct Case {
        const char* name;
        // Empty means that the key is absent from the store, which is a different case from a
        // saved zero.
        std::optional<double> stampSecondsAgo;
        std::optional<float> savedLeft;
        float unmanaged;
        float managed;
    };
    const std::vector<Case> cases = {
        {"no stamp", std::nullopt, 10.0f, 0.0f, 0.0f},  {"nothing saved", 5.0, std::nullopt, 0.0f, 0.0f},
        {"away shorter", 4.0, 10.0f, 6.0f, 6.0f},       {"away longer", 25.0, 10.0f, 0.0f, 10.0f},
        {"clock set back", -30.0, 10.0f, 40.0f, 40.0f},
    };
    for (const Case& c : cases) {
        // The store is shared by all the cases, so both keys are cleared first; otherwise "no
        // stamp" or "nothing saved" would read values left by an earlier row.
        h.store().DeleteKey("sysString_");
        h.store().DeleteKey("btnName_Gen?tag=time_GenLeft");
        if (c.stampSecondsAgo) Stamp("sysString_", *c.stampSecondsAgo);
        if (c.savedLeft) h.store().Save("btnName_Gen?tag=time_GenLeft", *c.savedLeft);
        EXPECT_FLOAT_EQ(clock().getTimeLeft("Gen"), c.unmanaged) << c.name;
        EXPECT_FLOAT_EQ(clock().getTimeManager("Gen", 3), c.managed) << c.name;
    }
}

TEST_F(ClockTest, AStampThatDoesNotParseCountsAsMissing) {
    h.Load("A");
    h.store().Save("sysString", "yesterday");
    // Begins like a number on purpose: a parser that accepted the leading -12 and ignored the rest
    // would produce a time instead of a missing stamp.
    h.store().Save("sysString_", "-12ab");
    h.store().Save("btnName_Gen?tag=time_GenLeft", 10.0f);
    EXPECT_EQ(clock().getTimeOfflineSeconds(), 0.0f);
    EXPECT_EQ(clock().getTimeLeft("Gen"), 0.0f);
    EXPECT_EQ(clock().getTimeManager("Gen", 0), 0.0f);
}

TEST_F(ClockTest, ADaylightSavingChangeWhileAwayDoesNotShiftTheOfflineTime) {
    const engine::SystemTime change = h.clock().UtcNow() + std::chrono::minutes(30);
    // The zone offset goes from one hour to two, 30 minutes after the pause. Local wall time thus
    // moves on by 7200 seconds during the 3600 seconds away, and a difference taken from local
    // times would be an hour too long.
    h.clock().SetZoneRule([change](engine::SystemTime t) { return t < change ? std::chrono::seconds{3600} : std::chrono::seconds{7200}; });
    h.Load("A");
    h.Pause();
    h.AdvanceClock(3600.0);
    h.Resume();
    EXPECT_FLOAT_EQ(clock().getTimeOfflineSeconds(), 3600.0f);
}

TEST_F(ClockTest, ALaterCopyRemovesItselfAndNeverHandlesASceneChange) {
    h.Load("A");
    TimerSingleton* first = &clock();
    // Moves the rate off the 60 set by the first clock, so that the 60 read after loading B must
    // come from the copy.
    h.engine().SetTargetFrameRate(30);
    h.Load("B");
    // The copy set the frame rate before it went.
    EXPECT_EQ(h.engine().targetFrameRate(), 60);
    EXPECT_EQ(&clock(), first);
    std::vector<TimerSingleton*> clocks;
    // Searches the persistent scene as well as the active one, since a surviving copy could sit in
    // either.
    for (const auto& root : h.engine().persistentScene().roots()) root->GetComponentsInChildren(clocks);
    for (const auto& root : h.engine().activeScene()->roots()) root->GetComponentsInChildren(clocks);
    EXPECT_EQ(clocks.size(), 1u);
    // One listener is left, so a scene change is handled once; a copy still subscribed would
    // double the report counted below.
    EXPECT_EQ(h.engine().GetBus().ListenerCount("OnStartChangeScene"), 1u);

    h.bus().Clear();
    h.engine().GetBus().Send("OnStartChangeScene", engine::Payload("A"));
    EXPECT_EQ(h.bus().Count("OnGA_Report_New"), 1u);
    EXPECT_EQ(first->ActiveScene, "A");
}

TEST_F(ClockTest, SceneChangeNamesTheTargetBeforeTheOldSceneGoesAndLoadsThroughLoadScene) {
    h.Load("A");
    // The load climbs to 0.9 in ten steps of 0.09, and a bar shows progress divided by 0.9. Five
    // steps give 0.45 and a bar of 0.5; nine give 0.81 and a bar of 0.9.
    h.engine().GetScenes().SetLoadFrames(10);
    h.bus().Clear();
    h.engine().GetBus().Send("OnStartChangeScene", engine::Payload("B"));
    // Holds straight after Send, before any frame has run, while A is still loaded.
    EXPECT_EQ(clock().ActiveScene, "B");
    ASSERT_EQ(h.bus().Count("OnGA_Report_New"), 1u);
    EXPECT_EQ(h.bus().Last("OnGA_Report_New")->payload, engine::Payload(std::vector<std::string>{"GotoRoom", "Open_ActiveScene"}));
    EXPECT_TRUE(seenAtTeardown.empty());

    h.Step();
    EXPECT_EQ(h.SceneName(), "LoadScene");
    // The witness in A saw the target's name, so whatever runs during A's teardown already finds
    // ActiveScene changed.
    EXPECT_EQ(seenAtTeardown, std::vector<std::string>{"B"});
    EXPECT_EQ(h.Component<game::LoadingScript>("Loading").nameScene, "B");
    EXPECT_EQ(builtB, 0);  // the loading scene waits one frame before it starts
    EXPECT_EQ(Bar("LandPanel"), 0.0f);

    h.Step();  // the load starts
    EXPECT_EQ(builtB, 1);
    h.Step(5);
    EXPECT_NEAR(Bar("LandPanel"), 0.5f, 1e-6f);  // progress 0.45
    EXPECT_NEAR(Bar("LoadObjPort"), 0.5f, 1e-6f);
    h.Step(4);
    EXPECT_NEAR(Bar("LandPanel"), 0.9f, 1e-6f);
    EXPECT_EQ(h.SceneName(), "LoadScene");
    h.Step();  // progress 0.9: the bars fill and activation is allowed
    EXPECT_EQ(Bar("LandPanel"), 1.0f);
    EXPECT_EQ(h.SceneName(), "LoadScene");
    // Activation takes effect one step after it is allowed, which is why the full bars above were
    // still seen in LoadScene.
    h.Step();
    EXPECT_EQ(h.SceneName(), "B");
    EXPECT_NE(h.Find("Marker"), nullptr);
}

TEST_F(ClockTest, TravelToTheOpenSceneStillPassesThroughLoadScene) {
    h.Load("A");
    h.engine().GetBus().Send("OnStartChangeScene", engine::Payload("A"));
    h.Step();
    EXPECT_EQ(h.SceneName(), "LoadScene");
    // LoadScene was confirmed first; without that check this wait could end at once on the A that
    // was already open.
    ASSERT_TRUE(h.StepUntil([this] { return h.SceneName() == "A"; }, 100));
    EXPECT_EQ(seenAtTeardown, std::vector<std::string>{"A"});
}

TEST_F(ClockTest, LoadingSceneFollowsTheDeviceEveryFrameButKeepsItsCopyWhenFlat) {
    h.Load("A");
    h.engine().GetDevice().SetOrientation(engine::Orientation::FaceUp);
    h.engine().GetBus().Send("OnStartChangeScene", engine::Payload("B"));
    h.Step();
    // Flat on a wide screen: landscape at the start, and kept.
    EXPECT_TRUE(h.Active("LandPanel"));
    EXPECT_FALSE(h.Active("LoadObjPort"));
    h.engine().GetDevice().SetOrientation(engine::Orientation::Portrait);
    // A single step swaps the panels, so the orientation is read again after the loading scene has
    // started.
    h.Step();
    EXPECT_FALSE(h.Active("LandPanel"));
    EXPECT_TRUE(h.Active("LoadObjPort"));
}

}  // namespace

}  // namespace game_test
