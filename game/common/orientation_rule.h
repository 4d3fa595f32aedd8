#pragma once
#include <optional>

#include "engine/device/device.h"

namespace game {

// Which copy of a screen shows: every screen exists as a landscape and a portrait copy.
enum class ScreenCopy { Landscape, Portrait };
// How a screen that follows the device each frame treats a device lying flat.
enum class FlatDevice { CountsAsPortrait, KeepsCopy };

class OrientationRule {
public:
    // When a screen starts: landscape-left/right and portrait(-upside-down) decide; any other
    // orientation (flat, unknown) goes by the screen's aspect.
    static ScreenCopy AtStart(engine::Orientation orientation, engine::ScreenSize screen);
    // Each frame: the copy the device now asks for, or nullopt when it asks for no change.
    static std::optional<ScreenCopy> EachFrame(engine::Orientation orientation, FlatDevice flat);
};

// A screen that follows the device each frame switches copies only on a change; this remembers
// which copy it applied last (none when created).
class OrientationFollower {
public:
    // The copy to show now, or nullopt when the device asks for the one already shown (or none).
    std::optional<ScreenCopy> Next(engine::Orientation orientation, FlatDevice flat);

private:
    bool m_portraitcheck = false;
    bool m_landscapecheck = false;
};

}  // namespace game
