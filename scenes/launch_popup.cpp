/*
 * Builds the popup that offers launch videos, once per orientation, and the component that tracks
 * those popups. BuildLaunchPopup first adds the LaunchTimeManager to the rooms object, because the
 * close buttons need its handle, then builds a landscape and a portrait canvas and records each
 * popup in `launchPopup`. A tap on watch goes to the ad script and a tap on close to the
 * LaunchTimeManager. Both buttons hold handles and look their target up at the tap, so a target
 * that has gone leaves the tap without effect beyond a warning for the ads.
 */
#include "scenes/launch_popup.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "game/common/orientation_rule.h"
#include "game/services/ad_manager_script.h"
#include "game/services/launch_time_manager.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/widgets.h"
#include "scenes/world_parts.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;

// Over the Empire screen that opens it.
constexpr int kPopupSortOrder = 45;
// Passed to OnWatchAd exactly as spelled here.
constexpr const char* kLaunchAdName = "LauchAds";

// Sizes for one orientation. The window has to hold three texts, two buttons, four gaps of 18 and
// padding of 20 at top and bottom. In landscape that is 50.4 + 72.8 + 44.8 + 2 * 68 + 72 + 40 =
// 416 of 420, so a larger font or button there needs a taller window.
struct Metrics {
    Vec2 window;
    Vec2 button;
    float font;
};
constexpr Metrics kLandscape{{700.0f, 420.0f}, {300.0f, 68.0f}, 28.0f};
constexpr Metrics kPortrait{{640.0f, 520.0f}, {320.0f, 76.0f}, 30.0f};

// "LaunchPopup" (the dim that swallows taps) with its window "LookingToLunch", whose direct
// children the window stacks: the title, "MessageText", the watch and close buttons.
engine::SceneObject& BuildCopy(engine::SceneObject& canvas, const Metrics& m, engine::Handle<game::LaunchTimeManager> launch,
                               engine::Handle<game::AdManagerScript> ads) {
    engine::SceneObject& popup = kit::MakeStretched(canvas, "LaunchPopup");
    popup.AddComponent<engine::Image>(kit::palette::Dim);
    engine::Image& window = kit::MakePanel(popup, "LookingToLunch", m.window, kit::palette::Panel);
    window.SetCornerRadius(16.0f);
    auto& column = window.gameObject().AddComponent<engine::LayoutGroup>(engine::LayoutKind::Vertical);
    column.SetSpacing(18.0f);
    column.SetPadding(engine::Insets::All(20.0f));
    column.SetChildAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle);
    // Takes off the padding of 20 on both sides: 660 in landscape, 600 in portrait.
    const float width = m.window.x - 40.0f;
    engine::Text& title = kit::MakeText(window.gameObject(), "Title", "\U0001F680 Watch & Launch", {width, m.font * 1.8f}, m.font * 1.3f);
    title.SetBold(true);
    engine::Text& message = kit::MakeText(window.gameObject(), "MessageText", "", {width, m.font * 2.6f}, m.font);
    message.SetWrap(engine::TextWrap::Wrap);
    engine::Text& hint = kit::MakeText(window.gameObject(), "Hint", "Each video opens every new city three hours sooner.",
                                       {width, m.font * 1.6f}, m.font * 0.8f);
    hint.SetBestFit(true);
    hint.SetColor(engine::Color::FromBytes(200, 200, 210));

    kit::LabelledButton watch =
        kit::MakeLabelledButton(window.gameObject(), "WatchBtn", "\U0001F3AC Watch", m.button, kit::palette::BarFill);
    watch.label.SetFontSize(m.font);
    watch.button.onClick().AddListener([ads] {
        if (game::AdManagerScript* a = ads.Get()) a->OnWatchAd(kLaunchAdName);
        else engine::Log::Warning("no rewarded videos in this scene for the launch");
    });
    kit::LabelledButton close = kit::MakeLabelledButton(window.gameObject(), "CloseBtn", "Close", m.button);
    close.label.SetFontSize(m.font);
    close.button.SetCancels(true);
    close.button.onClick().AddListener([launch] {
        if (game::LaunchTimeManager* l = launch.Get()) l->OnCloseLaunchPopup();
    });
    return popup;
}

}  // namespace

void BuildLaunchPopup(engine::Scene& scene, engine::SceneObject& rooms, const WorldParts& parts) {
    auto& launch = rooms.AddComponent<game::LaunchTimeManager>();
    const auto handle = launch.GetHandle<game::LaunchTimeManager>();
    // Without an ad script the handle stays empty, and the watch button then only logs its
    // warning.
    const auto ads = parts.ads ? parts.ads->GetHandle<game::AdManagerScript>() : engine::Handle<game::AdManagerScript>();

    const engine::Device& device = scene.GetEngine().GetDevice();
    const bool landscape = game::OrientationRule::AtStart(device.orientation(), device.screen()) == game::ScreenCopy::Landscape;
    for (const bool portrait : {false, true}) {
        engine::SceneObject& canvas =
            kit::MakeCanvas(scene, portrait ? "LaunchPopupPort" : "LaunchPopupLand",
                            portrait ? engine::CanvasOrientation::Portrait : engine::CanvasOrientation::Landscape, kPopupSortOrder);
        // Enables just the copy that matches the starting orientation. On a landscape start the
        // first pass gives false != true, so it shows, and the second gives true != true, so it
        // stays off.
        canvas.GetComponent<engine::Canvas>()->SetEnabled(portrait != landscape);
        // The loop order puts the landscape popup at index 0 and the portrait one at index 1.
        launch.launchPopup.push_back(BuildCopy(canvas, portrait ? kPortrait : kLandscape, handle, ads).GetHandle());
    }
}

}  // namespace scenes
