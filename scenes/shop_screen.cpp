/*
 * Builds the shop twice, in landscape and portrait, over a single ShopManager, so both copies show
 * and drive the same state. The manager is added beside the wallet first, because the copies read
 * the time warps' prices from it. BuildCopy and BuildPopups then lay out the widgets and return
 * pointers, which BuildShopScreen stores in the manager as handles. Clicks go the other way,
 * through Call, which looks the manager up each time. The popups live in a frame of their own with
 * a higher sort order than the shop's.
 */
#include "scenes/shop_screen.h"

#include <array>
#include <functional>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/object_paths.h"
#include "game/economy/game_manager.h"
#include "game/economy/generator_script.h"
#include "game/economy/money_manager.h"
#include "game/services/cross_promo_script.h"
#include "game/services/shop_manager.h"
#include "scenes/screen_frame.h"
#include "scenes/settings_data.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/popup.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;
using ShopHandle = engine::Handle<game::ShopManager>;

constexpr int kScreenSortOrder = 20;
// Above the shop and the main screen's popups, below the loading overlay.
constexpr int kPopupSortOrder = 45;

// Diamond prices the designer sets; the warps' prices and lengths are the shop's own.
constexpr int32_t kPermanentMultiplierPrice = 150;
constexpr int32_t kAdBoostPrice = 80;

// The packs sold for money, by consumable index, in shop order.
constexpr std::array<int32_t, 7> kPacks{0, 1, 2, 3, 4, 5, 11};
// Looked up by consumable index, not by place in kPacks: the five blanks fill 6 to 10, so that
// index 11 gives "Fortune". A new entry in kPacks needs its name at that same index here.
constexpr const char* kPackNames[] = {"Pouch", "Sack", "Case", "Crate", "Vault", "Mountain", "", "", "", "", "", "Fortune"};

constexpr engine::Color kCardFace = engine::Color::FromBytes(64, 54, 84);
constexpr engine::Color kDiamondBlue = engine::Color::FromBytes(120, 200, 255);
constexpr engine::Color kSecondaryFace = engine::Color::FromBytes(110, 96, 140);
constexpr engine::Color kCrossPromoFace = engine::Color::FromBytes(46, 120, 96);

// Read once: both copies and every world scene carry the same button.
const std::optional<CrossPromoSettings>& CrossPromo() {
    // An empty result is kept as well, so settings that appear later are not seen until the
    // program starts again.
    static const std::optional<CrossPromoSettings> settings = CrossPromoSettings::Load();
    return settings;
}

// Sizes for one layout, filled by position in the two tables below, so a new field needs its value
// at the same place in both.
struct Metrics {
    Vec2 window;
    Vec2 line;
    float font;
    // A row of cells with its 10-unit gaps has to fit the line's width: in landscape 7 * 140 + 6 *
    // 10 = 1040 fills it exactly, in portrait 4 * 150 + 3 * 10 = 630 of 640.
    Vec2 packCell;
    int packColumns;
    Vec2 spendCell;
    int spendColumns;
    Vec2 popup;
    Vec2 button;
};
constexpr Metrics kLandscape{{1100.0f, 660.0f}, {1040.0f, 44.0f}, 24.0f, {140.0f, 190.0f}, 7, {196.0f, 96.0f}, 5,
                             {760.0f, 380.0f},  {220.0f, 72.0f}};
constexpr Metrics kPortrait{{690.0f, 1040.0f}, {640.0f, 48.0f}, 26.0f, {150.0f, 200.0f}, 4, {204.0f, 104.0f}, 3,
                            {640.0f, 460.0f},  {240.0f, 80.0f}};

// Wraps an action for a button. The handle is resolved at the click, not when the button is built,
// so a click after the manager has gone does nothing instead of reaching a dead object.
std::function<void()> Call(ShopHandle shop, std::function<void(game::ShopManager&)> action) {
    return [shop, action = std::move(action)] {
        if (game::ShopManager* s = shop.Get()) action(*s);
    };
}

