/*
 * Puts together the screens an event world adds to its scene and connects them to three
 * components: the end-of-event checker, the pack and the event handler. The component is created
 * first, because the buttons built next need its handle for their click listeners; the builders
 * then return handles to the widgets, and these are stored back in the component. Popups and pack
 * buttons come in pairs, landscape first and portrait second. Widgets reach a component through a
 * handle looked up at click time, so a click after the component is gone does nothing.
 */
#include "scenes/event_screens.h"

#include <functional>
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/object_paths.h"
#include "game/worlds/business_manager_script_new.h"
#include "game/worlds/event_game_over_checker.h"
#include "game/worlds/event_handler.h"
#include "game/worlds/event_iap_script.h"
#include "scenes/event_tab.h"
#include "scenes/screen_frame.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/popup.h"
#include "scenes/ui_kit/widgets.h"
#include "scenes/world_parts.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;

// The end popup covers every screen of the event, the loading overlay excepted.
constexpr int kGameOverSortOrder = 60;
// Lower than kGameOverSortOrder, so the end popup lies over an offer that is still open.
constexpr int kOfferSortOrder = 44;
constexpr const char* kTimerIcon = "\u23F3";
constexpr const char* kPackIcon = "\U0001F4B0";

// Binds a method to a component's handle instead of its address: the handle is resolved anew on
// each click, and an empty result skips the call.
template <class T>
std::function<void()> Call(engine::Handle<T> target, void (T::*action)()) {
    return [target, action] {
        if (T* t = target.Get()) (t->*action)();
    };
}

// The timer takes the right end of the top bar's cash panel: the cash text gives up that width
// and fits itself into the rest.
engine::Handle<engine::Text> BuildTimer(engine::SceneObject& hud, bool portrait) {
    // Without the row or its value text the result is an empty handle, which BuildEventScreens
    // still adds to EventTimer.
    engine::SceneObject* row = hud.Find("TopBar/Cash/Row");
    engine::SceneObject* value = row ? row->Find("Value") : nullptr;
    if (!row || !value) return {};
    const float height = kit::RectOf(*value).sizeDelta().y;
    const Vec2 size = portrait ? Vec2{200.0f, height - 16.0f} : Vec2{150.0f, height - 16.0f};
    const Vec2 valueSize = kit::RectOf(*value).sizeDelta();
    // The width given up is the pill plus a gap of 8: 158 in landscape, 208 in portrait. It comes
    // off the present width, so a second run on the same bar would narrow the text again.
    kit::RectOf(*value).SetSizeDelta({valueSize.x - size.x - 8.0f, valueSize.y});
    engine::Image& pill = kit::MakePanel(*row, "EventTimer", size, kit::palette::BarBack);
    pill.SetCornerRadius(size.y * 0.5f);
    pill.SetRaycastTarget(false);
    engine::Text& icon = kit::MakeText(pill.gameObject(), "Icon", kTimerIcon, {size.y, size.y}, size.y * 0.55f);
    kit::RectOf(icon.gameObject()).Place({0.0f, 0.5f}, {4.0f, 0.0f}, {size.y, size.y});
    icon.SetRaycastTarget(false);
    // The 12 is the icon's 4 at the left plus the text's 8 at the right, so icon and text meet
    // without overlapping. A pill 150 by 44 leaves 150 - 44 - 12 = 94 for the text.
    const Vec2 textSize{size.x - size.y - 12.0f, size.y};
    engine::Text& text = kit::MakeText(pill.gameObject(), "Text", "00:00:00", textSize, portrait ? 28.0f : 22.0f);
    kit::RectOf(text.gameObject()).Place({1.0f, 0.5f}, {-8.0f, 0.0f}, textSize);
    text.SetBestFit(true);
    text.SetColor(kit::palette::Accent);
    text.SetRaycastTarget(false);
    return text.GetHandle<engine::Text>();
}

game::EventGameOverChecker::PopupCopy BuildGameOver(const ScreenCopy& copy, engine::Handle<game::EventGameOverChecker> checker) {
    const Vec2 size = copy.portrait ? Vec2{620.0f, 560.0f} : Vec2{760.0f, 460.0f};
    const float font = copy.portrait ? 32.0f : 28.0f;
    copy.panel.SetActive(true);  // a holder; the popup below has its own shown flag
    kit::Popup popup = kit::MakePopup(copy.panel, "GameOverPopup", "Event Over", size);
    popup.close.object.SetActive(false);  // only its button leads on
    kit::MakeText(popup.body, "Icon", "\U0001F3C1", {font * 3.0f, font * 3.0f}, font * 2.4f);
    engine::Text& message = kit::MakeText(popup.body, "Text", "", {size.x - 60.0f, font * 3.4f}, font);
    message.SetWrap(engine::TextWrap::Wrap);
    message.SetBestFit(true);
    kit::LabelledButton button = kit::MakeLabelledButton(popup.body, "ClaimBtn", "OKAY", {260.0f, 76.0f}, kit::palette::BarFill);
    button.label.SetFontSize(font);
    button.button.onClick().AddListener(Call(checker, &game::EventGameOverChecker::OnCloseGameOverScreen));
    // Message and button label are both text handles, so swapping them would still compile: keep
    // the order of PopupCopy's fields.
    return {popup.object.GetHandle(), message.GetHandle<engine::Text>(), button.label.GetHandle<engine::Text>()};
}

