/*
 * Runs tweens inside a small scene and checks positions, scales, rotations and colors after a
 * known number of frames. The fixture loads a scene with a movable box, a plain object and a
 * driver, and keeps pointers to the box and its transform. A test starts tweens through the
 * manager, steps the harness by fixed frames and compares the result, mostly exactly. Linear
 * easing is set wherever a value in mid-tween matters, so it can be worked out from the time
 * passed.
 */
#include <gtest/gtest.h>

#include "../ui/ui_builders.h"
#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "harness/harness.h"

namespace engine_test {

using engine::Ease;
using engine::LoopType;
using engine::Vec2;

namespace {

// Binary-exact steps, so "after n frames" lands on exact tween times.
constexpr float kStep = 0.125f;

// Starts a tween in its Update, the way game code does.
class Starter : public engine::Component, public engine::UpdatesEachFrame {
public:
    std::function<void(Starter&)> onFirstUpdate;

protected:
    void Update() override {
        // The function is taken out before it is called, so it runs once even though Update comes
        // again in later frames.
        if (onFirstUpdate) std::exchange(onFirstUpdate, nullptr)(*this);
    }
};

class Tweens : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene must be registered before Load can build it. "Plain" gets neither a
        // RectTransform nor an Image, for the tests that need a target with nothing to move.
        h.Register("T", [](engine::Scene& s) {
            auto& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            auto& target = canvas.AddChild("Box");
            target.AddComponent<engine::RectTransform>().SetAnchoredPosition({0, 0});
            target.AddComponent<engine::Image>();
            canvas.AddChild("Plain");
            s.CreateObject("Driver").AddComponent<Starter>();
        });
        h.Load("T");
        box = &engine_test::At(h, "Canvas/Box");
        rt = &engine_test::Get<engine::RectTransform>(*box);
    }
    engine::TweenManager& tweens() { return h.engine().GetTweens(); }
    void Step(int frames) { h.Step(frames, kStep); }

    harness::Harness h;
    engine::SceneObject* box = nullptr;
    engine::RectTransform* rt = nullptr;
};

// 0.5 s takes four frames of 0.125 s, so two frames reach exactly half way.
TEST_F(Tweens, MoveReachesItsTargetExactlyAndThenStops) {
    int done = 0;
    auto handle = tweens().Move(*box, {100, -50}, 0.5f).SetEase(Ease::Linear).OnComplete([&done] { ++done; });
    Step(2);
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{50, -25}));
    EXPECT_TRUE(handle.IsActive());
    Step(2);
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{100, -50}));
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(tweens().activeCount(), 0u);
    // Moved by hand after the end: a tween still running would pull the box back to its target.
    rt->SetAnchoredPosition({7, 7});
    Step(3);
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{7, 7}));
    EXPECT_EQ(done, 1);
}

TEST_F(Tweens, StartValueIsReadWhenTheDelayEnds) {
    // The delay takes two frames and the move two more. The start is read as x = 20, so the middle
    // is 60; a start read at creation would give 50.
    tweens().MoveX(*box, 100, 0.25f).SetEase(Ease::Linear).SetDelay(0.25f);
    Step(1);
    rt->SetAnchoredPosition({20, 9});  // moved during the delay
    Step(1);
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{20, 9}));
    Step(1);
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{60, 9}));  // MoveX leaves y alone
    Step(1);
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{100, 9}));
}

TEST_F(Tweens, DelayAndTimeCountFromTheFrameOfCreation) {
    // Created in Update of a frame: that frame's tween step already advances it.
    auto* starter = &engine_test::Get<Starter>(h, "Driver");
    engine::TweenHandle handle;
    // Runs during Update, so the tween exists before that frame's tween step. Had it missed that
    // step, the value after the second frame would still be 0.
    starter->onFirstUpdate = [&](Starter&) { handle = tweens().MoveY(*box, 80, 0.25f).SetEase(Ease::Linear).SetDelay(0.125f); };
    Step(1);
    EXPECT_EQ(rt->anchoredPosition().y, 0.0f);  // the delay took this frame
    Step(1);
    EXPECT_EQ(rt->anchoredPosition().y, 40.0f);
    Step(1);
    EXPECT_EQ(rt->anchoredPosition().y, 80.0f);
    EXPECT_FALSE(handle.IsActive());

    // Leftover time past the delay carries into the tween.
    tweens().MoveY(*box, 0, 0.5f).SetEase(Ease::Linear).SetDelay(0.0625f);
    Step(1);
    EXPECT_EQ(rt->anchoredPosition().y, 70.0f);
}

