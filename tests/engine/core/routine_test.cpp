/*
 * Runs coroutines on a component inside a stepped engine and checks what they append to a shared
 * journal. Loading scene "S" builds object "W" with a Waiter bound to the fixture's journal; a
 * test then starts a routine, steps frames and compares the entries. StartRoutine runs the body up
 * to its first wait before returning, and the later parts run while the harness steps. Stopping,
 * deactivating or destroying the owner ends a routine at its wait, so several tests look for
 * entries that must stay absent.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "harness/harness.h"

namespace engine_test {

using Journal = std::vector<std::string>;

namespace {

class Waiter : public engine::Component {
public:
    explicit Waiter(Journal& j) : m_j(j) {}
    // The tag is taken by value because the coroutine frame outlives the call; a reference to a
    // caller's temporary would dangle after the wait.
    engine::Routine Seconds(float s, std::string tag) {
        m_j.push_back(tag + ":begin");
        co_await engine::WaitSeconds(s);
        m_j.push_back(tag + ":end@" + std::to_string(GetTime().frameCount()));
    }
    engine::Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await engine::NextFrame();
            m_j.push_back("frame" + std::to_string(i));
        }
    }
    // The flag is read through a reference on later frames, so the caller's bool must live until
    // the wait ends.
    engine::Routine Until(const bool& flag) {
        co_await engine::WaitUntil([&flag] { return flag; });
        m_j.push_back("until");
    }
    engine::Routine UntilOwning(std::shared_ptr<int> token) {
        // An owning predicate is named first (a temporary of it would not compile).
        auto ready = [token] { return *token > 0; };
        co_await engine::WaitUntil(ready);
        m_j.push_back("owning");
    }
    engine::Routine DeactivateSelfAfterAFrame() {
        co_await engine::NextFrame();
        // Deactivating here does not unwind the running coroutine; it ends at the next co_await.
        gameObject().SetActive(false);
        m_j.push_back("still running to the next wait");
        co_await engine::NextFrame();
        m_j.push_back("never");
    }

private:
    Journal& m_j;
};

struct RoutineTest : ::testing::Test {
    // Declared before the harness and so destroyed after it, because the Waiters keep a reference
    // to this vector.
    Journal j;
    harness::Harness h;
    Waiter* w = nullptr;
    void SetUp() override {
        h.Register("S", [this](engine::Scene& s) { s.CreateObject("W").AddComponent<Waiter>(j); });
        h.Load("S");
        w = &h.Component<Waiter>("W");
    }
};

}  // namespace

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndSecondsCountGameTime) {
    const auto start = h.engine().GetTime().frameCount();
    w->StartRoutine(w->Seconds(0.5f, "half"));
    EXPECT_EQ(j, (Journal{"half:begin"}));
    h.Step(29, 1.0f / 60.0f);
    EXPECT_EQ(j.size(), 1u);
    h.Step(2, 1.0f / 60.0f);
    ASSERT_EQ(j.size(), 2u);
    const auto endFrame = std::stoull(j[1].substr(j[1].find('@') + 1));
    // At 60 frames a second, 0.5 s is 30 frames; the upper bound of 31 leaves room for rounding
    // when float frame times are summed.
    EXPECT_GE(endFrame - start, 30u);
    EXPECT_LE(endFrame - start, 31u);
}

TEST_F(RoutineTest, ZeroSecondsAndNextFrameResumeOnALaterFrame) {
    w->StartRoutine(w->Seconds(0.0f, "zero"));
    w->StartRoutine(w->Frames(2));
    EXPECT_EQ(j, (Journal{"zero:begin"}));
    h.Step();
    // One step resumes both routines, so "zero:end" and "frame0" join "zero:begin".
    ASSERT_EQ(j.size(), 3u);
    EXPECT_EQ(j[2], "frame0");
    h.Step();
    EXPECT_EQ(j.back(), "frame1");
    // The second resume also leaves the loop, so Frames(2) finishes in that same step and is no
    // longer counted.
    EXPECT_EQ(h.engine().GetRoutines().RunningCount(w), 0u);
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
    bool flag = false;
    w->StartRoutine(w->Until(flag));
    h.Step(3);
    EXPECT_TRUE(j.empty());
    flag = true;
    h.Step();
    EXPECT_EQ(j, (Journal{"until"}));
}

TEST_F(RoutineTest, AWaitWithAnOwningPredicateIsFreedExactlyOnceWhenItsObjectGoes) {
    auto token = std::make_shared<int>(0);
    w->StartRoutine(w->UntilOwning(token));
    h.Step();
    EXPECT_EQ(token.use_count(), 4);  // the test, the routine's parameter, the named lambda, the wait's copy
    h.Find("W")->Destroy();
    h.Step();
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_TRUE(j.empty());
}

TEST_F(RoutineTest, StopByHandleAllAtOnceAndByDeactivationNeverResumes) {
    auto a = w->StartRoutine(w->Frames(100));
    w->StartRoutine(w->Seconds(1.0f, "s"));
    h.Step();
    w->StopRoutine(a);
    h.Step(5);
    EXPECT_EQ(std::count(j.begin(), j.end(), "frame1"), 0);
    w->StopAllRoutines();
    // Two seconds is past the 1 s wait, so a surviving routine would have written "s:end" by now.
    h.StepSeconds(2.0f);
    EXPECT_EQ(std::count_if(j.begin(), j.end(), [](auto& l) { return l.rfind("s:end", 0) == 0; }), 0);

    j.clear();
    w->StartRoutine(w->Frames(100));
    h.Find("W")->SetActive(false);
    h.Step(5);
    EXPECT_TRUE(j.empty());
    h.Find("W")->SetActive(true);
    h.Step(5);
    EXPECT_TRUE(j.empty());  // deactivation ended it for good
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectFinishesItsStepAndEnds) {
    w->StartRoutine(w->DeactivateSelfAfterAFrame());
    h.Step(5);
    EXPECT_EQ(j, (Journal{"still running to the next wait"}));
}

TEST_F(RoutineTest, DestroyedOwnerNeverResumesAndPersistentRoutinesSurviveLoads) {
    w->StartRoutine(w->Frames(100));
    h.Find("W")->Destroy();
    h.Step(3);
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(h.engine().GetRoutines().RunningCount(), 0u);

    h.Register("Keep", [this](engine::Scene& s) {
        auto& o = s.CreateObject("Keeper");
        o.AddComponent<Waiter>(j);
        o.MakePersistent();
    });
    h.Register("Other", [](engine::Scene& s) { s.CreateObject("X"); });
    h.Load("Keep");
    auto* keeper = h.engine().FindObject("Keeper")->GetComponent<Waiter>();
    keeper->StartRoutine(keeper->Frames(5));
    h.Load("Other");
    // Writing frame0 to frame4 takes five resumes, so six steps are enough if the load did not end
    // the routine.
    h.Step(6);
    EXPECT_EQ(j.back(), "frame4");
}

}  // namespace engine_test
