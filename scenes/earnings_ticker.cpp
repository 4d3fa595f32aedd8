/*
 * Builds the news strip that shows earnings lines, once for each orientation. One Scroll component
 * on the "Ticker" root serves both strips: it gets the speed, the wallet, the optional catalogue,
 * the generator handles and then two text copies from each strip. Only the canvas that matches the
 * starting orientation is enabled. The generators are collected once from the landscape row, so
 * the cards must exist before this runs.
 */
#include "scenes/earnings_ticker.h"

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rich_text.h"
#include "game/common/object_paths.h"
#include "game/common/orientation_rule.h"
#include "game/economy/generator_script.h"
#include "game/economy/main_generator_script.h"
#include "game/economy/money_manager.h"
#include "game/shell/scroll.h"
#include "game/shell/small_animations.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;

// Over the cards (5), under the menu bar and its menu (10) and every screen.
constexpr int kTickerSortOrder = 7;
// Also fixes the coordinates of the line copies, which are measured from the strip's centre. The
// portrait strip is 400 wide, so its left edge is at x = -200 instead.
constexpr float kStripWidth = 800.0f;  // so x = -400 is its left edge
constexpr float kStripHeight = 24.0f;
constexpr float kPortraitStripWidth = 400.0f;
constexpr float kSpeed = 90.0f;

// Anchors the text to the strip's centre but puts the pivot on the text's own left edge, so x says
// where the line begins, whatever its length. The 4000 wide box and the overflow setting keep a
// long line from being broken.
engine::Text& LineCopy(engine::SceneObject& strip, std::string name, float x) {
    engine::Text& text = kit::MakeText(strip, std::move(name), "", {4000.0f, kStripHeight}, 18.0f);
    engine::RectTransform& rect = kit::RectOf(text.gameObject());
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.0f, 0.5f});
    rect.SetAnchoredPosition({x, 0.0f});
    text.SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    text.SetWrap(engine::TextWrap::Overflow);
    text.SetColor(kit::palette::TextLight);
    return text;
}

}  // namespace

void BuildEarningsTicker(engine::Scene& scene, const WorldParts& parts) {
    // Set on the RichText class and not on an object of this scene, so that "PriceUp" has a glyph
    // to stand for it in rich text.
    engine::RichText::SetSpriteGlyph("PriceUp", "\U0001F4C8");
    engine::SceneObject& root = scene.CreateObject("Ticker");
    auto& scroll = root.AddComponent<game::Scroll>();
    scroll.speed = static_cast<int>(kSpeed);
    // The catalogue may be absent, and mainGen then keeps its default. The wallet is used without
    // a check, so the world parts must always supply one.
    if (parts.catalogue) scroll.mainGen = parts.catalogue->GetHandle<game::MainGeneratorScript>();
    scroll.getMoneyUnit = parts.wallet.GetHandle<game::MoneyManager>();
    // Only the landscape row is read, so each generator is listed once although the ticker serves
    // both orientations. Children without a generator script are passed over, and if the row is
    // missing the list stays empty.
    if (engine::SceneObject* row = scene.Find(game::object_paths::GeneratorsLandScape)) {
        for (const auto& card : row->children()) {
            if (auto* script = card->GetComponent<game::GeneratorScript>())
                scroll.generators.push_back(script->GetHandle<game::GeneratorScript>());
        }
    }
    const engine::Device& device = scene.GetEngine().GetDevice();
    const bool landscapeShows = game::OrientationRule::AtStart(device.orientation(), device.screen()) == game::ScreenCopy::Landscape;
    for (bool portrait : {false, true}) {
        engine::SceneObject& canvas =
            kit::MakeCanvas(root, portrait ? "Portrait" : "LandScape",
                            portrait ? engine::CanvasOrientation::Portrait : engine::CanvasOrientation::Landscape, kTickerSortOrder);
        // True for exactly one pass of the loop. If landscape shows, the pass with portrait false
        // gives false != true and is enabled, and the portrait pass gives true != true and is not.
        if (auto* c = canvas.GetComponent<engine::Canvas>()) c->SetEnabled(portrait != landscapeShows);
        // In portrait the strip fits the boost row between its timer and the tip button, clear of the cards.
        const float width = portrait ? kPortraitStripWidth : kStripWidth;
        engine::Image& band = kit::MakePanel(canvas, "Strip", {width, kStripHeight}, engine::Color::FromBytes(0, 0, 0, 110));
        // The strip is sorted above the cards, so it must not take the taps meant for what lies
        // under it.
        band.SetRaycastTarget(false);
        engine::SceneObject& strip = band.gameObject();
        kit::RectOf(strip).Place({0.5f, 0.0f}, portrait ? Vec2{62.0f, 208.0f} : Vec2{100.0f, 78.0f}, {width, kStripHeight});
        // Clips the line copies, whose boxes are 4000 wide, to the 800 or 400 of the strip.
        strip.AddComponent<engine::RectMask>();
        engine::Text& first = LineCopy(strip, portrait ? "tinkerText1port" : "tinkerText1", game::Scroll::kTestLine);
        engine::Text& second = LineCopy(strip, portrait ? "tinkerText2port" : "tinkerText2", game::Scroll::kTestLine);
        // Drawn over the line's start, so the line scrolls in from under it.
        engine::Image& label = kit::MakePanel(strip, "NewsLabel", {64.0f, kStripHeight}, kit::palette::Accent);
        // Covers 64 units at the strip's left end, leaving 736 of the line in view in landscape
        // and 336 in portrait.
        kit::RectOf(label.gameObject()).Place({0.0f, 0.5f}, {0.0f, 0.0f}, {64.0f, kStripHeight});
        label.SetRaycastTarget(false);
        engine::Text& caption = kit::MakeText(label.gameObject(), "Text", "NEWS", {64.0f, kStripHeight}, 15.0f);
        caption.SetBold(true);
        caption.SetColor(kit::palette::Backdrop);
        auto& colours = label.gameObject().AddComponent<game::ChangeColor>();
        colours.delayTime = 1.5f;
        // The first colour is the one the label was made with, so the cycle begins from what is
        // already on screen.
        colours.colorText = {kit::palette::Accent, engine::Color::FromBytes(235, 87, 87), kit::palette::BarFill};
        (portrait ? scroll.tinkerText1port : scroll.tinkerText1) = first.GetHandle<engine::Text>();
        (portrait ? scroll.tinkerText2port : scroll.tinkerText2) = second.GetHandle<engine::Text>();
    }
}

}  // namespace scenes
