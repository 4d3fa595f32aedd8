#pragma once
#include <string_view>

// Messages between the milestone trackers and the milestone popups and gallery.
namespace game::milestone_messages {

inline constexpr std::string_view OnShowPopupUnlocked = "OnShowPopupUnlocked";      // {title, text, icon index}
inline constexpr std::string_view OnShowGoldPopupReward = "OnShowGoldPopupReward";  // {title, value, kind}
inline constexpr std::string_view OnUpdateGallerySub = "OnUpdateGallerySub";        // the sub-title's text
inline constexpr std::string_view OnShowPopupSetIcon = "OnShowPopupSetIcon";        // nobody sends it
inline constexpr std::string_view OnDoneAnimationReward = "OnDoneAnimationReward";  // the big screen closed
inline constexpr std::string_view OnGoldCheckLevel = "OnGoldCheckLevel";            // {level, row}

// Kinds of the big reward screen.
inline constexpr std::string_view DoubleSpeed = "DoubleSpeed";
inline constexpr std::string_view ProfitDouble = "ProfitDouble";
inline constexpr std::string_view Gold = "Gold";

}  // namespace game::milestone_messages
