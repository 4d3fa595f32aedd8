/*
 * Checks the easing curves as plain functions from a time to a progress value. One test runs all
 * listed curves through the rules they share at both ends, one compares chosen points with values
 * worked out by hand, and one makes sure that the overshooting curves really leave the range 0 to
 * 1.
 */
#include <gtest/gtest.h>

#include "engine/tween/ease.h"

namespace engine_test {

using engine::Ease;
using engine::Easing;

namespace {

// The shared rules are checked for the curves in this list, so a new curve has to be added here to
// be covered.
constexpr Ease kAll[] = {Ease::Linear,     Ease::InQuad,   Ease::OutQuad,   Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,
                         Ease::InOutCubic, Ease::InSine,   Ease::OutSine,   Ease::InOutSine,   Ease::InBack,    Ease::OutBack,
                         Ease::InOutBack,  Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, Ease::InElastic, Ease::OutElastic};

TEST(Easing, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (Ease e : kAll) {
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f) << static_cast<int>(e);
        // Times outside 0 to 1 are clamped, even for curves that overshoot in between.
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.0f) << static_cast<int>(e);
        // Continuous at the ends: a tween's last frame does not jump.
        EXPECT_NEAR(Easing::Evaluate(e, 0.001f), 0.0f, 0.05f) << static_cast<int>(e);
        EXPECT_NEAR(Easing::Evaluate(e, 0.999f), 1.0f, 0.05f) << static_cast<int>(e);
    }
}

TEST(Easing, Midpoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125. InBounce mirrors OutBounce: 1 - 0.765625 =
    // 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},           {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},     {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InOutCubic, 0.5f, 0.5f},     {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(Easing, BackAndElasticOvershoot) {
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_GT(Easing::Evaluate(Ease::OutElastic, 0.1f), 1.0f);
}

}  // namespace

}  // namespace engine_test
