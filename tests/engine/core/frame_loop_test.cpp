/*
 * Checks the order of work inside one engine frame and how scene changes are timed against frames.
 * Components in registered scenes write to a journal while the harness loads and steps, and the
 * tests compare that journal, the current scene name or a load's progress with what is expected. A
 * scene request takes effect during a step, not inside the call, so the name is looked at both
 * before and after stepping.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "harness/harness.h"
#include "probe.h"

namespace engine_test {

using engine_test::Probe;
using Journal = std::vector<std::string>;

namespace {

class Ticker : public engine::Component, public engine::UpdatesEachFrame, public engine::LateUpdatesEachFrame {
public:
    explicit Ticker(Journal& j) : m_j(j) {}
    void Start() override {
        StartRoutine(Loop());
        // Sent before the listener below exists; the delay holds delivery back, and by then the
        // listener is there to hear it.
        GetBus().Send("Delayed", 1, 0.001f);
        m_sub = GetBus().Listen("Delayed", [this](const engine::Payload&) { m_j.push_back("delivery"); });
    }
    void Update() override { m_j.push_back("update"); }
    void LateUpdate() override { m_j.push_back("late"); }
    engine::Routine Loop() {
        for (;;) {
            // The wait comes before the note, so one step adds a single "routine" line.
            co_await engine::NextFrame();
            m_j.push_back("routine");
        }
    }

private:
    Journal& m_j;
    engine::Subscription m_sub;
};

}  // namespace

TEST(FrameLoop, PhasesRunInOrder) {
    Journal j;
    harness::Harness h;
    h.Register("S", [&](engine::Scene& s) {
        s.CreateObject("T").AddComponent<Ticker>(j);
        auto& victim = s.CreateObject("Victim");
        auto& p = victim.AddComponent<Probe>(j, "victim");
        p.recordUpdates = false;
    });
    h.Load("S");
    j.clear();
    // Destroyed between frames: its disable is noted at once and cleared below, which leaves
    // OnDestroy to show up at the end of the step.
    h.Find("Victim")->Destroy();
    j.clear();
    h.Step();
    EXPECT_EQ(j, (Journal{"update", "routine", "delivery", "late", "victim:OnDestroy"}));
}

TEST(SceneManager, LastRequestInAFrameWinsAndUnknownNamesChangeNothing) {
    Journal j;
    harness::Harness h;
    for (const char* name : {"One", "Two", "Three"}) {
        h.Register(name, [&j, name](engine::Scene& s) { s.CreateObject(name).AddComponent<Probe>(j, name).recordUpdates = false; });
    }
    h.Load("One");
    std::vector<std::string> errors;
    auto previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    auto& scenes = h.engine().GetScenes();
    EXPECT_TRUE(scenes.LoadScene("Two"));
    EXPECT_TRUE(scenes.LoadScene("Three"));
    // A refused name must not cancel the pending request for "Three".
    EXPECT_FALSE(scenes.LoadScene("Nowhere"));
    auto failed = scenes.LoadSceneAsync("Nowhere");
    // The sink writes into a local vector, so the old sink goes back before that vector leaves
    // scope.
    engine::Log::SetSink(previous);
    EXPECT_TRUE(failed->failed());
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Nowhere"), std::string::npos);
    EXPECT_EQ(h.SceneName(), "One");  // replaced at the next frame, not during the request
    h.Step();
    EXPECT_EQ(h.SceneName(), "Three");
    EXPECT_EQ(std::count(j.begin(), j.end(), "Two:Awake"), 0);
}

TEST(SceneManager, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    Journal j;
    harness::Harness h;
    h.Register("Old", [&](engine::Scene& s) { s.CreateObject("Old").AddComponent<Probe>(j, "old").recordUpdates = false; });
    h.Register("New", [&](engine::Scene& s) { s.CreateObject("New").AddComponent<Probe>(j, "new").recordUpdates = false; });
    h.Load("Old");
    auto op = h.engine().GetScenes().LoadSceneAsync("New");
    op->allowSceneActivation = false;
    // Below any real progress, so the first comparison passes and the later ones check that
    // progress never falls.
    float last = -1.0f;
    for (int i = 0; i < 40; ++i) {
        h.Step();
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(h.SceneName(), "Old");
    EXPECT_EQ(std::count(j.begin(), j.end(), "new:Awake"), 0);  // not live while it waits
    op->allowSceneActivation = true;
    h.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(h.SceneName(), "New");
    EXPECT_EQ(engine_test::Only(j, {"OnDisable", "Awake"}), (Journal{"old:Awake", "old:OnDisable", "new:Awake"}));
}

}  // namespace engine_test
