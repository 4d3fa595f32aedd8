/*
 * Finds what lies under a canvas point and clicks it. A traversal picks the catching element,
 * Resolve looks up from it for the control that should react, and the click functions then check
 * that this control is interactable.
 */
#include "engine/ui/ui_hit_test.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_traversal.h"

namespace engine {
namespace {

// Graphics count only if marked as raycast targets, while an enabled button or toggle catches
// clicks by itself.
bool CatchesClicks(const SceneObject& object) {
    if (const auto* image = object.GetComponent<Image>(); image && image->enabled() && image->raycastTarget()) return true;
    if (const auto* text = object.GetComponent<Text>(); text && text->enabled() && text->raycastTarget()) return true;
    if (const auto* button = object.GetComponent<Button>(); button && button->enabled()) return true;
    if (const auto* toggle = object.GetComponent<Toggle>(); toggle && toggle->enabled()) return true;
    return false;
}

// Walks up from the caught object to the nearest enabled control, so a click on an image inside a
// button reaches the button. hit.object remains the element that was caught.
UiHit Resolve(SceneObject* caught) {
    UiHit hit;
    hit.object = caught;
    for (SceneObject* o = caught; o; o = o->parent()) {
        if (auto* button = o->GetComponent<Button>(); button && button->enabled()) {
            hit.button = button;
            break;
        }
        if (auto* toggle = o->GetComponent<Toggle>(); toggle && toggle->enabled()) {
            hit.toggle = toggle;
            break;
        }
    }
    return hit;
}

UiTraversal::Visitor Catcher(Vec2 point, SceneObject*& caught) {
    return [point, &caught](const UiElement& element) {
        if (!element.blocksRaycasts) return;
        const Vec2 local = element.ToLocal(point);
        if (!element.rect.Contains(local) || !element.clip.Contains(local)) return;
        // Later matches overwrite earlier ones, so the element visited last wins.
        if (CatchesClicks(*element.object)) caught = element.object;
    };
}

}  // namespace

bool UiHit::Clickable() const {
    if (button) return button->IsInteractable();
    if (toggle) return toggle->IsInteractable();
    return false;
}

UiHit Raycast(SceneObject& canvasRoot, Vec2 point) {
    SceneObject* caught = nullptr;
    UiTraversal::Visit(canvasRoot, Catcher(point, caught));
    return caught ? Resolve(caught) : UiHit{};
}

UiHit Raycast(Engine& engine, Vec2 point) {
    SceneObject* caught = nullptr;
    UiTraversal::Visit(engine, Catcher(point, caught));
    return caught ? Resolve(caught) : UiHit{};
}

Button* HitTestButton(SceneObject& canvasRoot, float x, float y) {
    const UiHit hit = Raycast(canvasRoot, {x, y});
    return hit.button && hit.Clickable() ? hit.button : nullptr;
}

Button* HitTestButton(Engine& engine, float x, float y) {
    const UiHit hit = Raycast(engine, {x, y});
    return hit.button && hit.Clickable() ? hit.button : nullptr;
}

// Picks the last visited cancel button that is usable and whose centre is not clipped, then clicks
// it only if a raycast at that centre finds the same button. One covered by another catching
// element is therefore not pressed.
bool PressCancel(Engine& engine) {
    Button* topmost = nullptr;
    Vec2 centre;
    UiTraversal::Visit(engine, [&](const UiElement& element) {
        auto* button = element.object->GetComponent<Button>();
        if (!button || !button->cancels() || !button->enabled() || !element.interactable) return;
        if (!element.clip.Contains(element.rect.Center())) return;
        topmost = button;
        // The raycast takes a canvas point, so the rotated centre is stored here, unlike in the
        // clip test above.
        centre = element.RotatedCenter();
    });
    if (!topmost) return false;
    const UiHit hit = Raycast(engine, centre);
    if (hit.button != topmost || !hit.Clickable()) return false;
    return topmost->Click();
}

bool ClickAt(Engine& engine, float x, float y) {
    const UiHit hit = Raycast(engine, {x, y});
    if (!hit.Clickable()) return false;
    if (hit.button) return hit.button->Click();
    // Clickable() was true and there is no button, so toggle is not null here.
    return hit.toggle->Click();
}

}  // namespace engine
