#pragma once
#include <string_view>

// Paths of the scene objects that components find by name; the scene builders create them
// under exactly these names.
namespace game::object_paths {

inline constexpr std::string_view GameTimer = "GameTimer";
inline constexpr std::string_view TimeTracker = "TimeTracker";
inline constexpr std::string_view MainCamera = "Main Camera";
inline constexpr std::string_view Generators = "Generators";
inline constexpr std::string_view GeneratorsLandScape = "Generators/LandScape";
// The third card of every world; the event pack shows its button once this card is owned.
inline constexpr std::string_view ThirdGenerator = "Generators/LandScape/DodgeCoin";
inline constexpr std::string_view AdManager = "Managers/AdManager";
inline constexpr std::string_view GameManager = "Managers/GameManager";
inline constexpr std::string_view MoneyManager = "Managers/MoneyManager";
// The Empire popup's rooms and the launch videos, in every world scene.
inline constexpr std::string_view BusinessManager = "BusinessManager";
inline constexpr std::string_view TutorialManager = "Managers/TutorialManager";
// The managers screen; the advisor reads its prices and names.
inline constexpr std::string_view HireManager = "Managers/HireManager";
// The persistent click player, one copy for the whole run.
inline constexpr std::string_view AudioManager = "AudioManager";
inline constexpr std::string_view StarterPackManager = "StarterPackManager";
// The ad profit boost's timers.
inline constexpr std::string_view TimeManager = "TimeManager";
inline constexpr std::string_view WeekendDealsHandler = "WeekendDealsHandler";
inline constexpr std::string_view WeekEndDealPrefab = "WeekEndDealPrefab";
// The event pack's offer and button in an event scene.
inline constexpr std::string_view EventIAP = "EventIAP";
inline constexpr std::string_view UnlockManager = "Managers/UnlockManager";
inline constexpr std::string_view CashUpgradeManager = "Upgrades/CashUpgradeManager";
inline constexpr std::string_view AngelUpgradeManager = "Upgrades/AngelUpgradeManager";
// The free gift, the daily reward (both in every world) and the rate prompt ("MainScene").
inline constexpr std::string_view RewardManager = "RewardManager";
inline constexpr std::string_view DailyRewardManager = "DailyRewardManager";
inline constexpr std::string_view RateReviewHandler = "RateReviewHandler";
// The explorations' mission controller, its multiplier and its tutorial, in every world.
inline constexpr std::string_view Exploration = "Exploration";
// The spin wheel and its reward side; the cards read its multiplier.
inline constexpr std::string_view SpinHandler = "SpinHandler";
// The layer pooled effects draw on: one canvas per orientation, above the screens.
inline constexpr std::string_view Effects = "Effects";

}  // namespace game::object_paths
