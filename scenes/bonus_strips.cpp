/*
 * Builds the two tappable bonuses of a world, a coin rolling along the bottom and a bird flying
 * across near the top, in a landscape and a portrait copy. One controller per bonus serves both
 * copies: BuildBonuses gives it the timing tables, the cards that gate it and handles to both
 * strips. Taps go from a strip's button to its controller, and the bird's controller also receives
 * the offer and result popups, whose buttons call back into it. The gate cards are looked up by
 * index in the landscape row, so they must exist before the build.
 */
#include "scenes/bonus_strips.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_mask.h"
#include "game/common/object_paths.h"
#include "game/common/orientation_rule.h"
#include "game/economy/generator_script.h"
#include "game/economy/money_manager.h"
#include "game/services/bonus_controller.h"
#include "game/services/flying_bonus_manager.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;

// Over the cards (5) and the ticker, under the menu bar and its menu (10) and every screen.
constexpr int kStripSortOrder = 8;
// Above the strips' 8, so an open offer or result covers the coin and the bird.
constexpr int kPopupSortOrder = 46;
// The start and end positions are worked out from this size too, so changing it keeps the movers
// hidden at the strip's ends.
constexpr float kMoverSize = 96.0f;

// Holds references into the scene while the copies are being built; what outlives the build is
// stored as handles.
struct Strip {
    engine::SceneObject& strip;
    engine::SceneObject& mover;
    engine::SceneObject& marker;
    engine::Button& button;
};

// A strip that clips its mover, the mover as a button at its start and the marker of its end.
Strip MakeStrip(engine::SceneObject& canvas, std::string name, Vec2 anchor, Vec2 position, Vec2 size, std::string moverName,
                std::string glyph, float startX, float endX) {
    engine::SceneObject& strip = kit::MakeElement(canvas, std::move(name), size);
    kit::RectOf(strip).Place(anchor, position, size);
    // The movers start with their whole body outside the strip, and the mask is what keeps them
    // unseen there.
    strip.AddComponent<engine::RectMask>();
    engine::SceneObject& mover = kit::MakeElement(strip, std::move(moverName), {kMoverSize, kMoverSize});
    engine::RectTransform& rect = kit::RectOf(mover);
    // Anchored to the left edge at mid height with a centred pivot, so x is the distance of the
    // mover's centre from the strip's left edge. A start of -48 therefore puts a mover of 96 just
    // out of sight.
    rect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({startX, 0.0f});
    auto& image = mover.AddComponent<engine::Image>(engine::Color::White(), std::move(glyph));
    auto& button = mover.AddComponent<engine::Button>();
    button.SetTargetGraphic(image);
    // An element without a graphic that carries nothing but a position. It shares the mover's
    // anchors, so the two x values are measured from the same edge and can be compared.
    engine::SceneObject& marker = kit::MakeElement(strip, "End", {1.0f, 1.0f});
    engine::RectTransform& markerRect = kit::RectOf(marker);
    markerRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    markerRect.SetAnchoredPosition({endX, 0.0f});
    return {strip, mover, marker, button};
}

// Stacks the parts from the top edge down: the title takes 12 to 72, the icon 76 to 186 and the
// text 196 to 316. The text is created third so that it is the window's child 2, and it starts
// empty because its words depend on the payout.
engine::SceneObject& MakeWindow(engine::SceneObject& popup, Vec2 size, std::string title, std::string icon) {
    engine::SceneObject& window = kit::MakePanel(popup, "Window", size, kit::palette::Panel).gameObject();
    engine::Text& heading = kit::MakeText(window, "Title", std::move(title), {size.x - 120.0f, 60.0f}, 34.0f);
    heading.SetBold(true);
    kit::RectOf(heading.gameObject()).Place({0.5f, 0.0f}, {0.0f, 12.0f}, {size.x - 120.0f, 60.0f});
    engine::Text& glyph = kit::MakeText(window, "Icon", std::move(icon), {110.0f, 110.0f}, 84.0f);
    kit::RectOf(glyph.gameObject()).Place({0.5f, 0.0f}, {0.0f, 76.0f}, {110.0f, 110.0f});
    engine::Text& text = kit::MakeText(window, "Text", "", {size.x - 40.0f, 120.0f}, 30.0f);
    kit::RectOf(text.gameObject()).Place({0.5f, 0.0f}, {0.0f, 196.0f}, {size.x - 40.0f, 120.0f});
    return window;
}

// The dim backdrop has to be made first, since it must be child 0 and lie behind the window.
engine::SceneObject& MakePopupRoot(engine::SceneObject& canvas, std::string name) {
    engine::SceneObject& popup = kit::MakeStretched(canvas, std::move(name));
    kit::MakeBackdrop(popup, "Dim", kit::palette::Dim);
    return popup;
}

