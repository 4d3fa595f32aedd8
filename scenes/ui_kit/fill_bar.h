#pragma once
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/vec2.h"

namespace scenes::ui_kit {

// A progress bar: the object, its background "Bg" and the fill image "Bg/Fill" (0 to 1).
struct FillBar {
    engine::SceneObject& object;
    engine::Image& background;
    engine::Image& fill;
};

FillBar MakeFillBar(engine::SceneObject& parent, std::string name, engine::Vec2 size, float startFill = 0.0f);

}  // namespace scenes::ui_kit
