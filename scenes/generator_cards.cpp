/*
 * Builds the business cards of one world from its catalogue table, in a landscape and a portrait
 * copy that share a single card component. The loading BuildGeneratorCards checks the table and
 * gives null when it cannot be used; otherwise it passes the catalogue to the overload that makes
 * the canvases and walks the rows. For each row BuildCopy makes the elements of either copy,
 * SetAuthoredValues fills the component, and Bind gives it handles to the elements and routes
 * their clicks back to it. The component sits on the landscape panel, so orientations are switched
 * by canvas flags and not by deactivating objects.
 */
#include "scenes/generator_cards.h"

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "game/common/orientation_rule.h"
#include "game/economy/generator_script.h"
#include "game/economy/main_generator_script.h"
#include "game/economy/money_manager.h"
#include "scenes/data_folder.h"
#include "scenes/ui_kit/fill_bar.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;

constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr const char* kLockIcon = "\U0001F512";

// Sizes of one card copy; the two orientations differ only in these.
struct CardMetrics {
    // Width and height. The height must hold half a pad, the name, half a pad, the cycle bar,
    // three quarters of a pad and the button row: 4 + 28 + 4 + 34 + 6 + 32 = 108 of 112 in
    // landscape, 5 + 36 + 5 + 44 + 7.5 + 42 = 139.5 of 150 in portrait.
    Vec2 card;
    float pad;
    // Side of the square run button. With the pad before it, it has to end left of `column`: 8 +
    // 84 = 92 against 104 in landscape, 10 + 116 = 126 against 140 in portrait.
    float icon;
    float column;  // x where the name, bars and buttons start
    float nameHeight;
    float barHeight;
    float rowHeight;
    float timeWidth;
    float nameFont;
    float textFont;
    float smallFont;
};

// The values follow the field order of CardMetrics; nearly all are plain floats, so a swapped pair
// still compiles. The width fills the grid's row: two cards of 616, a gap of 16 and side paddings
// of 16 make 1280.
constexpr CardMetrics kLandscape{{616.0f, 112.0f}, 8.0f, 84.0f, 104.0f, 28.0f, 34.0f, 32.0f, 116.0f, 22.0f, 20.0f, 16.0f};
// A width of 700 leaves exactly the column's padding of 10 on either side of the 720 wide scroll
// content.
constexpr CardMetrics kPortrait{{700.0f, 150.0f}, 10.0f, 116.0f, 140.0f, 36.0f, 44.0f, 42.0f, 130.0f, 28.0f, 26.0f, 20.0f};

// The elements of one copy of a card that the card component writes.
struct CardCopy {
    // The card's panel. Like the other pointers here it serves the build only; what has to last is
    // stored by Bind as a handle.
    engine::SceneObject* root = nullptr;
    engine::Button* buyBtn = nullptr;
    engine::Image* IconnBg = nullptr;
    engine::Text* levelText = nullptr;
    engine::Image* fillLevel = nullptr;
    engine::Text* cardName = nullptr;
    engine::Image* fillbar = nullptr;
    engine::SceneObject* fillBarAnim = nullptr;
    engine::Text* itemAmountText = nullptr;
    // Bind gives this object to the card, while upButton beside it is used just to attach the
    // click listener. lockObj and lockButton are split the same way.
    engine::SceneObject* upBtn = nullptr;
    engine::Button* upButton = nullptr;
    engine::Text* textMultiplier = nullptr;
    engine::Text* upTextAmount = nullptr;
    engine::Text* textTime = nullptr;
    engine::SceneObject* lockObj = nullptr;
    engine::Button* lockButton = nullptr;
    engine::Text* titleName = nullptr;
    engine::Text* startAmountText = nullptr;
};

// The anchor is a fraction of the parent, {0, 0} being its top left with y growing downwards, and
// also the point of the element that is placed. So {1, 0} with x = -pad puts the element's right
// edge one pad inside the parent's right edge.
engine::SceneObject& Placed(engine::SceneObject& object, Vec2 anchor, Vec2 position, Vec2 size) {
    kit::RectOf(object).Place(anchor, position, size);
    return object;
}

