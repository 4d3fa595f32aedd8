/*
 * Builds the advisor's screen parts and links them to its logic: a tip button on the first game
 * screen of each orientation, and a landscape and a portrait canvas with three popups each.
 * BuildAdvisor is the entry. It creates the checker and the advisor beside the wallet, hands them
 * the world objects they work with, then stores the built popups in the advisor's lists. After
 * that, clicks lead back into AdvisorScript through a handle. World objects are looked up once, so
 * they must exist before it runs.
 */
#include "scenes/advisor_popups.h"

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/object_paths.h"
#include "game/common/orientation_rule.h"
#include "game/economy/game_manager.h"
#include "game/economy/main_generator_script.h"
#include "game/economy/money_manager.h"
#include "game/progression/adviser_checker.h"
#include "game/progression/advisor_script.h"
#include "game/progression/gold_up_grade_script.h"
#include "game/progression/unlock_sript.h"
#include "game/services/ad_manager_script.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/popup.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;
using Advisor = engine::Handle<game::AdvisorScript>;

constexpr int kPopupSortOrder = 46;
constexpr const char* kTipIcon = "\U0001F4A1";
constexpr const char* kTipVideo = "proTip";
constexpr engine::Color kTipColour = engine::Color::FromBytes(46, 38, 60);
constexpr engine::Color kBlinkColour = engine::Color::FromBytes(242, 194, 48);

// Makes fn the button's only listener by dropping any attached before. The click holds a handle
// and not a reference, so a press after the advisor is gone does nothing.
template <class Fn>
void OnClick(engine::Button& button, Advisor advisor, Fn fn) {
    button.onClick().RemoveAllListeners();
    button.onClick().AddListener([advisor, fn] {
        if (game::AdvisorScript* a = advisor.Get()) fn(*a);
    });
}

engine::SceneObject& Placed(engine::SceneObject& object, Vec2 anchor, Vec2 position, Vec2 size) {
    kit::RectOf(object).Place(anchor, position, size);
    return object;
}

// What one canvas yields: its three popups and the text inside the advice popup. BuildAdvisor
// spreads the four over the advisor's lists.
struct Copies {
    engine::Handle<engine::SceneObject> tip, advice, none;
    engine::Handle<engine::Text> message;
};

Copies BuildPopups(engine::SceneObject& canvas, bool portrait, Advisor advisor, engine::Handle<game::AdManagerScript> ads) {
    const Vec2 size = portrait ? Vec2{640.0f, 520.0f} : Vec2{760.0f, 420.0f};
    const float font = portrait ? 30.0f : 28.0f;
    // The text area follows from the window size: 576 by 208 in portrait, 696 by 168 in landscape.
    const Vec2 line{size.x - 64.0f, size.y * 0.4f};
    const Vec2 button{300.0f, 76.0f};
    Copies out;

    // The tip: the watch button sits in the window, child 0 of the popup.
    kit::Popup tip = kit::MakePopup(canvas, portrait ? "TipPopupPort" : "TipPopup", "Boss's Tip", size);
    kit::MakeText(tip.body, "Text", "Watch a short video and your advisor tells you the best next move.", line, font).SetBestFit(true);
    kit::LabelledButton watch = kit::MakeLabelledButton(tip.window, "okaybtn", "Watch", button, kit::palette::BarFill);
    Placed(watch.object, {0.5f, 1.0f}, {0.0f, -28.0f}, button);
    // Wired directly because this click needs two handles. The tip closes before the video is
    // asked for. With no ad manager in the scene the ads handle is empty, and the button only
    // closes the tip.
    watch.button.onClick().AddListener([ads, advisor] {
        if (game::AdvisorScript* a = advisor.Get()) a->OnCloseTipPopup();
        if (game::AdManagerScript* broker = ads.Get()) broker->OnWatchAd(kTipVideo);
    });
    OnClick(tip.close.button, advisor, [](game::AdvisorScript& a) { a.OnCloseTipPopup(); });
    out.tip = tip.object.GetHandle();

    // The advice, with its button at "Advisor/okaybtn".
    kit::Popup advice = kit::MakePopup(canvas, portrait ? "AdvisorPopupPort" : "AdvisorPopup", "Your Advisor Says", size);
    // Starts empty; its handle goes out through Copies, so the text can be filled in later through
    // the advisor's textMessage.
    engine::Text& message = kit::MakeText(advice.body, "Message", "", line, font);
    message.SetBestFit(true);
    out.message = message.GetHandle<engine::Text>();
    engine::SceneObject& holder = Placed(advice.object.AddChild("Advisor"), {0.5f, 0.5f}, {}, size);
    kit::LabelledButton carry = kit::MakeLabelledButton(holder, "okaybtn", "UPGRADE", button, kit::palette::BarFill);
    Placed(carry.object, {0.5f, 1.0f}, {0.0f, -28.0f}, button);
    OnClick(carry.button, advisor, [](game::AdvisorScript& a) { a.OnUpgrade(); });
    OnClick(advice.close.button, advisor, [](game::AdvisorScript& a) { a.OnCloseAdviser(); });
    out.advice = advice.object.GetHandle();

    kit::Popup none = kit::MakePopup(canvas, portrait ? "NoAdvisorPopupPort" : "NoAdvisorPopup", "Nothing to Advise", size);
    kit::MakeText(none.body, "Text", "Nothing to advise right now, Boss. Earn a little more and ask again.", line, font).SetBestFit(true);
    OnClick(none.close.button, advisor, [](game::AdvisorScript& a) { a.OnCloseNoAdviserAvailable(); });
    out.none = none.object.GetHandle();
    return out;
}

