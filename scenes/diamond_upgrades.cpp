/*
 * Builds the diamond upgrade list and its cards in the upgrades screen. BuildDiamondUpgrades finds
 * the wallet, adds the list component and fills in its wallet handle, row tables and colours. It
 * then finds the GameManager component and, for each orientation, passes the diamond tab to
 * FillTab, which makes a scroll view and calls MakeCard once per row. The card handles go back
 * into the list component, one vector per orientation, so that component can reach the parts by
 * their child names. The wallet, and for the cards the manager with its tabs, must already be in
 * the scene.
 */
#include "scenes/diamond_upgrades.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/common/object_paths.h"
#include "game/economy/game_manager.h"
#include "game/economy/money_manager.h"
#include "game/progression/gold_up_grade_script.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;
using ObjectHandle = engine::Handle<engine::SceneObject>;
using Gold = game::GoldUpGradeScript;

// Zero-based index into the manager's tab vectors. A vector with two entries or fewer has no such
// tab, and that orientation then gets no cards.
constexpr size_t kDiamondTab = 2;
constexpr engine::Color kAvailable = engine::Color::FromBytes(61, 190, 90);
// Differs from kShownColour by a single step of red, 110 against 111, so the two look alike and
// are still unequal. Keep them unequal when recolouring.
constexpr engine::Color kNotAvailable = engine::Color::FromBytes(110, 104, 120);
// Painted when the list comes up: not the unaffordable colour, so cards affordable at a world
// start do not light the badge (and switch the tab) every time.
constexpr engine::Color kShownColour = engine::Color::FromBytes(111, 104, 120);
constexpr engine::Color kRow = engine::Color::FromBytes(20, 16, 26);

// The action words and values of the rows: x3 to x501 multipliers, the claim, three warps.
const std::vector<std::string> kWords = {"",
                                         "",
                                         Gold::kMultiplier,
                                         Gold::kMultiplier,
                                         Gold::kMultiplier,
                                         Gold::kMultiplier,
                                         Gold::kMultiplier,
                                         Gold::kClaimWithnoReset,
                                         Gold::kTimeWarp,
                                         Gold::kTimeWarp,
                                         Gold::kTimeWarp,
                                         "",
                                         "",
                                         "",
                                         "",
                                         "",
                                         "",
                                         "",
                                         ""};
// Lines up with kWords entry by entry, 19 in each, so a row must be inserted or removed in both.
// Row 6 pairs the multiplier word with 501, row 7 the claim with 0, and rows 8 to 10 the time warp
// with 0, 1 and 2.
const std::vector<double> kValues = {0, 0, 3, 12, 27, 99, 501, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0};
const std::vector<std::string> kIcons = {"\U0001F4C8", "\U0001F3A9", "\u231B"};

// Sizes for one orientation, in canvas units. Every width inside a card is derived from these, so
// changing a tab means changing only its constant.
struct TabMetrics {
    Vec2 area;
    float rowHeight;
    float font;
};
constexpr TabMetrics kLandscapeTab{{948.0f, 416.0f}, 96.0f, 22.0f};
constexpr TabMetrics kPortraitTab{{648.0f, 716.0f}, 132.0f, 23.0f};

// Hands back the object it was given, so that a child can be created, placed and bound to a
// reference in one expression.
engine::SceneObject& Placed(engine::SceneObject& object, Vec2 anchor, Vec2 position, Vec2 size) {
    kit::RectOf(object).Place(anchor, position, size);
    return object;
}

// A card as the list finds its parts: "Icon/Icon", "Black/Text01" (title), "Black/Text02"
// (description) and "BuyBtn" holding its price at "Text02".
ObjectHandle MakeCard(engine::SceneObject& list, size_t i, const TabMetrics& m, bool portrait) {
    // The card is 24 narrower than the tab area: 924 in landscape and 624 in portrait.
    const Vec2 size{m.area.x - 24.0f, m.rowHeight};
    engine::Image& background = kit::MakePanel(list, "Card" + std::to_string(i), size, kRow);
    background.SetCornerRadius(10.0f);
    engine::SceneObject& card = background.gameObject();
    constexpr float kPad = 8.0f;
    const float inner = size.y - 2.0f * kPad;
    // The icon is as tall as the padded card in landscape, 96 - 16 = 80, but only 0.6 of that
    // height in portrait, 116 * 0.6 = 69.6, which leaves the narrower card more room for text.
    const float iconSize = portrait ? inner * 0.6f : inner;
    engine::Image& iconBack = kit::MakePanel(card, "Icon", {iconSize, iconSize}, kit::palette::Panel);
    iconBack.SetSprite("circle");
    Placed(iconBack.gameObject(), {0.0f, 0.5f}, {kPad, 0.0f}, {iconSize, iconSize});
    engine::Image& icon = kit::MakeStretched(iconBack.gameObject(), "Icon", engine::Insets::All(iconSize * 0.14f))
                              .AddComponent<engine::Image>(engine::Color::White());
    // The icon is only a picture, so it must not catch pointer input.
    icon.SetRaycastTarget(false);
    const Vec2 button{portrait ? 170.0f : 190.0f, portrait ? 56.0f : inner - 8.0f};
    // The four pads are the card's two ends and the gaps on both sides of the texts. Landscape
    // gives 924 - 80 - 190 - 32 = 622, portrait 624 - 69.6 - 170 - 32 = 352.4.
    const float textWidth = size.x - iconSize - button.x - 4.0f * kPad;
    engine::SceneObject& texts = Placed(card.AddChild("Black"), {0.0f, 0.5f}, {iconSize + 2.0f * kPad, 0.0f}, {textWidth, inner});
    engine::Text& title = kit::MakeText(texts, "Text01", "", {textWidth, inner * 0.38f}, m.font);
    // Title and description take 0.38 and 0.62 of the inner height from opposite ends, so together
    // they fill it without overlapping. Change the two shares together.
    Placed(title.gameObject(), {0.0f, 0.0f}, {}, {textWidth, inner * 0.38f});
    title.SetBold(true);
    title.SetColor(kit::palette::Accent);
    engine::Text& description = kit::MakeText(texts, "Text02", "", {textWidth, inner * 0.62f}, m.font * 0.8f);
    Placed(description.gameObject(), {0.0f, 1.0f}, {}, {textWidth, inner * 0.62f});
    for (engine::Text* t : {&title, &description}) {
        t->SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
        t->SetBestFit(true);
    }
    engine::Image& face = kit::MakePanel(card, "BuyBtn", button, kNotAvailable);
    face.SetCornerRadius(10.0f);
    face.gameObject().AddComponent<engine::Button>();
    Placed(face.gameObject(), {1.0f, 0.5f}, {-kPad, 0.0f}, button);
    engine::Text& price = kit::MakeText(face.gameObject(), "Text02", "", button, m.font * 0.9f);
    kit::RectOf(price.gameObject()).SetStretch();
    price.SetColor(engine::Color::White());
    price.SetBestFit(true);
    // The price is stretched over the whole button face, so it has to let taps through to the
    // button.
    price.SetRaycastTarget(false);
    // The row count comes from the list component, not from kWords, so an index past the table is
    // checked with an empty word instead of reading out of bounds. A card without an action is
    // hidden but still returned, which keeps each handle's position equal to its row number.
    card.SetActive(Gold::HasAction(i < kWords.size() ? kWords[i] : std::string()));
    return card.GetHandle();
}

