#include "scenes/world_scene.h"

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "game/common/orientation_rule.h"
#include "game/common/scene_names.h"
#include "game/economy/money_manager.h"
#include "game/services/attach_ad_services.h"
#include "game/worlds/business_manager_script_new.h"
#include "scenes/advisor_popups.h"
#include "scenes/bonus_strips.h"
#include "scenes/boost_popup.h"
#include "scenes/diamond_upgrades.h"
#include "scenes/earnings_ticker.h"
#include "scenes/effects_layer.h"
#include "scenes/empire_popup.h"
#include "scenes/event_screens.h"
#include "scenes/event_tab.h"
#include "scenes/exploration_screen.h"
#include "scenes/generator_cards.h"
#include "scenes/info_popups.h"
#include "scenes/investors_screen.h"
#include "scenes/launch_popup.h"
#include "scenes/loading_overlay.h"
#include "scenes/main_screen.h"
#include "scenes/managers_screen.h"
#include "scenes/milestone_screens.h"
#include "scenes/no_ads_popup.h"
#include "scenes/old_business_screen.h"
#include "scenes/persistent_objects.h"
#include "scenes/rate_prompt.h"
#include "scenes/restore_popup.h"
#include "scenes/reward_screens.h"
#include "scenes/settings_data.h"
#include "scenes/settings_screen.h"
#include "scenes/shop_screen.h"
#include "scenes/small_animations.h"
#include "scenes/spin_wheel.h"
#include "scenes/starter_pack_screen.h"
#include "scenes/tutorial_bubbles.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/widgets.h"
#include "scenes/upgrade_shops.h"
#include "scenes/weekend_deal_screen.h"

