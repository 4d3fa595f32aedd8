/*
 * Assembles a world's main screen: it adds the GameManager controller, builds bars, screens and
 * popups once per orientation, and hands the controller handles to them. The controller comes
 * first because the button listeners and screen builders need its handle. Data then flows through
 * the screen table, where each row either adopts panels already in the scene or builds its own
 * frame, and the result is stored by screen number. The landscape and portrait lists run in
 * parallel, so one index means the same thing in both. RaiseMainMenus is a separate last step that
 * restores drawing order among siblings.
 */
#include "scenes/main_screen.h"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/common/object_paths.h"
#include "game/common/orientation_rule.h"
#include "game/economy/game_manager.h"
#include "game/economy/money_manager.h"
#include "game/economy/time_manager.h"
#include "game/services/ad_manager_script.h"
#include "game/services/iap_script.h"
#include "scenes/data_folder.h"
#include "scenes/main_bars.h"
#include "scenes/main_screen_parts.h"
#include "scenes/screen_frame.h"
#include "scenes/store_products.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/popup.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;
using namespace main_screen;

// One index serves two uses that must stay in step: it picks the diamonds amount shown in the
// offer text and it is the product number passed to BuyConsumable.
constexpr size_t kSpecialOfferProduct = 6;  // the store's consumable table

// The screens, by number, the objects that hold them and what builds each one. Those whose
// feature builds them are placed when they exist; every other one is built here by its row.
constexpr ScreenName kScreens[] = {
    {screen_number::Managers, "ManagersScreen", "ManagersPanel", "Managers", kScreenSortOrder, BuildReservedScreen},
    {screen_number::Offline, "OfflineScreen", "OfflinePanel", "Welcome back, Boss!", kOfflineSortOrder, BuildOfflineScreen},
    {screen_number::Upgrades, "UpgradesScreen", "UpgradesPanel", "Upgrades", kScreenSortOrder, BuildUpgradesScreen},
    {screen_number::Stats, "StatsScreen", "StatsPanel", "Stats", kScreenSortOrder, BuildStatsScreen},
    {screen_number::Empire, "EmpireScreen", "EmpirePanel", "Empire", kScreenSortOrder, BuildReservedScreen},
    {screen_number::Settings, "SettingsScreen", "SettingsPanel", "Settings", kScreenSortOrder, BuildReservedScreen},
    {screen_number::Investors, "InvestorsScreen", "InvestorsPanel", "Godfathers", kScreenSortOrder, BuildReservedScreen},
    // The boost popup holds both variants: the watch button, or with no video left today the
    // continue button.
    {screen_number::Boost, "BoostPopup", "BoostPanel", "Profit Boost", kScreenSortOrder, BuildReservedScreen},
    {screen_number::BoostContinue, "BoostPopup", "BoostPanel", "Profit Boost", kScreenSortOrder, BuildReservedScreen},
    // screen_number::Spin stays empty: the wheel is its handler's own popup, so no screen change
    // hides it behind the handler's back.
    // screen_number::Exploration is the explorations' own: it opens and closes by itself, so no
    // other screen's opening hides it.
    {screen_number::Events, "EventsScreen", "EventsPanel", "Events", kScreenSortOrder, BuildReservedScreen},
    {screen_number::Rewards, "RewardsScreen", "RewardsPanel", "Rewards", kScreenSortOrder, BuildReservedScreen},
    {screen_number::Shop, "ShopScreen", "ShopPanel", "Shop", kScreenSortOrder, BuildReservedScreen},
    // screen_number::ShopMore opens the shop from a "get more" button: no panel of its own.
    {screen_number::Gallery, "GalleryScreen", "GalleryPanel", "Milestones", kScreenSortOrder, BuildReservedScreen},
};

// The two panels of one screen number. Null means that the number has no panel, and it is turned
// into an empty handle when the controller's lists are filled.
struct Built {
    engine::SceneObject* landscape = nullptr;
    engine::SceneObject* portrait = nullptr;
};

