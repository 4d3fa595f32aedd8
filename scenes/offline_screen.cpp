/*
 * Builds the offline offer in both orientations and, separately, the popup that claims its doubled
 * amount. The amount and time texts start empty, and their handles or pointers go back to the
 * caller, which can fill them later without searching the scene by name. Clicks travel the other
 * way: collecting and claiming go to the game manager through its handle, and the watch button
 * goes to the ad component.
 */
#include <string>

#include "engine/ui/text.h"
#include "game/economy/game_manager.h"
#include "game/services/ad_manager_script.h"
#include "scenes/main_screen_parts.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/widgets.h"

// The offline-earnings screen and the popup of its doubled claim.
namespace scenes::main_screen {
namespace {

namespace kit = ui_kit;
using engine::Vec2;

// The offline offer: "TimeText", "MoneyEarn", "DoubleEarnText" and the watch button under
// "OfflineEarningSmallBg" (landscape, "WatchBtn") or "OfflineEarningBigBg" (portrait, "WatchAdBtn"),
// returned for the controller to hold.
game::GameManager::OfflineOffer BuildOffline(const ScreenCopy& copy, const ScreenName& name, GameManagerHandle manager,
                                             const engine::Handle<engine::SceneObject>& adManager) {
    const Metrics& m = MetricsOf(copy);
    const std::string background = copy.portrait ? "OfflineEarningBigBg" : "OfflineEarningSmallBg";
    kit::Popup window = kit::MakePopup(copy.panel, background, name.title, m.popup, kit::PopupStart::Shown);
    // Only collecting or the video ends the offer.
    window.close.object.SetActive(false);
    // Created empty and written later through the returned handles, as are the money and doubled
    // lines below.
    engine::Text& time = BodyText(window.body, "TimeText", "", m.line, m.font);
    engine::Text& money = BodyText(window.body, "MoneyEarn", "", {m.line.x, m.bigFont * 1.6f}, m.bigFont);
    money.SetBold(true);
    money.SetColor(kit::palette::Accent);
    engine::Text& doubled = BodyText(window.body, "DoubleEarnText", "", m.line, m.font * 0.9f);

    engine::SceneObject& buttons = kit::MakeRow(window.body, "Buttons", {m.line.x, m.button.y + 16.0f}, kit::LayoutOptions{32.0f});
    kit::LabelledButton watch = kit::MakeLabelledButton(buttons, copy.portrait ? "WatchAdBtn" : "WatchBtn", "Watch", m.button);
    // The component is looked up at the click, not while building, so the screen can be built
    // without it; a click that finds none does nothing.
    watch.button.onClick().AddListener([adManager] {
        engine::SceneObject* object = adManager.Get();
        if (auto* ads = object ? object->GetComponent<game::AdManagerScript>() : nullptr) ads->OnWatchAd("offline");
    });
    kit::LabelledButton collect = kit::MakeLabelledButton(buttons, "CollectBtn", "Collect", m.button, kit::palette::BarFill);
    // One click does two things in a fixed order: the offer is collected, then the world screen is
    // requested.
    collect.button.onClick().AddListener(Call(manager, [](game::GameManager& g) {
        g.OnCollectOffline();
        g.OnShowScreen(screen_number::World);
    }));
    // Positional, and the first three share one type: swapping them would still compile and would
    // put the time where the money belongs.
    return {time.GetHandle<engine::Text>(), money.GetHandle<engine::Text>(), doubled.GetHandle<engine::Text>(), watch.object.GetHandle()};
}

}  // namespace

void BuildOfflineScreen(const ScreenFrame& frame, const ScreenName& name, const ScreenContext& context) {
    // Both copies get the same title and handles but land in separate fields, so an update has to
    // write to both.
    context.gm.offlineOffer = BuildOffline(frame.landscape, name, context.manager, context.adManager);
    context.gm.offlineOfferPort = BuildOffline(frame.portrait, name, context.manager, context.adManager);
}

// Returns plain pointers into the new objects, so the result must not be used after the canvas is
// destroyed.
DoubledCopy BuildDoubledPopup(engine::SceneObject& canvas, bool portrait, GameManagerHandle manager) {
    const Metrics& m = portrait ? kPortrait : kLandscape;
    engine::SceneObject& holder = kit::MakeStretched(canvas, portrait ? "DoubleEarningPort" : "DoubleEarning");
    // Same width as the offer window at 85 percent of its height: a 600 high window would give
    // 510.
    const Vec2 size{m.popup.x, m.popup.y * 0.85f};
    // The window name is the same in both orientations here; only the holder's name tells the
    // copies apart.
    kit::Popup window = kit::MakePopup(holder, "OfflineEarningSmallBg", "Double Earnings!", size, kit::PopupStart::Shown);
    window.close.object.SetActive(false);
    engine::Text& money = BodyText(window.body, "MoneyEarn", "", {m.line.x, m.bigFont * 1.6f}, m.bigFont);
    money.SetBold(true);
    money.SetColor(kit::palette::Accent);
    engine::Text& tip = BodyText(window.body, "Tip", "", {m.line.x, m.line.y * 2.0f}, m.font * 0.9f);
    tip.SetColor(engine::Color::FromBytes(200, 200, 210));
    kit::LabelledButton claim = kit::MakeLabelledButton(window.body, "ClaimBtn", "Claim", m.button, kit::palette::BarFill);
    claim.button.onClick().AddListener(Call(manager, [](game::GameManager& g) { g.OnClaimDoubleEarningOffline(); }));
    // Hides the holder and leaves the window inside it active, so activating the holder alone
    // brings the popup up.
    holder.SetActive(false);
    // The tip comes before the money here, the reverse of the order they are built in; both are
    // text pointers, so a mix-up would compile.
    return {&holder, &tip, &money};
}

}  // namespace scenes::main_screen
