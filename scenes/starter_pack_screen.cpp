/*
 * Builds the starter pack offer of a world and later ties it to the upgrade shop. The script
 * object is created first, then a popup and a side button for each orientation; their clicks go
 * back to the script through a handle, and the script receives handles to the texts and objects
 * made here. The wallet must already be in the scene, or nothing is built. The binding to the
 * upgrades is a separate call, since it needs both the pack and the shop to exist.
 */
#include "scenes/starter_pack_screen.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/common/object_paths.h"
#include "game/economy/money_manager.h"
#include "game/progression/up_grade_script.h"
#include "game/services/start_pack_script.h"
#include "scenes/screen_frame.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/popup.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;
using PackHandle = engine::Handle<game::StartPackScript>;

// Higher than the tutorial bubbles' 35, so an open offer covers them.
constexpr int kPopupSortOrder = 42;
// The offer runs two days from the moment it opens in a world.
constexpr float kOfferSeconds = 48.0f * 3600.0f;

// Wraps a member function as a click listener. The handle is resolved at each click, so a button
// that outlives the script does nothing instead of calling into a destroyed object.
std::function<void()> Call(PackHandle pack, void (game::StartPackScript::*action)()) {
    return [pack, action] {
        if (game::StartPackScript* p = pack.Get()) (p->*action)();
    };
}

// Builds one orientation's popup and returns the handles the script needs: the popup object, the
// price text and the countdown text, in the order PopupCopy is initialised.
game::StartPackScript::PopupCopy BuildPopup(const ScreenCopy& copy, PackHandle pack) {
    const bool portrait = copy.portrait;
    const Vec2 size = portrait ? Vec2{640.0f, 820.0f} : Vec2{860.0f, 580.0f};
    const float font = portrait ? 30.0f : 26.0f;
    const float width = size.x - 60.0f;
    copy.panel.SetActive(true);  // a holder; the popup below has its own shown flag
    kit::Popup popup = kit::MakePopup(copy.panel, "PackPopup", "Starter Pack", size);
    popup.close.object.SetActive(false);  // "ExitBtn" closes it
    kit::MakeText(popup.body, "Icon", "\U0001F4BC", {font * 3.0f, font * 3.0f}, font * 2.4f);
    const char* goods[] = {"\U0001F4B5 1 Billion Cash", "\U0001F48E 100 Diamonds", "\U0001F4C8 x3 Profit on every business"};
    for (size_t i = 0; i < 3; ++i) {
        engine::Text& line = kit::MakeText(popup.body, "Good" + std::to_string(i), goods[i], {width, font * 1.5f}, font);
        // Only the first line, the cash, is bold.
        line.SetBold(i == 0);
    }
    // Created empty; the text reaches the script through the returned handle, as does the
    // countdown below.
    engine::Text& price = kit::MakeText(popup.body, "Price", "", {width, font * 1.6f}, font * 1.2f);
    price.SetColor(kit::palette::Accent);
    price.SetBold(true);
    // The countdown sits in a child named "Text", giving the path "Timer/Text".
    engine::SceneObject& timer = kit::MakeElement(popup.body, "Timer", {width, font * 1.4f});
    engine::Text& countdown = kit::MakeText(timer, "Text", "", {width, font * 1.4f}, font);
    engine::SceneObject& buttons = kit::MakeRow(popup.body, "Buttons", {width, 76.0f}, kit::LayoutOptions{24.0f});
    kit::LabelledButton exit =
        kit::MakeLabelledButton(buttons, "ExitBtn", "Later", {220.0f, 72.0f}, engine::Color::FromBytes(110, 96, 140));
    exit.button.onClick().AddListener(Call(pack, &game::StartPackScript::OnClosePackPopup));
    kit::LabelledButton buy = kit::MakeLabelledButton(buttons, "BuyBtn", "Buy", {220.0f, 72.0f}, kit::palette::BarFill);
    buy.button.onClick().AddListener(Call(pack, &game::StartPackScript::OnBuy));
    return {popup.object.GetHandle(), price.GetHandle<engine::Text>(), countdown.GetHandle<engine::Text>()};
}

game::StartPackScript::SideButton BuildSideButton(const ScreenCopy& copy, PackHandle pack) {
    engine::SceneObject& launcher = MakeLauncher(copy, 0, "\U0001F4BC", Call(pack, &game::StartPackScript::OnShowPackPopup));
    // Landscape: in the bottom-right corner, over the empty end of the last card (the top bar's
    // gap holds the easy-buy button); portrait: right of the buy-mode button.
    const Vec2 size{56.0f, 56.0f};
    kit::RectOf(launcher).Place({0.0f, 0.0f}, copy.portrait ? Vec2{560.0f, kPortraitSideRowY} : Vec2{1200.0f, 620.0f}, size);
    engine::Text& countdown = kit::MakeText(launcher, "Timer", "", {96.0f, 22.0f}, 14.0f);
    // Hangs from the bottom centre of the launcher, its lower edge 10 units below the button's.
    kit::RectOf(countdown.gameObject()).Place({0.5f, 1.0f}, {0.0f, 10.0f}, {96.0f, 20.0f});
    // The label is wider than the 56-unit button and overlaps it; without this it could take taps
    // meant for the button or for what lies beside it.
    countdown.SetRaycastTarget(false);
    return {launcher.GetHandle(), countdown.GetHandle<engine::Text>()};
}

}  // namespace

void BuildStarterPackScreen(engine::Scene& scene) {
    engine::SceneObject* walletObject = scene.Find("Managers/MoneyManager");
    auto* wallet = walletObject ? walletObject->GetComponent<game::MoneyManager>() : nullptr;
    if (!wallet) {
        engine::Log::Error("starter pack left out: the scene has no wallet");
        return;
    }
    // Made only after the wallet check, so a scene without a wallet gets no empty screen.
    const ScreenFrame frame = MakeScreenFrame(scene, "StarterPackScreen", "PackPanel", kPopupSortOrder, MainScreenParts::Canvas);
    auto& pack = scene.CreateObject(std::string(game::object_paths::StarterPackManager)).AddComponent<game::StartPackScript>();
    // Taken before the popups and side buttons are built, because their listeners capture it.
    const PackHandle handle = pack.GetHandle<game::StartPackScript>();
    pack.mainMoney = wallet->GetHandle<game::MoneyManager>();
    pack.timeEvent = kOfferSeconds;
    // Landscape first, then portrait; the side buttons below keep the same order.
    pack.PackPopup = {BuildPopup(frame.landscape, handle), BuildPopup(frame.portrait, handle)};
    pack.starterPackBtns = {BuildSideButton(frame.landscape, handle), BuildSideButton(frame.portrait, handle)};
}

// Does nothing, without a log entry, when the pack or the shop is absent, as when the pack was
// left out for want of a wallet. The assignment replaces a callback set on the shop earlier.
void BindStarterPackToUpgrades(engine::Scene& scene) {
    engine::SceneObject* packObject = scene.Find(game::object_paths::StarterPackManager);
    engine::SceneObject* upgrades = scene.Find("Upgrades/CashUpgradeManager");
    auto* pack = packObject ? packObject->GetComponent<game::StartPackScript>() : nullptr;
    auto* shop = upgrades ? upgrades->GetComponent<game::UpGradeScript>() : nullptr;
    if (!pack || !shop) return;
    shop->onCardBought = [handle = pack->GetHandle<game::StartPackScript>()] {
        if (game::StartPackScript* p = handle.Get()) p->OnShowStarterPackFromUpgrade();
    };
}

}  // namespace scenes
