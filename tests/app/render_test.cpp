/*
 * Draws the app test scene into an offscreen target and checks its pixels, its text counters and a
 * saved PNG. Turn changes the device's orientation and screen, steps the engine so the scene can
 * react, then calls Draw, which resizes the target and renders. Draw alone renders without a step,
 * as the scaling and text tests do. The tests then sample single pixels through Near or count them
 * over a region through CountNear, both with a tolerance, so small rounding differences do not
 * fail them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/font_library.h"
#include "app/offscreen_target.h"
#include "app/ui_renderer.h"
#include "app_test_scene.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "harness/harness.h"

namespace app_test {

namespace {

struct Rgb {
    int r, g, b;
};

// Drops the top byte, so a pixel's alpha takes no part in comparisons: 0xFF203040 gives {32, 48,
// 64}.
Rgb Split(uint32_t argb) {
    return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF)};
}

// Each channel is held to the tolerance on its own: at the default of 3, one channel off by 4 is
// enough to fail, however close the other two are.
bool Near(uint32_t argb, uint32_t rgb, int tolerance = 3) {
    const Rgb a = Split(argb), b = Split(rgb);
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Hex(uint32_t argb) {
    // "#", six digits and the terminator need 8 bytes. The mask drops alpha, which would otherwise
    // print two more digits.
    char s[16];
    std::snprintf(s, sizeof s, "#%06X", argb & 0xFFFFFF);
    return s;
}

class Rendering : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test draws without its
        // fonts.
        ASSERT_TRUE(fonts.Open().ok()) << "the fonts scripts/setup installs are missing";
        h.Load(app_test::kSceneName);
    }
    void Turn(engine::Orientation orientation, int width, int height) {
        h.engine().GetDevice().SetOrientation(orientation);
        h.engine().GetDevice().SetScreen({width, height});
        // The step must come after the device change and before the drawing, so that the frame
        // shows the layout for the new orientation.
        h.Step();
        Draw(width, height);
    }
    void Draw(int width, int height) {
        ASSERT_TRUE(target.Resize(width, height).ok());
        ASSERT_TRUE(target.Render(h.engine()).ok());
    }
    // How many pixels of a region are close to a colour.
    int CountNear(int x0, int y0, int x1, int y1, uint32_t rgb) const {
        int n = 0;
        // The upper bounds are exclusive: 750 to 850 by 100 to 200 covers 10000 pixels. The
        // tolerance of 8 is wider than Near's default and also counts slightly blended pixels.
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += Near(target.Pixel(x, y), rgb, 8) ? 1 : 0;
        }
        return n;
    }
    void Save(const char* name) {
        // Kept for a person to look at when IDLE_KEEP_SCREENSHOTS names a folder.
        if (const char* folder = std::getenv("IDLE_KEEP_SCREENSHOTS")) (void)target.SavePng(std::filesystem::path(folder) / name);
    }

    harness::Harness h{app_test::RegisterAppTestScene};
    app::FontLibrary fonts;
    // Built from fonts, so it must stay declared after it; members are destroyed in reverse order,
    // target first.
    app::OffscreenTarget target{fonts};
};

TEST_F(Rendering, LandscapeElementsHaveTheirColoursAtTheirPlaces) {
    Turn(engine::Orientation::LandscapeLeft, 1280, 720);
    Save("landscape.png");
    struct Case {
        const char* what;
        int x, y;
        uint32_t rgb;
    };
    // The half-transparent probe matches white at half strength over 0x203040: red is (32 + 255) /
    // 2 = 143.5, about 0x8F. The turned child's probe lies 28 right and 28 up of the square's
    // centre at 950,300, which is where a 45-degree turn carries a point 40 straight above it. The
    // circle's cut corner is 47 from the centre both ways, about 66 away, so it shows background.
    const Case cases[] = {
        {"background", 50, 50, 0x203040},
        {"plain rect", 200, 150, 0xFF0000},
        {"rounded rect centre", 450, 150, 0x00FF00},
        {"rounded rect edge", 351, 150, 0x00FF00},
        {"rounded rect cut corner", 352, 102, 0x203040},
        {"circle centre", 650, 150, 0x0000FF},
        {"circle cut corner", 603, 103, 0x203040},
        {"half-transparent group over the background", 950, 150, 0x8F97A0},
        {"bar filled half", 150, 270, 0xFFFF00},
        {"bar unfilled half", 450, 270, 0x000000},
        {"radial fill, first quarter from the top", 675, 275, 0xFF00FF},
        {"radial fill, second quarter empty", 675, 325, 0x203040},
        {"radial fill, last quarter empty", 625, 275, 0x203040},
        {"turned square centre", 950, 300, 0x00FFFF},
        {"turned square reaches above its rect", 950, 240, 0x00FFFF},
        {"turned square leaves its rect's corner", 904, 254, 0x203040},
        {"a child turned back upright sits where its parent's turn carries it", 978, 272, 0xFF8000},
        {"...and not where it would sit unturned", 950, 258, 0x00FFFF},
        {"button", 150, 500, 0x808080},
        {"overlapping button on top", 250, 500, 0xA0A0A0},
        {"inactive button hidden", 500, 500, 0x404040},
        {"scroll view item", 800, 550, 0x006060},
        {"scroll view clips the next item", 800, 700, 0x203040},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(target.Pixel(c.x, c.y), c.rgb))
            << c.what << " at " << c.x << "," << c.y << ": " << Hex(target.Pixel(c.x, c.y)) << " instead of " << Hex(c.rgb);
    }
}

TEST_F(Rendering, EmojiSpriteAndTextDrawInTheirBoxes) {
    Turn(engine::Orientation::LandscapeLeft, 1280, 720);
    // The pizza is drawn in colour: many pixels of the box are neither background nor grey.
    int coloured = 0;
    for (int y = 100; y < 200; ++y) {
        for (int x = 750; x < 850; ++x) {
            const Rgb p = Split(target.Pixel(x, y));
            // A grey has equal channels and the background's neighbouring channels differ by 16,
            // so a gap above 40 marks real colour.
            if (!Near(target.Pixel(x, y), 0x203040, 12) && (std::abs(p.r - p.g) > 40 || std::abs(p.g - p.b) > 40)) ++coloured;
        }
    }
    EXPECT_GT(coloured, 2000);
    // The label's glyphs are white on the background, and stay inside its left-aligned box.
    EXPECT_GT(CountNear(100, 350, 600, 410, 0xFFFFFF), 300);
    // Stops at 98, just short of the label's left edge, so a glyph that spills out to the left is
    // caught.
    EXPECT_EQ(CountNear(0, 350, 98, 410, 0xFFFFFF), 0);
    // A coloured run is drawn in its colour.
    EXPECT_GT(CountNear(950, 460, 1270, 520, 0xFFCC00), 150);
}

TEST_F(Rendering, APictureFromTheDataFolderDrawsAndABrokenOneIsAPlaceholder) {
    // The shipped cash icon: a green note on a clear ground.
    std::filesystem::copy_file(std::filesystem::path(IDLE_SOURCE_DIR) / "data" / "deals" / "icons" / "cash.png",
                               h.dataFolder() / "good.png");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // image is drawn from it.
    std::ofstream(h.dataFolder() / "bad.png") << "\x89PNG not really";
    auto* image = &h.Component<engine::Image>("Screens/Landscape/Emoji");
    struct Case {
        const char* picture;
        int green;  // pixels near the note's green
        int white;  // pixels of the image's own (white) colour
    };
    for (const Case& c : {Case{"/good.png", 3000, 0}, Case{"/bad.png", 0, 9000}, Case{"../outside.png", 0, 9000}}) {
        image->SetPicture(c.picture);
        Turn(engine::Orientation::LandscapeLeft, 1280, 720);
        EXPECT_GE(CountNear(750, 100, 850, 200, 0x3DBE5A), c.green) << c.picture;
        // "At least 0" is met by any count, so a case that expects no green needs this exact
        // check.
        if (c.green == 0) {
            EXPECT_EQ(CountNear(750, 100, 850, 200, 0x3DBE5A), 0) << c.picture;
        }
        EXPECT_GE(CountNear(750, 100, 850, 200, 0xFFFFFF), c.white) << c.picture;
    }
}

TEST_F(Rendering, PortraitCopyShowsOnlyInPortrait) {
    Turn(engine::Orientation::LandscapeLeft, 1280, 720);
    EXPECT_EQ(CountNear(0, 0, 1280, 720, 0x7F00FF), 0);
    EXPECT_GT(CountNear(0, 0, 1280, 720, 0xFF0000), 10000);

    // The same engine is turned after a landscape frame, so this also covers the switch from one
    // copy to the other.
    Turn(engine::Orientation::Portrait, 720, 1280);
    Save("portrait.png");
    EXPECT_TRUE(Near(target.Pixel(150, 120), 0x7F00FF)) << Hex(target.Pixel(150, 120));
    EXPECT_TRUE(Near(target.Pixel(600, 1200), 0x302010)) << Hex(target.Pixel(600, 1200));
    EXPECT_TRUE(Near(target.Pixel(250, 350), 0x008800)) << Hex(target.Pixel(250, 350));
    EXPECT_EQ(CountNear(0, 0, 720, 1280, 0xFF0000), 0);
    // Its caption is drawn in white over the marker.
    EXPECT_GT(CountNear(100, 100, 400, 200, 0xFFFFFF), 100);
}

TEST_F(Rendering, CanvasScalesAndLetterboxesIntoTheWindow) {
    struct Case {
        int width, height;
        int x, y;
        uint32_t rgb;
        const char* what;
    };
    // A 1280x1000 window leaves 280 spare rows, a bar of 140 above and below, so the red box's
    // centre moves from y 150 to 290. A 1600x720 window leaves bars of 160 at the sides, so x
    // moves from 200 to 360.
    const Case cases[] = {
        {640, 360, 100, 75, 0xFF0000, "half size: the red box's centre"},
        {640, 360, 40, 40, 0x203040, "half size: the background"},
        {1280, 1000, 200, 290, 0xFF0000, "taller window: the red box moves down by the bar"},
        {1280, 1000, 640, 50, 0x000000, "taller window: the letterbox bar"},
        {1600, 720, 120, 360, 0x000000, "wider window: the side bar"},
        {1600, 720, 360, 150, 0xFF0000, "wider window: the red box moves right by the bar"},
    };
    for (const Case& c : cases) {
        Draw(c.width, c.height);
        EXPECT_TRUE(Near(target.Pixel(c.x, c.y), c.rgb)) << c.what << ": " << Hex(target.Pixel(c.x, c.y));
    }
}

TEST_F(Rendering, UnchangedTextsAreNotRenderedAgain) {
    Turn(engine::Orientation::LandscapeLeft, 1280, 720);
    const app::RenderStats first = target.renderer()->lastFrame();
    EXPECT_GT(first.textRenders, 0u);
    Draw(1280, 720);
    const app::RenderStats second = target.renderer()->lastFrame();
    EXPECT_EQ(second.textRenders, 0u);
    EXPECT_EQ(second.textHits, static_cast<uint64_t>(first.texts));

    // One changed text must cost exactly one render, with the other texts still reused.
    h.Component<engine::Text>("Screens/Landscape/Label").SetText("Changed");
    Draw(1280, 720);
    EXPECT_EQ(target.renderer()->lastFrame().textRenders, 1u);
}

TEST_F(Rendering, ScreenshotIsAPngOfTheFrame) {
    Turn(engine::Orientation::LandscapeLeft, 1280, 720);
    // The test does not create the "shots" folder, so SavePng has to make it.
    const std::filesystem::path file = h.dataFolder() / "shots" / "frame.png";
    ASSERT_TRUE(target.SavePng(file).ok());
    ASSERT_TRUE(std::filesystem::exists(file));
    std::FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char magic[8] = {};
    EXPECT_EQ(std::fread(magic, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(magic[1], 'P');
    EXPECT_EQ(magic[2], 'N');
    EXPECT_EQ(magic[3], 'G');
}

}  // namespace

}  // namespace app_test
