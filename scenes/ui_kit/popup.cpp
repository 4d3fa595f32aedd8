/*
 * Builds a modal window as one tree: a dim object filling the parent, a panel in it, and the
 * title, close button and body column in the panel. Closing deactivates the root instead of
 * destroying it, so the same popup can be activated again.
 */
#include "scenes/ui_kit/popup.h"

#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes::ui_kit {
namespace {
constexpr float kTitleHeight = 64.0f;
constexpr float kCloseSize = 52.0f;
constexpr float kMargin = 16.0f;
}  // namespace

Popup MakePopup(engine::SceneObject& parent, std::string name, std::string title, engine::Vec2 windowSize, PopupStart start) {
    engine::SceneObject& object = MakeStretched(parent, std::move(name));
    object.AddComponent<engine::Image>(palette::Dim);

    engine::Image& windowImage = MakePanel(object, "Window", windowSize, palette::Panel);
    engine::SceneObject& window = windowImage.gameObject();

    engine::Text& titleText = MakeText(window, "Title", std::move(title), {windowSize.x - 2 * kCloseSize, kTitleHeight}, 34.0f);
    titleText.SetBold(true);
    // Room for a close button is left on both sides, so the title stays centred: a 600 wide window
    // gives 600 - 2 * 52 = 496.
    RectOf(titleText.gameObject()).Place({0.5f, 0.0f}, {0.0f, kMargin * 0.5f}, {windowSize.x - 2 * kCloseSize, kTitleHeight});

    LabelledButton close = MakeLabelledButton(window, "Close", "X", {kCloseSize, kCloseSize});
    close.button.SetCancels(true);
    RectOf(close.object).Place({1.0f, 0.0f}, {-kMargin, kMargin}, {kCloseSize, kCloseSize});
    engine::SceneObject* popupObject = &object;
    // The listener outlives this call, so it keeps a handle and checks it on each click.
    const auto handle = popupObject->GetHandle();
    close.button.onClick().AddListener([handle] {
        if (engine::SceneObject* popup = handle.Get()) popup->SetActive(false);
    });

    // The top margin is 64 + 16 = 80, below the title, which ends at 8 + 64 = 72.
    engine::SceneObject& body = MakeStretchedColumn(window, "Body", {kMargin, kTitleHeight + kMargin, kMargin, kMargin}, LayoutOptions{});

    if (start == PopupStart::Hidden) object.SetActive(false);
    return {object, window, body, titleText, close};
}

}  // namespace scenes::ui_kit
