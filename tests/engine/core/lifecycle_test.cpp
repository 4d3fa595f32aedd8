/*
 * Pins down when the engine makes its lifecycle calls: awake, enable, start, the update passes,
 * disable, destroy, pause and quit. Scenes are filled with components that write into a journal,
 * and a test typically loads a scene, clears the journal, changes something, steps and compares
 * the exact lines. Loading also runs a first frame, so Start has already happened for active
 * objects when Load returns. Where a wasted visit would leave no journal line, the engine's own
 * visit counts are compared instead.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "harness/harness.h"
#include "probe.h"

namespace engine_test {

using engine_test::Only;
using engine_test::Probe;
using Journal = std::vector<std::string>;

namespace {

// A singleton of the kind the game keeps on "GameTimer": a later copy removes itself in its awake.
class Single : public engine::Component {
public:
    explicit Single(Journal& j) : m_j(j) {}
    void Awake() override {
        // MakePersistent returns false for the second "GameTimer"; that copy is then removed
        // before any of its components is enabled.
        if (!gameObject().MakePersistent()) m_j.push_back("duplicate removed");
    }
    void OnEnable() override { m_j.push_back("Single:OnEnable"); }

private:
    Journal& m_j;
};

// The journal is declared before the harness and so destroyed after it: components hold references
// to the journal and may still write to it while the harness shuts down.
struct LifecycleTest : ::testing::Test {
    Journal j;
    harness::Harness h;
};

}  // namespace

// Each phase finishes for the whole scene before the next one begins. Within a phase the order is
// that of creation, with a child after its parent's own components: a1, a2, child, b.
TEST_F(LifecycleTest, SceneLoadAwakesAllThenEnablesAllThenStartsBeforeFirstUpdate) {
    h.Register("S", [this](engine::Scene& s) {
        auto& a = s.CreateObject("A");
        a.AddComponent<Probe>(j, "a1");
        a.AddComponent<Probe>(j, "a2");
        a.AddChild("Child").AddComponent<Probe>(j, "child");
        s.CreateObject("B").AddComponent<Probe>(j, "b");
        auto& off = s.CreateObject("Off");
        // Deactivated before the component is added, so "off" gets no call at all, not even Awake.
        off.SetActive(false);
        off.AddComponent<Probe>(j, "off");
    });
    h.Load("S");
    EXPECT_EQ(j, (Journal{"a1:Awake",     "a2:Awake", "child:Awake",   "b:Awake",       "a1:OnEnable",      "a2:OnEnable", "child:OnEnable",
                          "b:OnEnable",   "a1:Start", "a2:Start",      "child:Start",   "b:Start",          "a1:Update",   "a2:Update",
                          "child:Update", "b:Update", "a1:LateUpdate", "a2:LateUpdate", "child:LateUpdate", "b:LateUpdate"}));
}

TEST_F(LifecycleTest, ActivationLaterAwakesOnceAndStartsBeforeNextUpdate) {
    h.Register("S", [this](engine::Scene& s) {
        auto& off = s.CreateObject("Off");
        off.SetActive(false);
        off.AddComponent<Probe>(j, "p").recordUpdates = false;
    });
    h.Load("S");
    EXPECT_TRUE(j.empty());
    auto* off = h.Find("Off");
    // Awake and OnEnable run inside SetActive itself; Start waits for the step below.
    off->SetActive(true);
    EXPECT_EQ(j, (Journal{"p:Awake", "p:OnEnable"}));
    h.Step();
    // Turning it off and on again repeats OnDisable and OnEnable, but Awake and Start are already
    // spent.
    off->SetActive(false);
    off->SetActive(true);
    h.Step();
    EXPECT_EQ(j, (Journal{"p:Awake", "p:OnEnable", "p:Start", "p:OnDisable", "p:OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndDestroyFreesAtEndOfFrame) {
    h.Register("S", [this](engine::Scene& s) {
        auto& root = s.CreateObject("Root");
        root.AddComponent<Probe>(j, "root").recordUpdates = false;
        root.AddChild("Leaf").AddComponent<Probe>(j, "leaf").recordUpdates = false;
        auto& killer = s.CreateObject("Killer");
        auto& k = killer.AddComponent<Probe>(j, "killer");
        k.recordUpdates = false;
    });
    h.Load("S");
    j.clear();
    // The parent is disabled before its child. The child keeps its own active flag, so it comes
    // back when the root does.
    h.Find("Root")->SetActive(false);
    EXPECT_EQ(j, (Journal{"root:OnDisable", "leaf:OnDisable"}));
    EXPECT_FALSE(h.Find("Root/Leaf")->activeInHierarchy());
    EXPECT_TRUE(h.Find("Root/Leaf")->activeSelf());

    h.Find("Root")->SetActive(true);
    j.clear();
    // The handle follows the object without keeping it alive: it is still true inside the hook,
    // and false once the step has ended.
    auto handle = h.Find("Root/Leaf")->GetHandle();
    auto* killer = &h.Component<Probe>("Killer");
    bool done = false;
    killer->onUpdate = [&](Probe&) {
        // The hook runs in every update of the killer; without the flag a further step would use
        // the handle after its object is gone.
        if (done) return;
        done = true;
        handle->Destroy();
        // Still there until the end of the frame, but no longer found.
        EXPECT_TRUE(handle);
        EXPECT_EQ(h.Find("Root/Leaf"), nullptr);
    };
    h.Step();
    EXPECT_FALSE(handle);
    EXPECT_EQ(j, (Journal{"leaf:OnDisable", "leaf:OnDestroy"}));
}

TEST_F(LifecycleTest, PersistentObjectOutlivesLoadsAndALaterCopyNeverGetsEnabled) {
    // Both scenes share this builder, so loading "Second" makes a rival "GameTimer" while the
    // first one is still kept.
    auto build = [this](engine::Scene& s) {
        auto& timer = s.CreateObject("GameTimer");
        // Must come before the sibling: the Awake of this component removes the copy before the
        // sibling's turn, so the sibling is never awakened.
        timer.AddComponent<Single>(j);
        timer.AddComponent<Probe>(j, "sibling").recordUpdates = false;
        s.CreateObject("Local").AddComponent<Probe>(j, "local").recordUpdates = false;
    };
    h.Register("First", build);
    h.Register("Second", build);
    h.Load("First");
    auto first = h.engine().FindPersistent("GameTimer")->GetHandle();
    // Drops the Awake of the first sibling, so the zero count below speaks for the copy alone.
    j.clear();
    h.Load("Second");
    EXPECT_TRUE(first);
    EXPECT_EQ(h.engine().FindObject("GameTimer"), first.Get());
    // The copy from "Second" removed itself in its awake: neither of its components was enabled.
    EXPECT_EQ(Only(j, {"OnEnable"}), (Journal{"local:OnEnable"}));
    EXPECT_NE(std::find(j.begin(), j.end(), "duplicate removed"), j.end());
    EXPECT_EQ(std::count(j.begin(), j.end(), "sibling:Awake"), 0);
    // The outgoing scene is disabled before anything in the new one awakes.
    EXPECT_EQ(j.front(), "local:OnDisable");
}

TEST_F(LifecycleTest, FindsByPathChildAndComponentAndPersistent) {
    h.Register("S", [this](engine::Scene& s) {
        auto& managers = s.CreateObject("Managers");
        managers.AddChild("MoneyManager").AddComponent<Probe>(j, "money");
        managers.AddChild("TutorialManager");
        auto& timer = s.CreateObject("GameTimer");
        timer.AddComponent<Single>(j);
    });
    h.Load("S");
    auto* managers = h.Find("Managers");
    ASSERT_NE(managers, nullptr);
    // Children are numbered from zero in the order they were added, so index 1 is the second one.
    EXPECT_EQ(managers->Child(1)->name(), "TutorialManager");
    EXPECT_EQ(managers->Child("MoneyManager"), h.Find("Managers/MoneyManager"));
    EXPECT_NE(managers->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(h.Find("Managers/Nope"), nullptr);
    EXPECT_EQ(h.Find("Managers/MoneyManager")->Path(), "Managers/MoneyManager");
    EXPECT_EQ(h.engine().activeScene()->Find("GameTimer"), nullptr);  // moved to the persistent objects
    EXPECT_NE(h.engine().FindObject("GameTimer"), nullptr);
}

TEST_F(LifecycleTest, PauseResumeAndQuitReachEnabledComponentsAndTimeStopsWhilePaused) {
    h.Register("S", [this](engine::Scene& s) {
        s.CreateObject("A").AddComponent<Probe>(j, "a").recordUpdates = false;
        auto& off = s.CreateObject("Off");
        off.AddComponent<Probe>(j, "off").recordUpdates = false;
        // Inactive when the pause and the quit arrive, so no "off" line may appear in the journal.
        off.SetActive(false);
    });
    h.Load("S");
    j.clear();
    const auto frames = h.engine().GetTime().frameCount();
    h.Pause();
    // Ten steps while paused must leave the frame counter where it was.
    h.Step(10);
    EXPECT_EQ(h.engine().GetTime().frameCount(), frames);
    h.Resume();
    h.engine().Quit();
    EXPECT_EQ(j, (Journal{"a:Pause", "a:Resume", "a:Quit"}));
}

TEST(Time, DeltaIsCappedAndCounted) {
    engine::Time t;
    EXPECT_FLOAT_EQ(t.BeginFrame(0.016f), 0.016f);
    // A gap of 5 seconds counts as 1/3 second and a negative one as 0, yet all three calls count
    // as frames. The total is 0.016 + 0.3333 + 0 = 0.3493.
    EXPECT_FLOAT_EQ(t.BeginFrame(5.0f), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(t.BeginFrame(-1.0f), 0.0f);
    EXPECT_EQ(t.frameCount(), 3u);
    EXPECT_NEAR(t.timeAsDouble(), 0.016 + 1.0 / 3.0, 1e-6);
}

namespace {

// A component with no per-frame call, like most UI elements.
class Idle : public engine::Component {
public:
    explicit Idle(int& starts) : m_starts(starts) {}
    void Start() override { ++m_starts; }

private:
    int& m_starts;
};

// Frames after the first look at no start entries, and the update passes look only at the
// components whose class updates.
engine::Engine::PassVisits SteadyVisits(harness::Harness& h) {
    // The counts describe the last frame, so one step is run to get past the loading frame, in
    // which the starts took place.
    h.Step();
    return h.engine().lastFrameVisits();
}

}  // namespace

TEST_F(LifecycleTest, ComponentsWithoutAFrameCallAreNeverVisitedByTheUpdatePasses) {
    int starts = 0;
    // An empty scene gives the baseline: whatever is visited even there cancels out, and just A
    // and B may add to the update counts.
    h.Register("Empty", [](engine::Scene&) {});
    h.Register("Crowd", [&](engine::Scene& s) {
        auto& crowd = s.CreateObject("Crowd");
        for (int i = 0; i < 1000; ++i) crowd.AddChild("Idle").AddComponent<Idle>(starts);
        auto& hidden = s.CreateObject("Hidden");
        hidden.SetActive(false);
        // These sit under an inactive parent and do not start, which keeps the expected number at
        // 1000 rather than 1500.
        for (int i = 0; i < 500; ++i) hidden.AddChild("Idle").AddComponent<Idle>(starts);
        s.CreateObject("A").AddComponent<Probe>(j, "a").recordUpdates = false;
        s.CreateObject("B").AddComponent<Probe>(j, "b").recordUpdates = false;
    });
    h.Load("Empty");
    const auto base = SteadyVisits(h);
    h.Load("Crowd");
    EXPECT_EQ(starts, 1000);  // the idle components still start, once
    const auto crowd = SteadyVisits(h);
    EXPECT_EQ(crowd.start, 0u);
    EXPECT_EQ(crowd.update, base.update + 2);
    EXPECT_EQ(crowd.lateUpdate, base.lateUpdate + 2);
    int updates = 0;
    // Recording is off for this probe, but its hook still runs, so the counter shows that the
    // update pass really reaches it.
    h.Component<Probe>("A").onUpdate = [&](Probe&) { ++updates; };
    h.Step(3);
    EXPECT_EQ(updates, 3);
}

TEST_F(LifecycleTest, AComponentEnabledOrCreatedMidFrameStartsNextFrameAndThenUpdates) {
    struct Case {
        const char* name;
        const char* when;  // the call of "trigger" that brings "late" in
        bool create;       // add the component then, rather than activate its object
    };
    const Case cases[] = {
        {"activated in an update", "Update", false}, {"activated in a late update", "LateUpdate", false},
        {"activated in a start", "Start", false},    {"created in an update", "Update", true},
        {"created in a start", "Start", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal jj;
        harness::Harness hh;
        hh.Register("S", [&](engine::Scene& s) {
            auto& trigger = s.CreateObject("Trigger").AddComponent<Probe>(jj, "trigger");
            trigger.recordUpdates = false;
            auto& host = s.CreateObject("Host");
            // In the create cases the host is active and bare, and gets its component from
            // bringIn.
            if (!c.create) {
                host.SetActive(false);
                host.AddComponent<Probe>(jj, "late");
            }
        });
        hh.Load("S");
        auto* trigger = &hh.Component<Probe>("Trigger");
        bool fired = false;
        auto bringIn = [&](Probe&) {
            // Update hooks run in every frame, so the flag lets this work happen once.
            if (fired) return;
            fired = true;
            jj.push_back("-- in");
            auto* host = hh.Find("Host");
            if (c.create) host->AddComponent<Probe>(jj, "late");
            else host->SetActive(true);
        };
        const std::string when = c.when;
        if (when == "Update") trigger->onUpdate = bringIn;
        if (when == "LateUpdate") trigger->onLateUpdate = bringIn;
        if (when == "Start") {
            // A second trigger that starts in the next frame does the work in its Start.
            trigger->onUpdate = [&](Probe&) {
                // Loading has already run the trigger's own Start, hence the extra object. The
                // check keeps the second step from creating another.
                if (!hh.Find("Starter"))
                    hh.engine().activeScene()->CreateObject("Starter").AddComponent<Probe>(jj, "starter").onStart = bringIn;
            };
        }
        jj.clear();
        hh.Step();
        // The starter is created in the first step and its Start runs in the second, which is the
        // frame under test.
        if (when == "Start") hh.Step();
        ASSERT_TRUE(fired);
        // Captures the journal by reference, so the same lambda reads the new lines after each
        // clear.
        auto lateCalls = [&jj] {
            Journal out;
            for (const auto& line : jj) {
                if (line.starts_with("late:")) out.push_back(line);
            }
            return out;
        };
        EXPECT_EQ(lateCalls(), (Journal{"late:Awake", "late:OnEnable"})) << "no start or update in the frame that brought it in";
        jj.clear();
        hh.Step();
        EXPECT_EQ(lateCalls(), (Journal{"late:Start", "late:Update", "late:LateUpdate"}));
    }
}

TEST_F(LifecycleTest, AComponentTakenOutDuringTheUpdatePassIsNotUpdatedLaterInIt) {
    struct Case {
        const char* name;
        std::function<void(harness::Harness&)> takeOut;
    };
    const Case cases[] = {
        {"object deactivated", [](harness::Harness& hh) { hh.Find("Parent/Victim")->SetActive(false); }},
        {"parent deactivated", [](harness::Harness& hh) { hh.Find("Parent")->SetActive(false); }},
        {"object destroyed", [](harness::Harness& hh) { hh.Find("Parent/Victim")->Destroy(); }},
        {"component disabled", [](harness::Harness& hh) { hh.Component<Probe>("Parent/Victim").SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal jj;
        harness::Harness hh;
        hh.Register("S", [&](engine::Scene& s) {
            // Update order follows creation order: the killer runs before the victim, and "after"
            // shows that the pass carries on past the gap.
            s.CreateObject("Killer").AddComponent<Probe>(jj, "killer");
            s.CreateObject("Parent").AddChild("Victim").AddComponent<Probe>(jj, "victim");
            s.CreateObject("After").AddComponent<Probe>(jj, "after");
        });
        hh.Load("S");
        // There is no once-only flag here, so each case takes a single step; after a destroy the
        // path would no longer be found.
        hh.Component<Probe>("Killer").onUpdate = [&](Probe&) { c.takeOut(hh); };
        jj.clear();
        hh.Step();
        // OnDestroy is filtered out, so the destroyed case can share one expected journal with the
        // other three.
        EXPECT_EQ(Only(jj, {"Update", "LateUpdate", "OnDisable"}),
                  (Journal{"killer:Update", "victim:OnDisable", "after:Update", "killer:LateUpdate", "after:LateUpdate"}));
    }
}

namespace {

// Late work only when asked: notes each LateUpdate, and can ask again from inside it.
class Asker : public engine::Component, public engine::LateUpdatesWhenAsked {
public:
    Asker(Journal& j, std::string tag) : m_j(j), m_tag(std::move(tag)) {}
    // Lets a test ask at any moment, including while the component is disabled or not yet started.
    void Ask() { RequestLateUpdate(); }
    int askAgain = 0;  // how many more times to ask from inside LateUpdate
    bool askOnEnable = false;

protected:
    void OnEnable() override {
        if (askOnEnable) Ask();
    }
    void Start() override { m_j.push_back(m_tag + ":Start"); }
    void LateUpdate() override {
        m_j.push_back(m_tag + ":Late");
        if (askAgain > 0) {
            // Counted down before asking, so one outside request with askAgain at 100 could lead
            // to 101 runs if nothing else stopped it.
            --askAgain;
            Ask();
        }
    }

private:
    Journal& m_j;
    std::string m_tag;
};

}  // namespace

TEST_F(LifecycleTest, ALateUpdateWhenAskedRunsOnceInThatFrameAndNeverAtRest) {
    h.Register("S", [this](engine::Scene& s) {
        s.CreateObject("First").AddComponent<Asker>(j, "first");
        s.CreateObject("Second").AddComponent<Asker>(j, "second");
        s.CreateObject("Every").AddComponent<Probe>(j, "every").recordUpdates = false;
        auto& off = s.CreateObject("Off");
        off.SetActive(false);
        // The object is inactive, so OnEnable has not run yet and the flag is set in time.
        off.AddComponent<Asker>(j, "off").askOnEnable = true;
    });
    h.Load("S");
    auto& first = h.Component<Asker>("First");
    auto& second = h.Component<Asker>("Second");
    auto* every = &h.Component<Probe>("Every");
    // Recording starts after loading, so the two steps below give exactly two lines.
    every->recordUpdates = true;
    h.Step(2);
    EXPECT_EQ(Only(j, {"Late", "LateUpdate"}), (Journal{"every:LateUpdate", "every:LateUpdate"})) << "nothing asked, nothing run";
    EXPECT_EQ(h.engine().lastFrameVisits().lateAsked, 0u);

    // Asked twice and out of order: once each, in creation order, after the every-frame ones.
    j.clear();
    second.Ask();
    first.Ask();
    second.Ask();
    h.Step();
    EXPECT_EQ(Only(j, {"Late", "LateUpdate"}), (Journal{"every:LateUpdate", "first:Late", "second:Late"}));
    j.clear();
    h.Step();
    EXPECT_EQ(Only(j, {"Late"}), (Journal{}));

    // Asking from inside LateUpdate runs again in the same frame, a bounded number of times.
    j.clear();
    first.askAgain = 100;
    first.Ask();
    h.Step();
    const auto inOneFrame = std::count(j.begin(), j.end(), "first:Late");
    EXPECT_GE(inOneFrame, 2);
    // The limit itself is not fixed here: there must be a repeat within the frame, but the engine
    // has to stop before the component runs out of requests.
    EXPECT_LT(inOneFrame, 100);
    // Ends the chain; the two steps use up any request left over before the next check.
    first.askAgain = 0;
    h.Step(2);

    // Asked while disabled: skipped, and not run later unless asked again.
    j.clear();
    h.Find("Second")->SetActive(false);
    second.Ask();
    h.Step();
    h.Find("Second")->SetActive(true);
    h.Step();
    EXPECT_EQ(Only(j, {"Late"}), (Journal{}));

    // Asked in OnEnable before its Start: it runs only once started, after the Start.
    j.clear();
    h.Find("Off")->SetActive(true);
    // Asker notes no enable, and neither Start nor LateUpdate runs inside SetActive.
    EXPECT_EQ(j, (Journal{}));
    h.Step();
    EXPECT_EQ(Only(j, {"Start", "Late"}), (Journal{"off:Start", "off:Late"}));
}

}  // namespace engine_test
