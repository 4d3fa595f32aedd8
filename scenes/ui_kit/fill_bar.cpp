/*
 * Builds a progress bar from two stacked images, a dark track and, as its child, a coloured fill
 * that shows the given share from the left; neither image takes raycasts.
 */
#include "scenes/ui_kit/fill_bar.h"

#include "scenes/ui_kit/widgets.h"

namespace scenes::ui_kit {

FillBar MakeFillBar(engine::SceneObject& parent, std::string name, engine::Vec2 size, float startFill) {
    engine::SceneObject& object = MakeElement(parent, std::move(name), size);
    engine::Image& background = MakeBackdrop(object, "Bg", palette::BarBack);
    background.SetSprite("rounded");
    // Half the height as radius gives fully round ends: a bar 20 high gets radius 10.
    background.SetCornerRadius(size.y * 0.5f);
    engine::Image& fill = MakeBackdrop(background.gameObject(), "Fill", palette::BarFill);
    fill.SetSprite("rounded");
    fill.SetCornerRadius(size.y * 0.5f);
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillOrigin(engine::FillOrigin::Left);
    fill.SetFillAmount(startFill);
    fill.SetRaycastTarget(false);
    background.SetRaycastTarget(false);
    return {object, background, fill};
}

}  // namespace scenes::ui_kit
