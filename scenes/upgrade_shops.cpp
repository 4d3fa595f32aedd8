/*
 * Builds the cash and Godfather upgrade shops of a world: their controllers, a card per table row
 * in both orientations, the buy-all and easy-buy buttons and the purchase confirmation.
 * Controllers are created first, because the buttons' listeners capture handles to them; the
 * helpers then return handles to the UI they made, which are stored in the controllers. Clicks
 * travel back through the captured handles, which are checked before use. Finally callbacks join
 * the shops to the generator cards, the tutorial and the main screen, so those must already be in
 * the scene.
 */
#include "scenes/upgrade_shops.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/common/object_paths.h"
#include "game/common/orientation_rule.h"
#include "game/economy/game_manager.h"
#include "game/economy/generator_script.h"
#include "game/economy/main_generator_script.h"
#include "game/economy/money_manager.h"
#include "game/progression/angel_up_grade_script.h"
#include "game/progression/angel_upgrade_list.h"
#include "game/progression/ez_buy_upgrade_script.h"
#include "game/progression/quick_buy_manager.h"
#include "game/progression/up_grade_script.h"
#include "game/progression/upgrade_master_script.h"
#include "game/shell/tutorial_manager.h"
#include "scenes/data_folder.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;
using ObjectHandle = engine::Handle<engine::SceneObject>;

constexpr int kPopupSortOrder = 45;
constexpr const char* kAllIcon = "\U0001F4BC";        // "All" and bonus cards
constexpr const char* kGodfatherIcon = "\U0001F3A9";  // Godfather cards without a single business
// An emoji string, handed to the image in the same argument where other calls pass a sprite name
// such as "circle".
constexpr const char* kEasyBuyIcon = "\U0001F6D2";
constexpr engine::Color kAvailable = engine::Color::FromBytes(61, 190, 90);
// Also the colour the buy buttons are built with, so they look unavailable from the start.
constexpr engine::Color kNotAvailable = engine::Color::FromBytes(110, 104, 120);
constexpr engine::Color kRow = engine::Color::FromBytes(20, 16, 26);

// The sizes of one orientation's tab. Nothing here measures the real panel: card widths and the
// height of the scrolling list are computed from area, so it has to be kept equal to what the main
// screen makes.
struct TabMetrics {
    Vec2 area;  // the tab panel the main screen made
    float rowHeight;
    float font;
};
constexpr TabMetrics kLandscapeTab{{948.0f, 416.0f}, 76.0f, 22.0f};
constexpr TabMetrics kPortraitTab{{648.0f, 716.0f}, 92.0f, 24.0f};

// Returns the object so that it can be created and placed in one expression. As used here, anchor
// y runs from 0 at the top to 1 at the bottom, and negative offsets move inwards from the right or
// bottom edge.
engine::SceneObject& Placed(engine::SceneObject& object, Vec2 anchor, Vec2 position, Vec2 size) {
    kit::RectOf(object).Place(anchor, position, size);
    return object;
}

// A failed read and a failed parse end the same way: the error is logged and empty tables are
// returned, so building the world goes on.
game::UpgradeTables ReadTables(const char* file) {
    const std::filesystem::path path = DataFolder() / "upgrades" / file;
    engine::Result<std::string> text = ReadTableText(path);
    if (!text) {
        engine::Log::Error("upgrades left out: " + text.message());
        return {};
    }
    engine::Result<game::UpgradeTables> tables = game::UpgradeTables::Parse(text.value(), path.string());
    if (!tables) {
        engine::Log::Error("upgrades left out: " + tables.message());
        return {};
    }
    return tables.value();
}