// Returns the face and not the object, since the checker keeps images in TipBtn, along with the
// two colours it is given.
engine::Handle<engine::Image> MakeTipButton(engine::SceneObject& view, bool portrait, Advisor advisor) {
    // Landscape: left of the buy-mode button at the bar's right end.
    const Vec2 size = portrait ? Vec2{64.0f, 48.0f} : Vec2{60.0f, 64.0f};
    const Vec2 position = portrait ? Vec2{636.0f, 194.0f} : Vec2{1136.0f, 16.0f};
    engine::SceneObject& object = Placed(view.AddChild(portrait ? "TipBtnPort" : "TipBtn"), {0.0f, 0.0f}, position, size);
    engine::Image& face = object.AddComponent<engine::Image>(kTipColour);
    face.SetCornerRadius(14.0f);
    auto& button = object.AddComponent<engine::Button>();
    OnClick(button, advisor, [](game::AdvisorScript& a) { a.OnShowTip(); });
    engine::Text& icon = kit::MakeText(object, "Icon", kTipIcon, size, portrait ? 28.0f : 34.0f);
    kit::RectOf(icon.gameObject()).SetStretch();
    // The icon is stretched over the whole button, so it must let the press through to the button
    // under it.
    icon.SetRaycastTarget(false);
    return face.GetHandle<engine::Image>();
}

}  // namespace