engine::Text& Line(engine::SceneObject& parent, const std::string& name, const std::string& text, Vec2 size, float font) {
    engine::Text& t = kit::MakeText(parent, name, text, size, font);
    t.SetBestFit(true);
    return t;
}

std::string Plain(int64_t value) { return std::to_string(value); }

struct Copy {
    engine::Text* balance = nullptr;
    engine::Text* perMinute = nullptr;
    // One slot for each consumable, so a pack's index is also its slot; an index without a card
    // keeps a default handle.
    std::vector<engine::Handle<engine::Text>> prices = std::vector<engine::Handle<engine::Text>>(StoreProducts::kConsumables);
};

// A pack: its icon, diamonds and name, and the buy button whose label the store's price replaces.
engine::Text& MakePack(engine::SceneObject& grid, int32_t index, double diamonds, const Metrics& m, ShopHandle shop) {
    const std::string name = "Pack" + std::to_string(index);
    engine::Image& face = kit::MakePanel(grid, name, m.packCell, kCardFace);
    face.SetCornerRadius(12.0f);
    engine::SceneObject& column =
        kit::MakeStretchedColumn(face.gameObject(), "Column", engine::Insets::All(8.0f),
                                 kit::LayoutOptions{4.0f, {}, engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle});
    // The column is inset 8 on both sides, hence 16. The four heights below add up to 0.79 of the
    // cell: in landscape 150 of 190, and with three gaps of 4 about 162, inside the 174 the insets
    // leave.
    const float w = m.packCell.x - 16.0f;
    Line(column, "Icon", "\U0001F48E", {w, m.packCell.y * 0.26f}, m.font * 1.6f);
    engine::Text& amount =
        Line(column, "Amount", engine::FormatNumber(diamonds, "n0", engine::Culture()), {w, m.packCell.y * 0.16f}, m.font);
    amount.SetBold(true);
    amount.SetColor(kDiamondBlue);
    Line(column, "Name", kPackNames[index], {w, m.packCell.y * 0.13f}, m.font * 0.8f);
    kit::LabelledButton buy = kit::MakeLabelledButton(column, "BuyBtn", "Buy", {w, m.packCell.y * 0.24f}, kit::palette::BarFill);
    buy.label.SetFontSize(m.font * 0.8f);
    buy.label.SetBestFit(true);
    buy.button.onClick().AddListener(Call(shop, [index](game::ShopManager& s) { s.OnBuyGold(index); }));
    return buy.label;
}

// The price is for display alone: it goes under the caption, and what a click does is up to
// `onClick`. The warps, for one, send just their number and no price.
void MakeSpend(engine::SceneObject& grid, const std::string& name, const std::string& caption, int32_t price, const Metrics& m,
               std::function<void()> onClick) {
    kit::LabelledButton button =
        kit::MakeLabelledButton(grid, name, caption + "\n\U0001F48E " + Plain(price), m.spendCell, kit::palette::Accent);
    button.label.SetFontSize(m.font * 0.9f);
    button.label.SetBestFit(true);
    button.label.SetColor(kit::palette::BarBack);
    button.button.onClick().AddListener(std::move(onClick));
}