// A card as the shops find its parts: "Icon/Icon", "Black/Text01" (effect), "Black/Text02"
// (price) and "BuyBtn". Hidden until its shop deals it. Its parts are placed by anchors, not by a
// layout of its own: a world holds some 1,400 of these, and each layout would be visited every frame.
ObjectHandle MakeCard(engine::SceneObject& list, size_t i, const TabMetrics& m) {
    // The list centres its cards, so the 24 taken off leaves 12 on each side: 948 - 24 = 924 in
    // landscape.
    const Vec2 size{m.area.x - 24.0f, m.rowHeight};
    engine::Image& background = kit::MakePanel(list, "Card" + std::to_string(i), size, kRow);
    background.SetCornerRadius(10.0f);
    engine::SceneObject& card = background.gameObject();
    constexpr float kPad = 8.0f;
    // The height between the top and bottom pads, 76 - 16 = 60 in landscape and 92 - 16 = 76 in
    // portrait. It serves as the icon circle's diameter and as the height of the text block.
    const float inner = size.y - 2.0f * kPad;
    engine::Image& iconBack = kit::MakePanel(card, "Icon", {inner, inner}, kit::palette::Panel);
    iconBack.SetSprite("circle");
    Placed(iconBack.gameObject(), {0.0f, 0.5f}, {kPad, 0.0f}, {inner, inner});
    // The margin keeps the square picture within the circle: for a circle of 60 it is 8.4 on each
    // side, leaving 43.2.
    engine::Image& icon = kit::MakeStretched(iconBack.gameObject(), "Icon", engine::Insets::All(inner * 0.14f))
                              .AddComponent<engine::Image>(engine::Color::White());
    icon.SetRaycastTarget(false);
    const Vec2 button{140.0f, inner - 4.0f};
    // The four pads are the left edge, the gaps on both sides of the text, and the right edge. In
    // landscape 924 - 60 - 140 - 32 = 692, so the text runs from 76 to 768 and the button starts
    // at 776.
    const float textWidth = size.x - inner - button.x - 4.0f * kPad;
    engine::SceneObject& texts = Placed(card.AddChild("Black"), {0.0f, 0.5f}, {inner + 2.0f * kPad, 0.0f}, {textWidth, inner});
    // The effect hangs from the top edge and the price stands on the bottom one. Their shares of
    // 0.55 and 0.45 add up to the whole height, 33 + 27 = 60 in landscape, so they meet without
    // overlapping; change them together.
    engine::Text& effect = kit::MakeText(texts, "Text01", "", {textWidth, inner * 0.55f}, m.font);
    Placed(effect.gameObject(), {0.0f, 0.0f}, {}, {textWidth, inner * 0.55f});
    effect.SetBold(true);
    engine::Text& price = kit::MakeText(texts, "Text02", "", {textWidth, inner * 0.45f}, m.font * 0.9f);
    Placed(price.gameObject(), {0.0f, 1.0f}, {}, {textWidth, inner * 0.45f});
    // Both texts are empty now and get their content later, so best fit adapts the font to
    // whatever length arrives.
    for (engine::Text* t : {&effect, &price}) {
        t->SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
        t->SetBestFit(true);
    }
    // Unlike the buy-all button, this one gets no click listener here; its name has to stay as it
    // is for the shop to find it.
    kit::LabelledButton buy = kit::MakeLabelledButton(card, "BuyBtn", "Buy", button, kNotAvailable);
    Placed(buy.object, {1.0f, 0.5f}, {-kPad, 0.0f}, button);
    buy.label.SetColor(engine::Color::White());
    card.SetActive(false);
    return card.GetHandle();
}

// A buy-all button: child 0 holds the price text as its child 2, child 1 is the coloured
// button, built not interactable until its shop finds something to buy.
ObjectHandle MakeBuyAll(engine::SceneObject& parent, Vec2 size, float font, const std::string& currency, std::function<void()> onClick) {
    engine::Image& back = kit::MakePanel(parent, "BuyAllBtn", size, kRow);
    back.SetCornerRadius(10.0f);
    engine::SceneObject& object = back.gameObject();
    // A layout group is affordable here, as a tab has just one such row, while its cards can be
    // many.
    auto& group = object.AddComponent<engine::LayoutGroup>(engine::LayoutKind::Horizontal);
    group.SetSpacing(10.0f);
    group.SetPadding({12.0f, 4.0f, 4.0f, 4.0f});
    group.SetChildAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    const Vec2 button{170.0f, size.y - 8.0f};
    // The 28 covers the paddings of 12 and 4 and the spacing of 10, with 2 to spare. In landscape
    // the row is 924 wide, so the label gets 924 - 170 - 28 = 726.
    const float labelWidth = size.x - button.x - 28.0f;
    // Child order matters because these parts are found by index: the label must be added before
    // the face, and the icon and title before the price. A new child goes after them.
    engine::SceneObject& label =
        kit::MakeRow(object, "Label", {labelWidth, size.y - 8.0f},
                     kit::LayoutOptions{8.0f, {}, engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle});
    kit::MakeText(label, "Icon", "\u26A1", {size.y - 12.0f, size.y - 12.0f}, font * 1.2f);
    engine::Text& title = kit::MakeText(label, "Title", "Buy all for " + currency, {labelWidth * 0.5f, size.y - 8.0f}, font);
    engine::Text& price = kit::MakeText(label, "Price", "0", {labelWidth * 0.5f - size.y, size.y - 8.0f}, font);
    price.SetColor(kit::palette::Accent);
    price.SetBold(true);
    for (engine::Text* t : {&title, &price}) {
        t->SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
        t->SetBestFit(true);
    }
    kit::LabelledButton face = kit::MakeLabelledButton(object, "Face", "Buy all", button, kNotAvailable);
    face.label.SetColor(engine::Color::White());
    face.button.SetInteractable(false);
    // The action comes from the caller, which lets one builder serve both the cash and the
    // Godfather shop.
    face.button.onClick().AddListener(std::move(onClick));
    return object.GetHandle();
}

