/*
 * Builds a launcher and a two-page panel in both orientations around one manager component, which
 * receives the prices, the unlock times and handles to the parts. The landscape copy is built
 * first, so it comes first in each of the manager's lists and portrait second. Unlock and tab
 * presses go to that manager through a handle; the tab colours and the showing and hiding of the
 * panel are handled here. Both copies change together, so turning the device keeps the same page
 * lit and the panel open or closed.
 */
#include "scenes/old_business_screen.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bus/message_bus.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "game/common/countdown_text.h"
#include "game/common/message_names.h"
#include "game/common/money_text.h"
#include "game/economy/money_manager.h"
#include "game/worlds/business_manager_script.h"
#include "scenes/screen_frame.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/popup.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;
using Old = game::BusinessManagerScript;

// Over the world's screens and below the popups that may open from it (the launch videos').
constexpr int kSortOrder = 35;
constexpr Vec2 kLandscapeLauncher{570.0f, 20.0f};
constexpr Vec2 kPortraitLauncher{636.0f, 24.0f};
constexpr engine::Color kLauncherFace = engine::Color::FromBytes(70, 58, 92);
constexpr const char* kLauncherIcon = "\U0001F3E8";  // a hotel: the resort
// Indexed by business like the names and the data. A higher kBusinesses with no icon added here
// would leave a null entry, which must not reach the string parameter in BuildCard.
constexpr std::array<const char*, Old::kBusinesses> kIcons{"\U0001F3D6", "\U0001F3B7"};
constexpr const char* kEventsText = "No events on the river tonight, Boss. Check back once the businesses are open.";
constexpr engine::Color kCardFace = engine::Color::FromBytes(36, 30, 48);
constexpr engine::Color kTabText = engine::Color::FromBytes(24, 20, 32);

// The sizes depend on each other: two cards and the gap must fit the panel. Landscape uses 2 * 420
// + 24 = 864 of 880 across, portrait 2 * 380 + 16 = 776 of 800 down.
struct Metrics {
    Vec2 window;
    Vec2 panel;
    Vec2 tab;
    Vec2 card;
    Vec2 button;
    float font;
    bool stacked;  // cards one above the other
};
constexpr Metrics kLandscape{{940.0f, 600.0f}, {880.0f, 420.0f}, {220.0f, 60.0f}, {420.0f, 400.0f}, {300.0f, 68.0f}, 26.0f, false};
constexpr Metrics kPortrait{{680.0f, 980.0f}, {640.0f, 800.0f}, {220.0f, 64.0f}, {640.0f, 380.0f}, {320.0f, 72.0f}, 28.0f, true};

engine::Text& Line(engine::SceneObject& parent, const std::string& name, const std::string& text, Vec2 size, float font) {
    engine::Text& line = kit::MakeText(parent, name, text, size, font);
    line.SetBestFit(true);
    return line;
}

// What the manager needs from one card; BuildCopy sorts these handles into the lists of the
// matching business.
struct CardParts {
    engine::Handle<engine::Text> first, second;
    engine::Handle<engine::SceneObject> launch, unlock;
};