TEST_F(Tweens, TweenStartedByACompletionWaitsForTheNextFrame) {
    // The second tween goes from 10 to 30. If it also advanced in the frame that created it, x
    // would already be 20 after the first step.
    tweens().MoveX(*box, 10, 0.125f).SetEase(Ease::Linear).OnComplete([this] { tweens().MoveX(*box, 30, 0.25f).SetEase(Ease::Linear); });
    Step(1);
    EXPECT_EQ(rt->anchoredPosition().x, 10.0f);
    EXPECT_EQ(tweens().activeCount(), 1u);
    Step(1);
    EXPECT_EQ(rt->anchoredPosition().x, 20.0f);
}

TEST_F(Tweens, LoopsRestartYoyoAndCount) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<float> xs;  // after each frame of 0.125 s, for a 0.25 s tween 0 -> 100
        int completions;
    };
    // A frame that lands on the end of a loop shows the start of the next one, so a restart reads
    // 0 there and not 100. The last loop stays on its own end: 100 for a restart or an odd number
    // of yoyo loops, 0 for an even number.
    const Case cases[] = {
        {"once", 1, LoopType::Restart, {50, 100, 100}, 1},
        {"restart twice", 2, LoopType::Restart, {50, 0, 50, 100, 100}, 1},
        {"yoyo twice", 2, LoopType::Yoyo, {50, 100, 50, 0, 0}, 1},
        {"yoyo three times", 3, LoopType::Yoyo, {50, 100, 50, 0, 50, 100, 100}, 1},
        {"yoyo for ever", -1, LoopType::Yoyo, {50, 100, 50, 0, 50, 100, 50, 0, 50}, 0},
    };
    for (const Case& c : cases) {
        rt->SetAnchoredPosition({0, 0});
        int completions = 0;
        auto handle = tweens().MoveX(*box, 100, 0.25f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        std::vector<float> xs;
        for (size_t i = 0; i < c.xs.size(); ++i) {
            Step(1);
            xs.push_back(rt->anchoredPosition().x);
        }
        EXPECT_EQ(xs, c.xs) << c.name;
        EXPECT_EQ(completions, c.completions) << c.name;
        // Needed for the endless row, whose tween would otherwise go on moving the box. For the
        // finished rows it changes nothing.
        handle.Kill();
        Step(1);
        EXPECT_EQ(completions, c.completions) << c.name << ": a kill never completes";
    }
}

TEST_F(Tweens, LongFramesSkipWholeLoopsAndStillFinishOnTheRightEnd) {
    // 0.3 s frames over 0.125 s yoyo loops, five loops: ends after 0.625 s on the far end.
    int completions = 0;
    tweens().MoveX(*box, 100, 0.125f).SetEase(Ease::Linear).SetLoops(5, LoopType::Yoyo).OnComplete([&] { ++completions; });
    h.Step(1, 0.3f);
    EXPECT_NEAR(rt->anchoredPosition().x, 40.0f, 1e-3f);  // 0.3 = two loops + 0.05 into the third (forward)
    // The total is now 0.9 s, past the end at 0.625 s. The fifth loop runs forward, so the box
    // rests on 100 and completion is reported once.
    h.Step(2, 0.3f);
    EXPECT_EQ(rt->anchoredPosition().x, 100.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, CompleteJumpsToTheEndOnceAndKillLeavesTheValue) {
    int done = 0;
    auto handle = tweens().Scale(*box, 2.0f, 1.0f).OnComplete([&done] { ++done; });
    Step(1);
    handle.Complete();
    // The second call finds the tween finished and must not report completion again.
    handle.Complete();
    EXPECT_EQ(rt->localScale(), (Vec2{2, 2}));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(handle.IsActive());
    handle.SetDelay(3).SetEase(Ease::InBack);  // harmless on a finished tween

    auto fade = tweens().Fade(*box, 0.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&done] { ++done; });
    Step(2);
    fade.Kill();
    // Two frames took alpha from 1 to 0.75. Eight more would have finished the fade, so an
    // unchanged alpha and count show that the kill held.
    Step(8);
    EXPECT_FLOAT_EQ(engine_test::Get<engine::Image>(*box).color().a, 0.75f);
    EXPECT_EQ(done, 1);
}