// Best fit is on, so a long name or a large amount shrinks into its box; `size` is therefore a
// limit to lay out against, and `font` the size wanted.
engine::Text& PlacedText(engine::SceneObject& parent, std::string name, std::string text, Vec2 anchor, Vec2 position, Vec2 size, float font,
                         engine::HorizontalAlignment align = engine::HorizontalAlignment::Center) {
    engine::Text& label = kit::MakeText(parent, std::move(name), std::move(text), size, font);
    Placed(label.gameObject(), anchor, position, size);
    label.SetAlignment(align, engine::VerticalAlignment::Middle);
    label.SetBestFit(true);
    return label;
}

// One copy of a card; `suffix` is "" for the landscape copy and "Port" for the portrait one.
CardCopy BuildCopy(engine::SceneObject& parent, const game::AuthoredGenerator& g, const std::string& suffix, const CardMetrics& m) {
    // The panel is added to `parent` once per call, so calling this in catalogue order makes card
    // i child i. Texts that depend on the game's state start empty or with a placeholder, and the
    // returned pointers are how the card gets to write them.
    CardCopy c;
    engine::Image& panel = kit::MakePanel(parent, g.object + suffix, m.card, kit::palette::Panel);
    engine::SceneObject& card = panel.gameObject();
    c.root = &card;
    const float width = m.card.x;
    // What is left for the name, the bar and the bottom row: 616 - 104 - 8 = 504 in landscape, 700
    // - 140 - 10 = 550 in portrait.
    const float columnWidth = width - m.column - m.pad;

    // The run button is the icon; the level sits on it and the milestone bar below it.
    engine::SceneObject& buy = kit::MakeElement(card, "buyBtn" + suffix, {m.icon, m.icon});
    Placed(buy, {0.0f, 0.0f}, {m.pad, m.pad * 0.75f}, {m.icon, m.icon});
    c.buyBtn = &buy.AddComponent<engine::Button>();
    // Starts in the idle colour, the same one SetAuthoredValues gives the card as iconColor.
    c.IconnBg = &kit::MakeBackdrop(buy, "IconnBg" + suffix, g.colors.idle);
    c.IconnBg->SetSprite("circle");
    engine::Image& icon = kit::MakeStretched(buy, "Icon_Anim", engine::Insets::All(m.icon * 0.14f))
                              .AddComponent<engine::Image>(engine::Color::White(), g.icon);
    // The icon lies over the button's backdrop; as it is no raycast target, a click on it goes to
    // the button.
    icon.SetRaycastTarget(false);
    c.levelText = &PlacedText(buy, "levelText" + suffix, "", {0.5f, 1.0f}, {}, {m.icon * 0.7f, m.smallFont + 6.0f}, m.smallFont);
    c.levelText->SetBold(true);
    kit::FillBar milestones = kit::MakeFillBar(card, "fillLevel" + suffix, {m.icon, m.pad + 2.0f});
    // Anchored to the card's bottom edge. In landscape the bar is 10 high and ends 4 above that
    // edge, so it spans 98 to 108, clear of the run button, which ends at 6 + 84 = 90.
    Placed(milestones.object, {0.0f, 1.0f}, {m.pad, -m.pad * 0.5f}, {m.icon, m.pad + 2.0f});
    milestones.fill.SetColor(kit::palette::Accent);
    c.fillLevel = &milestones.fill;

    c.cardName = &PlacedText(card, "card_nameLand" + suffix, g.displayName, {0.0f, 0.0f}, {m.column, m.pad * 0.5f},
                             {columnWidth - m.timeWidth, m.nameHeight}, m.nameFont, engine::HorizontalAlignment::Left);
    c.cardName->SetBold(true);

    // The cycle bar with the profit of one cycle on it; the glow shows over a full bar of a fast cycle.
    const float barY = m.pad * 0.5f + m.nameHeight + m.pad * 0.5f;
    kit::FillBar bar = kit::MakeFillBar(card, "fillbar" + suffix, {columnWidth, m.barHeight});
    Placed(bar.object, {0.0f, 0.0f}, {m.column, barY}, {columnWidth, m.barHeight});
    c.fillbar = &bar.fill;
    engine::Image& glow = kit::MakeBackdrop(bar.background.gameObject(), "fillBarAnim" + suffix, kit::palette::Accent.WithAlpha(0.45f));
    glow.SetSprite("rounded");
    // Half the height gives fully round ends: a radius of 17 on the landscape bar of 34.
    glow.SetCornerRadius(m.barHeight * 0.5f);
    glow.SetRaycastTarget(false);
    glow.gameObject().SetActive(false);
    c.fillBarAnim = &glow.gameObject();
    c.itemAmountText = &kit::MakeText(bar.object, "itemAmountText" + suffix, "", {columnWidth, m.barHeight}, m.textFont);
    // Stretching takes over from the size passed to MakeText, so the label covers the bar whatever
    // its size.
    kit::RectOf(c.itemAmountText->gameObject()).SetStretch();
    c.itemAmountText->SetBold(true);

    // The level-up button with the count and the price of the pending purchase, and the countdown.
    const float rowY = barY + m.barHeight + m.pad * 0.75f;
    // Leaves one pad before the countdown. In landscape 504 - 116 - 8 = 380, so the button ends at
    // 104 + 380 = 484 and the countdown box begins at 616 - 8 - 116 = 492.
    const float upWidth = columnWidth - m.timeWidth - m.pad;
    engine::Image& up = kit::MakePanel(card, "upBtn" + suffix, {upWidth, m.rowHeight}, kGrey);
    Placed(up.gameObject(), {0.0f, 0.0f}, {m.column, rowY}, {upWidth, m.rowHeight});
    c.upButton = &up.gameObject().AddComponent<engine::Button>();
    c.upButton->SetTargetGraphic(up);
    // A white tint leaves the panel's own colour as it is, so the disabled button shows whatever
    // colour the panel has been given.
    c.upButton->SetDisabledColor(engine::Color::White());
    c.upBtn = &up.gameObject();
    // Count and price take 22% and 72% of the button, with a pad at either end: 83.6 + 273.6 + 16
    // = 373.2 of 380 in landscape, so the two texts do not meet.
    c.textMultiplier = &PlacedText(up.gameObject(), "textMultiplier" + suffix, "x1", {0.0f, 0.5f}, {m.pad, 0.0f},
                                   {upWidth * 0.22f, m.rowHeight}, m.smallFont, engine::HorizontalAlignment::Left);
    c.textMultiplier->SetColor(engine::Color::Black());
    c.upTextAmount = &PlacedText(up.gameObject(), "upTextAmount" + suffix, "", {1.0f, 0.5f}, {-m.pad, 0.0f}, {upWidth * 0.72f, m.rowHeight},
                                 m.textFont, engine::HorizontalAlignment::Right);
    c.upTextAmount->SetColor(engine::Color::Black());
    c.upTextAmount->SetBold(true);
    engine::Image& timeBox = kit::MakePanel(card, "timeBox" + suffix, {m.timeWidth, m.rowHeight}, kit::palette::BarBack);
    Placed(timeBox.gameObject(), {1.0f, 0.0f}, {-m.pad, rowY}, {m.timeWidth, m.rowHeight});
    c.textTime = &kit::MakeText(timeBox.gameObject(), "textTime" + suffix, "00:00:00", {m.timeWidth, m.rowHeight}, m.textFont);
    kit::RectOf(c.textTime->gameObject()).SetStretch();

    // The cover of a locked card is its unlock button; the card colours it by affordability.
    engine::Image& cover = kit::MakePanel(card, "lockObj" + suffix, m.card, g.colors.disabled);
    kit::RectOf(cover.gameObject()).SetStretch();
    c.lockButton = &cover.gameObject().AddComponent<engine::Button>();
    // The card colours the cover by affordability itself; the button must not tint it as well.
    c.lockButton->SetDisabledColor(engine::Color::White());
    c.lockObj = &cover.gameObject();
    engine::Image& lockIcon = kit::MakeElement(cover.gameObject(), "LockIcon" + suffix, {m.icon, m.icon})
                                  .AddComponent<engine::Image>(engine::Color(1.0f, 1.0f, 1.0f, 0.55f), g.icon);
    Placed(lockIcon.gameObject(), {0.0f, 0.5f}, {m.pad * 2.0f, 0.0f}, {m.icon, m.icon});
    lockIcon.SetRaycastTarget(false);
    // Keeps the lock icon's space free on both sides so that the text stays centred. In landscape
    // 616 - 2 * (84 + 24) = 400, from x = 108 to 508, while the icon ends at 16 + 84 = 100.
    const float lockTextWidth = width - 2.0f * (m.icon + m.pad * 3.0f);
    // The cover holds three lines: the title at the top, the caption in the middle and the price
    // at the bottom. In portrait each has 150 / 3 = 50 to go by.
    const float third = m.card.y / 3.0f;
    c.titleName = &PlacedText(cover.gameObject(), "gen_titleNameLand" + suffix, g.displayName, {0.5f, 0.0f}, {0.0f, m.pad * 0.5f},
                              {lockTextWidth, third}, m.nameFont);
    c.titleName->SetBold(true);
    c.titleName->SetColor(engine::Color::Black());
    engine::Text& caption = PlacedText(cover.gameObject(), "Caption" + suffix, std::string(kLockIcon) + " Unlock", {0.5f, 0.5f}, {},
                                       {lockTextWidth, third * 0.8f}, m.smallFont);
    caption.SetColor(engine::Color::Black());
    c.startAmountText = &PlacedText(cover.gameObject(), "startAmountText" + suffix, "", {0.5f, 1.0f}, {0.0f, -m.pad * 0.5f},
                                    {lockTextWidth, third}, m.nameFont);
    c.startAmountText->SetBold(true);
    c.startAmountText->SetColor(engine::Color::Black());
    return c;
}