// Hides the tab's "Empty" child if there is one, then builds scroll view, content and cards in row
// order. Each call adds another "Scroll" child, so call it once per tab.
std::vector<ObjectHandle> FillTab(engine::SceneObject& tab, size_t rows, const TabMetrics& m, bool portrait) {
    if (engine::SceneObject* empty = tab.Child("Empty")) empty->SetActive(false);
    engine::SceneObject& scroll = kit::MakeStretched(tab, "Scroll");
    auto& view = scroll.AddComponent<engine::ScrollView>(engine::ScrollAxis::Vertical);
    // Starts with no height because the layout group below fits its height to the cards. Adding a
    // row therefore needs no size change here.
    engine::SceneObject& content = kit::MakeElement(scroll, "Content", {m.area.x, 0.0f});
    auto& list = content.AddComponent<engine::LayoutGroup>(engine::LayoutKind::Vertical);
    list.SetSpacing(8.0f);
    list.SetChildAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Top);
    list.SetFit(engine::LayoutFit::Height);
    view.SetContent(content);
    std::vector<ObjectHandle> cards;
    for (size_t i = 0; i < rows; ++i) cards.push_back(MakeCard(content, i, m, portrait));
    return cards;
}

}  // namespace

void BuildDiamondUpgrades(engine::Scene& scene) {
    engine::SceneObject* walletObject = scene.Find(game::object_paths::MoneyManager);
    game::MoneyManager* wallet = walletObject ? walletObject->GetComponent<game::MoneyManager>() : nullptr;
    // Checked before anything is created, so a world without a wallet is left unchanged.
    if (!wallet) {
        engine::Log::Error("diamond upgrades left out: the world has no wallet");
        return;
    }
    engine::SceneObject* upgrades = scene.Find("Upgrades");
    // An existing "Upgrades" object is reused, so the list joins whatever is already under it.
    engine::SceneObject& holder = upgrades ? *upgrades : scene.CreateObject("Upgrades");
    auto& list = holder.AddChild("GoldUpgradeManager").AddComponent<Gold>();
    list.MoneyManagerObj = wallet->GetHandle<game::MoneyManager>();
    list.nameString = kWords;
    list.numProfit = kValues;
    list.btnIcon = kIcons;
    list.availToBuy = kAvailable;
    list.notAvailToBuy = kNotAvailable;
    list.notAvailToBuyBoarder = kShownColour;

    engine::SceneObject* managerObject = scene.Find(game::object_paths::GameManager);
    game::GameManager* manager = managerObject ? managerObject->GetComponent<game::GameManager>() : nullptr;
    // By now the list component exists with its tables and wallet handle. Returning here leaves it
    // in the scene with its two card vectors not filled.
    if (!manager) {
        engine::Log::Warning("diamond upgrades: no main screen, so the list has no cards");
        return;
    }
    // The component's own cost table decides how many cards are made; nothing here sets it.
    const size_t rows = list.upgradeCost.size();
    for (const bool portrait : {false, true}) {
        const auto& tabs = portrait ? manager->UpgradeScreenPort : manager->UpgradeScreen;
        engine::SceneObject* tab = kDiamondTab < tabs.size() ? tabs[kDiamondTab].Get() : nullptr;
        // A missing tab skips only its own orientation; the other one still gets its cards.
        if (!tab) continue;
        (portrait ? list.GoldUpgradeObjectPort : list.GoldUpgradeObject) =
            FillTab(*tab, rows, portrait ? kPortraitTab : kLandscapeTab, portrait);
    }
}

}  // namespace scenes
