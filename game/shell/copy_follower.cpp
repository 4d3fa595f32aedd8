/*
 * Keeps one list of scene objects active and the other inactive according to the device's
 * orientation. OnEnable sets both lists from the orientation and screen shape, and Update calls
 * Show again when the follower returns a copy.
 */
#include "game/shell/copy_follower.h"

#include "engine/device/device.h"

namespace game {

void CopyFollower::OnEnable() {
    const engine::Device& device = GetDevice();
    Show(OrientationRule::AtStart(device.orientation(), device.screen()));
}

void CopyFollower::Update() {
    if (const auto copy = m_follower.Next(GetDevice().orientation(), FlatDevice::KeepsCopy)) Show(*copy);
}

void CopyFollower::Show(ScreenCopy copy) {
    const bool landscape = copy == ScreenCopy::Landscape;
    for (const auto& object : landscapeCopies) {
        if (engine::SceneObject* o = object.Get()) o->SetActive(landscape);
    }
    for (const auto& object : portraitCopies) {
        if (engine::SceneObject* o = object.Get()) o->SetActive(!landscape);
    }
}

}  // namespace game