void BuildAdvisor(engine::Scene& scene) {
    engine::SceneObject* walletObject = scene.Find(game::object_paths::MoneyManager);
    engine::SceneObject* generatorsObject = scene.Find(game::object_paths::Generators);
    auto* wallet = walletObject ? walletObject->GetComponent<game::MoneyManager>() : nullptr;
    auto* generators = generatorsObject ? generatorsObject->GetComponent<game::MainGeneratorScript>() : nullptr;
    // Wallet and generators are the two required parts. The check comes before anything is
    // created, so a failure leaves no half-linked advisor in the scene. The lookups further down
    // are optional.
    if (!wallet || !generators) {
        engine::Log::Error("advisor left out: the world has no wallet or no generator catalogue");
        return;
    }
    // The advisor becomes a sibling of the wallet, so the wallet object must have a parent.
    engine::SceneObject& object = walletObject->parent()->AddChild("Advisor");
    // The checker comes first so its Start runs before the advisor is asked anything.
    auto& checker = object.AddComponent<game::AdviserChecker>();
    auto& advisor = object.AddComponent<game::AdvisorScript>();
    const Advisor handle = advisor.GetHandle<game::AdvisorScript>();
    advisor.mainGen = generators->GetHandle<game::MainGeneratorScript>();
    advisor.MoneyManager_ = wallet->GetHandle<game::MoneyManager>();
    advisor.checker = checker.GetHandle<game::AdviserChecker>();
    advisor.ActiveMultiplerAdvise = false;
    if (engine::SceneObject* list = scene.Find("Upgrades/GoldUpgradeManager")) {
        if (auto* gold = list->GetComponent<game::GoldUpGradeScript>()) advisor.GoldUpgrade = gold->GetHandle<game::GoldUpGradeScript>();
    }
    // The milestone trackers, by generator index.
    if (engine::SceneObject* unlocks = scene.Find("Unlocks")) {
        for (size_t i = 0; i < generators->genNames_Code.size(); ++i) {
            engine::SceneObject* tracker = unlocks->Child("Unlock_" + std::to_string(i));
            auto* script = tracker ? tracker->GetComponent<game::UnlockSript>() : nullptr;
            // One entry is added per generator even when its tracker is missing, so index i stays
            // generator i. Skipping the gap would shift the rest: with Unlock_1 absent, Unlock_2
            // would land at index 1.
            advisor.genUnlocks_Levels.push_back(script ? script->GetHandle<game::UnlockSript>() : engine::Handle<game::UnlockSript>());
        }
    }
    engine::Handle<game::AdManagerScript> ads;
    if (engine::SceneObject* adObject = scene.Find(game::object_paths::AdManager)) {
        if (auto* broker = adObject->GetComponent<game::AdManagerScript>()) ads = broker->GetHandle<game::AdManagerScript>();
    }
    checker.advisor = handle;
    checker.checkIfcanServe = true;
    // The same colour MakeTipButton paints the face with, so the checker's original colour matches
    // the button as built.
    checker.origColor = kTipColour;
    checker.blinkColor = kBlinkColour;

    engine::SceneObject* managerObject = scene.Find(game::object_paths::GameManager);
    game::GameManager* manager = managerObject ? managerObject->GetComponent<game::GameManager>() : nullptr;
    for (const bool portrait : {false, true}) {
        // The conditional mixes a member vector with a temporary, so it yields a copy, which the
        // reference keeps alive for this turn of the loop.
        const auto& views =
            manager ? (portrait ? manager->GameScreensPort : manager->GameScreens) : std::vector<engine::Handle<engine::SceneObject>>{};
        engine::SceneObject* view = views.empty() ? nullptr : views[0].Get();
        // Landscape is tried first. A missing view adds no entry, so a position in TipBtn does not
        // by itself tell the orientation.
        if (view) checker.TipBtn.push_back(MakeTipButton(*view, portrait, handle));
    }

    const engine::Device& device = scene.GetEngine().GetDevice();
    // Decides only which canvas starts enabled; both are built in full, and exactly one of them is
    // switched on below.
    const bool landscape = game::OrientationRule::AtStart(device.orientation(), device.screen()) == game::ScreenCopy::Landscape;
    engine::SceneObject& popups = scene.CreateObject("AdvisorPopups");
    engine::SceneObject& land = kit::MakeCanvas(popups, "LandScape", engine::CanvasOrientation::Landscape, kPopupSortOrder);
    engine::SceneObject& port = kit::MakeCanvas(popups, "Portrait", engine::CanvasOrientation::Portrait, kPopupSortOrder);
    // Each turn adds one entry to all four lists, landscape before portrait, so the same index
    // means the same canvas in each. Changing this order would have to be matched wherever the
    // lists are indexed.
    for (engine::SceneObject* canvas : {&land, &port}) {
        const Copies c = BuildPopups(*canvas, canvas == &port, handle, ads);
        advisor.tipPop.push_back(c.tip);
        advisor.landScapeAdvisor.push_back(c.advice);
        advisor.NoAdVisorAvailble.push_back(c.none);
        advisor.textMessage.push_back(c.message);
    }
    land.GetComponent<engine::Canvas>()->SetEnabled(landscape);
    port.GetComponent<engine::Canvas>()->SetEnabled(!landscape);
}

}  // namespace scenes
