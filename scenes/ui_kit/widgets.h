#pragma once
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/insets.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/vec2.h"

// The smallest pieces every screen is made of. Elements get a RectTransform of the given size;
// rows and columns (layout.h) place them, so builders seldom give coordinates.
namespace scenes::ui_kit {

namespace palette {
inline constexpr engine::Color Backdrop = engine::Color::FromBytes(24, 20, 32);
inline constexpr engine::Color Panel = engine::Color::FromBytes(46, 38, 60);
inline constexpr engine::Color Accent = engine::Color::FromBytes(242, 194, 48);
inline constexpr engine::Color BarBack = engine::Color::FromBytes(20, 16, 26);
inline constexpr engine::Color BarFill = engine::Color::FromBytes(61, 190, 90);
inline constexpr engine::Color Dim = engine::Color::FromBytes(0, 0, 0, 160);
inline constexpr engine::Color TextLight = engine::Color::White();
}  // namespace palette

// A root canvas of one orientation.
engine::SceneObject& MakeCanvas(engine::Scene& scene, std::string name, engine::CanvasOrientation orientation, int sortOrder = 0);
// A canvas below another object (an overlay's copy).
engine::SceneObject& MakeCanvas(engine::SceneObject& parent, std::string name, engine::CanvasOrientation orientation, int sortOrder = 0);
// The RectTransform of an object, added when it has none.
engine::RectTransform& RectOf(engine::SceneObject& object);
// An element of a fixed size.
engine::SceneObject& MakeElement(engine::SceneObject& parent, std::string name, engine::Vec2 size);
// An element that fills its parent less the margins.
engine::SceneObject& MakeStretched(engine::SceneObject& parent, std::string name, engine::Insets margins = {});
// A coloured rectangle filling its parent (a backdrop) or of a fixed size.
engine::Image& MakeBackdrop(engine::SceneObject& parent, std::string name, engine::Color color);
engine::Image& MakePanel(engine::SceneObject& parent, std::string name, engine::Vec2 size, engine::Color color);
// A label.
engine::Text& MakeText(engine::SceneObject& parent, std::string name, std::string text, engine::Vec2 size, float fontSize = 24.0f);

}  // namespace scenes::ui_kit
