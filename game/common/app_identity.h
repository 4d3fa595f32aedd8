#pragma once
#include <string_view>

// The game's name, version and store identifier, as the settings screen and its links show them.
// The app hands them to the device at start; the version follows the project's in CMakeLists.txt.
// The store identifier sits under the reserved example domain until the game has one of its own.
namespace game::app_identity {

inline constexpr std::string_view ProductName = "Idle Empire";
inline constexpr std::string_view Version = "0.1.0";
inline constexpr std::string_view PackageIdentifier = "com.example.idleempire";

}  // namespace game::app_identity
