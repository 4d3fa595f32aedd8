#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/ui/rect.h"
#include "engine/ui/vec2.h"

namespace engine {

class Canvas;
class Engine;
class SceneObject;

// A rigid motion of the canvas plane: p -> R(degrees) * p + translation, where a positive angle
// turns clockwise on the y-down screen.
struct UiRotation {
    float degrees = 0.0f;
    float cosine = 1.0f;
    float sine = 0.0f;
    Vec2 translation;

    // No turn and no shift: an element turned back by as much as its parents is not.
    bool IsIdentity() const { return degrees == 0.0f && translation.x == 0.0f && translation.y == 0.0f; }
    Vec2 Apply(Vec2 p) const { return {cosine * p.x - sine * p.y + translation.x, sine * p.x + cosine * p.y + translation.y}; }
    Vec2 Invert(Vec2 p) const {
        const Vec2 q = p - translation;
        return {cosine * q.x + sine * q.y, -sine * q.x + cosine * q.y};
    }
    // This motion after turning by `degrees` about `pivot`.
    UiRotation TurnedAbout(Vec2 pivot, float turnDegrees) const;
};

// One active UI element as the app draws it.
struct UiElement {
    SceneObject* object = nullptr;
    const Canvas* canvas = nullptr;  // the canvas being visited
    Rect rect;                       // on the canvas, before rotation
    Rect clip;                       // scroll views above it, in the same space as rect
    float alpha = 1.0f;              // canvas groups multiplied down the tree
    bool interactable = true;        // no canvas group above forbids interaction
    bool blocksRaycasts = true;      // no canvas group above lets clicks through
    UiRotation rotation;             // its own and its ancestors' turns; identity for most
    int depth = 0;                   // 0 for the visited root

    // Draw the rect turned by rotation.degrees about its centre, with that centre moved here.
    Vec2 RotatedCenter() const { return rotation.Apply(rect.Center()); }
    // A canvas point in this element's unrotated space, where rect and clip are.
    Vec2 ToLocal(Vec2 canvasPoint) const { return rotation.Invert(canvasPoint); }
};

// Walks the UI in draw order: a parent before its children, siblings in order (later ones on
// top), canvases by sort order. Inactive objects and what is below them are skipped. The tree
// must not change while it is walked.
class UiTraversal {
public:
    using Visitor = std::function<void(const UiElement&)>;

    // The object and its active subtree (normally a canvas).
    static void Visit(SceneObject& root, const Visitor& visitor);
    // Every active, enabled canvas of the loaded scene and the persistent objects.
    static void Visit(Engine& engine, const Visitor& visitor);
    // Those canvases in draw order: by sort order, then loaded scene before persistent objects,
    // then tree order. A canvas below another canvas is drawn as part of it.
    static std::vector<Canvas*> Canvases(Engine& engine);
    // The object as it is drawn now; none when it is not drawn (inactive, or its canvas off).
    static std::optional<UiElement> Find(Engine& engine, const SceneObject& object);
};

}  // namespace engine
