/*
 * Decides whether a screen's landscape or portrait copy shows. AtStart must always answer, so it
 * falls back on the screen's aspect, while EachFrame may answer nothing. OrientationFollower
 * filters the per-frame answers down to actual changes.
 */
#include "game/common/orientation_rule.h"

namespace game {

using engine::Orientation;

ScreenCopy OrientationRule::AtStart(Orientation orientation, engine::ScreenSize screen) {
    switch (orientation) {
        case Orientation::LandscapeLeft:
        case Orientation::LandscapeRight: return ScreenCopy::Landscape;
        case Orientation::Portrait:
        case Orientation::PortraitUpsideDown: return ScreenCopy::Portrait;
        // A square screen counts as portrait, since the width must be strictly larger.
        default: return screen.width > screen.height ? ScreenCopy::Landscape : ScreenCopy::Portrait;
    }
}

std::optional<ScreenCopy> OrientationRule::EachFrame(Orientation orientation, FlatDevice flat) {
    switch (orientation) {
        case Orientation::LandscapeLeft:
        case Orientation::LandscapeRight: return ScreenCopy::Landscape;
        case Orientation::Portrait:
        case Orientation::PortraitUpsideDown: return ScreenCopy::Portrait;
        case Orientation::FaceUp:
        case Orientation::FaceDown:
            if (flat == FlatDevice::CountsAsPortrait) return ScreenCopy::Portrait;
            return std::nullopt;
        default: return std::nullopt;
    }
}

std::optional<ScreenCopy> OrientationFollower::Next(Orientation orientation, FlatDevice flat) {
    const auto copy = OrientationRule::EachFrame(orientation, flat);
    // Both flags start false, so the first definite answer is reported; afterwards exactly one is
    // set. An empty answer equals neither copy and leaves the flags as they are.
    if (copy == ScreenCopy::Landscape && !m_landscapecheck) {
        m_landscapecheck = true;
        m_portraitcheck = false;
        return copy;
    }
    if (copy == ScreenCopy::Portrait && !m_portraitcheck) {
        m_portraitcheck = true;
        m_landscapecheck = false;
        return copy;
    }
    return std::nullopt;
}

}  // namespace game
