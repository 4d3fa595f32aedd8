/*
 * Builds the Empire popup in landscape and portrait and connects it to a single rooms component.
 * BuildEmpirePopup creates that component, fills in prices, timers and services, and calls
 * BuildCopy for each orientation. BuildCopy makes the window, tabs, panels and, through BuildCard,
 * the city cards, and returns handles that the component keeps in its copies. AttachEmpireEntries
 * is a separate later step, because the menu entries it looks up belong to the main screen, which
 * is built after the popup.
 */
#include "scenes/empire_popup.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/scene_names.h"
#include "game/economy/money_manager.h"
#include "game/services/ad_manager_script.h"
#include "game/worlds/business_manager_script_new.h"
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
using Rooms = game::BusinessManagerScriptNew;

constexpr int kScreenSortOrder = 20;
// Home's rooms: about a billion and ten trillion, six hours and a day, so the day's five
// launch videos (three hours each) matter.
constexpr double kRoomPrices[] = {1e9, 1e13};
// Same order as kRoomPrices: the 1e9 room takes 21600 seconds and the 1e13 room 86400. Both tables
// need at least Rooms::kRooms entries, since BuildEmpirePopup indexes them up to that count.
constexpr float kRoomSeconds[] = {6.0f * 3600.0f, 24.0f * 3600.0f};

struct CardFace {
    const char* name;
    const char* icon;
};
// The position here is the card number q, used for the "Room" object names and for the place in
// parts.rooms. The table needs at least Rooms::kCards entries.
constexpr CardFace kCards[] = {{"Las Vegas", "\U0001F3B0"}, {"Chicago", "\U0001F3B7"}, {"New York", "\U0001F5FD"}};
constexpr const char* kNotAvailableText = "Open Las Vegas and own five of its businesses first";
constexpr const char* kEventsFromHome = "Events are entered from home, Boss.";
constexpr const char* kNoEventYet = "No event is on right now, Boss.";
constexpr engine::Color kCardFace = engine::Color::FromBytes(64, 54, 84);
constexpr engine::Color kTabText = engine::Color::FromBytes(30, 26, 40);

// Sizes for one orientation. The stacked flag also changes how a card is composed, so it must
// agree with the proportions of the card.
struct Metrics {
    Vec2 window;
    Vec2 tab;
    Vec2 panel;  // the rooms or the events panel
    Vec2 card;
    bool stacked;  // portrait: cards one under another, icon beside the texts
    Vec2 button;
    float font;
};
// The three cards and their gaps need 3 * 330 + 2 * 18 = 1026 of the 1080 wide panel.
constexpr Metrics kLandscape{{1120.0f, 640.0f}, {220.0f, 56.0f}, {1080.0f, 460.0f}, {330.0f, 370.0f}, false, {220.0f, 58.0f}, 26.0f};
// Stacked, the cards need 3 * 250 + 2 * 14 = 778 in height, within the 846 that BuildCopy leaves
// above the watch button.
constexpr Metrics kPortrait{{690.0f, 1120.0f}, {220.0f, 64.0f}, {660.0f, 930.0f}, {640.0f, 250.0f}, true, {240.0f, 64.0f}, 28.0f};

engine::Text& Line(engine::SceneObject& parent, const std::string& name, const std::string& text, Vec2 size, float font) {
    engine::Text& line = kit::MakeText(parent, name, text, size, font);
    line.SetBestFit(true);
    return line;
}

