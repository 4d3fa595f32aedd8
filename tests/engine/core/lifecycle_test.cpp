#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "harness/harness.h"
#include "probe.h"

using enginetest::Only;
using enginetest::Probe;
using Journal = std::vector<std::string>;

namespace {

// A singleton of the kind the game keeps on "GameTimer": a later copy removes itself in its awake.
class Single : public engine::Component {
public:
    explicit Single(Journal& j) : m_j(j) {}
    void Awake() override {
        if (!gameObject().MakePersistent()) m_j.push_back("duplicate removed");
    }
    void OnEnable() override { m_j.push_back("Single:OnEnable"); }

private:
    Journal& m_j;
};

struct LifecycleTest : ::testing::Test {
    Journal j;
    harness::Harness h;
};

}  // namespace

TEST_F(LifecycleTest, SceneLoadAwakesAllThenEnablesAllThenStartsBeforeFirstUpdate) {
    h.Register("S", [this](engine::Scene& s) {
        auto& a = s.CreateObject("A");
        a.AddComponent<Probe>(j, "a1");
        a.AddComponent<Probe>(j, "a2");
        a.AddChild("Child").AddComponent<Probe>(j, "child");
        s.CreateObject("B").AddComponent<Probe>(j, "b");
        auto& off = s.CreateObject("Off");
        off.SetActive(false);
        off.AddComponent<Probe>(j, "off");
    });
    h.Load("S");
    EXPECT_EQ(j, (Journal{"a1:Awake", "a2:Awake", "child:Awake", "b:Awake", "a1:OnEnable", "a2:OnEnable", "child:OnEnable",
                          "b:OnEnable", "a1:Start", "a2:Start", "child:Start", "b:Start", "a1:Update", "a2:Update",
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
    off->SetActive(true);
    EXPECT_EQ(j, (Journal{"p:Awake", "p:OnEnable"}));
    h.Step();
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
    h.Find("Root")->SetActive(false);
    EXPECT_EQ(j, (Journal{"root:OnDisable", "leaf:OnDisable"}));
    EXPECT_FALSE(h.Find("Root/Leaf")->activeInHierarchy());
    EXPECT_TRUE(h.Find("Root/Leaf")->activeSelf());

    h.Find("Root")->SetActive(true);
    j.clear();
    auto handle = h.Find("Root/Leaf")->GetHandle();
    auto* killer = h.Find("Killer")->GetComponent<Probe>();
    bool done = false;
    killer->onUpdate = [&](Probe&) {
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
    auto build = [this](engine::Scene& s) {
        auto& timer = s.CreateObject("GameTimer");
        timer.AddComponent<Single>(j);
        timer.AddComponent<Probe>(j, "sibling").recordUpdates = false;
        s.CreateObject("Local").AddComponent<Probe>(j, "local").recordUpdates = false;
    };
    h.Register("First", build);
    h.Register("Second", build);
    h.Load("First");
    auto first = h.engine().FindPersistent("GameTimer")->GetHandle();
    j.clear();
    h.Load("Second");
    EXPECT_TRUE(first);
    EXPECT_EQ(h.engine().FindObject("GameTimer"), first.Get());
    // The copy from "Second" removed itself in its awake: neither of its components was enabled.
    EXPECT_EQ(Only(j, {"OnEnable"}), (Journal{"local:OnEnable"}));
    EXPECT_NE(std::find(j.begin(), j.end(), "duplicate removed"), j.end());
    EXPECT_EQ(std::count(j.begin(), j.end(), "sibling:Awake"), 0);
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
        off.SetActive(false);
    });
    h.Load("S");
    j.clear();
    const auto frames = h.engine().GetTime().frameCount();
    h.Pause();
    h.Step(10);
    EXPECT_EQ(h.engine().GetTime().frameCount(), frames);
    h.Resume();
    h.engine().Quit();
    EXPECT_EQ(j, (Journal{"a:Pause", "a:Resume", "a:Quit"}));
}

TEST(Time, DeltaIsCappedAndCounted) {
    engine::Time t;
    EXPECT_FLOAT_EQ(t.BeginFrame(0.016f), 0.016f);
    EXPECT_FLOAT_EQ(t.BeginFrame(5.0f), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(t.BeginFrame(-1.0f), 0.0f);
    EXPECT_EQ(t.frameCount(), 3u);
    EXPECT_NEAR(t.timeAsDouble(), 0.016 + 1.0 / 3.0, 1e-6);
}
