// The wheel's weighted draw and its list rotation, without a scene.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/device/random.h"
#include "game/services/spinner_dg.h"

namespace game_test {
namespace {

// Running sums of these weights are 1, 1, 1 and 4, and the draw takes the first that reaches r. An
// r of exactly 1 therefore still gives 0, while 1.0001 passes the two zero weights and gives 3.
TEST(SpinDraw, TheDrawTakesTheFirstSegmentWhoseWeightUsesUpR) {
    const std::vector<float> weights{1.0f, 0.0f, 0.0f, 3.0f};
    struct Case {
        float r;
        int32_t offset;
    };
    for (const Case& c : {Case{0.0f, 0}, Case{1.0f, 0}, Case{1.0001f, 3}, Case{4.0f, 3}}) {
        EXPECT_EQ(game::SpinnerDG::BiasRandom(weights, c.r), c.offset) << "r = " << c.r;
    }
    EXPECT_EQ(game::SpinnerDG::BiasRandom({0.0f, 0.0f, 0.0f}, 0.0f), 0) << "all weights 0";
    // No sum reaches 5, so the draw falls back to offset 0.
    EXPECT_EQ(game::SpinnerDG::BiasRandom(weights, 5.0f), 0) << "an r past the sum, as float rounding can leave";
}

TEST(SpinDraw, SeededDrawsNeverPickAWeightOfZeroAndFollowTheWeights) {
    const std::vector<float> weights{1.0f, 0.0f, 0.0f, 3.0f};
    engine::Random random(7);
    std::array<int, 4> counts{};
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<size_t>(game::SpinnerDG::BiasRandom(weights, random.Range(0.0f, 4.0f)))];
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(counts[2], 0);
    // Weight 3 out of 4 gives 0.75; the standard deviation over 20000 draws is about 0.003, so
    // 0.02 is a wide margin.
    EXPECT_NEAR(static_cast<double>(counts[3]) / kDraws, 0.75, 0.02);
}

TEST(SpinDraw, ShiftRotatesAListSoTheDrawnOffsetComesFirst) {
    game::SpinnerDG wheel;
    wheel.weightList = {1, 2, 3, 4, 5, 6};
    std::vector<int32_t> prizes{0, 1, 2, 3, 4, 5};
    wheel.Shift(2, prizes);
    EXPECT_EQ(prizes, (std::vector<int32_t>{2, 3, 4, 5, 0, 1}));
    // The offset counts from the list as it now stands: position 5 holds prize 1, which comes
    // first.
    wheel.Shift(5, prizes);
    EXPECT_EQ(prizes, (std::vector<int32_t>{1, 2, 3, 4, 5, 0}));
    wheel.Shift(2, wheel.weightList);
    EXPECT_EQ(wheel.weightList, (std::vector<float>{3, 4, 5, 6, 1, 2}));
}

}  // namespace
}  // namespace game_test
