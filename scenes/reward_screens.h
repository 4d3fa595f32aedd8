#pragma once
#include "engine/core/scene.h"
#include "scenes/reward_tables.h"

namespace scenes {

// The daily reward of a world: "DailyRewardManager", its button beside the diamonds and its
// popup, which is the main screen's rewards screen. Before the main screen, which places it.
void BuildDailyReward(engine::Scene& scene);
void BuildDailyReward(engine::Scene& scene, const DailyRewardTable& table);

// The free gift of a world: "RewardManager", its button in the daily reward's place, its offer
// and claim popups and its entry in the shop. After the shop screen.
void BuildFreeGift(engine::Scene& scene);
void BuildFreeGift(engine::Scene& scene, const FreeGiftTable& table);

}  // namespace scenes
