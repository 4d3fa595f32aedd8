#pragma once
#include <string>

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// Setters over the handles a builder gives a component. A part that is gone, or was never built
// in this copy of the screen, is skipped: a component does not depend on every part existing.
namespace game {

inline void SetActive(const engine::Handle<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

inline void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

// The text on an object found by path or by name.
inline void SetText(engine::SceneObject* object, const std::string& value) {
    if (auto* text = object ? object->GetComponent<engine::Text>() : nullptr) text->SetText(value);
}

// The text on an object, or else the first one inside it (a button's caption).
inline void SetTextInside(engine::SceneObject* object, const std::string& value) {
    if (!object) return;
    auto* text = object->GetComponent<engine::Text>();
    if (!text) text = object->GetComponentInChildren<engine::Text>(true);
    if (text) text->SetText(value);
}

inline void SetFill(const engine::Handle<engine::Image>& image, float fill) {
    if (engine::Image* i = image.Get()) i->SetFillAmount(fill);
}

inline void SetColor(const engine::Handle<engine::Image>& image, const engine::Color& color) {
    if (engine::Image* i = image.Get()) i->SetColor(color);
}

// The landscape copy of a part, then its portrait twin ("x", "xPort").
template <class Part, class Fn>
void ForBoth(Part& landscape, Part& portrait, Fn&& fn) {
    fn(landscape);
    fn(portrait);
}

}  // namespace game
