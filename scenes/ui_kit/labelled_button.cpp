/*
 * Builds a button from the panel and text helpers: the panel's image is the root object and also
 * the graphic the button targets, with the caption as its child.
 */
#include "scenes/ui_kit/labelled_button.h"

#include "scenes/ui_kit/widgets.h"

namespace scenes::ui_kit {

LabelledButton MakeLabelledButton(engine::SceneObject& parent, std::string name, std::string caption, engine::Vec2 size,
                                  engine::Color color) {
    engine::Image& face = MakePanel(parent, std::move(name), size, color);
    engine::SceneObject& object = face.gameObject();
    auto& button = object.AddComponent<engine::Button>();
    button.SetTargetGraphic(face);
    engine::Text& label = MakeText(object, "Text", std::move(caption), size, 26.0f);
    // Replaces the fixed size set by MakeText, so the caption follows the face's size.
    RectOf(label.gameObject()).SetStretch();
    label.SetColor(engine::Color::Black());
    label.SetBold(true);
    return {object, button, label};
}

}  // namespace scenes::ui_kit
