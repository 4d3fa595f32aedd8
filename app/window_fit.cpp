/*
 * Places a window's client area on a display: both functions first set aside room for the frame,
 * then centre or clamp within what remains.
 */
#include "app/window_fit.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

// The client area a window may take inside the usable area.
WindowRect Room(const WindowRect& usable) {
    return {usable.x + kFrameSide, usable.y + kFrameTop, std::max(1, usable.w - 2 * kFrameSide),
            std::max(1, usable.h - kFrameTop - kFrameSide)};
}

// A window larger than the room gives high below low, which std::clamp does not allow; it is then
// pinned to the left or top.
int Clamp(int value, int low, int high) { return high < low ? low : std::clamp(value, low, high); }

}  // namespace

WindowRect FitWindow(int logicalWidth, int logicalHeight, const WindowRect& usable) {
    const WindowRect room = Room(usable);
    // The 1.0 prevents enlarging. A usable 800 x 600 leaves 784 x 552, so a logical 1568 x 552 is
    // halved to 784 x 276.
    const double scale = std::min({1.0, static_cast<double>(room.w) / logicalWidth, static_cast<double>(room.h) / logicalHeight});
    const int w = std::max(1, static_cast<int>(std::floor(logicalWidth * scale)));
    const int h = std::max(1, static_cast<int>(std::floor(logicalHeight * scale)));
    return {room.x + (room.w - w) / 2, room.y + (room.h - h) / 2, w, h};
}

WindowRect KeepOnScreen(const WindowRect& current, int width, int height, const WindowRect& usable) {
    const WindowRect room = Room(usable);
    const int centreX = current.x + current.w / 2;
    const int centreY = current.y + current.h / 2;
    const int x = Clamp(centreX - width / 2, room.x, room.x + room.w - width);
    const int y = Clamp(centreY - height / 2, room.y, room.y + room.h - height);
    return {x, y, width, height};
}

}  // namespace app
