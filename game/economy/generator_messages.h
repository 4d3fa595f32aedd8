#pragma once
#include <string>
#include <string_view>

#include "game/common/message_names.h"

// The generator cards' own bus messages. Per-generator types end with the generator's code
// ("OnHireManager" + "Miner"), except the milestone check, which has the code inside.
namespace game::generator_messages {

inline constexpr std::string_view OnHireManager = "OnHireManager";
inline constexpr std::string_view OnHireAccountant = "OnHireAccountant";
inline constexpr std::string_view OnUnlocked_Button_ = "OnUnlocked_Button_";
inline constexpr std::string_view OnUpgrade_Button_ = "OnUpgrade_Button_";
inline constexpr std::string_view OnAdvisorUpgrade = "OnAdvisorUpgrade";
inline constexpr std::string_view OnAdvisorUnlock = "OnAdvisorUnlock";
inline constexpr std::string_view OnBuy_Button_ = "OnBuy_Button_";
inline constexpr std::string_view On_UpdateSpeed = "On_UpdateSpeed";
inline constexpr std::string_view On_UnlockedMultiplier_ = "On_UnlockedMultiplier_";

// Messages every card hears.
inline constexpr std::string_view OnSetExplorationMultiplier = messages::OnSetExplorationMultiplier;
inline constexpr std::string_view OnPermanentMultiplier = messages::OnPermanentMultiplier;
inline constexpr std::string_view OnSpinnerUpdate_ = "OnSpinnerUpdate_";
inline constexpr std::string_view OnRefreshGeneratorMoney = "OnRefreshGeneratorMoney";
inline constexpr std::string_view OnSendAnalytics_Orvask = messages::OnSendAnalytics_Orvask;
inline constexpr std::string_view OnTriggerEventIAp = messages::OnTriggerEventIAp;

inline std::string ForCode(std::string_view prefix, std::string_view code) {
    std::string type(prefix);
    type.append(code);
    return type;
}
// "On" + code + "CheckLevel": the milestone tracker grants what the level reached.
inline std::string CheckLevel(std::string_view code) { return ForCode("On", code) + "CheckLevel"; }

}  // namespace game::generator_messages