// Fills one panel from top to bottom: header, packs, spend buttons, offers. `manager` is read now
// for the captions, while `shop` is the handle the buttons keep for later clicks.
Copy BuildCopy(const ScreenFrame& frame, const ScreenCopy& copy, const Metrics& m, const StoreProducts& products,
               const game::ShopManager& manager, ShopHandle shop) {
    Copy out;
    kit::Popup window = kit::MakePopup(copy.panel, "Window", "Shop", m.window, kit::PopupStart::Shown);
    // Any listeners the popup came with are dropped, so that closing runs CloseScreen on the whole
    // screen and nothing else.
    window.close.button.onClick().RemoveAllListeners();
    window.close.button.onClick().AddListener(CloseScreen(frame));
    engine::SceneObject& body = window.body;

    engine::SceneObject& header = kit::MakeRow(body, "Header", m.line);
    Line(header, "DiamondIcon", "\U0001F48E", {m.line.y, m.line.y}, m.font * 1.1f);
    out.balance = &Line(header, "Diamonds", "", {m.line.x * 0.25f, m.line.y}, m.font * 1.1f);
    out.balance->SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    out.balance->SetColor(kDiamondBlue);
    out.balance->SetBold(true);
    out.perMinute = &Line(header, "PerMinute", "", {m.line.x * 0.5f, m.line.y}, m.font);
    out.perMinute->SetColor(kit::palette::Accent);

    Line(body, "PacksTitle", "Diamonds", {m.line.x, m.line.y * 0.8f}, m.font).SetBold(true);
    // Rounds up, so a part-filled row counts: 7 packs in 7 columns give 13 / 7 = 1 row, in 4
    // columns 10 / 4 = 2. The grid's height follows from it, 200 in landscape and 420 in portrait.
    const int packRows = (static_cast<int>(kPacks.size()) + m.packColumns - 1) / m.packColumns;
    engine::SceneObject& packs =
        kit::MakeGrid(body, "Packs", {m.line.x, packRows * (m.packCell.y + 10.0f)}, m.packCell, m.packColumns, kit::LayoutOptions{10.0f});
    for (int32_t index : kPacks) {
        const engine::Text& price = MakePack(packs, index, products.diamonds[static_cast<size_t>(index)], m, shop);
        out.prices[static_cast<size_t>(index)] = price.GetHandle<engine::Text>();
    }

    Line(body, "SpendTitle", "Spend diamonds", {m.line.x, m.line.y * 0.8f}, m.font).SetBold(true);
    // The 5 counts the buttons made below, three warps and two boosts; one more button needs it
    // raised, or the grid may come out a row short. 5 columns give 9 / 5 = 1 row, 3 columns give 7
    // / 3 = 2.
    const int spendRows = (5 + m.spendColumns - 1) / m.spendColumns;
    engine::SceneObject& spend = kit::MakeGrid(body, "Spend", {m.line.x, spendRows * (m.spendCell.y + 10.0f)}, m.spendCell, m.spendColumns,
                                               kit::LayoutOptions{10.0f});
    for (int32_t warp = 0; warp < 3; ++warp) {
        // A whole number of days, so the caption can choose its noun: 1 gives "1 Day Time Warp", 7
        // gives "7 Days Time Warp".
        const int64_t days = static_cast<int64_t>(manager.timeWarpNumDays[static_cast<size_t>(warp)]);
        const std::string caption = Plain(days) + (days == 1 ? " Day" : " Days") + " Time Warp";
        MakeSpend(spend, "TimeWarp" + std::to_string(warp), caption, static_cast<int32_t>(manager.timeWarpGold[static_cast<size_t>(warp)]),
                  m, Call(shop, [warp](game::ShopManager& s) { s.buytimeWarp(warp); }));
    }
    MakeSpend(spend, "Multiplier", "x2 Profit Forever", kPermanentMultiplierPrice, m,
              Call(shop, [](game::ShopManager& s) { s.OnBuyAdd_AdMultiplier(kPermanentMultiplierPrice); }));
    MakeSpend(spend, "AdBoost", "x2 Ad Boost", kAdBoostPrice, m, Call(shop, [](game::ShopManager& s) { s.OnBoostGold(kAdBoostPrice); }));

    // The special offer, and beside it the free gift's entry when the world has one.
    engine::SceneObject& offers = kit::MakeRow(body, "Offers", {m.line.x, m.button.y}, kit::LayoutOptions{24.0f});
    kit::LabelledButton offer = kit::MakeLabelledButton(offers, "SpecialOfferBtn", "Special Offer", m.button);
    const auto panel = copy.panel.GetHandle();
    // The game manager is looked up at the click, so it need not exist while the shop is being
    // built. If the panel, the object or the component is missing, the click does nothing.
    offer.button.onClick().AddListener([panel] {
        engine::SceneObject* p = panel.Get();
        engine::SceneObject* main = p ? p->GetEngine().FindObject(game::object_paths::GameManager) : nullptr;
        if (auto* gm = main ? main->GetComponent<game::GameManager>() : nullptr) gm->OnSpecialoffer();
    });
    // The studio's other game: beside the offers where the row has room, else below them.
    if (const std::optional<CrossPromoSettings>& promo = CrossPromo()) {
        // In portrait the row is 640 wide: the special offer's 240, a gap of 24 and a promo button
        // of 360 would leave 16, too little for another entry. Landscape uses 220 + 24 + 330 = 574
        // of 1040.
        engine::SceneObject& holder = copy.portrait ? body : offers;
        // The portrait row below the offers is lower, to stay inside the window.
        const Vec2 size = copy.portrait ? Vec2{m.line.x * 0.75f, m.button.y * 0.75f} : Vec2{m.button.x * 1.5f, m.button.y};
        kit::LabelledButton button =
            kit::MakeLabelledButton(holder, "CrossPromoBtn", "\U0001F3B0 Play " + promo->title, size, kCrossPromoFace);
        button.label.SetFontSize(m.font * 0.9f);
        button.label.SetBestFit(true);
        auto& script = button.object.AddComponent<game::CrossPromoScript>();
        script.BundleIdString = promo->BundleIdString;
        script.storeBase = promo->storeBase;
    }
    return out;
}