// Stores the elements in pairs, the landscape one in a field and the portrait one in its twin.
// Both have the same type, so a mix-up compiles and would leave one orientation without its
// updates. New elements need a line for each copy.
void Bind(game::GeneratorScript& card, const CardCopy& land, const CardCopy& port) {
    card.fillBarAnim = land.fillBarAnim->GetHandle();
    card.fillBarAnimPort = port.fillBarAnim->GetHandle();
    card.fillbar = land.fillbar->GetHandle<engine::Image>();
    card.fillbarPort = port.fillbar->GetHandle<engine::Image>();
    card.lockObj = land.lockObj->GetHandle();
    card.lockObjPort = port.lockObj->GetHandle();
    card.fillLevel = land.fillLevel->GetHandle<engine::Image>();
    card.fillLevelPort = port.fillLevel->GetHandle<engine::Image>();
    card.upBtn = land.upBtn->GetHandle();
    card.upBtnPort = port.upBtn->GetHandle();
    card.buyBtn = land.buyBtn->GetHandle<engine::Button>();
    card.buyBtnPort = port.buyBtn->GetHandle<engine::Button>();
    card.IconnBg = land.IconnBg->GetHandle<engine::Image>();
    card.IconnBgPort = port.IconnBg->GetHandle<engine::Image>();
    card.textMultiplier = land.textMultiplier->GetHandle<engine::Text>();
    card.textMultiplierPort = port.textMultiplier->GetHandle<engine::Text>();
    card.textTime = land.textTime->GetHandle<engine::Text>();
    card.textTimePort = port.textTime->GetHandle<engine::Text>();
    card.startAmountText = land.startAmountText->GetHandle<engine::Text>();
    card.startAmountTextPort = port.startAmountText->GetHandle<engine::Text>();
    card.itemAmountText = land.itemAmountText->GetHandle<engine::Text>();
    card.itemAmountTextPort = port.itemAmountText->GetHandle<engine::Text>();
    card.levelText = land.levelText->GetHandle<engine::Text>();
    card.levelTextPort = port.levelText->GetHandle<engine::Text>();
    card.upTextAmount = land.upTextAmount->GetHandle<engine::Text>();
    card.upTextAmountPort = port.upTextAmount->GetHandle<engine::Text>();
    card.card_nameLand = land.cardName->GetHandle<engine::Text>();
    card.card_nameLandPort = port.cardName->GetHandle<engine::Text>();
    // The twin of this field is gen_titleNamePort, without the "Land" that card_nameLandPort above
    // keeps.
    card.gen_titleNameLand = land.titleName->GetHandle<engine::Text>();
    card.gen_titleNamePort = port.titleName->GetHandle<engine::Text>();

    // The listeners hold a handle and look the card up on each click; once the card is gone, Get
    // gives null and the click does nothing. A captured reference would dangle instead.
    const auto handle = card.GetHandle<game::GeneratorScript>();
    // Both copies call the same component, so what is bought in one orientation is bought in the
    // other too.
    for (const CardCopy* copy : {&land, &port}) {
        copy->buyBtn->onClick().AddListener([handle] {
            if (auto* c = handle.Get()) c->OnBuy();
        });
        copy->upButton->onClick().AddListener([handle] {
            if (auto* c = handle.Get()) c->OnUpgradeEarningCyle();
        });
        copy->lockButton->onClick().AddListener([handle] {
            if (auto* c = handle.Get()) c->OnUnlockItem();
        });
    }
}

