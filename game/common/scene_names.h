#pragma once
#include <string_view>

// Every scene name the game loads or compares against, spelled as the scenes are registered.
namespace game::scene_names {

inline constexpr std::string_view sabelton_SplashScreen = "sabelton_SplashScreen";  // studio splash, waits to be told
inline constexpr std::string_view SplashScreen = "SplashScreen";                    // game splash, loads at once
inline constexpr std::string_view LoadScene = "LoadScene";
inline constexpr std::string_view MainScene = "MainScene";
inline constexpr std::string_view LasVegas = "Las Vegas";
inline constexpr std::string_view Chicago = "Chicago";
inline constexpr std::string_view JapanEvent = "JapanEvent";
inline constexpr std::string_view ItalyEvent = "ItalyEvent";
inline constexpr std::string_view ElectionDebateEvent = "ElectionDebateEvent";
inline constexpr std::string_view RussiaEvent = "RussiaEvent";
inline constexpr std::string_view ChinatownEvent = "ChinatownEvent";
// Scenes of the older screens, kept for QA: the legacy menu, its demo wheel and the world
// where the old business and exploration screens run.
inline constexpr std::string_view MainMenu = "MainMenu";
inline constexpr std::string_view DemoWheel = "DemoWheel";
inline constexpr std::string_view Raverid = "Raverid";

}  // namespace game::scene_names