// What a filled tab hands back to be stored in its shop. For a tab without rows it stays at its
// defaults, with no cards, an empty buyAll and a null balance; balance is also null for the cash
// tab. Callers must test both before use.
struct TabParts {
    std::vector<ObjectHandle> cards;
    ObjectHandle buyAll;
    engine::Text* balance = nullptr;
};

// One tab's copy: the buy-all row (and the Godfather balance) above a scrolling list of cards.
TabParts FillTab(engine::SceneObject& tab, size_t rows, const TabMetrics& m, bool godfathers, std::function<void()> onBuyAll) {
    // The placeholder is shown just when there is nothing to sell. In that case the return below
    // leaves the tab without a shop column.
    if (engine::SceneObject* empty = tab.Child("Empty")) empty->SetActive(rows == 0);
    TabParts out;
    if (rows == 0) return out;
    engine::SceneObject& column = kit::MakeStretchedColumn(
        tab, "Shop", {}, kit::LayoutOptions{8.0f, {}, engine::HorizontalAlignment::Center, engine::VerticalAlignment::Top});
    const float headHeight = 56.0f;
    // The column stacks its children in the order they are added, so the balance has to be made
    // before the buy-all row to stand above it.
    if (godfathers) {
        out.balance = &kit::MakeText(column, "TotalAngel", "", {m.area.x, 30.0f}, m.font);
        out.balance->SetColor(kit::palette::Accent);
    }
    out.buyAll = MakeBuyAll(column, {m.area.x - 24.0f, headHeight}, m.font, godfathers ? "Godfathers" : "cash", std::move(onBuyAll));
    // The height taken above the list: 56 plus a gap of 8, and for Godfathers 30 plus another 8.
    // In landscape the list keeps 416 - 64 = 352 for cash and 416 - 102 = 314 for Godfathers. A
    // change to the balance's height or the column's spacing must be repeated here.
    const float used = headHeight + 8.0f + (godfathers ? 38.0f : 0.0f);
    engine::SceneObject& scroll = kit::MakeElement(column, "Scroll", {m.area.x, m.area.y - used});
    auto& view = scroll.AddComponent<engine::ScrollView>(engine::ScrollAxis::Vertical);
    // The height starts at 0 because the group below is set to fit it to the cards; the scroll
    // view then moves this object as its content.
    engine::SceneObject& content = kit::MakeElement(scroll, "Content", {m.area.x, 0.0f});
    auto& list = content.AddComponent<engine::LayoutGroup>(engine::LayoutKind::Vertical);
    list.SetSpacing(8.0f);
    list.SetChildAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Top);
    list.SetFit(engine::LayoutFit::Height);
    view.SetContent(content);
    out.cards.reserve(rows);
    // Entry i of the result is "Card<i>". Both orientations are filled with the same row count, so
    // an index means the same card in either copy.
    for (size_t i = 0; i < rows; ++i) out.cards.push_back(MakeCard(content, i, m));
    return out;
}