namespace scenes {
namespace {

namespace kit = ui_kit;

struct HeadUpDisplay {
    engine::SceneObject& canvas;
    engine::Text& cash;
    engine::Text& diamonds;
};

// One amount of the top bar: an icon and its value text.
engine::Text& AddAmount(engine::SceneObject& bar, std::string name, std::string icon, engine::Vec2 size, float fontSize) {
    engine::SceneObject& panel = kit::MakePanel(bar, std::move(name), size, kit::palette::Panel).gameObject();
    engine::SceneObject& row = kit::MakeStretched(panel, "Row", {12.0f, 0.0f, 12.0f, 0.0f});
    auto& group = row.AddComponent<engine::LayoutGroup>(engine::LayoutKind::Horizontal);
    group.SetSpacing(8.0f);
    group.SetChildAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    kit::MakeText(row, "Icon", std::move(icon), {size.y, size.y}, fontSize);
    engine::Text& value = kit::MakeText(row, "Value", "", {size.x - size.y - 32.0f, size.y}, fontSize);
    value.SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    value.SetBestFit(true);
    return value;
}

HeadUpDisplay BuildCopy(engine::Scene& scene, std::string name, engine::CanvasOrientation orientation) {
    const bool portrait = orientation == engine::CanvasOrientation::Portrait;
    engine::SceneObject& canvas = kit::MakeCanvas(scene, std::move(name), orientation);
    kit::MakeBackdrop(canvas, "Background", kit::palette::Backdrop);
    // Landscape: both amounts side by side across the top; portrait: stacked, larger.
    const engine::Vec2 amountSize = portrait ? engine::Vec2{680.0f, 72.0f} : engine::Vec2{420.0f, 64.0f};
    const float fontSize = portrait ? 40.0f : 30.0f;
    kit::LayoutOptions options{12.0f, engine::Insets::All(16.0f), engine::HorizontalAlignment::Center, engine::VerticalAlignment::Top};
    engine::SceneObject& bar = portrait ? kit::MakeColumn(canvas, "TopBar", {720.0f, 2 * amountSize.y + 44.0f}, options)
                                        : kit::MakeRow(canvas, "TopBar", {1280.0f, amountSize.y + 32.0f}, options);
    kit::RectOf(bar).Place({0.5f, 0.0f}, {}, kit::RectOf(bar).sizeDelta());
    engine::Text& cash = AddAmount(bar, "Cash", "\U0001F4B5", amountSize, fontSize);
    engine::Text& diamonds = AddAmount(bar, "Diamonds", "\U0001F48E", amountSize, fontSize);
    return {canvas, cash, diamonds};
}

}  // namespace

void BuildWorldScene(engine::Scene& scene, const WorldData& world) {
    engine::SceneObject& managers = scene.CreateObject("Managers");
    auto& wallet = managers.AddChild("MoneyManager").AddComponent<game::MoneyManager>();
    wallet.worldName = world.worldName;
    wallet.totalMoney = world.startingCash;
    wallet.TotalGold = world.startingDiamonds;
    wallet.seasonEarnings = world.startingSeasonEarnings;
    wallet.lifeTimeEarnings = world.startingLifeTimeEarnings;
    wallet.sEventRoom = world.eventRoom;
    wallet.millionsNumbers = world.millionsNumbers;
    wallet.numberCounter = world.numberCounter;
    wallet.moneyUnit = world.moneyUnit;
    WorldParts parts{managers, wallet};
    parts.ads = &game::AttachAdManager(managers.AddChild("AdManager"));

    const HeadUpDisplay landscape = BuildCopy(scene, "CanvasLandscape", engine::CanvasOrientation::Landscape);
    const HeadUpDisplay portrait = BuildCopy(scene, "CanvasPortrait", engine::CanvasOrientation::Portrait);
    wallet.TotalMoneyText = landscape.cash.GetHandle<engine::Text>();
    wallet.TotalMoneyTextPort = portrait.cash.GetHandle<engine::Text>();
    wallet.TotalGoldText = landscape.diamonds.GetHandle<engine::Text>();
    wallet.TotalGoldTextPort = portrait.diamonds.GetHandle<engine::Text>();

    // The copy for the device's orientation shows.
    const engine::Device& device = scene.GetEngine().GetDevice();
    const bool showLandscape = game::OrientationRule::AtStart(device.orientation(), device.screen()) == game::ScreenCopy::Landscape;
    landscape.canvas.SetActive(showLandscape);
    portrait.canvas.SetActive(!showLandscape);
    parts.hud = &landscape.canvas;
    parts.hudPort = &portrait.canvas;

    parts.catalogue = BuildGeneratorCards(scene, wallet);
    BuildMilestones(scene, wallet);
    BuildInvestorsScreen(scene, parts);
    BuildManagersScreen(scene, parts);
    BuildBoostPopup(scene, parts);
    BuildNoAdsPopup(scene);
    BuildShopScreen(scene);
    game::BusinessManagerScriptNew& rooms = BuildEmpirePopup(scene, parts);
    BuildLaunchPopup(scene, rooms.gameObject(), parts);
    BuildWeekendDealScreen(scene);
    BuildStarterPackScreen(scene);
    if (world.oldBusinesses) BuildOldBusinessScreen(scene, parts, *world.oldBusinesses);
    // The events are greeted and entered from the first world only.
    if (world.worldName == game::scene_names::MainScene) BuildEventWelcome(scene, rooms);
    // The gift's entry goes in the shop; the daily popup is a screen the main screen places.
    BuildFreeGift(scene);
    BuildDailyReward(scene);
    // After the cards, whose production its time warp pays.
    if (world.oldExploration) {
        BuildOldExplorations(scene, parts, *world.oldExploration);
    } else {
        BuildExplorations(scene, parts);
    }
    BuildSpinWheel(scene);
    if (world.eventRoom) BuildEventScreens(scene, parts, rooms);
    AddLoadingOverlay(scene);
    const EffectTemplates effects = BuildEffectsLayer(scene);
    if (world.bonuses) BuildBonuses(scene, parts, *world.bonuses, effects);
    BuildEarningsTicker(scene, parts);
    AddGameTimer(scene);
    const AudioSettings audio = AudioSettings::Load();
    AddAudioManager(scene, audio.tapClip);
    const LinkSettings links = LinkSettings::Load();
    BuildSettingsScreen(scene, audio, links);
    AddSaveNotice(scene);
    // It places the screens the builders above made.
    BuildMainScreen(scene, parts);
    AttachEmpireEntries(scene, rooms);
    AttachMilestoneMenu(scene);
    // Called by the main screen and the offline earnings, once both exist.
    BuildRatePrompt(scene, parts, links);
    BindSpinWheelToRatePrompt(scene);
    // After the main screen: it hides the main screen's buttons and answers its step questions.
    BuildTutorial(scene);
    // The question is asked only in the first world.
    if (world.worldName == game::scene_names::MainScene) BuildRestorePopup(scene);
    // Fills the upgrades screen's tabs; the cash shop asks the tutorial about step 12.
    BuildUpgradeShops(scene);
    BindStarterPackToUpgrades(scene);
    BuildDiamondUpgrades(scene);
    // Reads the cards, the milestone trackers, the managers screen and the diamond list.
    BuildAdvisor(scene);
    BuildInfoPopups(scene);
    // Last: it finds the icons and buttons the builders above made.
    AttachSmallAnimations(scene);
    RaiseMainMenus(scene);
}

}  // namespace scenes
