#pragma once
#include <string_view>

#include "game/common/message_names.h"

// Bus messages of the rewarded videos, spelled as the game sends them. The shared ones
// ("OnShowTutorial", "OnCloseTutorial", "PopButton", "OnGA_Report_New", "OnAdUpdate") come
// from game/common/message_names.h.
namespace game::ad_messages {

// The ad controller's own steps; "OnAdFailToShow" has no sender.
inline constexpr std::string_view OnPickAdToShow = "OnPickAdToShow";  // string: the ad name
inline constexpr std::string_view OnOrvaskShowAds = "OnOrvaskShowAds";
inline constexpr std::string_view OnAdDoneShow = "OnAdDoneShow";
inline constexpr std::string_view OnAdFailToShow = "OnAdFailToShow";

// To the music (int 0 stop, int 2 resume), the ad boost and clock, and analytics.
inline constexpr std::string_view OnMusicSuspend = messages::OnMusicSuspend;
inline constexpr std::string_view OnUseAdsLimit = messages::OnUseAdsLimit;
inline constexpr std::string_view OnWatchingAds = messages::OnWatchingAds;
inline constexpr std::string_view OstravelRewardShow = "OstravelRewardShow";
// The other two networks' show notices; nothing sends them.
inline constexpr std::string_view AdLovinRewardShow = "AdLovinRewardShow";
inline constexpr std::string_view VungleRewardShow = "VungleRewardShow";

// Replies to a watched video, one per feature.
inline constexpr std::string_view OnDoubleScreen = messages::OnDoubleScreen;
inline constexpr std::string_view OnShowReward = "OnShowReward";
inline constexpr std::string_view OnShowAdvisor = "OnShowAdvisor";
inline constexpr std::string_view OnLaunchAds = messages::OnLaunchAds;
inline constexpr std::string_view OnWatchAndSpin = "OnWatchAndSpin";
inline constexpr std::string_view OnWatchAndSpinAddTime = "OnWatchAndSpinAddTime";
inline constexpr std::string_view OnDoneWatchingBoost = messages::OnDoneWatchingBoost;
inline constexpr std::string_view OnDoneWatchAdsGodFather = messages::OnDoneWatchAdsGodFather;
inline constexpr std::string_view OnDoneWatchflyCoinDouble = "OnDoneWatchflyCoinDouble";
inline constexpr std::string_view OnStartAdMultiplierTime = messages::OnStartAdMultiplierTime;

}  // namespace game::ad_messages
