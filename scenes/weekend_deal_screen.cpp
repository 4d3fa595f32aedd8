/*
 * Assembles the weekend deal: a handler object, a screen root carrying the deal component, and per
 * orientation a popup and a launcher button with a countdown. The deal component is created before
 * the widgets because their click callbacks need its handle. The build helpers return handles to
 * the widgets, which are stored back in the component, landscape before portrait. Clicks then run
 * from a button through the handle to the component's show, buy and close methods, and the
 * component can reach its texts and images through the stored handles.
 */
#include "scenes/weekend_deal_screen.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/object_paths.h"
#include "game/services/weekend_deals.h"
#include "game/services/weekend_deals_handler.h"
#include "scenes/screen_frame.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/popup.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;
using DealsHandle = engine::Handle<game::WeekendDeals>;

// Above the main screen's popups, below the shop's questions and the loading overlay.
constexpr int kPopupSortOrder = 42;
constexpr engine::Color kSlotFace = engine::Color::FromBytes(64, 54, 84);

// Wraps a method of the deal component as a click callback. The handle is resolved at click time,
// not now, so a click after the component is gone does nothing instead of calling through a
// dangling pointer.
std::function<void()> Call(DealsHandle deals, void (game::WeekendDeals::*action)()) {
    return [deals, action] {
        if (game::WeekendDeals* d = deals.Get()) (d->*action)();
    };
}

game::WeekendDeals::PopupCopy BuildPopup(const ScreenCopy& copy, DealsHandle deals) {
    const bool portrait = copy.portrait;
    const Vec2 size = portrait ? Vec2{660.0f, 900.0f} : Vec2{1000.0f, 600.0f};
    const Vec2 slot = portrait ? Vec2{290.0f, 230.0f} : Vec2{220.0f, 250.0f};
    const float font = portrait ? 28.0f : 24.0f;
    copy.panel.SetActive(true);  // a holder; the popup below has its own shown flag
    kit::Popup popup = kit::MakePopup(copy.panel, "WeekendPopup", "Weekend Deal", size);
    // Drop whatever MakePopup attached to the close button, so that closing goes through
    // OnCloseWeekendDeal alone; the removal has to come before the new listener is added.
    popup.close.button.onClick().RemoveAllListeners();
    popup.close.button.onClick().AddListener(Call(deals, &game::WeekendDeals::OnCloseWeekendDeal));

    game::WeekendDeals::PopupCopy out;
    out.panel = popup.object.GetHandle();
    // Portrait stacks the goods in two rows: 2 * 230 + 20 = 480 high, which fits two slots and the
    // 16 between them (476). Landscape puts four in one row: 4 * 220 + 3 * 16 = 928, inside the
    // 960 available.
    engine::SceneObject& pack = kit::MakeElement(popup.body, "StarterPack", {size.x - 40.0f, portrait ? 2 * slot.y + 20.0f : slot.y});
    engine::SceneObject& container =
        kit::MakeGrid(pack, "Container", kit::RectOf(pack).sizeDelta(), slot, portrait ? 2 : 4, kit::LayoutOptions{16.0f});
    kit::RectOf(container).SetStretch();
    for (size_t j = 0; j < out.slots.size(); ++j) {
        engine::Image& face = kit::MakePanel(container, "Slot" + std::to_string(j + 1), slot, kSlotFace);
        face.SetCornerRadius(12.0f);
        engine::SceneObject& s = face.gameObject();
        // Creation order sets the child index, so keep Frame, Icon and Label in this sequence and
        // add new children after them.
        kit::MakeStretched(s, "Frame");                                                           // child 0
        engine::SceneObject& icon = kit::MakeElement(s, "Icon", {slot.y * 0.5f, slot.y * 0.5f});  // child 1
        kit::RectOf(icon).Place({0.5f, 0.38f}, {}, {slot.y * 0.5f, slot.y * 0.5f});
        engine::Image& picture = icon.AddComponent<engine::Image>(engine::Color::FromBytes(90, 80, 110), "rounded");
        engine::Text& iconText = kit::MakeText(icon, "Text", "", {slot.y * 0.5f, slot.y * 0.2f}, font);
        kit::RectOf(iconText.gameObject()).Place({0.5f, 0.85f}, {}, {slot.y * 0.5f, slot.y * 0.2f});
        iconText.SetBold(true);
        engine::Text& label = kit::MakeText(s, "Label", "", {slot.x - 16.0f, slot.y * 0.25f}, font);  // child 2
        kit::RectOf(label.gameObject()).Place({0.5f, 0.85f}, {}, {slot.x - 16.0f, slot.y * 0.25f});
        // Best fit sizes the text to its box, since the label is filled in later and its length is
        // not known here.
        label.SetBestFit(true);
        out.slots[j] = {s.GetHandle(), picture.GetHandle<engine::Image>(), iconText.GetHandle<engine::Text>(),
                        label.GetHandle<engine::Text>()};
    }
    engine::SceneObject& forOnly = kit::MakeElement(popup.body, "ForOnlyBg", {size.x - 40.0f, font * 1.6f});
    engine::Text& price = kit::MakeText(forOnly, "Text", "For Only ", {size.x - 40.0f, font * 1.6f}, font * 1.2f);
    price.SetColor(kit::palette::Accent);
    price.SetBold(true);
    out.price = price.GetHandle<engine::Text>();
    engine::SceneObject& timer = kit::MakeElement(popup.body, "Timer", {size.x - 40.0f, font * 1.4f});
    out.timer = kit::MakeText(timer, "Text", "", {size.x - 40.0f, font * 1.4f}, font).GetHandle<engine::Text>();
    kit::LabelledButton buy = kit::MakeLabelledButton(popup.body, "BuyBtn", "Buy", {240.0f, 72.0f}, kit::palette::BarFill);
    buy.button.onClick().AddListener(Call(deals, &game::WeekendDeals::OnBuy));
    return out;
}

