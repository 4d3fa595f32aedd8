/*
 * Loads a one-object scene with a weighted wheel and watches a spin frame by frame. A weight list
 * with a single non-zero entry fixes the draw, so the final angle, the rotated prize list and the
 * logged line can be checked exactly. The last test calls the draw directly on a seeded generator
 * and checks its shares. Build has to run before Wheel or Z, which look up the loaded object.
 */
#include "game/services/spinner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/device/random.h"
#include "engine/ui/rect_transform.h"
#include "harness/harness.h"

namespace game_test {
using namespace game;
namespace {

// A wheel at rotation 0 with the given weights.
class DemoWheel : public ::testing::Test {
protected:
    void Build(std::vector<float> weights) {
        h.Register("Wheel", [weights](engine::Scene& scene) {
            engine::SceneObject& wheel = scene.CreateObject("Wheel");
            wheel.AddComponent<engine::RectTransform>();
            wheel.AddComponent<Spinner>().weightList = weights;
        });
        h.Load("Wheel");
    }
    Spinner& Wheel() { return h.Component<Spinner>("Wheel"); }
    float Z() { return h.Component<engine::RectTransform>("Wheel").localRotationZ(); }

    harness::Harness h;
};

TEST_F(DemoWheel, FromRestItTurnsAWholeTurnAtFullSpeedThenSlowsAndStopsOnItsTarget) {
    // Only offset 2 can be drawn: the turn is 1800 + 2 x 45 degrees.
    Build({0, 0, 1, 0, 0, 0, 0, 0});
    EXPECT_EQ(Wheel().speedDownZ, -360.0f);
    std::vector<std::string> lines;
    // The sink refers to the local lines, so the previous one has to be put back before the test
    // ends.
    const auto previous = engine::Log::SetSink([&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    Wheel().Spin();
    float last = Z();
    bool slowed = false;
    int frames = 0;
    // The cap of 3600 frames ends the loop if the wheel never stops; the check on isRotating below
    // then fails.
    while (Wheel().isRotating && frames++ < 60 * 60) {
        h.Step();
        const float step = last - Z();
        last = Z();
        // The 12 degree margin leaves out the frame that crosses the slow-down point, whose step
        // may differ.
        if (Z() > -360.0f + 12.0f) {
            EXPECT_NEAR(step, 700.0f * harness::Harness::kFrame, 0.01f) << "full speed at " << Z();
        } else if (Wheel().rotateSpeed < 700.0f) {
            slowed = true;
        }
        EXPECT_GE(Wheel().rotateSpeed, 100.0f);
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Log::SetSink(previous);
    EXPECT_TRUE(slowed);
    EXPECT_FALSE(Wheel().isRotating);
    // Five full turns and 2 segments of 45 degrees: -(1800 + 90). The exact comparison needs the
    // wheel to land on its target rather than overshoot.
    EXPECT_EQ(Z(), -1890.0f);
    EXPECT_EQ(Wheel().prizeList, (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 0, 1}));
    EXPECT_EQ(Wheel().weightList[0], 1.0f);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "CONGRATULATIONS! GET PRIZE AT INDEX 2");
    // The slow-down point stays where the start put it.
    EXPECT_EQ(Wheel().speedDownZ, -360.0f);
}

TEST_F(DemoWheel, APressWhileItTurnsChangesNothing) {
    Build({0, 0, 1, 0, 0, 0, 0, 0});
    Wheel().Spin();
    h.StepSeconds(1.0f);
    const std::vector<int32_t> prizes = Wheel().prizeList;
    const float speed = Wheel().rotateSpeed;
    Wheel().Spin();
    EXPECT_EQ(Wheel().prizeList, prizes);
    EXPECT_EQ(Wheel().rotateSpeed, speed);
    h.StepSeconds(30.0f);
    EXPECT_EQ(Z(), -1890.0f) << "one turn's worth, not two";
}

TEST_F(DemoWheel, TheDrawFollowsTheWeights) {
    Build({1, 0, 0, 3});
    h.engine().GetDevice().random().Seed(122);
    int counts[4] = {};
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) ++counts[Wheel().BiasRandom({1, 0, 0, 3})];
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(counts[2], 0);
    // The weights sum to 4, so 4000 draws should give about 1000 and 3000, each within 200.
    EXPECT_NEAR(counts[0], kDraws / 4, kDraws / 20);
    EXPECT_NEAR(counts[3], kDraws * 3 / 4, kDraws / 20);
}

}  // namespace
}  // namespace game_test