// A "MULTIPLIER X" badge: a pill with its text as a child.
engine::SceneObject& AddBadge(engine::SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, float font) {
    engine::Image& pill = kit::MakePanel(parent, name, size, kit::palette::Accent);
    // Anchored at the parent's top right, so the x of `position` is negative: the distance kept
    // from the right edge.
    Placed(pill.gameObject(), {1.0f, 0.0f}, position, size);
    engine::Text& text = kit::MakeText(pill.gameObject(), "Text", "", size, font);
    kit::RectOf(text.gameObject()).SetStretch();
    text.SetColor(engine::Color::Black());
    text.SetBold(true);
    text.SetBestFit(true);  // a larger factor shrinks rather than spills past the pill
    pill.gameObject().SetActive(false);
    return pill.gameObject();
}

}  // namespace

// Go by the values here, not by the field names: basicCost receives the base profit and
// upgradeAmount the base price. `index` is the row's place in the catalogue. No element is
// touched, so this does not depend on Bind.
void SetAuthoredValues(game::GeneratorScript& card, const game::AuthoredGenerator& g, int index) {
    card.num_generator = index;
    card.levelItem = g.level;
    card.isActiveGen = g.unlocked;
    card.basicCost = g.baseProfit;
    card.percentIncrease = g.growthRate;
    card.upgradeAmount = g.basePrice;
    card.basicTime = g.cycleSeconds;
    card.colorAvail = g.colors.available;
    card.iconColor = g.colors.idle;
    card.iconColor_Buying = g.colors.running;
    card.readycolorBuy = g.colors.ready;
    card.OnDisableCardColor = g.colors.disabled;
}

