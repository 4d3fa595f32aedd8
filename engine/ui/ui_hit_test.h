#pragma once
#include "engine/ui/vec2.h"

namespace engine {

class Button;
class Engine;
class SceneObject;
class Toggle;

// What a click at a point reaches. The topmost element that catches clicks takes it: an enabled
// image or text with raycastTarget, or an enabled button or toggle (by its own rect). The click
// then goes to the nearest enabled button or toggle on that element or above it; when there is
// none (a popup's background) or it is not interactable, the click is swallowed.
struct UiHit {
    SceneObject* object = nullptr;  // the topmost element that caught the point
    Button* button = nullptr;       // the control that handles the click, if any
    Toggle* toggle = nullptr;
    bool Clickable() const;
};

// Points are in canvas reference units (y down). Elements are hit within their rect (rotation
// included) and within every scroll view above them.
UiHit Raycast(SceneObject& canvasRoot, Vec2 point);
// Over every active canvas, the one drawn last winning.
UiHit Raycast(Engine& engine, Vec2 point);

// The interactable button a click would reach, or null.
Button* HitTestButton(SceneObject& canvasRoot, float x, float y);
Button* HitTestButton(Engine& engine, float x, float y);

// Clicks what is under the point; false when nothing clickable is there.
bool ClickAt(Engine& engine, float x, float y);

// Escape: presses the topmost shown cancel button (Button::cancels) when a press at its centre
// would reach it. False, and nothing happens, when none is shown or what lies over it (a popup
// that only its own buttons end) takes the press.
bool PressCancel(Engine& engine);

}  // namespace engine