// The confirmation of a Godfather purchase, with its question at "InvestorsYesNoBg/Text03".
ObjectHandle MakeConfirmation(engine::SceneObject& canvas, bool portrait, engine::Handle<game::AngelUpGradeScript> shop) {
    engine::SceneObject& popup = kit::MakeStretched(canvas, portrait ? "AngelSpentPopupPort" : "AngelSpentPopup");
    // Fills the whole canvas and comes before the window among the children, so the window stands
    // over the darkened screen.
    kit::MakeBackdrop(popup, "Dim", kit::palette::Dim);
    const Vec2 size = portrait ? Vec2{640.0f, 420.0f} : Vec2{760.0f, 360.0f};
    engine::Image& window = kit::MakePanel(popup, "InvestorsYesNoBg", size, kit::palette::Panel);
    window.SetCornerRadius(16.0f);
    Placed(window.gameObject(), {0.5f, 0.5f}, {}, size);
    auto& group = window.gameObject().AddComponent<engine::LayoutGroup>(engine::LayoutKind::Vertical);
    group.SetSpacing(24.0f);
    group.SetPadding(engine::Insets::All(24.0f));
    group.SetChildAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle);
    engine::Text& title = kit::MakeText(window.gameObject(), "Title", "Godfathers", {size.x - 48.0f, 48.0f}, 34.0f);
    title.SetBold(true);
    title.SetColor(kit::palette::Accent);
    // The share of 0.35 leaves room for the rest of the column: in landscape 126 for the question,
    // 48 for the title, 80 for the buttons and two gaps of 24 make 302, within the 312 inside the
    // padding. In portrait the sum is 323 of 372.
    engine::Text& question = kit::MakeText(window.gameObject(), "Text03", "", {size.x - 48.0f, size.y * 0.35f}, portrait ? 30.0f : 28.0f);
    question.SetBestFit(true);
    engine::SceneObject& buttons = kit::MakeRow(window.gameObject(), "Buttons", {size.x - 48.0f, 80.0f}, kit::LayoutOptions{40.0f});
    kit::LabelledButton yes = kit::MakeLabelledButton(buttons, "Yes", "Yes", {200.0f, 72.0f}, kit::palette::BarFill);
    // Both answers go to the shop through its handle, and a click after the shop is gone does
    // nothing. The listeners do not touch the popup themselves.
    yes.button.onClick().AddListener([shop] {
        if (auto* s = shop.Get()) s->OnAcceptSpendProgrammer();
    });
    kit::LabelledButton no = kit::MakeLabelledButton(buttons, "No", "No", {200.0f, 72.0f});
    no.button.onClick().AddListener([shop] {
        if (auto* s = shop.Get()) s->OnCancelSpendProgrammer();
    });
    // Built inactive; the returned handle ends up in the shop's angelSpenTpopUp.
    popup.SetActive(false);
    return popup.GetHandle();
}