// Angles are interpolated as plain numbers: half way from 350 to 370 is 360, not 0, and the end
// stays 370 instead of becoming 10.
TEST_F(Tweens, RotationPassesThroughThreeSixtyWithoutWrapping) {
    rt->SetLocalRotationZ(350.0f);
    tweens().RotateZ(*box, 370.0f, 0.25f).SetEase(Ease::Linear);
    Step(1);
    EXPECT_EQ(rt->localRotationZ(), 360.0f);
    Step(1);
    EXPECT_EQ(rt->localRotationZ(), 370.0f);
}

TEST_F(Tweens, KeepRunningWhileHiddenAndDieWithTheirTarget) {
    int done = 0;
    tweens().MoveX(*box, 100, 0.25f).SetEase(Ease::Linear).OnComplete([&done] { ++done; });
    // An inactive object still gets its tween steps, and the completion comes on time.
    box->SetActive(false);
    Step(2);
    EXPECT_EQ(rt->anchoredPosition().x, 100.0f);
    EXPECT_EQ(done, 1);

    auto* plain = &engine_test::At(h, "Canvas/Plain");
    int values = 0;
    tweens().MoveX(*box, 0, 1.0f).OnComplete([&done] { ++done; });
    // A value tween belongs to no object by itself. SetTarget ties it to Plain, so it ends when
    // Plain is destroyed.
    tweens().Value(0, 1, 1.0f, [&values](float) { ++values; }).SetTarget(*plain);
    Step(1);
    EXPECT_EQ(values, 1);
    box->Destroy();
    plain->Destroy();
    Step(1);  // destroyed this frame: the tweens skip it and go
    EXPECT_EQ(tweens().activeCount(), 0u);
    EXPECT_EQ(values, 1);
    Step(10);
    // Still the one completion from the first move: a tween that dies with its target does not
    // report one, even long after its time.
    EXPECT_EQ(done, 1);
}

TEST_F(Tweens, KillTweensOfStopsOnlyThatObject) {
    auto* plain = &engine_test::At(h, "Canvas/Plain");
    tweens().MoveX(*box, 100, 1.0f);
    tweens().Scale(*box, 2.0f, 1.0f);
    // A value tween may have no callback. This one is tied to Plain and the next to nothing, and
    // both must survive the kill on the box.
    tweens().Value(0, 1, 1.0f, nullptr).SetTarget(*plain);
    auto free = tweens().Value(0, 1, 1.0f, nullptr);
    EXPECT_EQ(tweens().CountOf(*box), 2u);
    tweens().KillTweensOf(*box);
    EXPECT_EQ(tweens().CountOf(*box), 0u);
    EXPECT_EQ(tweens().activeCount(), 2u);
    EXPECT_TRUE(free.IsActive());
}

TEST_F(Tweens, FadePrefersTheCanvasGroupElseImageAndText) {
    auto& text = box->AddComponent<engine::Text>("Hi");
    tweens().Fade(*box, 0.5f, 0.25f).SetEase(Ease::Linear);
    Step(2);
    EXPECT_FLOAT_EQ(engine_test::Get<engine::Image>(*box).color().a, 0.5f);
    EXPECT_FLOAT_EQ(text.color().a, 0.5f);

    auto& group = box->AddComponent<engine::CanvasGroup>();
    tweens().Fade(*box, 0.0f, 0.25f).SetEase(Ease::Linear);
    Step(1);
    EXPECT_FLOAT_EQ(group.alpha(), 0.5f);
    EXPECT_FLOAT_EQ(text.color().a, 0.5f);
}

TEST_F(Tweens, ValueAndDelayedCallAndTimingOnlyTweens) {
    std::vector<float> values;
    tweens().Value(10, 20, 0.25f, [&values](float v) { values.push_back(v); }).SetEase(Ease::Linear);
    bool called = false;
    tweens().DelayedCall(0.25f, [&called] { called = true; });
    // Nothing to move on Plain: a warning, but the completion still comes on time.
    auto previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    bool moved = false;
    tweens().Move(engine_test::At(h, "Canvas/Plain"), {1, 1}, 0.25f).OnComplete([&moved] { moved = true; });
    // The log is silent just around the Move that warns, so warnings from the steps below would
    // still be seen.
    engine::Log::SetSink(previous);
    Step(1);
    EXPECT_FALSE(called);
    Step(1);
    // The callback gets one value per frame, and the last is exactly the end value. The start
    // value 10 is not reported.
    EXPECT_EQ(values, (std::vector<float>{15, 20}));
    EXPECT_TRUE(called);
    EXPECT_TRUE(moved);
}

}  // namespace

}  // namespace engine_test