game::EventIAPScript::OfferCopy BuildOffer(const ScreenCopy& copy, engine::Handle<game::EventIAPScript> pack) {
    const Vec2 size = copy.portrait ? Vec2{620.0f, 640.0f} : Vec2{780.0f, 520.0f};
    const float font = copy.portrait ? 32.0f : 28.0f;
    copy.panel.SetActive(true);
    kit::Popup popup = kit::MakePopup(copy.panel, "OfferPopup", "Event Pack", size);
    // Drops the listeners the popup came with, so the corner button closes through the pack alone,
    // as the Later button does.
    popup.close.button.onClick().RemoveAllListeners();
    popup.close.button.onClick().AddListener(Call(pack, &game::EventIAPScript::OnCloseEventIap));
    kit::MakeText(popup.body, "Icon", "\U0001F4B5\U0001F48E", {font * 6.0f, font * 3.0f}, font * 2.2f);
    engine::Text& offer = kit::MakeText(popup.body, "Text", "", {size.x - 60.0f, font * 3.6f}, font);
    offer.SetWrap(engine::TextWrap::Wrap);
    offer.SetBestFit(true);
    // Two buttons of 220 and the gap of 24 take 464, inside the row's 560 in portrait and 720 in
    // landscape.
    engine::SceneObject& buttons = kit::MakeRow(popup.body, "Buttons", {size.x - 60.0f, 80.0f}, kit::LayoutOptions{24.0f});
    kit::LabelledButton later =
        kit::MakeLabelledButton(buttons, "CloseBtn", "Later", {220.0f, 72.0f}, engine::Color::FromBytes(110, 96, 140));
    later.button.onClick().AddListener(Call(pack, &game::EventIAPScript::OnCloseEventIap));
    kit::LabelledButton buy = kit::MakeLabelledButton(buttons, "BuyBtn", "Buy", {220.0f, 72.0f}, kit::palette::BarFill);
    buy.button.onClick().AddListener(Call(pack, &game::EventIAPScript::OnPurchase));
    return {popup.object.GetHandle(), offer.GetHandle<engine::Text>()};
}

// Landscape: in the bottom-right corner, left of the weekend deal's and the starter pack's
// buttons; portrait: in the row under the amounts, left of the starter pack's.
engine::Handle<engine::SceneObject> BuildPackButton(const ScreenCopy& copy, engine::Handle<game::EventIAPScript> pack) {
    engine::SceneObject& launcher = MakeLauncher(copy, 0, kPackIcon, Call(pack, &game::EventIAPScript::OnOpenIAPEvent));
    kit::RectOf(launcher).Place({0.0f, 0.0f}, copy.portrait ? Vec2{488.0f, kPortraitSideRowY} : Vec2{1072.0f, 620.0f}, {56.0f, 56.0f});
    // Hidden when built; the pack gets the handle in btnIAp and can show it from there.
    launcher.SetActive(false);
    return launcher.GetHandle();
}

}  // namespace

void BuildEventScreens(engine::Scene& scene, const WorldParts& parts, game::BusinessManagerScriptNew& rooms) {
    const ScreenFrame offer = MakeScreenFrame(scene, "EventPackScreen", "OfferPanel", kOfferSortOrder, MainScreenParts::Canvas);
    auto& checker = scene.CreateObject("EventGameOverChecker").AddComponent<game::EventGameOverChecker>();
    const auto checkerHandle = checker.GetHandle<game::EventGameOverChecker>();
    // A missing bar adds no entry, so EventTimer's position 0 is landscape only when the landscape
    // bar exists.
    if (parts.hud) checker.EventTimer.push_back(BuildTimer(*parts.hud, false));
    if (parts.hudPort) checker.EventTimer.push_back(BuildTimer(*parts.hudPort, true));
    const ScreenFrame over = MakeScreenFrame(scene, "EventGameOverScreen", "GameOverPanel", kGameOverSortOrder);
    checker.GameOverPopup = {BuildGameOver(over.landscape, checkerHandle), BuildGameOver(over.portrait, checkerHandle)};

    auto& pack = scene.CreateObject(std::string(game::object_paths::EventIAP)).AddComponent<game::EventIAPScript>();
    const auto packHandle = pack.GetHandle<game::EventIAPScript>();
    pack.IAPEvent = {BuildOffer(offer.landscape, packHandle), BuildOffer(offer.portrait, packHandle)};
    pack.btnIAp = {BuildPackButton(offer.landscape, packHandle), BuildPackButton(offer.portrait, packHandle)};

    auto& handler = scene.CreateObject("EventHandler").AddComponent<game::EventHandler>();
    // Of the tab only the buttons are kept here; the offline notices stay hidden as BuildEventTab
    // left them. The listener passes the event's key on, which Call cannot do since it takes
    // methods without arguments.
    handler.screenEventBtn = BuildEventTab(rooms, [target = handler.GetHandle<game::EventHandler>()](const std::string& key) {
                                 if (game::EventHandler* h = target.Get()) h->OnGoToEventScene(key);
                             }).buttons;
}

}  // namespace scenes
