#pragma once

namespace app {

// A window's place and size, or a display's usable area, in screen coordinates.
struct WindowRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const WindowRect&) const = default;
};

// Room kept for the window's frame: its title bar above the client area, a border around it.
inline constexpr int kFrameTop = 40;
inline constexpr int kFrameSide = 8;

// The window for a logical size on a display: the logical size itself when it fits the usable
// area with room for the frame, else scaled down to fit, keeping its shape; centred on the area.
WindowRect FitWindow(int logicalWidth, int logicalHeight, const WindowRect& usable);

// Where a window of the given size goes when it replaces `current` (an orientation switch):
// around the same centre, moved just enough to lie inside the usable area with its frame.
WindowRect KeepOnScreen(const WindowRect& current, int width, int height, const WindowRect& usable);

}  // namespace app