// Builds one orientation's offer and returns the popup object, so the caller can give the
// controller its handle. The size is a share of that orientation's window: landscape gets 980 *
// 0.85 = 833 by 600 * 0.75 = 450, portrait 578 by 675.
engine::SceneObject& BuildSpecialOffer(engine::SceneObject& canvas, bool portrait, GameManagerHandle manager) {
    const Metrics& m = portrait ? kPortrait : kLandscape;
    const Vec2 size{m.window.x * 0.85f, m.window.y * 0.75f};
    kit::Popup popup = kit::MakePopup(canvas, portrait ? "SpecialOfferPort" : "SpecialOffer", "Special Offer", size);
    // Existing listeners go first, so that a tap on the close button runs the controller's own
    // closing step and nothing besides it.
    popup.close.button.onClick().RemoveAllListeners();
    popup.close.button.onClick().AddListener(Call(manager, [](game::GameManager& g) { g.OnCloseSpecialoffer(); }));
    BodyText(popup.body, "Icon", "\U0001F48E", {m.bigFont * 2.0f, m.bigFont * 2.0f}, m.bigFont * 1.6f);
    // It says what it gives: the store grants the diamonds of its product and x12 on every card.
    engine::Result<StoreProducts> products = StoreProducts::Read(StoreProducts::DefaultFile());
    // An unreadable product table does not stop the popup from being built; the text then shows an
    // amount of 0.
    const double diamonds = products ? products->diamonds[kSpecialOfferProduct] : 0.0;
    BodyText(popup.body, "Text",
             engine::FormatNumber(diamonds, "n0", engine::Culture()) + " Diamonds and x12 profit for every business in this city",
             {size.x - 48.0f, m.line.y}, m.font);
    kit::LabelledButton buy = kit::MakeLabelledButton(popup.body, "BuyBtn", "Buy", m.button, kit::palette::BarFill);
    const auto self = popup.object.GetHandle();
    // The store is looked up at the tap, not while building, so it may join the scene later. If
    // the popup, the timer object or the store component is missing at that moment, the tap does
    // nothing.
    buy.button.onClick().AddListener([self] {
        engine::SceneObject* o = self.Get();
        engine::SceneObject* timer = o ? o->GetEngine().FindObject(game::object_paths::GameTimer) : nullptr;
        if (auto* store = timer ? timer->GetComponent<game::IAP_Script>() : nullptr)
            store->BuyConsumable(static_cast<int32_t>(kSpecialOfferProduct));
    });
    return popup.object;
}

// Reads the device once, during the build; the answer decides which canvases start enabled.
bool ShowLandscapeAtStart(const engine::Scene& scene) {
    const engine::Device& device = scene.GetEngine().GetDevice();
    return game::OrientationRule::AtStart(device.orientation(), device.screen()) == game::ScreenCopy::Landscape;
}

}  // namespace

// Reads the stats texts and passes them to the overload below, which does the building. A failed
// read is logged and replaced by the defaults, so the main screen is built in either case.
void BuildMainScreen(engine::Scene& scene, const WorldParts& parts) {
    const std::filesystem::path file = DataFolder() / "texts" / "stats.json";
    engine::Result<StatsTexts> texts = StatsTexts::Read(file);
    if (!texts) {
        // The screen still shows the built-in rows and titles.
        engine::Log::Error("stats texts left out: " + texts.message());
        BuildMainScreen(scene, parts, DefaultStatsTexts());
        return;
    }
    BuildMainScreen(scene, parts, *texts);
}

