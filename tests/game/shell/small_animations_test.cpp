// The small animations on a test object: the shake's cycle, the colour draws, the delayed
// "Anim" states, the fixed colours and the pulse.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/scene.h"
#include "engine/tween/animator.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/shell/small_animations.h"
#include "harness/harness.h"

namespace game_test {
using namespace game;
namespace {

// Gives each test one object with an image, a rect and an animator, plus the animation under test.
// The icon pointer is null until Boot() has run, and the helpers below it read through that
// pointer, so Boot() must come first.
struct Icon : ::testing::Test {
    harness::Harness h;
    engine::SceneObject* icon = nullptr;

    // Builds and loads the scene with a T on the icon, and returns that T so the test can change
    // its fields. The builder writes to a local by reference, so "T" must be loaded only from
    // inside this call.
    template <class T>
    T& Boot() {
        T* added = nullptr;
        h.Register("T", [&](engine::Scene& s) {
            engine::SceneObject& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            engine::SceneObject& o = canvas.AddChild("Icon");
            o.AddComponent<engine::RectTransform>();
            o.AddComponent<engine::Image>(engine::Color::White());
            // Loops without end, so the shake stops only when something stops it. That makes
            // isPlaying() a fair sign of what ShakingScript does.
            o.AddComponent<engine::Animator>().AddState("Shake", [](engine::SceneObject& x, engine::TweenManager& t) {
                return t.RotateZ(x, -10.0f, 0.1f).SetLoops(-1, engine::LoopType::Yoyo);
            });
            o.GetComponent<engine::Animator>()->AddState(
                "Anim", [](engine::SceneObject& x, engine::TweenManager& t) { return t.Scale(x, 1.1f, 0.1f); });
            // Added last, so the rect, the image and both animator states are already there when
            // the component starts.
            added = &o.AddComponent<T>();
        });
        h.Load("T");
        icon = h.Find("Canvas/Icon");
        return *added;
    }
    float Tilt() { return icon->GetComponent<engine::RectTransform>()->localRotationZ(); }
    engine::Animator& Animator() { return *icon->GetComponent<engine::Animator>(); }
    engine::Color Colour() { return icon->GetComponent<engine::Image>()->color(); }
};

TEST_F(Icon, AShakeLasts20SecondsThenRests20SecondsUpright) {
    auto& shake = Boot<ShakingScript>();
    // One round checks at 19.9, 20.1, 39.9 and 40.1 s, close to each switch. The second round
    // shows that the cycle repeats.
    for (int cycle = 0; cycle < 2; ++cycle) {
        h.StepSeconds(19.9f);
        EXPECT_TRUE(shake.StartAnim) << cycle;
        EXPECT_TRUE(Animator().isPlaying());
        h.StepSeconds(0.2f);
        EXPECT_FALSE(shake.StartAnim);
        EXPECT_EQ(Tilt(), 0.0f);
        EXPECT_FALSE(Animator().isPlaying());
        h.StepSeconds(19.8f);
        EXPECT_FALSE(shake.StartAnim);
        h.StepSeconds(0.2f);
        EXPECT_TRUE(shake.StartAnim);
        EXPECT_TRUE(Animator().isPlaying()) << "the shake restarts from its beginning";
    }
}

TEST_F(Icon, AShakeDisabledAfterFiveSecondsShakesFifteenFromThenOn) {
    auto& shake = Boot<ShakingScript>();
    h.StepSeconds(5.0f);
    shake.SetEnabled(false);
    shake.SetEnabled(true);
    // 20 s less the 5 s already shaken leaves 15. Enabling again keeps that remainder instead of
    // starting over at 20.
    EXPECT_NEAR(shake.tempTime, 15.0f, 0.05f);
    h.StepSeconds(14.9f);
    EXPECT_TRUE(shake.StartAnim);
    h.StepSeconds(0.2f);
    EXPECT_FALSE(shake.StartAnim);
    // Counted from the enabling, the rest runs from 15 to 35 s and the second shake from 35 to 50,
    // so the remaining checks fall at 35.1, 49.9 and 50.1 s.
    h.StepSeconds(20.0f);
    ASSERT_TRUE(shake.StartAnim);
    h.StepSeconds(14.8f);
    EXPECT_TRUE(shake.StartAnim);
    h.StepSeconds(0.2f);
    EXPECT_FALSE(shake.StartAnim) << "every later shake lasts 15 s";
}

TEST_F(Icon, ColourDrawsPickEachOfThreeColoursAboutAThirdOfTheTime) {
    auto& change = Boot<ChangeColor>();
    const std::array<engine::Color, 3> colours{engine::Color::FromBytes(255, 0, 0), engine::Color::FromBytes(0, 255, 0),
                                               engine::Color::FromBytes(0, 0, 255)};
    change.colorText = colours;
    change.delayTime = 1.0f;
    // Boot() has already enabled the component with its own values. Switching it off and on makes
    // it begin again with the colours and the delay set above.
    change.SetEnabled(false);
    change.SetEnabled(true);
    h.StepSeconds(0.95f);
    EXPECT_EQ(Colour(), engine::Color::White()) << "nothing changes in the first second";
    std::array<int, 3> counts{};
    // Each round steps one delayTime, so it sees one new draw. The start at 0.95 s keeps the
    // samples away from the moments at which the colour changes.
    for (int draw = 0; draw < 3000; ++draw) {
        h.StepSeconds(1.0f, 0.5f);
        for (size_t k = 0; k < 3; ++k) counts[k] += Colour() == colours[k] ? 1 : 0;
    }
    // An even draw gives 3000 / 3 = 1000 for each colour, with a standard deviation of about 26
    // (the root of 3000 * 1/3 * 2/3), so 90 allows roughly three and a half deviations.
    for (int count : counts) EXPECT_NEAR(count, 1000, 90);
}

TEST_F(Icon, ADelayedAnimDisabledMidWaitPlaysNothingMore) {
    auto& delayed = Boot<OnDelayAnim>();
    // Just over the longest possible wait, so at least one play is certain whatever was drawn.
    h.StepSeconds(5.1f);
    const int played = Animator().playCount();
    EXPECT_GE(played, 1) << "the first wait is at most 5 s";
    delayed.SetEnabled(false);
    // Six times the longest wait: a delay still pending after the disable would have shown itself
    // as a higher count.
    h.StepSeconds(30.0f);
    EXPECT_EQ(Animator().playCount(), played);
    delayed.SetEnabled(true);
    h.StepSeconds(5.1f);
    EXPECT_GT(Animator().playCount(), played) << "enabled again, a fresh wait";
}

TEST_F(Icon, FixedColoursSkipEmptyEntries) {
    harness::Harness other;
    other.Register("T", [](engine::Scene& s) {
        engine::SceneObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject& cover = canvas.AddChild("Cover");
        cover.AddComponent<engine::Image>(engine::Color::White());
        auto& edit = canvas.AddComponent<ColorEditScript>();
        // Objects and colours are paired by index. The empty handle at 0 must be passed over along
        // with its black, and Cover at 1 gets the second colour, not the first one left.
        edit.GameObj = {engine::Handle<engine::SceneObject>{}, cover.GetHandle()};
        edit.GameObjColor = {engine::Color::Black(), engine::Color::FromBytes(10, 20, 30)};
    });
    other.Load("T");
    EXPECT_EQ(other.Find("Canvas/Cover")->GetComponent<engine::Image>()->color(), engine::Color::FromBytes(10, 20, 30));
}

TEST(ColorPulse, IsExactAtWholeEvenAndOddSeconds) {
    const struct {
        double t;
        float k;
    } cases[] = {{0, 0}, {0.25, 0.25f}, {1, 1}, {1.5, 0.5f}, {2, 0}, {3, 1}, {4, 0}, {101, 1}, {1000, 0}};
    // PingPong climbs from 0 to 1 and falls back over 2 s: 1.5 gives 0.5, the odd 101 gives 1 and
    // the even 1000 gives 0. The comparison is exact, so no rounding may creep in at large times.
    for (const auto& c : cases) EXPECT_EQ(ColorPulse::PingPong(c.t), c.k) << c.t;
    const engine::Color a = engine::Color::FromBytes(10, 200, 30);
    const engine::Color b = engine::Color::FromBytes(250, 5, 90);
    // With an exact 0 or 1 the blend has to return an end colour itself, without being off by a
    // rounding step.
    EXPECT_EQ(engine::Color::Lerp(a, b, ColorPulse::PingPong(6.0)), a);
    EXPECT_EQ(engine::Color::Lerp(a, b, ColorPulse::PingPong(7.0)), b);
}

}  // namespace
}  // namespace game_test
