/*
 * Maps a number of parts to a scene name and loads that scene. Every button handler passes its own
 * number to GoMode, which gets the name from ModeScene.
 */
#include "game/shell/main_menu.h"

#include <array>

#include "engine/core/scene_manager.h"

namespace game {
namespace {

constexpr int kFewestParts = 3;
constexpr std::array<std::string_view, 8> kModeScenes{"3PartMode", "4PartMode", "5PartMode", "6PartMode",
                                                      "7PartMode", "8PartMode", "9PartMode", "10PartMode"};

}  // namespace

// The table starts at three parts, so 5 becomes index 2, "5PartMode". 2 becomes -1 and 11 becomes
// 8, both outside the table, and give an empty name.
std::string_view MainMenu::ModeScene(int parts) {
    const int i = parts - kFewestParts;
    return i >= 0 && i < static_cast<int>(kModeScenes.size()) ? kModeScenes[static_cast<size_t>(i)] : std::string_view{};
}

void MainMenu::GoMode(int parts) { GetScenes().LoadScene(ModeScene(parts)); }

void MainMenu::Go3PartMode() { GoMode(3); }
void MainMenu::Go4PartMode() { GoMode(4); }
void MainMenu::Go5PartMode() { GoMode(5); }
void MainMenu::Go6PartMode() { GoMode(6); }
void MainMenu::Go7PartMode() { GoMode(7); }
void MainMenu::Go8PartMode() { GoMode(8); }
void MainMenu::Go9PartMode() { GoMode(9); }
void MainMenu::Go10PartMode() { GoMode(10); }

}  // namespace game