// Made as a child of the popup, not of the window, which keeps the popup's child order. The corner
// is therefore counted from the popup's centre: a window of 620 by 440 gives 270 to the right and
// 180 up.
engine::Button& MakeClose(engine::SceneObject& popup, Vec2 windowSize) {
    kit::LabelledButton close = kit::MakeLabelledButton(popup, "Close", "X", {52.0f, 52.0f});
    close.button.SetCancels(true);
    kit::RectOf(close.object).Place({0.5f, 0.5f}, {windowSize.x * 0.5f - 40.0f, -windowSize.y * 0.5f + 40.0f}, {52.0f, 52.0f});
    return close.button;
}

// The bird's popups keep the order the bonus reads: child 0 the dim backdrop, child 1 the window
// with the text as its child 2, then the close button, and as child 4 the watch button.
engine::SceneObject& Offer(engine::SceneObject& canvas, bool portrait, game::FlyingBonusManager& bird) {
    const Vec2 size = portrait ? Vec2{640.0f, 480.0f} : Vec2{620.0f, 440.0f};
    engine::SceneObject& popup = MakePopupRoot(canvas, portrait ? "WatchDoublePopupPort" : "WatchDoublePopup");
    MakeWindow(popup, size, "A Bird Dropped Cash!", "\U0001F985");
    MakeClose(popup, size).onClick().AddListener([&bird] { bird.OnCloseWatchPopup(); });
    // Measured down from the centre, 60 above the window's lower edge: a height of 440 gives 160.
    // With a button height of 76 that leaves 22 below the buttons.
    const float buttonsY = size.y * 0.5f - 60.0f;
    const Vec2 buttonSize{240.0f, 76.0f};
    // Has to be made before the watch button: it is child 3 and so puts that one at index 4.
    // Centres at -135 and 135 with a width of 240 leave a gap of 30 between the two.
    kit::LabelledButton take = kit::MakeLabelledButton(popup, "Take", "Take It", buttonSize, kit::palette::BarFill);
    kit::RectOf(take.object).Place({0.5f, 0.5f}, {-135.0f, buttonsY}, buttonSize);
    take.button.onClick().AddListener([&bird] { bird.OnCloseNoX10(); });
    kit::LabelledButton watch = kit::MakeLabelledButton(popup, "Watch", "Watch Ad", buttonSize);
    kit::RectOf(watch.object).Place({0.5f, 0.5f}, {135.0f, buttonsY}, buttonSize);
    watch.button.onClick().AddListener([&bird] { bird.OnWatchADs(); });
    popup.SetActive(false);
    return popup;
}

// Same frame as the offer but with a single way out: the close button and "Collect" call the same
// method, so closing with the X has the same effect as collecting.
engine::SceneObject& Result(engine::SceneObject& canvas, bool portrait, game::FlyingBonusManager& bird) {
    const Vec2 size = portrait ? Vec2{640.0f, 480.0f} : Vec2{620.0f, 440.0f};
    engine::SceneObject& popup = MakePopupRoot(canvas, portrait ? "WatchDoublePopupDonePort" : "WatchDoublePopupDone");
    MakeWindow(popup, size, "Nice Work, Boss!", "\U0001F4B0");
    MakeClose(popup, size).onClick().AddListener([&bird] { bird.OnCloseWatchDoublePopupDone(); });
    kit::LabelledButton ok = kit::MakeLabelledButton(popup, "Collect", "Collect", {240.0f, 76.0f}, kit::palette::BarFill);
    kit::RectOf(ok.object).Place({0.5f, 0.5f}, {0.0f, size.y * 0.5f - 60.0f}, {240.0f, 76.0f});
    ok.button.onClick().AddListener([&bird] { bird.OnCloseWatchDoublePopupDone(); });
    popup.SetActive(false);
    return popup;
}

// Turns the card indices of the table into handles. The result keeps the table's order and length:
// an index without a card logs a warning and leaves an empty handle in its place, so users of the
// list must check each handle. Without the landscape row, every entry comes out empty.
std::vector<engine::Handle<game::GeneratorScript>> GateCards(const engine::Scene& scene, const BonusData& data) {
    std::vector<engine::Handle<game::GeneratorScript>> cards;
    engine::SceneObject* row = scene.Find(game::object_paths::GeneratorsLandScape);
    for (int32_t index : data.generators) {
        engine::SceneObject* card = row ? row->Child(static_cast<size_t>(index)) : nullptr;
        auto* script = card ? card->GetComponent<game::GeneratorScript>() : nullptr;
        if (!script) engine::Log::Warning("bonus gate lists card " + std::to_string(index) + ", which the world does not have");
        cards.push_back(script ? script->GetHandle<game::GeneratorScript>() : engine::Handle<game::GeneratorScript>{});
    }
    return cards;
}

}  // namespace

