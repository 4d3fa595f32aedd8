#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

// The authored tables of the free gift, the daily reward and the rate prompt, in data/rewards/.
namespace scenes {

// free_gift.json: the cooldown and the gift rows, one of which an offer draws.
struct FreeGiftTable {
    static constexpr size_t kFewestRows = 3;
    static constexpr size_t kMostRows = 8;
    static constexpr int32_t kSmallestAmount = 2;
    static constexpr int32_t kLargestAmount = 10;

    float rewardTime = 0.0f;
    std::vector<std::string> rewardName;  // every row "chips": another kind would take a video and pay nothing
    std::vector<int32_t> rewardNum;

    static engine::Result<FreeGiftTable> Parse(std::string_view text, const std::string& source);
    static engine::Result<FreeGiftTable> Read(const std::filesystem::path& file);
};

// daily_reward.json: the diamonds of the six slots, each more than the one before.
struct DailyRewardTable {
    std::vector<int32_t> rewardNum;

    static engine::Result<DailyRewardTable> Parse(std::string_view text, const std::string& source);
    static engine::Result<DailyRewardTable> Read(const std::filesystem::path& file);
};

// rate_prompt.json: the seconds of managed play before the first prompt.
struct RatePromptTable {
    float firstWait = 0.0f;

    static engine::Result<RatePromptTable> Parse(std::string_view text, const std::string& source);
    static engine::Result<RatePromptTable> Read(const std::filesystem::path& file);
};

// data/rewards/<name>.
std::filesystem::path RewardTableFile(const char* name);

}  // namespace scenes
