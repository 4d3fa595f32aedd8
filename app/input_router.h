#pragma once
#include "engine/core/handle.h"
#include "engine/ui/vec2.h"

namespace engine {
class Button;
class Canvas;
class Engine;
class SceneObject;
class ScrollView;
class Toggle;
}  // namespace engine

namespace app {

// Turns pointer input in window pixels into UI actions: a press and release on the same
// topmost interactable button (or toggle) clicks it; a press that moves far enough inside a
// scroll view drags its content instead; the wheel scrolls the view under the pointer.
class InputRouter {
public:
    static constexpr float kDragThreshold = 8.0f;  // pixels before a press becomes a drag
    static constexpr float kWheelStep = 80.0f;     // reference units a wheel notch scrolls

    explicit InputRouter(engine::Engine& engine) : m_engine(engine) {}

    // The size pointer positions are measured in (the window's, or the drawable's).
    void SetViewport(engine::Vec2 size) { m_viewport = size; }

    void PointerDown(engine::Vec2 point);
    void PointerMove(engine::Vec2 point);
    // Returns whether the release clicked something.
    bool PointerUp(engine::Vec2 point);
    void PointerCancel();
    // delta: wheel notches, positive y away from the user (scrolls towards the top).
    void Wheel(engine::Vec2 point, engine::Vec2 delta);

    bool dragging() const { return m_dragging; }

    // The topmost element under a window point, over every canvas, and what a press there
    // leads to.
    struct Target {
        engine::SceneObject* object = nullptr;
        engine::Button* button = nullptr;
        engine::Toggle* toggle = nullptr;
        engine::ScrollView* scroll = nullptr;
        const engine::Canvas* canvas = nullptr;
        bool clickable = false;
    };
    Target Find(engine::Vec2 point) const;

private:
    float CanvasScale(const engine::Canvas* canvas) const;

    engine::Engine& m_engine;
    engine::Vec2 m_viewport{1280.0f, 720.0f};
    engine::Handle<engine::Button> m_pressedButton;
    engine::Handle<engine::Toggle> m_pressedToggle;
    engine::Handle<engine::ScrollView> m_pressedScroll;
    const engine::Canvas* m_pressedCanvas = nullptr;
    engine::Vec2 m_pressPoint;
    engine::Vec2 m_lastPoint;
    bool m_pressed = false;
    bool m_dragging = false;
};

}  // namespace app
