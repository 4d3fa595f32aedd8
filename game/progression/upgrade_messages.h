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

// Each shop to itself: deal the cards anew and restart the check.
inline constexpr std::string_view OnRestUpgradesCash = "OnRestUpgradesCash";
inline constexpr std::string_view OnRestUpgradesAngel = "OnRestUpgradesAngel";

// The investor ledger's side: the prestige reset clears the cash shop ("OnResetAllData") and the
// Godfather shop ("OnResetAllDataAngle"); a bonus row raises the bonus per Godfather (payload
// double, percentage points).
inline constexpr std::string_view OnResetAllData = "OnResetAllData";
inline constexpr std::string_view OnResetAllDataAngle = "OnResetAllDataAngle";
inline constexpr std::string_view OnUpgradePerBonus = "OnUpgradePerBonus";

// The shops to the buy-all buttons ({flag, total}, then int 0 when a buy-all starts) and to the
// easy-buy buttons (the target's icon as text, then {flag, amount}).
inline constexpr std::string_view OnChangeStatusBuy = "OnChangeStatusBuy";
inline constexpr std::string_view OnChangeStatusBuy_Angle = "OnChangeStatusBuy_Angle";
inline constexpr std::string_view OnChangeStatusBuying = "OnChangeStatusBuying";
inline constexpr std::string_view OnChangeStatusBuying_Angle = "OnChangeStatusBuying_Angle";
inline constexpr std::string_view OnChangeIconEzBuy = "OnChangeIconEzBuy";
inline constexpr std::string_view OnChangeStatusEzBuy = "OnChangeStatusEzBuy";

}  // namespace game::upgrade_messages