void BuildMainScreen(engine::Scene& scene, const WorldParts& parts, const StatsTexts& texts) {
    const game::MoneyManager* wallet = &parts.wallet;
    engine::SceneObject& managers = parts.managers;
    // GameManager is added before any bar or screen, since their listeners capture its handle.
    // HUD, boost and ads are optional parts: where one is null, the matching handle keeps its
    // initial state.
    auto& gm = managers.AddChild("GameManager").AddComponent<game::GameManager>();
    const GameManagerHandle manager = gm.GetHandle<game::GameManager>();
    gm.MoneyManagerObj = wallet->GetHandle<game::MoneyManager>();
    if (parts.hud) gm.landscapePanel = parts.hud->GetHandle();
    if (parts.hudPort) gm.portraitPanel = parts.hudPort->GetHandle();
    if (parts.boost) gm.adLimiter = parts.boost->GetHandle<game::TimeManager>();
    engine::Handle<engine::SceneObject> adManager;
    if (parts.ads) adManager = parts.ads->gameObject().GetHandle();
    // The context holds references to the parts, the controller and the texts, so it serves only
    // during this build. A listener that runs later must capture a handle or a copy instead.
    const ScreenContext context{parts, gm, manager, adManager, texts};

    const bool landscape = ShowLandscapeAtStart(scene);
    engine::SceneObject& root = scene.CreateObject("MainScreen");
    engine::SceneObject& landCanvas = kit::MakeCanvas(root, "LandScape", engine::CanvasOrientation::Landscape, kBarSortOrder);
    engine::SceneObject& portCanvas = kit::MakeCanvas(root, "Portrait", engine::CanvasOrientation::Portrait, kBarSortOrder);
    const BarCopy land = BuildLandscapeBar(landCanvas, manager);
    const BarCopy port = BuildPortraitBar(portCanvas, manager);
    gm.menuPopup = land.menu->GetHandle();
    gm.menuPopupPort = port.menu->GetHandle();
    gm.menuMainCircle = land.menuDot->GetHandle();
    gm.menuMainCirclePort = port.menuDot->GetHandle();
    gm.multiplierText = land.multiplier->GetHandle();
    gm.multiplierTextPort = port.multiplier->GetHandle();
    // A missing dot is pushed as an empty handle, not skipped, so that entry n stays the same
    // badge in both lists.
    for (size_t dot = 0; dot < kDots; ++dot) {
        gm.menucircle.push_back(land.dots[dot] ? land.dots[dot]->GetHandle() : engine::Handle<engine::SceneObject>());
        gm.menucirclePort.push_back(port.dots[dot] ? port.dots[dot]->GetHandle() : engine::Handle<engine::SceneObject>());
    }

    // One slot per screen number, filled in any order. World comes from the bars, the others from
    // the table; Spin (10), Exploration (11) and ShopMore (15) have no row and stay null.
    std::vector<Built> screens(screen_number::Count);
    screens[screen_number::World] = {land.worldView, port.worldView};
    for (const ScreenName& name : kScreens) {
        // For the first row the paths are "ManagersScreen/LandScape/ManagersPanel" and
        // "ManagersScreen/Portrait/ManagersPanelPort". A builder elsewhere must use exactly these
        // names for its panels to be adopted here.
        const std::string panel = std::string(name.root) + "/LandScape/" + name.panel;
        const std::string panelPort = std::string(name.root) + "/Portrait/" + name.panel + "Port";
        engine::SceneObject* theirs = scene.Find(panel);
        engine::SceneObject* theirsPort = scene.Find(panelPort);
        // Both copies must be found for the screen to count as built. The row's own builder is
        // then skipped, so it adds nothing to a finished panel.
        if (theirs && theirsPort) {
            screens[static_cast<size_t>(name.number)] = {theirs, theirsPort};
            continue;
        }
        const ScreenFrame frame = MakeScreenFrame(scene, name.root, name.panel, name.sortOrder);
        screens[static_cast<size_t>(name.number)] = {&frame.landscape.panel, &frame.portrait.panel};
        name.build(frame, name, context);
    }
    // Pushing in slot order, empty slots included, makes the list index equal to the screen
    // number. Dropping the empty ones would shift later screens: Events, number 12, would land at
    // index 10.
    for (const Built& built : screens) {
        gm.GameScreens.push_back(built.landscape ? built.landscape->GetHandle() : engine::Handle<engine::SceneObject>());
        gm.GameScreensPort.push_back(built.portrait ? built.portrait->GetHandle() : engine::Handle<engine::SceneObject>());
    }

    engine::SceneObject& popups = root.AddChild("Popups");
    engine::SceneObject& popupLand = kit::MakeCanvas(popups, "LandScape", engine::CanvasOrientation::Landscape, kPopupSortOrder);
    engine::SceneObject& popupPort = kit::MakeCanvas(popups, "Portrait", engine::CanvasOrientation::Portrait, kPopupSortOrder);
    const DoubledCopy doubledLand = BuildDoubledPopup(popupLand, false, manager);
    const DoubledCopy doubledPort = BuildDoubledPopup(popupPort, true, manager);
    gm.popupDoubleErning = doubledLand.popup->GetHandle();
    gm.popupDoubleErningPort = doubledPort.popup->GetHandle();
    gm.doubledMoney = doubledLand.money->GetHandle<engine::Text>();
    gm.doubledMoneyPort = doubledPort.money->GetHandle<engine::Text>();
    // In this pair and in specialOfferPopup the landscape copy comes first and the portrait copy
    // second.
    gm.timeTextObj = {doubledLand.tip->GetHandle<engine::Text>(), doubledPort.tip->GetHandle<engine::Text>()};
    gm.specialOfferPopup = {BuildSpecialOffer(popupLand, false, manager).GetHandle(),
                            BuildSpecialOffer(popupPort, true, manager).GetHandle()};

    // The bars and popups of just one orientation start enabled. Both copies exist from the start,
    // so the other needs no building later.
    for (engine::SceneObject* canvas : {&landCanvas, &popupLand}) canvas->GetComponent<engine::Canvas>()->SetEnabled(landscape);
    for (engine::SceneObject* canvas : {&portCanvas, &popupPort}) canvas->GetComponent<engine::Canvas>()->SetEnabled(!landscape);
}

void RaiseMainMenus(engine::Scene& scene) {
    // The order matters: each object moves to the end of its siblings, so BottomBar, raised after
    // MenuPort, ends above it. A path that is not found is skipped.
    for (const char* path : {"MainScreen/LandScape/WorldView/Menu", "MainScreen/Portrait/WorldViewPort/MenuPort",
                             "MainScreen/Portrait/WorldViewPort/BottomBar"}) {
        if (engine::SceneObject* object = scene.Find(path)) object->SetAsLastSibling();
    }
}

}  // namespace scenes