// Gives null in three cases: no table, a table that does not load, and a table that names another
// world. The checks come before the first object is created, so the scene is then unchanged.
// Callers have to cope with null.
game::MainGeneratorScript* BuildGeneratorCards(engine::Scene& scene, game::MoneyManager& wallet) {
    const std::filesystem::path file = DataFolder() / "generators" / (wallet.worldName + ".json");
    std::error_code ec;
    // This overload of exists reports through `ec` and does not throw; a path that cannot be
    // queried gives false and ends in the same warning.
    if (!std::filesystem::exists(file, ec)) {
        // A world whose businesses are not authored yet; not a broken table.
        engine::Log::Warning("no generator cards: " + file.string() + " does not exist");
        return nullptr;
    }
    engine::Result<game::GeneratorCatalogue> catalogue = game::GeneratorCatalogue::Load(file);
    if (!catalogue) {
        engine::Log::Error("generator cards left out: " + catalogue.message());
        return nullptr;
    }
    // The file is picked by the world's name, yet the table names its world as well. Comparing the
    // two keeps a table copied under another name from filling the wrong world.
    if (catalogue->world() != wallet.worldName) {
        engine::Log::Error("generator cards left out: " + file.string() + ": world: \"" + catalogue->world() + "\" is not \"" +
                           wallet.worldName + "\"");
        return nullptr;
    }
    return BuildGeneratorCards(scene, wallet, *catalogue);
}