// Index 0 is landscape and 1 is portrait in each per-copy array and popup list filled here; the
// loop's order keeps them in step.
void BuildBonuses(engine::Scene& scene, const WorldParts& parts, const BonusData& data, const EffectTemplates& effects) {
    engine::SceneObject& root = scene.CreateObject("Bonuses");
    auto& coin = root.AddChild("Coin").AddComponent<game::BonusController>();
    auto& bird = root.AddChild("Bird").AddComponent<game::FlyingBonusManager>();
    // Looked up once for both bonuses, so a missing card is reported once and not twice.
    const auto cards = GateCards(scene, data);
    coin.generators = cards;
    coin.randomCoin = data.coinPayouts;
    coin.delayTimeCoin = data.coinWaits;
    coin.timeCoin = data.coinCountdowns;
    coin.timeMoveCoin = data.coinRoll;
    coin.coinPrefab = effects.coinBurst;
    coin.glyxPrefab = effects.floatingText;
    bird.generators = cards;
    bird.delayTimeCoin = data.birdWaits;
    bird.timeCoin = data.birdCountdowns;
    bird.timeMoveCoin = data.birdFlight;
    bird.MoneyManagerObj = parts.wallet.GetHandle<game::MoneyManager>();

    const engine::Device& device = scene.GetEngine().GetDevice();
    // The same rule decides for the strips and the popups, so the two canvases of a copy agree on
    // whether they show at the start.
    const bool landscapeShows = game::OrientationRule::AtStart(device.orientation(), device.screen()) == game::ScreenCopy::Landscape;
    for (size_t k = 0; k < 2; ++k) {
        const bool portrait = k == 1;
        engine::SceneObject& canvas =
            kit::MakeCanvas(root, portrait ? "Portrait" : "LandScape",
                            portrait ? engine::CanvasOrientation::Portrait : engine::CanvasOrientation::Landscape, kStripSortOrder);
        // True for exactly one copy: with landscape showing, the landscape canvas is enabled
        // (false != true) and the portrait one disabled (true != true). The objects of the hidden
        // copy still exist and are wired.
        if (auto* stripCanvas = canvas.GetComponent<engine::Canvas>()) stripCanvas->SetEnabled(portrait != landscapeShows);
        // The coin rolls left to right along the bottom; the bird flies right to left, high up.
        const float width = portrait ? 720.0f : 1280.0f;
        // Negative y moves up from the bottom edge. Portrait also has to clear the bottom bar,
        // hence its height on top of the margin of 8.
        const Vec2 coinAt{0.0f, portrait ? -kit::kPortraitBottomBarHeight - 8.0f : -8.0f};
        // Rolls from -48, out of sight, to a marker one coin width before the right edge, 1184 in
        // landscape, so the coin ends up in view.
        const Strip coinStrip = MakeStrip(canvas, "CoinStrip", {0.5f, 1.0f}, coinAt, {width, 110.0f}, "Coin", "\U0001FA99",
                                          -kMoverSize * 0.5f, width - kMoverSize);
        const Vec2 birdAt{0.0f, portrait ? 250.0f : 120.0f};
        // Flies from beyond the right edge to beyond the left one, 1328 to -48 in landscape, so
        // the bird enters and leaves unseen.
        const Strip birdStrip = MakeStrip(canvas, "BirdStrip", {0.5f, 0.0f}, birdAt, {width, 110.0f}, "Bird", "\U0001F985",
                                          width + kMoverSize * 0.5f, -kMoverSize * 0.5f);
        coin.BottomBunos[k] = coinStrip.strip.GetHandle();
        coin.coinObj[k] = coinStrip.mover.GetHandle();
        coin.coinRef[k] = coinStrip.marker.GetHandle();
        bird.BottomBunos[k] = birdStrip.strip.GetHandle();
        bird.BirdObj[k] = birdStrip.mover.GetHandle();
        bird.BirdRef[k] = birdStrip.marker.GetHandle();

        // A tap pays once a roll: the button hides both strips after the payout.
        engine::SceneObject* coinObject = &coinStrip.mover;
        // The listener keeps a handle, not the pointer, so a tap after the coin is destroyed does
        // nothing.
        const auto coinHandle = coinObject->GetHandle();
        coinStrip.button.onClick().AddListener([&coin, coinHandle] {
            engine::SceneObject* tapped = coinHandle.Get();
            if (!tapped) return;
            coin.OnBonusCoins(*tapped);
            for (const auto& strip : coin.BottomBunos) {
                if (engine::SceneObject* s = strip.Get()) s->SetActive(false);
            }
        });
        birdStrip.button.onClick().AddListener([&bird] { bird.OnBonusCoins(); });

        engine::SceneObject& popups =
            kit::MakeCanvas(root, portrait ? "PopupsPortrait" : "PopupsLandScape",
                            portrait ? engine::CanvasOrientation::Portrait : engine::CanvasOrientation::Landscape, kPopupSortOrder);
        if (auto* popupCanvas = popups.GetComponent<engine::Canvas>()) popupCanvas->SetEnabled(portrait != landscapeShows);
        bird.WatchDoublePopup.push_back(Offer(popups, portrait, bird).GetHandle());
        bird.WatchDoublePopupDone.push_back(Result(popups, portrait, bird).GetHandle());
    }
}

}  // namespace scenes
