// The small engine parts of the effects: sprite tags, masks, the particle burst, the text-width
// estimate and named animation states.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/tween/animator.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/text_measure.h"
#include "engine/ui/ui_traversal.h"
#include "harness/harness.h"
#include "ui_builders.h"

namespace engine_test {

namespace {

TEST(SpriteTag, AKnownNameBecomesItsGlyphAndAnUnknownOneStaysLiteral) {
    engine::RichText::SetSpriteGlyph("PriceUp", "\U0001F4C8");
    // The name may be quoted or bare. An unregistered name, a tag without "name=" and a closing
    // tag are not errors: their text comes through unchanged.
    const struct {
        const char* source;
        const char* plain;
    } cases[] = {
        {"A $5 <sprite name=PriceUp> B", "A $5 \U0001F4C8 B"}, {"<sprite name=\"PriceUp\">", "\U0001F4C8"},
        {"<sprite name=Nothing>", "<sprite name=Nothing>"},    {"<sprite PriceUp>", "<sprite PriceUp>"},
        {"</sprite name=PriceUp>", "</sprite name=PriceUp>"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::RichText::Strip(c.source), c.plain) << c.source;
}

TEST(RectMask, CutsWhatItsChildrenDrawToItsRect) {
    harness::Harness h;
    h.Register("T", [](engine::Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& strip = engine_test::Box(canvas, "Strip", {100, 50, 300, 40});
        strip.AddComponent<engine::RectMask>();
        // Sticks out of the strip on both sides: it spans x 50 to 650 on the canvas, while the
        // strip spans 100 to 400. The clip expected below is therefore the strip's rect, not the
        // line's own.
        engine_test::Panel(strip, "Line", {-50, 0, 600, 40});
        engine_test::Panel(canvas, "Outside", {0, 0, 50, 50});
    });
    h.Load("T");
    const std::optional<engine::UiElement> line = engine::UiTraversal::Find(h.engine(), engine_test::At(h, "Canvas/Strip/Line"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->clip, (engine::Rect{100, 50, 300, 40}));
    const std::optional<engine::UiElement> outside = engine::UiTraversal::Find(h.engine(), engine_test::At(h, "Canvas/Outside"));
    ASSERT_TRUE(outside);
    // An unmasked element still has a clip rect, just one too large to cut anything, so the test
    // looks for a huge width rather than a missing value.
    EXPECT_GT(outside->clip.w, 1.0e6f) << "siblings of the mask are not cut";
}

TEST(ParticleSystem, PlaysWhenActivatedFadesOutwardsAndStopsByItself) {
    harness::Harness h;
    h.Register("T", [](engine::Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& burst = engine_test::Box(canvas, "Burst", {300, 300, 10, 10});
        engine::ParticleSystem::Settings settings;
        settings.count = 6;
        settings.lifetime = 0.5f;
        burst.AddComponent<engine::ParticleSystem>(settings);
        // Built inactive, so that the SetActive(true) after loading is what starts the burst.
        burst.SetActive(false);
    });
    h.Load("T");
    engine::SceneObject& burst = engine_test::At(h, "Canvas/Burst");
    burst.SetActive(true);
    auto& particles = engine_test::Get<engine::ParticleSystem>(burst);
    ASSERT_TRUE(particles.isPlaying());
    ASSERT_EQ(burst.childCount(), 6u);
    // Half of the 0.5 s lifetime: the particles must be well away from the centre and partly
    // faded, but still playing.
    h.StepSeconds(0.25f);
    for (const auto& p : burst.children()) {
        const engine::Vec2 at = p->GetComponent<engine::RectTransform>()->anchoredPosition();
        EXPECT_GT(std::hypot(at.x, at.y), 20.0f);
        EXPECT_LT(p->GetComponent<engine::Image>()->color().a, 0.7f);
    }
    // Brings the total to 0.55 s, just past the lifetime. The particles are then switched off but
    // remain as children, which is why Child(0) can still be read.
    h.StepSeconds(0.3f);
    EXPECT_FALSE(particles.isPlaying());
    EXPECT_FALSE(burst.Child(0)->activeSelf());
    burst.SetActive(false);
    burst.SetActive(true);
    EXPECT_TRUE(particles.isPlaying()) << "it plays again each time it is activated";
}

TEST(TextMeasure, TheEstimateCountsCharactersAndWidensEmoji) {
    EXPECT_FLOAT_EQ(engine::TextMeasure::Estimate("", 20.0f), 0.0f);
    // Each plain character counts as 0.55 of the font size: 4 * 0.55 * 20 = 44.
    EXPECT_FLOAT_EQ(engine::TextMeasure::Estimate("abcd", 20.0f), 44.0f);
    EXPECT_FLOAT_EQ(engine::TextMeasure::Estimate("\u00e9\u20ac", 20.0f), 22.0f);  // two and three bytes, one character each
    // An emoji counts as a full font size: 11 for the letter plus 20.
    EXPECT_FLOAT_EQ(engine::TextMeasure::Estimate("a\U0001F4C8", 20.0f), 31.0f);
    // The text belongs to no scene object, so the measurement can rest only on its string and font
    // size: two visible letters at 5.5 each.
    engine::Text text("<b>ab</b>");
    text.SetFontSize(10.0f);
    EXPECT_FLOAT_EQ(engine::TextMeasure::PreferredWidth(text), 11.0f) << "tags take no room";
}

TEST(Animator, PlaysNamedStatesFromTheirBeginningAndStopsWhenDisabled) {
    harness::Harness h;
    h.Register("T", [](engine::Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& icon = engine_test::Box(canvas, "Icon", {0, 0, 50, 50});
        // A state is a function that starts a tween and returns it. This one grows to 1.2 in 0.2
        // s, and its second Yoyo loop shrinks back, so a full play lasts 0.4 s.
        icon.AddComponent<engine::Animator>().AddState("Anim", [](engine::SceneObject& o, engine::TweenManager& tweens) {
            return tweens.Scale(o, 1.2f, 0.2f).SetLoops(2, engine::LoopType::Yoyo);
        });
    });
    h.Load("T");
    engine::SceneObject& icon = engine_test::At(h, "Canvas/Icon");
    auto& animator = engine_test::Get<engine::Animator>(icon);
    // An unknown state is refused with false, and it is not counted: playCount ends at 2, for the
    // two plays of "Anim".
    EXPECT_FALSE(animator.Play("Walk"));
    ASSERT_TRUE(animator.Play("Anim"));
    EXPECT_TRUE(animator.isPlaying());
    // The end of the first loop, near the peak of 1.2. The bound of 1.15 leaves room for how the
    // time divides into frames.
    h.StepSeconds(0.2f);
    EXPECT_GT(icon.GetComponent<engine::RectTransform>()->localScale().x, 1.15f);
    // At 0.45 s both loops are over, so the scale is back at exactly 1.
    h.StepSeconds(0.25f);
    EXPECT_FALSE(animator.isPlaying());
    EXPECT_FLOAT_EQ(icon.GetComponent<engine::RectTransform>()->localScale().x, 1.0f);
    animator.Play("Anim");
    animator.SetEnabled(false);
    EXPECT_FALSE(animator.isPlaying());
    EXPECT_EQ(animator.playCount(), 2);
}

}  // namespace

}  // namespace engine_test
