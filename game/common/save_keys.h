#pragma once
#include <string>
#include <string_view>

// Save-store keys shared across the game. Per-world keys end with the world's name (the world
// scene's name, "MainScene", "Las Vegas" ...); generator records live in the named file
// "btnName_" + code with one entry per tag.
namespace game::save_keys {

// Global keys.
inline constexpr std::string_view TotalGold = "TotalGold";
inline constexpr std::string_view sysString = "sysString";
inline constexpr std::string_view SendDeviceInfo = "SendDeviceInfo";
inline constexpr std::string_view TotalTutorial = "TotalTutorial";
// Play time (float seconds) and when the app last left, as a general date text.
inline constexpr std::string_view TimeSpentInApp = "TimeSpentInApp";
inline constexpr std::string_view DayCheckToday = "DayCheckToday";
// Taps counted (int) since the tap window opened at "TapDate" (a general date text).
inline constexpr std::string_view numTapped = "numTapped";
inline constexpr std::string_view TapDate = "TapDate";
// The stage (0, 1 or 2) of the tutorial's talk after the spin wheel; absent until it begins.
inline constexpr std::string_view SpinTutorialAgain = "SpinTutorialAgain";
// Per-scene prefix (scene name follows): the wheel's "+4HRS TO TIME" videos left in that scene
// (int). The wheel writes 5 on a scene's first visit and lowers it; the daily reward refills it.
inline constexpr std::string_view SpinAdLimit_ = "SpinAdLimit_";
// Present once the restore question is settled (its value does not matter).
inline constexpr std::string_view OnShowRestorDataPopup = "OnShowRestorDataPopup";
// Event packs the store completed while no event scene was loaded (int); the next event scene
// grants them.
inline constexpr std::string_view EventPackPending = "EventPackPending";
// The old rooms' countdowns as the cloud record reports them.
inline constexpr std::string_view OpenResort = "OpenResort";
inline constexpr std::string_view OpenOldSchool = "OpenOldSchool";
// The old business screen's copies of its countdowns, written with them when a business opens.
inline constexpr std::string_view OpenResort_Time = "OpenResort_Time";
inline constexpr std::string_view OpenOldSchool_Time = "OpenOldSchool_Time";
// Per-world prefixes of the investor and upgrade state, as the cloud copy carries them.
inline constexpr std::string_view TotalAngel_ = "TotalAngel_";
inline constexpr std::string_view TotalAngelClaim_ = "TotalAngelClaim_";
inline constexpr std::string_view TotalAngelSacrifice_ = "TotalAngelSacrifice_";
inline constexpr std::string_view BonusPerAngel = "BonusPerAngel";  // no "_" before the world
inline constexpr std::string_view TotalReset = "TotalReset";        // no "_" before the world
inline constexpr std::string_view UpgradeList_ = "UpgradeList_";
inline constexpr std::string_view AngelUpgradeList_ = "AngelUpgradeList_";

// The world rooms: seconds left of each opening countdown (a float; present once bought, 0 or
// less once open) and the time stamp each was saved at. The launch videos left today (int) and
// the general date text of the last daily reset.
inline constexpr std::string_view OpenLasVegas = "OpenLasVegas";
inline constexpr std::string_view OpenChicago = "OpenChicago";
inline constexpr std::string_view OpenLasVegasStamp = "OpenLasVegasStamp";
inline constexpr std::string_view OpenChicagoStamp = "OpenChicagoStamp";
inline constexpr std::string_view LaunchTimeAds = "LaunchTimeAds";
inline constexpr std::string_view Launchbutton = "Launchbutton";

// The one exploration mission of the install: its kind ("Rare", "Common0" ...; empty after a
// collect), its seconds left and the boost cooldown's at the last store (floats), and the
// stamp of that store.
inline constexpr std::string_view ActiveExploration = "ActiveExploration";
inline constexpr std::string_view ExplorationSetTime = "ExplorationSetTime";
inline constexpr std::string_view ExplorationSetTimeBoost = "ExplorationSetTimeBoost";
inline constexpr std::string_view ExplorationTimeLeftOffline = "ExplorationTimeLeftOffline";

// The timed events: the keys an ended event deletes, the scene entered per occurrence
// ("HasEnterEvent_" + event code), the running total of end rewards (a double) and how much of it
// was paid. The schedule request also reports the play time, TimeSpentInApp above.
inline constexpr std::string_view OnActiveEventStart = "OnActiveEventStart";
inline constexpr std::string_view OnActiveEventEnd = "OnActiveEventEnd";
inline constexpr std::string_view HasEnterEvent_ = "HasEnterEvent_";
inline constexpr std::string_view Raverid = "Raverid";
inline constexpr std::string_view RaveridPaid = "RaveridPaid";

// Prefixes of per-world keys; the world's name follows directly.
inline constexpr std::string_view TotalMoney_ = "TotalMoney_";
inline constexpr std::string_view TotalSeasonEarning_ = "TotalSeasonEarning_";
inline constexpr std::string_view TotalLifeTimeEarning_ = "TotalLifeTimeEarning_";
inline constexpr std::string_view TotalGeneratorOpen_ = "TotalGeneratorOpen_";
inline constexpr std::string_view sysString_ = "sysString_";
// Milestones reached in the world, and the all-businesses rows granted.
inline constexpr std::string_view TotalUnlocks_ = "TotalUnlocks_";
inline constexpr std::string_view GoldUnlock_ = "GoldUnlock_";
inline constexpr std::string_view GoldUnlock_DoubleSpeed_ = "GoldUnlock_DoubleSpeed_";
inline constexpr std::string_view GoldUnlock_Multiplier_ = "GoldUnlock_Multiplier_";
inline constexpr std::string_view GoldUnlock_GoldReward_ = "GoldUnlock_GoldReward_";

// Entries of a generator record.
namespace tags {
inline constexpr std::string_view Level = "Level";
inline constexpr std::string_view Amount = "Amount";
inline constexpr std::string_view HasManager = "HasManager";
inline constexpr std::string_view HasAccountant = "HasAccountant";
inline constexpr std::string_view progressTime = "progressTime";
inline constexpr std::string_view time_GenLeft = "time_GenLeft";
inline constexpr std::string_view UpgradeLevel = "UpgradeLevel";
inline constexpr std::string_view Unlocked = "Unlocked";
inline constexpr std::string_view UnlockedprofitMultiplier = "UnlockedprofitMultiplier";
inline constexpr std::string_view PermanentMultiplier = "PermanentMultiplier";
inline constexpr std::string_view Status = "Status";
}  // namespace tags

// prefix + world, e.g. ("TotalMoney_", "MainScene") or ("BonusPerAngel", "Chicago").
std::string PerWorld(std::string_view prefix, std::string_view world);
// The leaving stamp of one scene: "sysString_" + scene ("sysString_" itself for an empty name).
std::string SceneStamp(std::string_view scene);
// The named file of a generator's record: "btnName_" + code.
std::string GeneratorFile(std::string_view code);
// One entry of a generator's record: "btnName_" + code + "?tag=" + tag.
std::string GeneratorEntry(std::string_view code, std::string_view tag);

}  // namespace game::save_keys