// An empty catalogue still gives the canvases and the badges, just no cards, and main.gen is then
// not set. Unlike the loading overload, this one does not return null.
game::MainGeneratorScript* BuildGeneratorCards(engine::Scene& scene, game::MoneyManager& wallet,
                                               const game::GeneratorCatalogue& catalogue) {
    engine::SceneObject& generators = scene.CreateObject("Generators");
    auto& main = generators.AddComponent<game::MainGeneratorScript>();

    // Landscape: two columns of five below the top bar. The card components live here, so the
    // copies are shown by their canvases' enabled flags: a hidden copy keeps its cards running.
    engine::SceneObject& land = generators.AddChild("LandScape");
    auto& landCanvas = land.AddComponent<engine::Canvas>(engine::CanvasOrientation::Landscape);
    auto& grid = land.AddComponent<engine::LayoutGroup>(engine::LayoutKind::Grid);
    // Five rows take 5 * 112 + 4 * 8 = 592, which from the top padding of 104 ends at 696.
    grid.SetCellSize(kLandscape.card);
    grid.SetColumns(2);
    grid.SetSpacing(engine::Vec2{16.0f, 8.0f});
    grid.SetPadding({16.0f, 104.0f, 16.0f, 8.0f});
    grid.SetChildAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Top);

    // Portrait: one scrolling column below the top bar.
    engine::SceneObject& port = generators.AddChild("Portrait");
    auto& portCanvas = port.AddComponent<engine::Canvas>(engine::CanvasOrientation::Portrait);
    // Between the top bar and the menu bar, so the last card scrolls fully into view.
    constexpr float kScrollHeight = 1280.0f - 248.0f - kit::kPortraitBottomBarHeight;
    engine::SceneObject& scroll = kit::MakeElement(port, "ScrollPort", {720.0f, kScrollHeight});
    // The 248 is the one subtracted in kScrollHeight, which puts the lower edge at the top of the
    // bottom bar; change both together.
    Placed(scroll, {0.5f, 0.0f}, {0.0f, 248.0f}, {720.0f, kScrollHeight});
    auto& scrollView = scroll.AddComponent<engine::ScrollView>(engine::ScrollAxis::Vertical);
    // The height of zero is a start only: the column's height fit, set below, makes the content as
    // tall as its cards.
    engine::SceneObject& content = kit::MakeElement(scroll, "ContentPort", {720.0f, 0.0f});
    auto& column = content.AddComponent<engine::LayoutGroup>(engine::LayoutKind::Vertical);
    column.SetSpacing(10.0f);
    column.SetPadding(engine::Insets::All(10.0f));
    column.SetChildAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Top);
    column.SetFit(engine::LayoutFit::Height);
    scrollView.SetContent(content);

    // The badges: a landscape one on a small canvas of its own (the card row holds cards only),
    // in the gap under the top bar right of the earnings ticker's end; the portrait one under the
    // ticker, left of the tip button, where the boost row leaves room above the cards.
    engine::SceneObject& badgeLand = generators.AddChild("MultiplierLand");
    auto& badgeCanvas = badgeLand.AddComponent<engine::Canvas>(engine::CanvasOrientation::Landscape);
    // Spans y 83 to 103 and so ends just above the first card row at 104. As a child of the card
    // canvas it would be laid out as a grid cell. Landscape is entry 0 of totalMultiplier,
    // portrait entry 1.
    main.totalMultiplier.push_back(AddBadge(badgeLand, "MultiplierBadge", {-16.0f, 83.0f}, {116.0f, 20.0f}, 12.0f).GetHandle());
    // A child of the portrait canvas, so it shows and hides with it. It spans y 234 to 256, and
    // the unscrolled first card starts at 248 + 10 = 258.
    main.totalMultiplier.push_back(AddBadge(port, "MultiplierBadgePort", {-98.0f, 234.0f}, {200.0f, 22.0f}, 16.0f).GetHandle());

    const auto& authored = catalogue.generators();
    for (size_t i = 0; i < authored.size(); ++i) {
        const game::AuthoredGenerator& g = authored[i];
        // The three lists grow together, one entry per row, so entry i belongs to the card whose
        // num_generator is i.
        main.genNames_Code.push_back(g.code);
        main.genNamesString.push_back(g.displayName);
        main.genIcons.push_back(g.icon);
        const CardCopy landCopy = BuildCopy(land, g, "", kLandscape);
        const CardCopy portCopy = BuildCopy(content, g, "Port", kPortrait);
        // One component per row. A second one on the portrait panel would keep a level and a cycle
        // of its own for the same business.
        auto& card = landCopy.root->AddComponent<game::GeneratorScript>();
        card.mainGen = main.GetHandle<game::MainGeneratorScript>();
        card.getMoneyUnit = wallet.GetHandle<game::MoneyManager>();
        SetAuthoredValues(card, g, static_cast<int>(i));
        Bind(card, landCopy, portCopy);
        if (i == 0) main.gen = card.GetHandle<game::GeneratorScript>();
    }

    const engine::Device& device = scene.GetEngine().GetDevice();
    // Chosen once, from the device's state during the build. The landscape badge has a canvas of
    // its own and must be switched along with the cards.
    const bool landscape = game::OrientationRule::AtStart(device.orientation(), device.screen()) == game::ScreenCopy::Landscape;
    landCanvas.SetEnabled(landscape);
    badgeCanvas.SetEnabled(landscape);
    portCanvas.SetEnabled(!landscape);
    return &main;
}

}  // namespace scenes