// The index b picks the name and the icon and is also what the unlock button passes on, so it must
// match the position in the data.
CardParts BuildCard(engine::SceneObject& parent, size_t b, const OldBusiness& business, const Metrics& m, engine::Handle<Old> old) {
    const engine::Culture& culture = parent.GetEngine().GetDevice().culture();
    engine::Image& face = kit::MakePanel(parent, OldBusinessData::kNames[b], m.card, kCardFace);
    face.SetCornerRadius(14.0f);
    // The insets below take 14 on both sides, so a 420 wide card has 392 left and its lines use
    // 388.
    const float width = m.card.x - 32.0f;
    // The content has to fit the height too: in landscape the lines and the button add up to about
    // 260, four gaps of 8 make it 292, and the card offers 400 - 28 = 372.
    engine::SceneObject& column =
        kit::MakeStretchedColumn(face.gameObject(), "Content", engine::Insets::All(14.0f), kit::LayoutOptions{8.0f});
    Line(column, "Icon", kIcons[b], {width, m.font * 3.2f}, m.font * 2.6f);
    Line(column, "Name", business.title, {width, m.font * 1.5f}, m.font * 1.2f).SetBold(true);
    CardParts parts;
    parts.first = Line(column, "Message1", "OPENS IN", {width, m.font * 1.3f}, m.font).GetHandle<engine::Text>();
    // A starting text made from the full unlock time in the data, whether or not the business is
    // already counting down.
    engine::Text& second = Line(column, "Message2", game::CountdownText::TotalHours(business.seconds), {width, m.font * 1.4f}, m.font);
    second.SetColor(kit::palette::Accent);
    parts.second = second.GetHandle<engine::Text>();

    // One slot for the two buttons: the unlock button until the business opens, then the launch badge.
    engine::SceneObject& slot = kit::MakeElement(column, "Buttons", m.button);
    // The price is formatted once, with the culture the device has while the screen is built.
    kit::LabelledButton unlock =
        kit::MakeLabelledButton(slot, "UnlockBtn", "$" + game::MoneyText::ForValue(business.price, culture), m.button);
    unlock.label.SetFontSize(m.font);
    // The click only passes the request on: paying and swapping the two buttons are not done here.
    unlock.button.onClick().AddListener([old, b] {
        if (Old* o = old.Get()) o->OpenBusiness(static_cast<int32_t>(b));
    });
    parts.unlock = unlock.object.GetHandle();
    kit::LabelledButton launch = kit::MakeLabelledButton(slot, "LaunchBtn", "\u2714 Open", m.button, kit::palette::BarFill);
    launch.label.SetFontSize(m.font);
    // It has no listener and cannot be pressed, so it serves as a sign; hidden at first because it
    // shares the slot with the unlock button.
    launch.button.SetInteractable(false);
    launch.object.SetActive(false);
    parts.launch = launch.object.GetHandle();
    return parts;
}

// The tabs of both copies, so a press lights the chosen one in each.
struct Tab {
    // Handles, because the list lives inside the button listeners and must not reach into
    // destroyed objects.
    engine::Handle<engine::Image> face;
    engine::Handle<engine::Text> label;
    bool events;
};
using Tabs = std::shared_ptr<std::vector<Tab>>;

// Sets both states, not just the chosen one, so a single call also clears the tab lit before.
void LightTab(const std::vector<Tab>& tabs, bool events) {
    for (const Tab& tab : tabs) {
        const bool chosen = tab.events == events;
        if (engine::Image* face = tab.face.Get()) face->SetColor(chosen ? kit::palette::Accent : kCardFace);
        if (engine::Text* label = tab.label.Get()) label->SetColor(chosen ? kTabText : kit::palette::TextLight);
    }
}

// Called once per orientation with the same manager and tab list; it appends to both, so a second
// call for one orientation would leave duplicate entries.
void BuildCopy(const ScreenCopy& copy, const Metrics& m, const OldBusinessData& data, Old& old, const Tabs& tabs,
               std::function<void()> close) {
    kit::Popup window = kit::MakePopup(copy.panel, "Window", "Old Businesses", m.window, kit::PopupStart::Shown);
    // The kit's own listeners are dropped, since closing has to hide the panels of both copies and
    // not this window alone.
    window.close.button.onClick().RemoveAllListeners();
    window.close.button.onClick().AddListener(std::move(close));
    const auto handle = old.GetHandle<Old>();

    engine::SceneObject& row = kit::MakeRow(window.body, "Tabs", {m.panel.x, m.tab.y + 8.0f}, kit::LayoutOptions{16.0f});
    for (const bool events : {false, true}) {
        kit::LabelledButton tab =
            kit::MakeLabelledButton(row, events ? "EventsTab" : "BusinessTab", events ? "Events" : "Businesses", m.tab);
        tab.label.SetBold(true);
        tab.label.SetFontSize(m.font);
        // A tab without an image is left out of the list and keeps its colours, though its press
        // still works.
        if (auto* face = tab.object.GetComponent<engine::Image>())
            tabs->push_back({face->GetHandle<engine::Image>(), tab.label.GetHandle<engine::Text>(), events});
        // The listener shares ownership of the list and reads it at the press, so the landscape
        // tabs also light the portrait ones that are added after them.
        tab.button.onClick().AddListener([handle, events, tabs] {
            Old* o = handle.Get();
            if (!o) return;
            // The page changes before the colours, and with the manager gone neither happens, so
            // the lit tab does not run ahead of the page.
            events ? o->OnOpenEvents() : o->OnOpenMissionControl();
            LightTab(*tabs, events);
        });
    }

    engine::SceneObject& businesses = m.stacked ? kit::MakeColumn(window.body, "MissionControl", m.panel, kit::LayoutOptions{16.0f})
                                                : kit::MakeRow(window.body, "MissionControl", m.panel, kit::LayoutOptions{24.0f});
    old.MissionControl.push_back(businesses.GetHandle());
    // The choices below know two businesses: index 0 goes to the resort lists and any other index
    // to the old school ones, so a third business would need lists of its own.
    for (size_t b = 0; b < Old::kBusinesses; ++b) {
        const CardParts card = BuildCard(businesses, b, data.businesses[b], m, handle);
        (b == 0 ? old.Resort_Message_1 : old.OldSchool_Message_1).push_back(card.first);
        (b == 0 ? old.Resort_Message_2_Time : old.OldSchool_Message_2_Time).push_back(card.second);
        (b == 0 ? old.launchBtnResort : old.launchBtnOldSchool).push_back(card.launch);
        (b == 0 ? old.UnlockBtnResort : old.UnlockBtnOldSchool).push_back(card.unlock);
    }

    engine::SceneObject& events = kit::MakeColumn(window.body, "Events", m.panel);
    // Line turns best fit on; it is turned off again below so this longer text wraps at its set
    // font size.
    engine::Text& text = Line(events, "Text", kEventsText, {m.panel.x - 60.0f, m.font * 4.0f}, m.font);
    text.SetWrap(engine::TextWrap::Wrap);
    text.SetBestFit(false);
    // The events page starts hidden and the businesses page visible, which agrees with the tab lit
    // at the end of the build.
    events.SetActive(false);
    old.EventsObject.push_back(events.GetHandle());
}

