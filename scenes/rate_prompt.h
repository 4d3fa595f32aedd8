#pragma once
#include "engine/core/scene.h"
#include "scenes/reward_tables.h"
#include "scenes/settings_data.h"
#include "scenes/world_parts.h"

namespace scenes {

// The rate prompt of "MainScene": "RateReviewHandler" with its prompt and thank-you popups,
// counting the world's cards, and called by the main screen and the offline earnings where a
// popup may show. After the main screen. Other worlds have none.
void BuildRatePrompt(engine::Scene& scene, const WorldParts& parts, const LinkSettings& links);
void BuildRatePrompt(engine::Scene& scene, const WorldParts& parts, const LinkSettings& links, const RatePromptTable& table);

}  // namespace scenes
