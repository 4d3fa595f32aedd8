/*
 * Builds both splash scenes through one path: each public builder fills a SplashLook, and
 * BuildSplash turns it into a camera carrying the splash component plus a landscape and a portrait
 * copy of the visuals. The copies share one look and append to the same list of loading bars,
 * which belongs to that component. The two scenes differ in their texts, their delay and the time
 * tracker, which the studio splash alone adds; both name the main scene as the next one.
 */
#include "scenes/splash_scenes.h"

#include <string>

#include "game/common/scene_names.h"
#include "game/shell/jw_quality_settings.h"
#include "game/shell/splash_script.h"
#include "scenes/persistent_objects.h"
#include "scenes/ui_kit/fill_bar.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;

struct SplashLook {
    std::string title;
    std::string subtitle;
    std::string nextScene;
    float delaySceneLoad = 0.0f;
};

// One copy of the splash: title, subtitle and a loading bar in a centred column.
engine::SceneObject& BuildCopy(engine::Scene& scene, std::string name, engine::CanvasOrientation orientation, const SplashLook& look,
                               std::vector<engine::Handle<engine::SceneObject>>& bars) {
    engine::SceneObject& canvas = kit::MakeCanvas(scene, std::move(name), orientation);
    kit::MakeBackdrop(canvas, "Background", kit::palette::Backdrop);
    const bool portrait = orientation == engine::CanvasOrientation::Portrait;
    // The bar below takes three quarters of this width: 450 units in portrait, 600 in landscape.
    const float width = portrait ? 600.0f : 800.0f;
    engine::SceneObject& column = kit::MakeStretchedColumn(canvas, "Content", {}, kit::LayoutOptions{24.0f});
    kit::MakeText(column, "Title", look.title, {width, 120.0f}, portrait ? 72.0f : 80.0f).SetBold(true);
    kit::MakeText(column, "Subtitle", look.subtitle, {width, 48.0f}, 30.0f).SetColor(kit::palette::Accent);
    kit::FillBar bar = kit::MakeFillBar(column, "LoadingBar", {width * 0.75f, 28.0f});
    // Appended to the splash component's own list, so one component holds the bars of both
    // orientations, landscape first.
    bars.push_back(bar.fill.gameObject().GetHandle());
    return canvas;
}

void BuildSplash(engine::Scene& scene, const SplashLook& look) {
    engine::SceneObject& camera = scene.CreateObject("Main Camera");
    camera.AddComponent<game::JwQualitySettings>();
    auto& splash = camera.AddComponent<game::SplashScript>();
    splash.OnGotoScene = look.nextScene;
    splash.delaySceneLoad = look.delaySceneLoad;
    // The component must exist before this call, because BuildCopy writes into its bar list while
    // the returned canvas handle goes into the orientation's field.
    splash.landScape = BuildCopy(scene, "LandScape", engine::CanvasOrientation::Landscape, look, splash.loadingBar).GetHandle();
    splash.portrat = BuildCopy(scene, "Portrait", engine::CanvasOrientation::Portrait, look, splash.loadingBar).GetHandle();
    AddGameTimer(scene);
    AddSaveNotice(scene);
}

}  // namespace

void BuildStudioSplash(engine::Scene& scene) {
    // No wait of its own: the start-up road already holds the splash 3 s before the load.
    BuildSplash(scene, {"sabelton", "presents", std::string(game::scene_names::MainScene), 0.0f});
    AddTimeTracker(scene);
}

void BuildGameSplash(engine::Scene& scene) {
    BuildSplash(scene, {"Idle Empire", "Build your family business", std::string(game::scene_names::MainScene), 0.5f});
}

}  // namespace scenes
