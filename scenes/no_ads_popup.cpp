/*
 * Builds the same short message window twice, for landscape and for portrait, and switches both on
 * when a caller asks. The two windows are kept as handles on the ad component found in the scene,
 * so nothing is stored here: building fills the handles, showing looks the component up again and
 * reads them. Both windows are activated together, while the enabled state of their canvases, set
 * once at build time, picks the orientation. The cross and the OK button close through the same
 * call on that component.
 */
#include "scenes/no_ads_popup.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/ui/canvas.h"
#include "game/common/object_paths.h"
#include "game/common/orientation_rule.h"
#include "game/services/ad_manager_script.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/popup.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;

// Over the screens, the offline offer and the main screen's popups: it answers a tap on any of them.
constexpr int kSortOrder = 45;
constexpr const char* kTitle = "No Ads Available";
constexpr const char* kText = "No video is ready right now, Boss. Check your connection and try again in a moment.";

// The font size also sets the height of the text block, four times its value.
struct CopyMetrics {
    Vec2 window;
    float font;
};
constexpr CopyMetrics kLandscape{{640.0f, 340.0f}, 26.0f};
constexpr CopyMetrics kPortrait{{600.0f, 440.0f}, 30.0f};

// Null when the object is missing and also when it lacks the component, so one check covers both
// cases.
game::AdManagerScript* AdsOf(engine::Engine& engine) {
    engine::SceneObject* object = engine.FindObject(game::object_paths::AdManager);
    return object ? object->GetComponent<game::AdManagerScript>() : nullptr;
}

engine::SceneObject& BuildCopy(engine::SceneObject& canvas, const std::string& name, const CopyMetrics& m,
                               engine::Handle<game::AdManagerScript> ads) {
    kit::Popup popup = kit::MakePopup(canvas, name, kTitle, m.window);
    // Captures the handle, not a pointer, so a click after the component is gone does nothing.
    const auto close = [ads] {
        if (game::AdManagerScript* a = ads.Get()) a->OnCloseNoAdsAvail();
    };
    // Drops whatever the kit put on the cross, which leaves it with the same single action as OK.
    popup.close.button.onClick().RemoveAllListeners();
    popup.close.button.onClick().AddListener(close);
    // In landscape this is 640 - 48 = 592 wide and 26 * 4 = 104 high; longer copy has to fit that
    // by wrapping and best fit.
    engine::Text& text = kit::MakeText(popup.body, "Text", kText, {m.window.x - 48.0f, m.font * 4.0f}, m.font);
    text.SetWrap(engine::TextWrap::Wrap);
    text.SetBestFit(true);
    kit::LabelledButton ok = kit::MakeLabelledButton(popup.body, "OkBtn", "OK", {200.0f, 64.0f});
    ok.button.onClick().AddListener(close);
    return popup.object;
}

}  // namespace

void BuildNoAdsPopup(engine::Scene& scene) {
    engine::SceneObject* adObject = scene.Find(game::object_paths::AdManager);
    auto* ads = adObject ? adObject->GetComponent<game::AdManagerScript>() : nullptr;
    // Returns before an object is created, so a scene without the component gets no empty
    // canvases.
    if (!ads) {
        engine::Log::Error("no-video popup left out: the scene has no ad entry");
        return;
    }
    const auto handle = ads->GetHandle<game::AdManagerScript>();
    engine::SceneObject& root = scene.CreateObject("NoAdsPopup");
    engine::SceneObject& land = kit::MakeCanvas(root, "LandScape", engine::CanvasOrientation::Landscape, kSortOrder);
    engine::SceneObject& port = kit::MakeCanvas(root, "Portrait", engine::CanvasOrientation::Portrait, kSortOrder);
    ads->NoAdsAvailable_LandScape = BuildCopy(land, "NoAdsAvailable", kLandscape, handle).GetHandle();
    ads->NoAdsAvailable_PorTrait = BuildCopy(port, "NoAdsAvailablePort", kPortrait, handle).GetHandle();

    const engine::Device& device = scene.GetEngine().GetDevice();
    // Exactly one canvas starts enabled; the other window may be active and still not be drawn.
    const bool landscape = game::OrientationRule::AtStart(device.orientation(), device.screen()) == game::ScreenCopy::Landscape;
    land.GetComponent<engine::Canvas>()->SetEnabled(landscape);
    port.GetComponent<engine::Canvas>()->SetEnabled(!landscape);
}

bool ShowNoAdsPopup(engine::Engine& engine) {
    game::AdManagerScript* ads = AdsOf(engine);
    if (!ads) return false;
    engine::SceneObject* land = ads->NoAdsAvailable_LandScape.Get();
    engine::SceneObject* port = ads->NoAdsAvailable_PorTrait.Get();
    if (land) land->SetActive(true);
    if (port) port->SetActive(true);
    // True when at least one copy was there to activate, even if the other handle is empty.
    return land || port;
}

}  // namespace scenes
