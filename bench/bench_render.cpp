// Drawing one frame of a busy screen (200 images, 100 texts) at 1280x720 with SDL's software
// renderer. The budget is 8 ms with a warm text cache; the cold figure beside it is the same
// frame with every cache emptied first (what a new screen costs once).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/font_library.h"
#include "app/offscreen_target.h"
#include "app/ui_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

// Draws one fixed, crowded screen into an offscreen target and times it with warm and with emptied
// caches. The scene builder lays out the cards, Fixture loads that scene and sizes the target, and
// each benchmark then renders the same engine again and again without ticking it. Nothing in the
// scene changes between renders, so the two timings differ by the cache work alone.
const char* const kIcons[] = {"\xF0\x9F\x8D\x95", "\xF0\x9F\x9A\x97", "\xF0\x9F\x8E\xB0", "\xF0\x9F\x92\xB0", "\xF0\x9F\x8F\xA6"};

// A world screen's worth of cards: a backdrop, rounded panels, round and emoji icons, bars.
void BuildBusyScreen(engine::Scene& scene) {
    engine::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>(engine::CanvasOrientation::Landscape);
    int images = 0, texts = 0;
    auto place = [](engine::SceneObject& o, float x, float y, float w, float h) {
        o.AddComponent<engine::RectTransform>().Place({0.0f, 0.0f}, {x, y}, {w, h});
    };
    engine::SceneObject& backdrop = canvas.AddChild("Backdrop");
    place(backdrop, 0, 0, 1280, 720);
    backdrop.AddComponent<engine::Image>(engine::Color::FromBytes(24, 20, 32));
    ++images;
    // Ten cards to a row, five rows: card 37 is in column 7 of row 3, at x = 10 + 7 * 127 = 899
    // and y = 10 + 3 * 142 = 436. The last card ends at 1273 by 713, so all fit in 1280 by 720.
    for (int card = 0; card < 50; ++card) {
        const float x = 10.0f + static_cast<float>(card % 10) * 127.0f;
        const float y = 10.0f + static_cast<float>(card / 10) * 142.0f;
        engine::SceneObject& panel = canvas.AddChild("Card" + std::to_string(card));
        place(panel, x, y, 120, 135);
        panel.AddComponent<engine::Image>(engine::Color::FromBytes(46, 38, 60), "rounded").SetCornerRadius(12.0f);
        engine::SceneObject& ring = panel.AddChild("Ring");
        place(ring, 30, 6, 60, 60);
        ring.AddComponent<engine::Image>(engine::Color::FromBytes(242, 194, 48), "circle");
        engine::SceneObject& icon = ring.AddChild("Icon");
        place(icon, 8, 8, 44, 44);
        icon.AddComponent<engine::Image>(engine::Color::White(), kIcons[card % 5]);
        engine::SceneObject& bar = panel.AddChild("Bar");
        place(bar, 8, 112, 104, 14);
        // The fill runs from 0.1 on card 0 to 0.933 on card 49, so no two bars are alike and none
        // passes 1.
        bar.AddComponent<engine::Image>(engine::Color::FromBytes(61, 190, 90)).SetFillAmount(0.1f + 0.017f * static_cast<float>(card));
        // Panel, ring, icon and bar; with the backdrop this comes to 50 * 4 + 1 = 201 images.
        images += 4;
        engine::SceneObject& name = panel.AddChild("Name");
        place(name, 4, 68, 112, 22);
        name.AddComponent<engine::Text>("<b>Business " + std::to_string(card + 1) + "</b>").SetFontSize(16.0f);
        engine::SceneObject& price = panel.AddChild("Price");
        place(price, 4, 90, 112, 20);
        char money[64];
        // The dollars rise by 7 a card, so all fifty prices differ and none can reuse another's
        // cached text. Card 40 gives 1 + 280 = 281 and 120 % 100 = 20, hence $281.20.
        std::snprintf(money, sizeof money, "<color=#F2C230>$%d.%02d</color> Million", 1 + card * 7, card * 3 % 100);
        price.AddComponent<engine::Text>(money).SetFontSize(14.0f);
        texts += 2;
    }
    // A wrong count is only reported on stderr; the benchmark still runs. Adjust these totals when
    // the layout changes.
    if (images != 201 || texts != 100) std::fprintf(stderr, "bench: %d images, %d texts\n", images, texts);
}

struct Fixture {
    Fixture() {
        (void)fonts.Open();
        engine.GetScenes().Register("Busy", BuildBusyScreen);
        engine.GetScenes().LoadScene("Busy");
        engine.Tick(1.0f / 60.0f);
        (void)target.Resize(1280, 720);
    }
    engine::Engine engine;
    app::FontLibrary fonts;
    // Must stay below fonts: members are built in declaration order and destroyed in reverse, so
    // the target is made after the library it takes and goes before it.
    app::OffscreenTarget target{fonts};
};

// One render before the loop fills the caches, so the first timed frame is already a warm one.
void BM_DrawBusyFrameWarmCache(benchmark::State& state) {
    Fixture f;
    (void)f.target.Render(f.engine);
    for (auto _ : state) {
        (void)f.target.Render(f.engine);
        benchmark::DoNotOptimize(f.target.Pixel(640, 360));
    }
    // These figures describe the last frame drawn, not a sum over the run; textRenders shows how
    // much text that warm frame still had to render.
    const app::RenderStats& stats = f.target.renderer()->lastFrame();
    state.counters["images"] = stats.images;
    state.counters["texts"] = stats.texts;
    state.counters["textRenders"] = static_cast<double>(stats.textRenders);
}
BENCHMARK(BM_DrawBusyFrameWarmCache)->Unit(benchmark::kMillisecond);

void BM_DrawBusyFrameColdCache(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        // Emptying the caches is inside the timed part, so its own cost counts too. It also comes
        // before the first Render, so the fixture must leave the target with a renderer.
        f.target.renderer()->ClearCaches();
        (void)f.target.Render(f.engine);
        benchmark::DoNotOptimize(f.target.Pixel(640, 360));
    }
    state.counters["textRenders"] = static_cast<double>(f.target.renderer()->lastFrame().textRenders);
}
BENCHMARK(BM_DrawBusyFrameColdCache)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
