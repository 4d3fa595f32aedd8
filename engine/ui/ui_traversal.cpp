/*
 * Walks active UI trees depth first and hands a visitor each element with its rect, clip,
 * rotation, alpha and flags as inherited from above. Visiting an engine runs through the sorted
 * canvases, visiting a root seeds the state from its ancestors' groups, and both end in the
 * recursive Walk; Find is a full engine visit that keeps one match. The inherited state is passed
 * down by value, so nothing is stored between visits.
 */
#include "engine/ui/ui_traversal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_frame.h"

namespace engine {
namespace {

constexpr float kNoClip = 1.0e9f;

struct WalkState {
    UiFrame frame;
    Rect clip;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    UiRotation rotation;
    int depth = 0;
};

// On entry state.frame is already this node's own frame, set by the caller.
void Walk(SceneObject& object, WalkState state, const Canvas* canvas, const UiTraversal::Visitor& visitor) {
    if (!object.activeInHierarchy() || object.isDestroyed()) return;
    if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) {
        // Groups combine downwards: 0.5 under 0.5 shows at 0.25, and a flag turned off above
        // cannot be turned on again below.
        state.alpha *= group->alpha();
        state.interactable = state.interactable && group->interactable();
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
    }
    UiElement element;
    element.object = &object;
    element.canvas = canvas;
    element.rect = state.frame.WorldRect();
    if (const auto* rt = object.GetComponent<RectTransform>(); rt && rt->localRotationZ() != 0.0f) {
        const Vec2 pivot{element.rect.x + rt->pivot().x * element.rect.w, element.rect.y + rt->pivot().y * element.rect.h};
        state.rotation = state.rotation.TurnedAbout(pivot, rt->localRotationZ());
    }
    element.clip = state.clip;
    element.alpha = state.alpha;
    element.interactable = state.interactable;
    element.blocksRaycasts = state.blocksRaycasts;
    element.rotation = state.rotation;
    element.depth = state.depth;
    visitor(element);

    const auto* scroll = object.GetComponent<ScrollView>();
    const auto* mask = object.GetComponent<RectMask>();
    // Narrowed only after the visitor call, so a mask cuts its descendants and not its own
    // element.
    if ((scroll && scroll->enabled()) || (mask && mask->enabled())) {
        state.clip = state.clip.Intersect(element.rect);
    }
    // Kept because the loop overwrites state.frame; each child is laid out from the parent, not
    // from the previous sibling.
    const UiFrame frame = state.frame;
    ++state.depth;
    for (const auto& child : object.children()) {
        // An inactive subtree costs one check: neither it nor anything below it is visited.
        if (!child->activeInHierarchy() || child->isDestroyed()) continue;
        state.frame = UiFrame::ChildOf(frame, *child);
        Walk(*child, state, canvas, visitor);
    }
}

const Canvas* NearestCanvas(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (const auto* canvas = o->GetComponent<Canvas>()) return canvas;
    }
    return nullptr;
}

void CollectCanvases(SceneObject& object, std::vector<Canvas*>& out) {
    if (!object.activeInHierarchy() || object.isDestroyed()) return;
    if (auto* canvas = object.GetComponent<Canvas>()) {
        if (canvas->enabled()) out.push_back(canvas);
        // Stops at the first canvas on a path even when it is disabled, so canvases nested in it
        // are not listed and a disabled one hides its subtree.
        return;
    }
    for (const auto& child : object.children()) CollectCanvases(*child, out);
}

}  // namespace

UiRotation UiRotation::TurnedAbout(Vec2 pivot, float turnDegrees) const {
    // this(R(turn) * (p - pivot) + pivot) = R(total) * p + translation + R(this) * pivot - R(total) * pivot
    UiRotation out;
    out.degrees = degrees + turnDegrees;
    const float radians = out.degrees * std::numbers::pi_v<float> / 180.0f;
    out.cosine = std::cos(radians);
    out.sine = std::sin(radians);
    const Vec2 mine{cosine * pivot.x - sine * pivot.y, sine * pivot.x + cosine * pivot.y};
    const Vec2 total{out.cosine * pivot.x - out.sine * pivot.y, out.sine * pivot.x + out.cosine * pivot.y};
    // Keeps the pivot where this motion already put it: turning the identity by 90 about (10, 0)
    // gives mine (10, 0), total (0, 10) and translation (10, -10), which maps the pivot back to
    // (10, 0).
    out.translation = translation + mine - total;
    return out;
}

void UiTraversal::Visit(SceneObject& root, const Visitor& visitor) {
    WalkState state;
    state.frame = UiFrame::Of(root);
    state.clip = {-kNoClip, -kNoClip, 2.0f * kNoClip, 2.0f * kNoClip};
    // Starts at the parent because Walk applies the root's own group; including it here would
    // multiply its alpha twice.
    if (const SceneObject* parent = root.parent()) {
        // Groups above the visited root still apply.
        state.alpha = CanvasGroup::EffectiveAlpha(*parent);
        state.interactable = CanvasGroup::AllowsInteraction(*parent);
        for (const SceneObject* o = parent; o; o = o->parent()) {
            if (const auto* group = o->GetComponent<CanvasGroup>(); group && group->enabled() && !group->blocksRaycasts())
                state.blocksRaycasts = false;
        }
    }
    Walk(root, state, NearestCanvas(root), visitor);
}

void UiTraversal::Visit(Engine& engine, const Visitor& visitor) {
    for (Canvas* canvas : Canvases(engine)) Visit(canvas->gameObject(), visitor);
}

std::vector<Canvas*> UiTraversal::Canvases(Engine& engine) {
    std::vector<Canvas*> canvases;
    if (Scene* scene = engine.activeScene()) {
        for (const auto& root : scene->roots()) CollectCanvases(*root, canvases);
    }
    for (const auto& root : engine.persistentScene().roots()) CollectCanvases(*root, canvases);
    // Stability keeps the collection order for equal sort orders, which puts scene canvases before
    // persistent ones.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder() < b->sortOrder(); });
    return canvases;
}

std::optional<UiElement> UiTraversal::Find(Engine& engine, const SceneObject& object) {
    std::optional<UiElement> found;
    Visit(engine, [&](const UiElement& element) {
        // Copied, since the reference points to a local of Walk. The visit has no early exit, so a
        // match does not shorten it.
        if (element.object == &object) found = element;
    });
    return found;
}

}  // namespace engine