// Shows or hides both copies of the panel; a click either way.
std::function<void()> ShowPanel(const ScreenFrame& frame, bool shown) {
    // The returned function outlives the frame passed in, so it takes handles and no references.
    const auto land = frame.landscape.panel.GetHandle();
    const auto port = frame.portrait.panel.GetHandle();
    return [land, port, shown] {
        engine::SceneObject* l = land.Get();
        // The landscape panel also leads to the engine's bus, so without it the function stops
        // before touching portrait.
        if (!l) return;
        l->SetActive(shown);
        if (engine::SceneObject* p = port.Get()) p->SetActive(shown);
        l->GetEngine().GetBus().Send(game::messages::PopButton, engine::Payload(1));
    };
}

}  // namespace

void BuildOldBusinessScreen(engine::Scene& scene, const WorldParts& parts, const OldBusinessData& data) {
    engine::SceneObject& object = scene.CreateObject("OldBusinessManager");
    auto& old = object.AddComponent<Old>();
    old.MoneyManagerObj = parts.wallet.GetHandle<game::MoneyManager>();
    // The manager gets its own copy of the figures, and the cards read the same data, so labels
    // and manager start out equal.
    for (size_t b = 0; b < Old::kBusinesses; ++b) {
        old.AmountBusiness[b] = data.businesses[b].price;
        old.TimeBusinessUnlock[b] = data.businesses[b].seconds;
        old.timerLaunch[b] = data.businesses[b].running;
    }
    const ScreenFrame frame = MakeScreenFrame(scene, "OldBusinessScreen", "OldBusinessPanel", kSortOrder, MainScreenParts::Canvas);
    // Four entries once both copies are built, provided the tab buttons have images: two pages in
    // two orientations.
    const Tabs tabs = std::make_shared<std::vector<Tab>>();
    BuildCopy(frame.landscape, kLandscape, data, old, tabs, ShowPanel(frame, false));
    BuildCopy(frame.portrait, kPortrait, data, old, tabs, ShowPanel(frame, false));
    // Has to follow both builds, as it colours just the tabs already in the list.
    LightTab(*tabs, false);
    for (const ScreenCopy* copy : {&frame.landscape, &frame.portrait}) {
        // The place MakeLauncher chose is overwritten below while its size is kept. Either
        // launcher opens both panels.
        engine::SceneObject& launcher = MakeLauncher(*copy, 0, kLauncherIcon, ShowPanel(frame, true));
        // At the right end of the cash amount, clear of the other launchers.
        kit::RectOf(launcher).Place({0.0f, 0.0f}, copy->portrait ? kPortraitLauncher : kLandscapeLauncher,
                                    kit::RectOf(launcher).sizeDelta());
        if (auto* face = launcher.GetComponent<engine::Image>()) face->SetColor(kLauncherFace);
    }
}

}  // namespace scenes
