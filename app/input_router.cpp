/*
 * Follows one pointer from press to release and turns it into a click or a drag. PointerDown
 * stores handles to what Find hit, PointerMove may turn the press into a drag, and PointerUp
 * clicks only if that did not happen. The handles are resolved again at each use and tested for
 * null, as the interface may change during a press. Find also serves the wheel, which needs no
 * press.
 */
#include "app/input_router.h"

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_traversal.h"

namespace app {

InputRouter::Target InputRouter::Find(engine::Vec2 point) const {
    Target target;
    // Canvases are drawn in this order, so the last one holding an element under the point is on top.
    const std::vector<engine::Canvas*> canvases = engine::UiTraversal::Canvases(m_engine);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        engine::Canvas* canvas = *it;
        const engine::Vec2 local = canvas->WindowToCanvas(point, m_viewport);
        const engine::UiHit hit = engine::Raycast(canvas->gameObject(), local);
        // A canvas with nothing under the point lets the search go on to the one beneath it.
        if (!hit.object) continue;
        target.object = hit.object;
        target.canvas = canvas;
        target.button = hit.button;
        target.toggle = hit.toggle;
        target.clickable = hit.Clickable();
        // The nearest enabled scroll view wins, starting at the hit object itself; disabled ones
        // are passed over.
        for (engine::SceneObject* o = hit.object; o; o = o->parent()) {
            if (auto* scroll = o->GetComponent<engine::ScrollView>(); scroll && scroll->enabled()) {
                target.scroll = scroll;
                break;
            }
        }
        break;
    }
    return target;
}

float InputRouter::CanvasScale(const engine::Canvas* canvas) const { return canvas ? canvas->FitTo(m_viewport).scale : 1.0f; }

void InputRouter::PointerDown(engine::Vec2 point) {
    const Target target = Find(point);
    m_pressed = true;
    m_dragging = false;
    m_pressPoint = point;
    m_lastPoint = point;
    m_pressedCanvas = target.canvas;
    // A control that cannot be clicked leaves an empty handle, yet the press can still drag its
    // scroll view.
    m_pressedButton = target.clickable && target.button ? target.button->GetHandle<engine::Button>() : engine::Handle<engine::Button>();
    m_pressedToggle = target.clickable && target.toggle ? target.toggle->GetHandle<engine::Toggle>() : engine::Handle<engine::Toggle>();
    m_pressedScroll = target.scroll ? target.scroll->GetHandle<engine::ScrollView>() : engine::Handle<engine::ScrollView>();
}

void InputRouter::PointerMove(engine::Vec2 point) {
    if (!m_pressed) return;
    engine::ScrollView* scroll = m_pressedScroll.Get();
    if (!m_dragging) {
        const engine::Vec2 moved = point - m_pressPoint;
        // Returning before m_lastPoint is updated makes the first drag step cover the whole way:
        // moves to 5 and then 9 pixels from the press scroll by 9 pixels' worth.
        if (!scroll || std::hypot(moved.x, moved.y) < kDragThreshold) return;
        // Past the threshold the press is a drag: it no longer clicks what it started on.
        m_dragging = true;
        m_pressedButton = {};
        m_pressedToggle = {};
    }
    if (scroll) {
        const float scale = CanvasScale(m_pressedCanvas);
        if (scale > 0.0f) {
            const engine::Vec2 delta = point - m_lastPoint;
            // Window pixels become canvas units: moving up 20 pixels at scale 2 scrolls by +10.
            scroll->ScrollBy({-delta.x / scale, -delta.y / scale});
        }
    }
    m_lastPoint = point;
}

bool InputRouter::PointerUp(engine::Vec2 point) {
    if (!m_pressed) return false;
    // Runs while m_pressed is still set, so a release that itself passes the threshold counts as a
    // drag.
    PointerMove(point);
    m_pressed = false;
    const bool wasDrag = m_dragging;
    m_dragging = false;
    engine::Button* pressedButton = m_pressedButton.Get();
    engine::Toggle* pressedToggle = m_pressedToggle.Get();
    m_pressedButton = {};
    m_pressedToggle = {};
    m_pressedScroll = {};
    if (wasDrag || (!pressedButton && !pressedToggle)) return false;
    // Released over the same control it was pressed on, and that control may still be clicked.
    const Target target = Find(point);
    if (!target.clickable) return false;
    if (pressedButton && target.button == pressedButton) return pressedButton->Click();
    if (pressedToggle && target.toggle == pressedToggle) return pressedToggle->Click();
    return false;
}

void InputRouter::PointerCancel() {
    m_pressed = false;
    m_dragging = false;
    m_pressedButton = {};
    m_pressedToggle = {};
    m_pressedScroll = {};
}

void InputRouter::Wheel(engine::Vec2 point, engine::Vec2 delta) {
    const Target target = Find(point);
    if (!target.scroll) return;
    // A notch towards the user, y = -1, gives a step of +80; a horizontal list takes it as x.
    engine::Vec2 step{-delta.x * kWheelStep, -delta.y * kWheelStep};
    // A sideways list scrolls with the ordinary wheel too.
    if (target.scroll->axis() == engine::ScrollAxis::Horizontal && step.x == 0.0f) step = {step.y, 0.0f};
    target.scroll->ScrollBy(step);
}

}  // namespace app
