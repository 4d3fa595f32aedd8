#pragma once
#include <string_view>

// Messages between the upgrade catalogues and their shops; payload int 0 unless noted.
namespace game::upgrade_messages {

// The cash catalogue: to itself 0.5 s after it is enabled, then to the shop once its lists are built.
inline constexpr std::string_view OnUpdateUpgradeList = "OnUpdateUpgradeList";
inline constexpr std::string_view OnSetupCashUpgrade = "OnSetupCashUpgrade";

// The Godfather catalogue: to itself while it is enabled, then to the shop 0.5 s after building.
inline constexpr std::string_view OnUpdateAngelUpgradeList = "OnUpdateAngelUpgradeList";
inline constexpr std::string_view OnRefreshAngelUpgrades = "OnRefreshAngelUpgrades";

}  // namespace game::upgrade_messages
