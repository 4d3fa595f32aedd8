#pragma once
#include <string_view>

// Bus message types, spelled as the game sends them (misspellings included: other features
// listen for these exact strings).
namespace game::messages {

// Money and investors; payload a double.
inline constexpr std::string_view OnIncrementMoney = "OnIncrementMoney";
inline constexpr std::string_view OnDicrementMoney = "OnDicrementMoney";
inline constexpr std::string_view OnIncrementGold = "OnIncrementGold";
inline constexpr std::string_view OnDicrementGold = "OnDicrementGold";
inline constexpr std::string_view OnIncrementAngel = "OnIncrementAngel";
inline constexpr std::string_view OnDicrementAngel = "OnDicrementAngel";
inline constexpr std::string_view OnResetTotalMoney = "OnResetTotalMoney";
inline constexpr std::string_view OnUnlockedGenerator = "OnUnlockedGenerator";
inline constexpr std::string_view OnCheckInvestors = "OnCheckInvestors";
inline constexpr std::string_view OnResetAllGenerator = "OnResetAllGenerator";

// Scene change; payload the target scene's name.
inline constexpr std::string_view OnStartChangeScene = "OnStartChangeScene";

// Interface sound; payload the clip number.
inline constexpr std::string_view PopButton = "PopButton";

// Tutorial steps; payload the step number.
inline constexpr std::string_view OnShowTutorial = "OnShowTutorial";
inline constexpr std::string_view OnCloseTutorial = "OnCloseTutorial";

// Analytics. "OnGA_Report" and "OnGA_NormalReport" have no listener; they are sent anyway.
inline constexpr std::string_view OnGA_Report_New = "OnGA_Report_New";  // {event, parameter}
inline constexpr std::string_view OnGA_Report = "OnGA_Report";
inline constexpr std::string_view OnGA_NormalReport = "OnGA_NormalReport";
inline constexpr std::string_view OnTapGA_Report = "OnTapGA_Report";
inline constexpr std::string_view OnGA_BusinessEvent = "OnGA_BusinessEvent";

// Multipliers and boosts.
inline constexpr std::string_view OnSetAdMultiplier = "OnSetAdMultiplier";
inline constexpr std::string_view OnUpdateMultiplier = "OnUpdateMultiplier";

// Rewarded videos.
inline constexpr std::string_view OnAdUpdate = "OnAdUpdate";

}  // namespace game::messages
