#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/vec2.h"
#include "game/economy/game_manager.h"
#include "scenes/screen_frame.h"
#include "scenes/stats_screen.h"
#include "scenes/ui_kit/popup.h"
#include "scenes/world_parts.h"

// What the main screen's builders share: the calls into the screen controller, the window and
// text pieces, the sizes of each orientation, and the screen table's row and builder.
namespace scenes::main_screen {

using GameManagerHandle = engine::Handle<game::GameManager>;

// Above the cards: the bars; then the screens; the offline offer over any screen; the popups
// over everything but the loading overlay.
constexpr int kBarSortOrder = 10;
constexpr int kScreenSortOrder = 20;
constexpr int kOfflineSortOrder = 30;
constexpr int kPopupSortOrder = 40;

// The screens' numbers, as the controller knows them; the screen table says what each one is.
namespace screen_number {
constexpr int32_t World = 0;
constexpr int32_t Managers = 1;
constexpr int32_t Offline = 2;
constexpr int32_t Upgrades = 3;
constexpr int32_t Stats = 4;
constexpr int32_t Empire = 5;
constexpr int32_t Settings = 6;
constexpr int32_t Investors = 7;
constexpr int32_t Boost = 8;
constexpr int32_t BoostContinue = 9;
constexpr int32_t Spin = 10;
constexpr int32_t Exploration = 11;
constexpr int32_t Events = 12;
constexpr int32_t Rewards = 13;
constexpr int32_t Shop = 14;
constexpr int32_t ShopMore = 15;  // opens the shop from a "get more" button
constexpr int32_t Gallery = 16;
constexpr int32_t Count = 17;
}  // namespace screen_number

std::function<void()> Call(GameManagerHandle manager, std::function<void(game::GameManager&)> action);
std::function<void()> ShowScreen(GameManagerHandle manager, int32_t number);
engine::SceneObject& Placed(engine::SceneObject& object, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);

// A screen's window: a titled popup filling the panel whose close button returns to the world.
ui_kit::Popup MakeWindow(engine::SceneObject& panel, const std::string& name, const std::string& title, engine::Vec2 size,
                         std::function<void()> onClose);
engine::Text& BodyText(engine::SceneObject& body, const std::string& name, const std::string& text, engine::Vec2 size, float font);

struct Metrics {
    engine::Vec2 window;
    engine::Vec2 popup;  // the offline offer and its doubled claim
    engine::Vec2 line;
    float font;
    float bigFont;
    engine::Vec2 button;
};
inline constexpr Metrics kLandscape{{980.0f, 600.0f}, {900.0f, 480.0f}, {820.0f, 48.0f}, 26.0f, 48.0f, {240.0f, 72.0f}};
inline constexpr Metrics kPortrait{{680.0f, 900.0f}, {680.0f, 680.0f}, {620.0f, 56.0f}, 28.0f, 52.0f, {280.0f, 84.0f}};

inline const Metrics& MetricsOf(const ScreenCopy& copy) { return copy.portrait ? kPortrait : kLandscape; }

// What a screen's builder may reach: the world's parts, the controller it hands its objects to
// and the texts of the world.
struct ScreenContext {
    const WorldParts& parts;
    game::GameManager& gm;
    GameManagerHandle manager;
    // Looked up at the tap: the ad entry may come with a later part of the scene.
    engine::Handle<engine::SceneObject> adManager;
    const StatsTexts& texts;
};

struct ScreenName;
// Builds both copies of a screen in a frame made for it.
using ScreenBuilder = void (*)(const ScreenFrame& frame, const ScreenName& name, const ScreenContext& context);

// A row of the screen table: a screen by number, the objects that hold it, and what builds it
// when no other part of the world did.
struct ScreenName {
    int32_t number;
    const char* root;
    const char* panel;
    const char* title;
    int sortOrder;
    ScreenBuilder build;
};

// The screens built by the main screen, each in a file of its own.
void BuildReservedScreen(const ScreenFrame& frame, const ScreenName& name, const ScreenContext& context);
void BuildOfflineScreen(const ScreenFrame& frame, const ScreenName& name, const ScreenContext& context);
void BuildUpgradesScreen(const ScreenFrame& frame, const ScreenName& name, const ScreenContext& context);
void BuildStatsScreen(const ScreenFrame& frame, const ScreenName& name, const ScreenContext& context);

// The doubled offline popup: its amount at "OfflineEarningSmallBg/.../MoneyEarn" in both copies,
// returned with the popup and its tip for the controller to hold.
struct DoubledCopy {
    engine::SceneObject* popup = nullptr;
    engine::Text* tip = nullptr;
    engine::Text* money = nullptr;
};
DoubledCopy BuildDoubledPopup(engine::SceneObject& canvas, bool portrait, GameManagerHandle manager);

}  // namespace scenes::main_screen