// An easy-buy button on the world view: "buyBTn" (face and button) with its border strip
// "buyBTn/Image", the multiplier "Name/xMultiplier" and the icon "IconBg/Icon".
ObjectHandle MakeEasyBuy(engine::SceneObject& view, bool portrait, engine::Handle<game::UpGradeScript> shop) {
    // Clear of the cards, so it never covers a card's buttons: landscape in the top bar's gap
    // between the diamonds and the buy-mode button, portrait in the row under the amounts, right
    // of the buy-mode button and left of the multiplier badge.
    const Vec2 size = portrait ? Vec2{86.0f, 48.0f} : Vec2{94.0f, 64.0f};
    // Offsets from the view's top left corner. With the sizes above, the landscape button covers x
    // 1068 to 1162 and y 16 to 80, the portrait one x 362 to 448 and y 194 to 242. They are fixed
    // numbers, so they have to move along with the main screen's bars.
    const Vec2 position = portrait ? Vec2{362.0f, 194.0f} : Vec2{1068.0f, 16.0f};
    engine::SceneObject& object = Placed(view.AddChild(portrait ? "EzBuyBtnPort" : "EzBuyBtn"), {0.0f, 0.0f}, position, size);
    engine::Image& face = kit::MakeBackdrop(object, "buyBTn", kNotAvailable);
    face.SetCornerRadius(14.0f);
    auto& button = face.gameObject().AddComponent<engine::Button>();
    // The click goes straight to the cash shop; the EzBuyUpgradeScript is merely given the
    // finished object.
    button.onClick().AddListener([shop] {
        if (auto* s = shop.Get()) s->OnEzBuyNumberToUpgrade();
    });
    engine::Image& border = kit::MakeElement(face.gameObject(), "Image", {size.x - 28.0f, 6.0f}).AddComponent<engine::Image>(kNotAvailable);
    Placed(border.gameObject(), {0.5f, 1.0f}, {0.0f, -6.0f}, {size.x - 28.0f, 6.0f});
    border.SetRaycastTarget(false);
    // Portrait gives 48 - 14 = 34 and landscape 64 - 28 = 36, so the circle is nearly the same
    // size in both.
    const float icon = size.y - (portrait ? 14.0f : 28.0f);
    engine::Image& iconBack = kit::MakeElement(object, "IconBg", {icon, icon}).AddComponent<engine::Image>(kit::palette::Panel, "circle");
    Placed(iconBack.gameObject(), {0.0f, 0.5f}, {4.0f, 0.0f}, {icon, icon});
    // The circle is a sibling of the face, not its child, so a click it caught would not reach the
    // button through its parents. The picture inside it is excluded for the same reason.
    iconBack.SetRaycastTarget(false);
    engine::Image& glyph = kit::MakeStretched(iconBack.gameObject(), "Icon", engine::Insets::All(icon * 0.14f))
                               .AddComponent<engine::Image>(engine::Color::White(), kEasyBuyIcon);
    glyph.SetRaycastTarget(false);
    // The 10 is made up of the circle's offset of 4, the name's offset of 3 from the right edge
    // and a gap of 3 between them. In landscape that leaves 94 - 36 - 10 = 48 for the multiplier.
    const Vec2 nameSize{size.x - icon - 10.0f, size.y - 16.0f};
    engine::SceneObject& name = Placed(object.AddChild("Name"), {1.0f, 0.5f}, {-3.0f, 0.0f}, nameSize);
    engine::Text& multiplier = kit::MakeText(name, "xMultiplier", "x3", nameSize, 22.0f);
    kit::RectOf(multiplier.gameObject()).SetStretch();
    multiplier.SetBold(true);
    multiplier.SetBestFit(true);
    object.SetActive(false);
    return object.GetHandle();
}

}  // namespace

// The two files are read independently, so a failure in one leaves the other shop's tables intact.
void BuildUpgradeShops(engine::Scene& scene) { BuildUpgradeShops(scene, ReadTables("cash.json"), ReadTables("investor.json")); }

