/*
 * Builds the loading screen: one object with the LoadingScript, and a landscape and a portrait
 * canvas, each with a title and a bar. BuildCopy returns the canvas and appends its bar's fill to
 * the script's list, so the order of the two calls decides the order of the bars.
 */
#include "scenes/load_scene.h"

#include "game/shell/loading_script.h"
#include "scenes/ui_kit/fill_bar.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;

// Adds one entry to `bars` per call: landscape ends up at index 0, portrait at 1.
engine::SceneObject& BuildCopy(engine::Scene& scene, std::string name, engine::CanvasOrientation orientation,
                               std::vector<engine::Handle<engine::SceneObject>>& bars) {
    engine::SceneObject& canvas = kit::MakeCanvas(scene, std::move(name), orientation);
    kit::MakeBackdrop(canvas, "Background", kit::palette::Backdrop);
    const float width = orientation == engine::CanvasOrientation::Portrait ? 560.0f : 720.0f;
    engine::SceneObject& column = kit::MakeStretchedColumn(canvas, "Content", {}, kit::LayoutOptions{20.0f});
    kit::MakeText(column, "Title", "Loading...", {width, 64.0f}, 44.0f).SetBold(true);
    // The script gets the fill object, not the whole bar.
    bars.push_back(kit::MakeFillBar(column, "LoadingBar", {width, 28.0f}).fill.gameObject().GetHandle());
    return canvas;
}

}  // namespace

void BuildLoadScene(engine::Scene& scene) {
    engine::SceneObject& loader = scene.CreateObject("Loading");
    // The copies and bars exist before the script is enabled, which happens when the scene goes live.
    auto& loading = loader.AddComponent<game::LoadingScript>();
    loading.landPanel = BuildCopy(scene, "LandPanel", engine::CanvasOrientation::Landscape, loading.loadingBar).GetHandle();
    loading.loadObjPort = BuildCopy(scene, "LoadObjPort", engine::CanvasOrientation::Portrait, loading.loadingBar).GetHandle();
}

}  // namespace scenes