struct PopupCopy {
    engine::SceneObject* confirmation = nullptr;
    engine::Text* question = nullptr;
    engine::SceneObject* notEnough = nullptr;
};

PopupCopy BuildPopups(const ScreenCopy& copy, const Metrics& m, ShopHandle shop) {
    copy.panel.SetActive(true);  // a holder only; each popup has its own shown flag
    PopupCopy out;
    // The buttons of both popups report to OnConfirmBuyWarp: 0 for Yes, 1 for No, OK and the two
    // close buttons. The manager thus hears of each dismissal, and closing a popup counts as No.
    auto settle = [shop](int32_t answer) { return Call(shop, [answer](game::ShopManager& s) { s.OnConfirmBuyWarp(answer); }); };

    kit::Popup confirm = kit::MakePopup(copy.panel, "Confirmation", "Are you sure, Boss?", m.popup);
    confirm.close.button.onClick().RemoveAllListeners();
    confirm.close.button.onClick().AddListener(settle(1));
    out.question = &Line(confirm.body, "Question", "", {m.popup.x - 60.0f, m.popup.y * 0.4f}, m.font);
    out.question->SetWrap(engine::TextWrap::Wrap);
    engine::SceneObject& answers = kit::MakeRow(confirm.body, "Answers", {m.popup.x - 60.0f, m.button.y}, kit::LayoutOptions{24.0f});
    kit::MakeLabelledButton(answers, "No", "No", m.button, kSecondaryFace).button.onClick().AddListener(settle(1));
    kit::MakeLabelledButton(answers, "Yes", "Yes", m.button, kit::palette::BarFill).button.onClick().AddListener(settle(0));
    out.confirmation = &confirm.object;

    kit::Popup notEnough = kit::MakePopup(copy.panel, "NotEnoughDiamonds", "Not enough diamonds", m.popup);
    notEnough.close.button.onClick().RemoveAllListeners();
    notEnough.close.button.onClick().AddListener(settle(1));
    Line(notEnough.body, "Icon", "\U0001F48E", {m.popup.y * 0.3f, m.popup.y * 0.3f}, m.font * 2.5f);
    Line(notEnough.body, "Text", "You need more diamonds for that, Boss. Get a pack in the shop.", {m.popup.x - 60.0f, m.line.y * 1.6f},
         m.font)
        .SetWrap(engine::TextWrap::Wrap);
    kit::MakeLabelledButton(notEnough.body, "Ok", "OK", m.button, kit::palette::Accent).button.onClick().AddListener(settle(1));
    out.notEnough = &notEnough.object;
    return out;
}

}  // namespace