// Builds one city card and returns handles to the parts that the rooms component works with. The
// label starts empty and both buttons start active, because the state of a room is not known here.
Rooms::RoomCard BuildCard(engine::SceneObject& panel, size_t q, const Metrics& m) {
    engine::Image& face = kit::MakePanel(panel, "Room" + std::to_string(q), m.card, kCardFace);
    face.SetCornerRadius(14.0f);
    engine::SceneObject& card = face.gameObject();
    Rooms::RoomCard parts;
    parts.root = card.GetHandle();

    // Stacked, the icon is 250 - 40 = 210 square and the texts get 640 - 210 - 48 = 382, where the
    // 48 covers two insets of 12, the 16 gap and 8 to spare. Otherwise the icon is 110 and the
    // texts use the card's width less the insets, 330 - 24 = 306.
    const float iconSize = m.stacked ? m.card.y - 40.0f : 110.0f;
    const float textWidth = m.stacked ? m.card.x - iconSize - 48.0f : m.card.x - 24.0f;
    engine::SceneObject& content = m.stacked
                                       ? kit::MakeStretched(card, "Content", engine::Insets::All(12.0f))
                                       : kit::MakeStretchedColumn(card, "Content", engine::Insets::All(12.0f), kit::LayoutOptions{8.0f});
    // Only the stacked form needs its own row layout; the other content was already created as a
    // column.
    if (m.stacked) {
        auto& row = content.AddComponent<engine::LayoutGroup>(engine::LayoutKind::Horizontal);
        row.SetSpacing(16.0f);
        row.SetChildAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    }
    Line(content, "Icon", kCards[q].icon, {iconSize, iconSize}, iconSize * 0.7f);
    // Outside the stacked form this is the content column itself, so icon, texts and buttons share
    // one column. Their heights and gaps add up to 110 + 39 + 36.4 + 58 + 58 + 32 = 333.4, within
    // the 346 inside the insets.
    engine::SceneObject& texts =
        m.stacked ? kit::MakeColumn(content, "Texts", {textWidth, m.card.y - 24.0f}, kit::LayoutOptions{8.0f}) : content;
    engine::Text& name = Line(texts, "Name", kCards[q].name, {textWidth, m.font * 1.5f}, m.font * 1.2f);
    name.SetBold(true);
    engine::Text& label = Line(texts, "Label", "", {textWidth, m.font * 1.4f}, m.font);
    label.SetColor(kit::palette::Accent);
    parts.label = label.GetHandle<engine::Text>();
    kit::LabelledButton unlock = kit::MakeLabelledButton(texts, "UnlockBtn", "Unlock", m.button);
    unlock.label.SetFontSize(m.font);
    parts.unlockBtn = unlock.button.GetHandle<engine::Button>();
    parts.unlockLabel = unlock.label.GetHandle<engine::Text>();
    kit::LabelledButton go = kit::MakeLabelledButton(texts, "GoBtn", "Go", m.button, kit::palette::BarFill);
    go.label.SetFontSize(m.font);
    parts.goBtn = go.button.GetHandle<engine::Button>();

    // Covers the card and takes its taps while Chicago cannot be bought yet.
    engine::Image& cover = kit::MakeBackdrop(card, "NotAvailable", kit::palette::Dim.WithAlpha(0.95f));
    cover.SetCornerRadius(14.0f);
    engine::Text& why = kit::MakeText(cover.gameObject(), "Text", kNotAvailableText, {m.card.x - 40.0f, m.card.y - 40.0f}, m.font);
    // Replaces the size given above with a stretch to the cover, less 20 on each side, so the text
    // follows the cover if the card size changes.
    kit::RectOf(why.gameObject()).SetStretch(engine::Insets::All(20.0f));
    why.SetWrap(engine::TextWrap::Wrap);
    // Each card gets this cover and starts without it. The handle in parts is what lets the
    // component bring it up.
    cover.gameObject().SetActive(false);
    parts.notAvailable = cover.gameObject().GetHandle();
    return parts;
}

