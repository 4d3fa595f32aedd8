#include "scenes/loading_overlay.h"

#include "game/shell/scene_loading.h"
#include "scenes/ui_kit/fill_bar.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
constexpr int kAboveEverything = 100;

engine::SceneObject& BuildCopy(engine::SceneObject& overlay, std::string name, engine::CanvasOrientation orientation) {
    engine::SceneObject& canvas = kit::MakeCanvas(overlay, std::move(name), orientation, kAboveEverything);
    // Opaque and catching clicks: nothing under the overlay can be pressed while it shows.
    kit::MakeBackdrop(canvas, "Background", kit::palette::Backdrop);
    const float width = orientation == engine::CanvasOrientation::Portrait ? 560.0f : 720.0f;
    engine::Text& title = kit::MakeText(canvas, "Title", "Loading...", {width, 64.0f}, 44.0f);
    title.SetBold(true);
    kit::RectOf(title.gameObject()).Place({0.5f, 0.5f}, {0.0f, -40.0f}, {width, 64.0f});
    // The overlay's component finds the bar at "ProgressBar/Bg/Fill" right below the copy.
    kit::FillBar bar = kit::MakeFillBar(canvas, "ProgressBar", {width, 28.0f});
    kit::RectOf(bar.object).Place({0.5f, 0.5f}, {0.0f, 40.0f}, {width, 28.0f});
    return canvas;
}

}  // namespace

engine::SceneObject& AddLoadingOverlay(engine::Scene& scene) {
    engine::SceneObject& overlay = scene.CreateObject("LoadingOverlay");
    auto& loading = overlay.AddComponent<game::SceneLoading>();
    loading.landScape = BuildCopy(overlay, "LandScape", engine::CanvasOrientation::Landscape).GetHandle();
    loading.portrat = BuildCopy(overlay, "Portrait", engine::CanvasOrientation::Portrait).GetHandle();
    return overlay;
}

}  // namespace scenes
