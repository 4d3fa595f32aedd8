#pragma once
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/color.h"
#include "engine/ui/text.h"
#include "engine/ui/vec2.h"

namespace scenes::ui_kit {

// A button with its caption in a child "Text".
struct LabelledButton {
    engine::SceneObject& object;
    engine::Button& button;
    engine::Text& label;
};

LabelledButton MakeLabelledButton(engine::SceneObject& parent, std::string name, std::string caption, engine::Vec2 size,
                                  engine::Color color = engine::Color::FromBytes(242, 194, 48));

}  // namespace scenes::ui_kit
