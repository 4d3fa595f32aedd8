/*
 * Makes the basic objects that the other builders combine. The element helpers add a named child
 * and size or stretch its RectTransform through RectOf; the image and text helpers then attach one
 * component to such an element. Those return the component, and callers reach its object through
 * gameObject().
 */
#include "scenes/ui_kit/widgets.h"

namespace scenes::ui_kit {

engine::SceneObject& MakeCanvas(engine::Scene& scene, std::string name, engine::CanvasOrientation orientation, int sortOrder) {
    engine::SceneObject& canvas = scene.CreateObject(std::move(name));
    canvas.AddComponent<engine::Canvas>(orientation, sortOrder);
    return canvas;
}

engine::SceneObject& MakeCanvas(engine::SceneObject& parent, std::string name, engine::CanvasOrientation orientation, int sortOrder) {
    engine::SceneObject& canvas = parent.AddChild(std::move(name));
    canvas.AddComponent<engine::Canvas>(orientation, sortOrder);
    return canvas;
}

// Finds or adds, so it can be called repeatedly on one object; this lets callers move or stretch
// an element that a helper has already sized.
engine::RectTransform& RectOf(engine::SceneObject& object) {
    if (auto* rect = object.GetComponent<engine::RectTransform>()) return *rect;
    return object.AddComponent<engine::RectTransform>();
}

engine::SceneObject& MakeElement(engine::SceneObject& parent, std::string name, engine::Vec2 size) {
    engine::SceneObject& element = parent.AddChild(std::move(name));
    RectOf(element).SetSizeDelta(size);
    return element;
}

engine::SceneObject& MakeStretched(engine::SceneObject& parent, std::string name, engine::Insets margins) {
    engine::SceneObject& element = parent.AddChild(std::move(name));
    RectOf(element).SetStretch(margins);
    return element;
}

engine::Image& MakeBackdrop(engine::SceneObject& parent, std::string name, engine::Color color) {
    return MakeStretched(parent, std::move(name)).AddComponent<engine::Image>(color);
}

// The radius of 12 and the "rounded" sprite are defaults that callers may override on the returned
// image.
engine::Image& MakePanel(engine::SceneObject& parent, std::string name, engine::Vec2 size, engine::Color color) {
    auto& image = MakeElement(parent, std::move(name), size).AddComponent<engine::Image>(color, "rounded");
    image.SetCornerRadius(12.0f);
    return image;
}

// Sets the light text colour; callers wanting another set it afterwards, as the labelled button
// does.
engine::Text& MakeText(engine::SceneObject& parent, std::string name, std::string text, engine::Vec2 size, float fontSize) {
    auto& label = MakeElement(parent, std::move(name), size).AddComponent<engine::Text>(std::move(text));
    label.SetFontSize(fontSize);
    label.SetColor(palette::TextLight);
    return label;
}

}  // namespace scenes::ui_kit