// Builds one orientation's window and leaves it in its starting state: cities panel showing,
// events panel and watch button hidden. Both orientations must fill the same fields, because one
// component drives the two copies.
Rooms::PopupCopy BuildCopy(const ScreenCopy& copy, const Metrics& m, bool home) {
    Rooms::PopupCopy parts;
    kit::Popup window = kit::MakePopup(copy.panel, "Window", "Empire", m.window, kit::PopupStart::Shown);
    // The rooms component binds the close button to itself.
    window.close.button.onClick().RemoveAllListeners();
    parts.closeBtn = window.close.button.GetHandle<engine::Button>();

    engine::SceneObject& tabs = kit::MakeRow(window.body, "Tabs", {m.panel.x, m.tab.y + 8.0f}, kit::LayoutOptions{16.0f});
    for (const bool events : {false, true}) {
        kit::LabelledButton tab = kit::MakeLabelledButton(tabs, events ? "EventsTab" : "BusinessTab", events ? "Events" : "Cities", m.tab);
        tab.label.SetColor(kTabText);
        tab.label.SetBold(true);
        tab.label.SetFontSize(m.font);
        auto* image = tab.object.GetComponent<engine::Image>();
        (events ? parts.eventsTab : parts.businessTab) = tab.button.GetHandle<engine::Button>();
        // A tab without an image leaves its image handle empty, while its button is still
        // recorded.
        if (image) (events ? parts.eventsTabImage : parts.businessTabImage) = image->GetHandle<engine::Image>();
    }

    // Height kept free below the cards for the watch button. In landscape it is 58 + 8 = 66, so
    // the cards get 460 - 66 - 12 = 382, enough for their 370.
    const float watchHeight = m.button.y + 8.0f;
    engine::SceneObject& rooms = kit::MakeColumn(window.body, "BusinessPanel", m.panel, kit::LayoutOptions{12.0f});
    parts.businessPanel = rooms.GetHandle();
    const Vec2 cardsSize{m.panel.x, m.panel.y - watchHeight - 12.0f};
    engine::SceneObject& cards = m.stacked ? kit::MakeColumn(rooms, "Cards", cardsSize, kit::LayoutOptions{14.0f})
                                           : kit::MakeRow(rooms, "Cards", cardsSize, kit::LayoutOptions{18.0f});
    for (size_t q = 0; q < Rooms::kCards; ++q) parts.rooms[q] = BuildCard(cards, q, m);
    kit::LabelledButton watch = kit::MakeLabelledButton(rooms, "WatchBtn", "Watch & Launch", {m.button.x * 1.4f, m.button.y});
    watch.label.SetFontSize(m.font);
    // Hidden until the rooms component has a use for it; the handles to the button and its label
    // are passed on regardless.
    watch.object.SetActive(false);
    parts.watchBtn = watch.button.GetHandle<engine::Button>();
    parts.watchLabel = watch.label.GetHandle<engine::Text>();

    engine::SceneObject& events = kit::MakeColumn(window.body, "EventsPanel", m.panel);
    Line(events, "Text", home ? kNoEventYet : kEventsFromHome, {m.panel.x - 40.0f, m.font * 2.0f}, m.font);
    // Hidden so that the window opens on the cities; the two panels have the same size and share
    // the window body.
    events.SetActive(false);
    parts.EvenPanel = events.GetHandle();
    return parts;
}

}  // namespace

game::BusinessManagerScriptNew& BuildEmpirePopup(engine::Scene& scene, const WorldParts& parts) {
    engine::SceneObject& object = scene.CreateObject(std::string(game::object_paths::BusinessManager));
    auto& rooms = object.AddComponent<Rooms>();
    rooms.moneyManager = parts.wallet.GetHandle<game::MoneyManager>();
    // The ads service may be absent, and the handle then keeps its default.
    if (parts.ads) rooms.adManager = parts.ads->GetHandle<game::AdManagerScript>();
    for (size_t r = 0; r < Rooms::kRooms; ++r) {
        rooms.roomAmount[r] = kRoomPrices[r];
        rooms.roomTimer[r] = kRoomSeconds[r];
    }

    // Decides only the sentence on the events panel; the cards and prices are the same in each
    // world.
    const bool home = scene.name() == game::scene_names::MainScene;
    const ScreenFrame frame = MakeScreenFrame(scene, "EmpireScreen", "EmpirePanel", kScreenSortOrder);
    rooms.copies.push_back(BuildCopy(frame.landscape, kLandscape, home));
    rooms.copies.push_back(BuildCopy(frame.portrait, kPortrait, home));
    // Same order as rooms.copies, landscape first and then portrait, so keep the two in step.
    rooms.MissionControl = {frame.landscape.panel.GetHandle(), frame.portrait.panel.GetHandle()};
    return rooms;
}

void AttachEmpireEntries(engine::Scene& scene, game::BusinessManagerScriptNew& rooms) {
    // The listeners capture a handle and not the reference, so a tap that comes after the
    // component is gone finds null and does nothing.
    const auto handle = rooms.GetHandle<Rooms>();
    for (const char* path :
         {"MainScreen/LandScape/WorldView/Menu/Bar/Entries/Empire", "MainScreen/Portrait/WorldViewPort/MenuPort/Panel/Entries/Empire"}) {
        engine::SceneObject* entry = scene.Find(path);
        auto* button = entry ? entry->GetComponent<engine::Button>() : nullptr;
        // A missing entry is logged and skipped, so the other orientation's entry is still
        // connected.
        if (!button) {
            engine::Log::Warning(std::string("Empire: no menu entry at ") + path);
            continue;
        }
        // The main screen's own listener closes the menu and opens screen 5, which is this popup,
        // with the tap's click; opening the popup again would click a second time, so the entry
        // adds only the popup's report of its opening.
        button->onClick().AddListener([handle] {
            if (Rooms* r = handle.Get()) r->GetBus().Send(game::messages::OnGA_NormalReport, engine::Payload("Tap:Business_OpenPopup"));
        });
    }
}

}  // namespace scenes
