// Screenshots of "MainScene" screens checked by their pixels: what a player sees over what.
#include <gtest/gtest.h>

#ifdef IDLE_APP_HAS_SCENES

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/font_library.h"
#include "app/offscreen_target.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/net/scripted_http.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_traversal.h"
#include "game/economy/game_manager.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"
#include "scenes/ui_kit/widgets.h"

namespace app_test {

namespace {

struct WorldRendering : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(fonts.Open().ok()) << "the fonts scripts/setup installs are missing"; }

    void Start(engine::Orientation orientation, int width, int height) {
        h.engine().GetDevice().SetOrientation(orientation);
        h.engine().GetDevice().SetScreen({width, height});
        h.Load("MainScene");
        h.StepSeconds(5.2f);  // past the opening overlay
        m_width = width;
        m_height = height;
    }
    game::GameManager& Main() { return h.Component<game::GameManager>("Managers/GameManager"); }
    // Where an object is drawn now; empty when it is not.
    engine::Rect Where(const std::string& path) {
        const auto element = engine::UiTraversal::Find(h.engine(), *h.Find(path));
        EXPECT_TRUE(element) << path << " is not drawn";
        return element ? element->rect : engine::Rect{};
    }
    // The pixels of a box in a frame drawn now (the canvas and window sizes match).
    std::vector<uint32_t> Box(const engine::Rect& box) {
        EXPECT_TRUE(target.Resize(m_width, m_height).ok());
        EXPECT_TRUE(target.Render(h.engine()).ok());
        std::vector<uint32_t> pixels;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.Bottom()); ++y) {
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.Right()); ++x) pixels.push_back(target.Pixel(x, y));
        }
        return pixels;
    }
    void Save(const std::string& name) {
        if (const char* folder = std::getenv("IDLE_KEEP_SCREENSHOTS")) (void)target.SavePng(std::filesystem::path(folder) / name);
    }

    harness::Harness h{RegisterAllScenes};
    app::FontLibrary fonts;
    app::OffscreenTarget target{fonts};
    int m_width = 0;
    int m_height = 0;
};

// How the open menu covers the launcher: the landscape bar hides it; the portrait menu's panel
// lies elsewhere and its dim darkens the launcher with the rest of the world view, as it darkens
// the tip button in both.
enum class Cover { Hidden, Dimmed };

struct CoverCase {
    const char* name;
    engine::Orientation orientation;
    int width, height;
    const char* canvas;
    const char* launcher;
    Cover cover;
};

// Each pixel of `world` under the menu's dim, within rounding.
bool AllDimmed(const std::vector<uint32_t>& seen, const std::vector<uint32_t>& world) {
    if (seen.size() != world.size()) return false;
    const float keep = 1.0f - scenes::ui_kit::palette::Dim.a;
    for (size_t i = 0; i < seen.size(); ++i) {
        for (int shift : {16, 8, 0}) {
            const float expected = static_cast<float>((world[i] >> shift) & 0xFF) * keep;
            if (std::abs(static_cast<float>((seen[i] >> shift) & 0xFF) - expected) > 3.0f) return false;
        }
    }
    return true;
}

class OpenMenu : public WorldRendering, public ::testing::WithParamInterface<CoverCase> {};

// The boost's launcher sits on the world view; an open menu must hide it, so the frame over its
// box is the same with the launcher's canvas on or off.
TEST_P(OpenMenu, ShowsNothingOfTheBoostLauncherThroughIt) {
    const CoverCase& c = GetParam();
    Start(c.orientation, c.width, c.height);
    auto* launcherCanvas = &h.Component<engine::Canvas>(c.canvas);
    const engine::Rect launcher = Where(c.launcher);
    ASSERT_FALSE(launcher.Empty());
    const std::vector<uint32_t> worldView = Box(launcher);
    launcherCanvas->SetEnabled(false);
    EXPECT_NE(Box(launcher), worldView) << "the launcher shows on the world view";
    launcherCanvas->SetEnabled(true);

    Main().OnShowMenu();
    h.Step();
    const std::vector<uint32_t> withLauncher = Box(launcher);
    Save(std::string("open_menu_") + c.name + ".png");
    if (c.cover == Cover::Dimmed) {
        EXPECT_TRUE(AllDimmed(withLauncher, worldView)) << "the launcher draws over the menu's dim";
        return;
    }
    launcherCanvas->SetEnabled(false);
    EXPECT_EQ(Box(launcher), withLauncher) << "the launcher draws over the open menu";
}

INSTANTIATE_TEST_SUITE_P(BothOrientations, OpenMenu,
                         ::testing::Values(CoverCase{"landscape", engine::Orientation::LandscapeLeft, 1280, 720, "BoostPopup/MainLandScape",
                                                     "BoostPopup/MainLandScape/Launcher", Cover::Hidden},
                                           CoverCase{"portrait", engine::Orientation::Portrait, 720, 1280, "BoostPopup/MainPortrait",
                                                     "BoostPopup/MainPortrait/Launcher", Cover::Dimmed},
                                           // Built on the world view after the menus.
                                           CoverCase{"tip_landscape", engine::Orientation::LandscapeLeft, 1280, 720, "MainScreen/LandScape",
                                                     "MainScreen/LandScape/WorldView/TipBtn", Cover::Dimmed},
                                           CoverCase{"tip_portrait", engine::Orientation::Portrait, 720, 1280, "MainScreen/Portrait",
                                                     "MainScreen/Portrait/WorldViewPort/TipBtnPort", Cover::Dimmed}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

struct NoVideoCase {
    const char* name;
    engine::Orientation orientation;
    int width, height;
    const char* popup;
    const char* watch;
};

class NoVideoPopup : public WorldRendering, public ::testing::WithParamInterface<NoVideoCase> {};

// Offline, the boost's watch button brings the no-video popup over the boost popup.
TEST_P(NoVideoPopup, DrawsOverTheBoostPopup) {
    const NoVideoCase& c = GetParam();
    h.platform().scriptedHttp()->Fail(h.platform().settings().probeUrl, "no route to host");
    Start(c.orientation, c.width, c.height);
    Main().OnShowScreen(8);
    h.Step();
    const engine::Rect watch = Where(c.watch);
    const std::vector<uint32_t> before = Box(watch);
    ASSERT_TRUE(h.Click(c.watch));
    h.Step();
    ASSERT_TRUE(h.Active(c.popup));
    const engine::Rect popup = Where(std::string(c.popup) + "/Window");
    EXPECT_NE(Box(watch), before) << "the popup covers the watch button";
    EXPECT_FALSE(popup.Empty());
    Save(std::string("no_video_") + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    BothOrientations, NoVideoPopup,
    ::testing::Values(NoVideoCase{"landscape", engine::Orientation::LandscapeLeft, 1280, 720, "NoAdsPopup/LandScape/NoAdsAvailable",
                                  "BoostPopup/LandScape/BoostPanel/Window/Window/Body/WatchBtn"},
                      NoVideoCase{"portrait", engine::Orientation::Portrait, 720, 1280, "NoAdsPopup/Portrait/NoAdsAvailablePort",
                                  "BoostPopup/Portrait/BoostPanelPort/Window/Window/Body/WatchBtn"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace

#endif  // IDLE_APP_HAS_SCENES

}  // namespace app_test
