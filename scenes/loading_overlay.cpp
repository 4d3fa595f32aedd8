#include "scenes/loading_overlay.h"

#include <cmath>
#include <iterator>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "game/shell/scene_loading.h"
#include "scenes/ui_kit/fill_bar.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
constexpr int kAboveEverything = 100;

// The overlay covers a fixed time and its bar never fills, so it shows a mark sweeping along
// the bar and a few tips instead: it reads as the family getting ready, not a stuck load.
constexpr const char* kTitle = "Opening for business...";
constexpr const char* kTips[] = {
    "Tip: hire a manager and a business keeps earning while you are away.",
    "Tip: watch a short video on the \U0001F680 for twice the profit for four hours.",
    "Tip: as your lifetime earnings grow, Godfathers wait to join you. Claim them to start over stronger.",
};
constexpr float kTipSeconds = 2.5f;
constexpr float kSweepSeconds = 1.25f;  // one way along the bar
constexpr float kMarkShare = 0.2f;      // of the bar's width
constexpr float kBarHeight = 28.0f;

struct Copy {
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* mark = nullptr;
    engine::Text* tip = nullptr;
    float travel = 0.0f;
};

Copy BuildCopy(engine::SceneObject& overlay, std::string name, engine::CanvasOrientation orientation) {
    engine::SceneObject& canvas = kit::MakeCanvas(overlay, std::move(name), orientation, kAboveEverything);
    // Opaque and catching clicks: nothing under the overlay can be pressed while it shows.
    kit::MakeBackdrop(canvas, "Background", kit::palette::Backdrop);
    const float width = orientation == engine::CanvasOrientation::Portrait ? 560.0f : 720.0f;
    engine::Text& title = kit::MakeText(canvas, "Title", kTitle, {width, 64.0f}, 44.0f);
    title.SetBold(true);
    title.SetBestFit(true);
    kit::RectOf(title.gameObject()).Place({0.5f, 0.5f}, {0.0f, -56.0f}, {width, 64.0f});
    // The overlay's component finds the bar at "ProgressBar/Bg/Fill" right below the copy.
    kit::FillBar bar = kit::MakeFillBar(canvas, "ProgressBar", {width, kBarHeight});
    kit::RectOf(bar.object).Place({0.5f, 0.5f}, {0.0f, 24.0f}, {width, kBarHeight});
    const engine::Vec2 markSize{width * kMarkShare, kBarHeight};
    engine::Image& mark = kit::MakePanel(bar.background.gameObject(), "Mark", markSize, kit::palette::Accent);
    mark.SetSprite("rounded");
    mark.SetCornerRadius(kBarHeight * 0.5f);
    mark.SetRaycastTarget(false);
    kit::RectOf(mark.gameObject()).Place({0.0f, 0.0f}, {}, markSize);
    engine::Text& tip = kit::MakeText(canvas, "Tip", kTips[0], {width, 96.0f}, 26.0f);
    tip.SetWrap(engine::TextWrap::Wrap);
    tip.SetColor(engine::Color::FromBytes(200, 200, 210));
    kit::RectOf(tip.gameObject()).Place({0.5f, 0.5f}, {0.0f, 110.0f}, {width, 96.0f});
    return {&canvas, &mark.gameObject(), &tip, width - markSize.x};
}

// Where the mark sits after `seconds`: there and back along the bar, easing at the ends.
float MarkX(float seconds, float travel) { return travel * 0.5f * (1.0f - std::cos(std::numbers::pi_v<float> * seconds / kSweepSeconds)); }

}  // namespace

engine::SceneObject& AddLoadingOverlay(engine::Scene& scene) {
    engine::SceneObject& overlay = scene.CreateObject("LoadingOverlay");
    auto& loading = overlay.AddComponent<game::SceneLoading>();
    const Copy land = BuildCopy(overlay, "LandScape", engine::CanvasOrientation::Landscape);
    const Copy port = BuildCopy(overlay, "Portrait", engine::CanvasOrientation::Portrait);
    loading.landScape = land.canvas->GetHandle();
    loading.portrat = port.canvas->GetHandle();

    // One tween on the overlay drives both copies for the scene's life; it does nothing while
    // the overlay is hidden.
    struct Parts {
        engine::Handle<engine::SceneObject> canvas, mark;
        engine::Handle<engine::Text> tip;
        float travel;
    };
    const Parts parts[] = {{land.canvas->GetHandle(), land.mark->GetHandle(), land.tip->GetHandle<engine::Text>(), land.travel},
                           {port.canvas->GetHandle(), port.mark->GetHandle(), port.tip->GetHandle<engine::Text>(), port.travel}};
    constexpr float kCycle = kTipSeconds * static_cast<float>(std::size(kTips));
    scene.GetEngine()
        .GetTweens()
        .Value(0.0f, kCycle, kCycle,
               [land = parts[0], port = parts[1]](float seconds) {
                   const size_t tipIndex = static_cast<size_t>(seconds / kTipSeconds) % std::size(kTips);
                   for (const Parts& p : {land, port}) {
                       engine::SceneObject* canvas = p.canvas.Get();
                       if (!canvas || !canvas->activeSelf()) continue;
                       if (engine::SceneObject* mark = p.mark.Get()) {
                           engine::RectTransform& rect = kit::RectOf(*mark);
                           rect.SetAnchoredPosition({MarkX(seconds, p.travel), rect.anchoredPosition().y});
                       }
                       if (engine::Text* tip = p.tip.Get(); tip && tip->text() != kTips[tipIndex]) tip->SetText(kTips[tipIndex]);
                   }
               })
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1)
        .SetTarget(overlay);
    return overlay;
}

}  // namespace scenes