void BuildShopScreen(engine::Scene& scene) {
    // A product file that cannot be read leaves the world without the shop and without a
    // ShopManager; the caller gets no error, just the log entry.
    engine::Result<StoreProducts> products = StoreProducts::Read(StoreProducts::DefaultFile());
    if (!products) {
        engine::Log::Error("shop screen left out: " + products.message());
        return;
    }
    BuildShopScreen(scene, *products);
}

void BuildShopScreen(engine::Scene& scene, const StoreProducts& products) {
    // The wallet is checked before anything is added, so a scene without one is left with no
    // half-made shop.
    engine::SceneObject* walletObject = scene.Find("Managers/MoneyManager");
    auto* wallet = walletObject ? walletObject->GetComponent<game::MoneyManager>() : nullptr;
    if (!wallet) {
        engine::Log::Error("shop screen left out: the scene has no wallet");
        return;
    }
    auto& shop = walletObject->parent()->AddChild("ShopManager").AddComponent<game::ShopManager>();
    const ShopHandle handle = shop.GetHandle<game::ShopManager>();
    shop.MoneyManagerObj = wallet->GetHandle<game::MoneyManager>();
    // The landscape cards alone are listed, so a generator with a card in both layouts is entered
    // once. Children without a GeneratorScript are passed over, and a scene without these cards
    // leaves the list empty.
    if (engine::SceneObject* cards = scene.Find("Generators/LandScape")) {
        for (const auto& child : cards->children()) {
            if (auto* card = child->GetComponent<game::GeneratorScript>())
                shop.generatorsObj.push_back(card->GetHandle<game::GeneratorScript>());
        }
    }

    const ScreenFrame frame = MakeScreenFrame(scene, "ShopScreen", "ShopPanel", kScreenSortOrder);
    const Copy land = BuildCopy(frame, frame.landscape, kLandscape, products, shop, handle);
    const Copy port = BuildCopy(frame, frame.portrait, kPortrait, products, shop, handle);
    // In these fields the portrait one carries a suffix, `Port`, and the plain name is landscape.
    shop.goldNumberText = land.balance->GetHandle<engine::Text>();
    shop.goldNumberTextPort = port.balance->GetHandle<engine::Text>();
    shop.TestTextPreMinute = land.perMinute->GetHandle<engine::Text>();
    shop.TestTextPreMinutePort = port.perMinute->GetHandle<engine::Text>();
    shop.iapBtns = land.prices;
    shop.iapBtnsPort = port.prices;

    const ScreenFrame popups = MakeScreenFrame(scene, "ShopPopups", "Popups", kPopupSortOrder);
    const PopupCopy popupLand = BuildPopups(popups.landscape, kLandscape, handle);
    const PopupCopy popupPort = BuildPopups(popups.portrait, kPortrait, handle);
    // The popup fields are named the other way round: the suffix `Land` marks landscape and the
    // plain name is portrait. Following the pattern above would put each layout's widget in the
    // other's field.
    shop.onConfimationPopupLand = popupLand.confirmation->GetHandle();
    shop.onConfimationPopup = popupPort.confirmation->GetHandle();
    shop.numberEarnTextLand = popupLand.question->GetHandle<engine::Text>();
    shop.numberEarnText = popupPort.question->GetHandle<engine::Text>();
    shop.OnDonthaveGoldLand = popupLand.notEnough->GetHandle();
    shop.OnDonthaveGold = popupPort.notEnough->GetHandle();
}

}  // namespace scenes
