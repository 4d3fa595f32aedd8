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

}  // namespace game