game::WeekendDeals::SideButton BuildSideButton(const ScreenCopy& copy, DealsHandle deals) {
    engine::SceneObject& launcher = MakeLauncher(copy, 0, "\U0001F381", Call(deals, &game::WeekendDeals::OnShowWeekendDeal));
    // Landscape: in the bottom-right corner, over the empty end of the last card (the top bar's
    // gap holds the easy-buy button); portrait: right of the buy-mode button.
    const Vec2 size{56.0f, 56.0f};
    kit::RectOf(launcher).Place({0.0f, 0.0f}, copy.portrait ? Vec2{632.0f, kPortraitSideRowY} : Vec2{1136.0f, 620.0f}, size);
    engine::Text& countdown = kit::MakeText(launcher, "Timer", "", {96.0f, 22.0f}, 14.0f);  // child 1
    kit::RectOf(countdown.gameObject()).Place({0.5f, 1.0f}, {0.0f, 10.0f}, {96.0f, 20.0f});
    // The countdown is 96 wide on a button 56 wide, so it sticks out 20 on each side; it ignores
    // raycasts so that the text does not take taps.
    countdown.SetRaycastTarget(false);
    return {launcher.GetHandle(), countdown.GetHandle<engine::Text>()};
}

}  // namespace

void BuildWeekendDealScreen(engine::Scene& scene) {
    scene.CreateObject(std::string(game::object_paths::WeekendDealsHandler)).AddComponent<game::WeekendDealsHandler>();

    const ScreenFrame frame = MakeScreenFrame(scene, std::string(game::object_paths::WeekEndDealPrefab), "WeekendPanel", kPopupSortOrder,
                                              MainScreenParts::Canvas);
    auto& deals = frame.root.AddComponent<game::WeekendDeals>();
    frame.root.AddComponent<game::WeekendDeals_IapScript>();
    const DealsHandle handle = deals.GetHandle<game::WeekendDeals>();
    // Index 0 is landscape and index 1 portrait in both lists; keep the two in step.
    deals.WeekendPanels = {BuildPopup(frame.landscape, handle), BuildPopup(frame.portrait, handle)};
    deals.WeekendBtns = {BuildSideButton(frame.landscape, handle), BuildSideButton(frame.portrait, handle)};
}

}  // namespace scenes