// The scene is searched by path once, at build time, so objects added afterwards are not picked
// up. Keep the order: controllers before the tabs and popups, whose listeners need the shop
// handles, and the shops before the callbacks at the end.
void BuildUpgradeShops(engine::Scene& scene, const game::UpgradeTables& cashTables, const game::UpgradeTables& investorTables) {
    engine::SceneObject* walletObject = scene.Find(game::object_paths::MoneyManager);
    engine::SceneObject* generatorsObject = scene.Find(game::object_paths::Generators);
    game::MoneyManager* wallet = walletObject ? walletObject->GetComponent<game::MoneyManager>() : nullptr;
    game::MainGeneratorScript* generators = generatorsObject ? generatorsObject->GetComponent<game::MainGeneratorScript>() : nullptr;
    // Tested before anything is created, so a world lacking either object is left unchanged
    // instead of getting half a shop.
    if (!wallet || !generators) {
        engine::Log::Error("upgrades left out: the world has no wallet or no generator catalogue");
        return;
    }
    const auto walletHandle = wallet->GetHandle<game::MoneyManager>();
    const auto generatorsHandle = generators->GetHandle<game::MainGeneratorScript>();
    // A null result is allowed: it counts as zero rows further down, and the tab then shows its
    // "Empty" object.
    const game::CatalogueTable* cashRows = cashTables.ForScene(scene.name());
    const game::CatalogueTable* investorRows = investorTables.ForScene(scene.name());

    engine::SceneObject& upgrades = scene.CreateObject("Upgrades");
    engine::SceneObject& cashObject = upgrades.AddChild("CashUpgradeManager");
    auto& master = cashObject.AddComponent<game::UpgradeMasterScript>();
    master.mainNAme = generatorsHandle;
    master.tables = cashTables;
    auto& shop = cashObject.AddComponent<game::UpGradeScript>();
    // The component holding the tables is created before the shop on the same object, because the
    // shop is given a handle to it.
    shop.upgradeMasterList = master.GetHandle<game::UpgradeMasterScript>();
    shop.MoneyManagerObj = walletHandle;
    shop.mainGen = generatorsHandle;
    shop.btnIcon = kAllIcon;
    shop.availToBuy = kAvailable;
    shop.notAvailToBuy = kNotAvailable;
    const auto shopHandle = shop.GetHandle<game::UpGradeScript>();

    engine::SceneObject& angelObject = upgrades.AddChild("AngelUpgradeManager");
    auto& list = angelObject.AddComponent<game::AngelUpgradeList>();
    list.mainNAme = generatorsHandle;
    list.tables = investorTables;
    // Set up like the cash shop, from its own tables and with its own icon, but sharing the wallet
    // and the generator catalogue.
    auto& angel = angelObject.AddComponent<game::AngelUpGradeScript>();
    angel.upList = list.GetHandle<game::AngelUpgradeList>();
    angel.MoneyManagerObj = walletHandle;
    angel.mainGen = generatorsHandle;
    angel.btnIcon = kGodfatherIcon;
    angel.availToBuy = kAvailable;
    // Equal, so a card affordable after a claim lights badge 12 at the next check.
    angel.notAvailToBuy = angel.notAvailToBuyBoarder = kNotAvailable;
    const auto angelHandle = angel.GetHandle<game::AngelUpGradeScript>();

    // This manager gets the buy-all buttons, with cash and Godfathers in separate lists, and the
    // next one gets the easy-buy buttons. Their lists are filled in the loop over the
    // orientations.
    auto& quick = upgrades.AddChild("QuickBuyManager").AddComponent<game::QuickBuyManager>();
    quick.mainMoney = walletHandle;
    quick.ColorAvail = kAvailable;
    quick.ColorNotAvail = kNotAvailable;
    auto& easy = upgrades.AddChild("EzBuyManager").AddComponent<game::EzBuyUpgradeScript>();
    easy.mainMoney = walletHandle;
    easy.ColorAvail = kAvailable;
    easy.ColorNotAvail = kNotAvailable;
    easy.availToBuyBoarder = kit::palette::Accent;
    easy.notAvailToBuyBoarder = kit::palette::BarBack;

    // The cards of the upgrades screen's tabs and its buy-all buttons.
    engine::SceneObject* managerObject = scene.Find(game::object_paths::GameManager);
    game::GameManager* manager = managerObject ? managerObject->GetComponent<game::GameManager>() : nullptr;
    // Index 0 is the cash tab and 1 the Godfather tab. A list that is too short, or a tab that no
    // longer exists, gives null and the caller skips that tab.
    auto tab = [&](const std::vector<engine::Handle<engine::SceneObject>>& tabs, size_t index) {
        return manager && index < tabs.size() ? tabs[index].Get() : nullptr;
    };
    // The function is copied into the landscape and the portrait button, so both drive the same
    // shop.
    auto buyAllCash = [shopHandle] {
        if (auto* s = shopHandle.Get()) s->OnBuyNumberToUpgrade();
    };
    auto buyAllAngel = [angelHandle] {
        if (auto* s = angelHandle.Get()) s->OnBuyNumberToUpgrade();
    };
    const size_t cashCount = cashRows ? cashRows->size() : 0;
    const size_t angelCount = investorRows ? investorRows->size() : 0;
    // Landscape goes first, so in the lists filled by push_back its entry comes before the
    // portrait one when both exist.
    for (const bool portrait : {false, true}) {
        const TabMetrics& m = portrait ? kPortraitTab : kLandscapeTab;
        if (engine::SceneObject* cashTab = tab(portrait ? manager->UpgradeScreenPort : manager->UpgradeScreen, 0)) {
            TabParts parts = FillTab(*cashTab, cashCount, m, false, buyAllCash);
            (portrait ? shop.CashUpgradeObjectPort : shop.CashUpgradeObject) = parts.cards;
            // The handle is empty when the tab had no rows, and is then kept out of the manager's
            // list.
            if (parts.buyAll) quick.quickBuyBtn.push_back(parts.buyAll);
        }
        if (engine::SceneObject* angelTab = tab(portrait ? manager->UpgradeScreenPort : manager->UpgradeScreen, 1)) {
            TabParts parts = FillTab(*angelTab, angelCount, m, true, buyAllAngel);
            (portrait ? angel.AngelUpgradeObjectPort : angel.AngelUpgradeObject) = parts.cards;
            if (parts.buyAll) quick.quickBuyBtn_Angle.push_back(parts.buyAll);
            // The raw pointer is used just for this step; the shop keeps a handle, which can be
            // checked later if the text is gone.
            if (parts.balance) angel.Text_TotalAngel.push_back(parts.balance->GetHandle<engine::Text>());
        }
        // The easy-buy buttons on the world view.
        const auto& views = portrait ? manager->GameScreensPort : manager->GameScreens;
        if (manager && !views.empty()) {
            if (engine::SceneObject* view = views[0].Get()) easy.EzBuyBtn.push_back(MakeEasyBuy(*view, portrait, shopHandle));
        }
    }
    if (!manager) engine::Log::Warning("upgrades: no main screen, so the shops have no cards");

    // The confirmation popups, over the screens.
    const engine::Device& device = scene.GetEngine().GetDevice();
    // Picks the copy to show at the start from the device's orientation and screen. This value and
    // its negation go to the two canvases below, so exactly one of them starts enabled.
    const bool landscape = game::OrientationRule::AtStart(device.orientation(), device.screen()) == game::ScreenCopy::Landscape;
    engine::SceneObject& popups = upgrades.AddChild("Popups");
    engine::SceneObject& popupLand = kit::MakeCanvas(popups, "LandScape", engine::CanvasOrientation::Landscape, kPopupSortOrder);
    engine::SceneObject& popupPort = kit::MakeCanvas(popups, "Portrait", engine::CanvasOrientation::Portrait, kPopupSortOrder);
    // Landscape is entry 0 and portrait entry 1. Enabling a canvas does not bring up the question,
    // because each popup is inactive in its own right.
    angel.angelSpenTpopUp = {MakeConfirmation(popupLand, false, angelHandle), MakeConfirmation(popupPort, true, angelHandle)};
    popupLand.GetComponent<engine::Canvas>()->SetEnabled(landscape);
    popupPort.GetComponent<engine::Canvas>()->SetEnabled(!landscape);

    // The generator cards multiply their profit by the shops' sums; the main screen asks the
    // cash shop whether an upgrade turned affordable before the tutorial's step 12, which the shop
    // reads from the tutorial.
    if (engine::SceneObject* row = scene.Find(game::object_paths::GeneratorsLandScape)) {
        for (const auto& child : row->children()) {
            auto* card = child->GetComponent<game::GeneratorScript>();
            // Children of the row without a generator script are passed over.
            if (!card) continue;
            // The sum is asked for at each call instead of being stored, so purchases made later
            // count. If the shop is gone the result is 0.
            card->cashUpgradeSum = [shopHandle](int32_t p) { return shopHandle.Get() ? shopHandle.Get()->CashUpgradeSum(p) : 0.0f; };
            card->angelUpgradeSum = [angelHandle](int32_t p) { return angelHandle.Get() ? angelHandle.Get()->AngelUpgradeSum(p) : 0.0f; };
        }
    }
    if (engine::SceneObject* object = scene.Find(game::object_paths::TutorialManager)) {
        if (auto* tutorial = object->GetComponent<game::TutorialManager>()) {
            // Answers false once the tutorial is gone. In a scene without a tutorial the callback
            // is not set here at all.
            shop.tutorialStepDone = [handle = tutorial->GetHandle<game::TutorialManager>()](int32_t step) {
                const game::TutorialManager* t = handle.Get();
                return t && t->StepDone(step);
            };
        }
    }
    if (manager) {
        // Reads the flag at the moment of the call, since a copy taken now would keep its
        // build-time value; without the shop the answer is false.
        manager->hasAvailableToBuy = [shopHandle] { return shopHandle.Get() && shopHandle.Get()->hasAvailableToBuy; };
    }
}

}  // namespace scenes
