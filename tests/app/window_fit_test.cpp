/*
 * Checks the arithmetic that sizes and places the game window, using plain rectangles and no real
 * window. FitWindow picks a client size for a screen's usable area, and KeepOnScreen places a
 * resized client area around its old centre. Both results go through Inside, which adds the window
 * frame.
 */
#include <gtest/gtest.h>

#include "app/window_fit.h"

namespace app_test {

namespace {

using app::WindowRect;

// The client area plus its frame lies inside the usable area.
bool Inside(const WindowRect& window, const WindowRect& usable) {
    // The top frame has its own height; the other three sides share kFrameSide. Touching the edge
    // still counts as inside.
    return window.x - app::kFrameSide >= usable.x && window.y - app::kFrameTop >= usable.y &&
           window.x + window.w + app::kFrameSide <= usable.x + usable.w && window.y + window.h + app::kFrameSide <= usable.y + usable.h;
}

TEST(WindowFit, TheLogicalSizeWhenItFitsElseScaledDownKeepingItsShape) {
    struct Case {
        const char* what;
        int logicalW, logicalH;
        WindowRect usable;
        int w, h;
    };
    // The expected sizes leave 48 pixels of height and 16 of width for the frame. So 1040 gives
    // 992 high and 992 * 720 / 1280 = 558 wide, while 1024 gives 1008 wide and 567 high. On the
    // 728-high screen the width comes to 382.5 and is rounded down to 382.
    const Case cases[] = {
        {"portrait on a 1080-high screen with a task bar", 720, 1280, {0, 0, 1920, 1040}, 558, 992},
        {"landscape there fits as it is", 1280, 720, {0, 0, 1920, 1040}, 1280, 720},
        {"portrait on a 1440-high screen fits as it is", 720, 1280, {0, 0, 2560, 1400}, 720, 1280},
        {"landscape on a 1024x768 screen", 1280, 720, {0, 0, 1024, 768}, 1008, 567},
        {"portrait on a 1024x768 screen", 720, 1280, {0, 0, 1024, 768}, 405, 720},
        {"a second screen left of the first", 720, 1280, {-1366, 0, 1366, 728}, 382, 680},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowRect fit = app::FitWindow(c.logicalW, c.logicalH, c.usable);
        EXPECT_EQ(fit.w, c.w);
        EXPECT_EQ(fit.h, c.h);
        EXPECT_TRUE(Inside(fit, c.usable));
        // The shape stays the game's, within a pixel of rounding.
        EXPECT_NEAR(static_cast<double>(fit.w) / fit.h, static_cast<double>(c.logicalW) / c.logicalH, 1.0 / fit.h + 1e-9);
    }
}

TEST(WindowFit, ASwitchKeepsTheCentreAndMovesTheWindowBackOnItsScreen) {
    const WindowRect screen{0, 0, 1920, 1040};
    // Starts at x 1920, so a limit measured from 0 instead of from the usable area would pull the
    // window onto the first screen.
    const WindowRect second{1920, 0, 1920, 1040};
    struct Case {
        const char* what;
        WindowRect current;
        int w, h;
        WindowRect usable;
        WindowRect expected;
    };
    // The centre is kept first, then the position is limited. In the first case the centre (648,
    // 400) gives x 369 and y -96, which is raised to 40. In the second the centre x 1579 gives
    // 939, but 1280 wide plus the frame only fits up to 632. The third needs no limit: centre
    // (960, 672) gives (320, 312).
    const Case cases[] = {
        {"landscape in the top-left corner turns portrait: pushed down, not off the bottom",
         {8, 40, 1280, 720},
         558,
         992,
         screen,
         {369, 40, 558, 992}},
        {"portrait near the right edge turns landscape: pulled back left", {1300, 40, 558, 992}, 1280, 720, screen, {632, 176, 1280, 720}},
        {"centred: stays centred", {681, 176, 558, 992}, 1280, 720, screen, {320, 312, 1280, 720}},
        {"on the second screen it stays there", {1928, 40, 1280, 720}, 558, 992, second, {2289, 40, 558, 992}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowRect placed = app::KeepOnScreen(c.current, c.w, c.h, c.usable);
        EXPECT_EQ(placed, c.expected);
        EXPECT_TRUE(Inside(placed, c.usable));
    }
}

}  // namespace

}  // namespace app_test
