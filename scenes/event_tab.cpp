/*
 * Builds the events tab inside the Empire popup and, for the main scene, the welcome popup and
 * side button that go with it. BuildEventTab makes the widgets and returns handles to them; it
 * knows no component and reports a pressed enter button through onEnter with the event's key.
 * BuildEventWelcome adds the welcome component first, passes a callback into BuildEventTab, then
 * stores the returned handles in the component and attaches it to the notice's close buttons. One
 * index links an event's key, its name and icon, and its slot in byEvent, so those tables must
 * keep the same order.
 */
#include "scenes/event_tab.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "game/common/event_list.h"
#include "game/common/object_paths.h"
#include "game/worlds/business_manager_script_new.h"
#include "game/worlds/event_welcome_script.h"
#include "scenes/screen_frame.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/popup.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {

// The same faces as the event worlds' own events tab.
const std::array<EventFace, 5> kEventFaces{{
    {"Japan", "\U0001F3EF"},
    {"Italy", "\U0001F6E5\uFE0F"},
    {"Election Debate", "\U0001FAA6"},
    {"Russia", "\U0001FA86"},
    {"China Town", "\U0001F409"},
}};

namespace {

namespace kit = ui_kit;
using engine::Vec2;
using Welcome = game::EventWelcomeScript;
using WelcomeHandle = engine::Handle<Welcome>;

constexpr engine::Color kEntryFace = engine::Color::FromBytes(64, 54, 84);
constexpr engine::Color kLockedFace = engine::Color::FromBytes(36, 30, 48, 235);
constexpr const char* kOfflineText = "No connection, Boss. The events show once the game is back online.";
constexpr int kWelcomeSortOrder = 44;

// Sizes for one orientation, chosen per panel in BuildEventTab; entry is a whole card and button
// the place shared by the enter button and the locked cover.
struct TabMetrics {
    Vec2 entry;
    bool stacked;  // portrait: entries one under another, the parts side by side
    Vec2 button;
    float font;
};
// Five cards of 200 with four gaps of 14 make a row 1056 wide.
constexpr TabMetrics kTabLandscape{{200.0f, 420.0f}, false, {170.0f, 56.0f}, 22.0f};
// Five cards of 168 with four gaps of 12 make a column 888 high.
constexpr TabMetrics kTabPortrait{{640.0f, 168.0f}, true, {190.0f, 64.0f}, 26.0f};

engine::Text& Line(engine::SceneObject& parent, const std::string& name, const std::string& text, Vec2 size, float font) {
    engine::Text& line = kit::MakeText(parent, name, text, size, font);
    line.SetBestFit(true);
    return line;
}

// Builds one card and returns handles to the parts that change with the event's state. The index
// must be valid in both kEvents, which gives the key, and kEventFaces, which gives name and icon.
game::EventButtonCopy BuildEntry(engine::SceneObject& list, size_t index, const TabMetrics& m,
                                 const std::function<void(const std::string&)>& onEnter) {
    // An own string, since the click listener below keeps a copy that outlives this call.
    const std::string key(game::events::kEvents[index].key);
    engine::Image& face = kit::MakePanel(list, key, m.entry, kEntryFace);
    face.SetCornerRadius(14.0f);
    engine::SceneObject& entry = face.gameObject();
    game::EventButtonCopy copy;
    copy.root = entry.GetHandle();

    engine::SceneObject& content = m.stacked
                                       ? kit::MakeStretched(entry, "Content", engine::Insets::All(12.0f))
                                       : kit::MakeStretchedColumn(entry, "Content", engine::Insets::All(12.0f), kit::LayoutOptions{10.0f});
    if (m.stacked) {
        auto& row = content.AddComponent<engine::LayoutGroup>(engine::LayoutKind::Horizontal);
        row.SetSpacing(16.0f);
        row.SetChildAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    }
    const float iconSize = m.stacked ? m.entry.y - 48.0f : 96.0f;
    engine::SceneObject& icon = kit::MakeElement(content, "Icon", {iconSize, iconSize});
    icon.AddComponent<engine::Image>(engine::Color::White(), kEventFaces[index].icon);
    // What is left beside icon and button: 640 - 120 - 190 - 72 = 258 when stacked, where the 72
    // covers both insets (24), two gaps (32) and 16 to spare. Otherwise the full inner width, 200
    // - 24 = 176.
    const float textWidth = m.stacked ? m.entry.x - iconSize - m.button.x - 72.0f : m.entry.x - 24.0f;
    // In a stacked card name and label need a column of their own to stand one above the other
    // beside the icon; otherwise the content is already a column and takes them directly.
    engine::SceneObject& texts =
        m.stacked ? kit::MakeColumn(content, "Texts", {textWidth, m.entry.y - 24.0f}, kit::LayoutOptions{6.0f}) : content;
    engine::Text& name = Line(texts, "Name", kEventFaces[index].name, {textWidth, m.font * 1.5f}, m.font * 1.15f);
    name.SetBold(true);
    engine::Text& label = Line(texts, "Label", "", {textWidth, m.font * 2.6f}, m.font);
    label.SetColor(kit::palette::Accent);
    copy.label = label.GetHandle<engine::Text>();

    // The enter button and the locked cover share one place; the state shows one of them.
    engine::SceneObject& action = kit::MakeElement(content, "Action", m.button);
    kit::LabelledButton enter = kit::MakeLabelledButton(action, "EnterBtn", "ENTER", m.button, kit::palette::BarFill);
    enter.label.SetFontSize(m.font);
    enter.label.SetBold(true);
    // Captures copies of the callback and the key, as onEnter is a reference that may not outlast
    // the build. An empty callback makes the press do nothing.
    enter.button.onClick().AddListener([onEnter, key] {
        if (onEnter) onEnter(key);
    });
    // With the enter button hidden and the cover left visible, a new entry starts locked until its
    // state is set.
    enter.object.SetActive(false);
    copy.enter = enter.object.GetHandle();
    copy.enterBtn = enter.button.GetHandle<engine::Button>();
    engine::Image& locked = kit::MakePanel(action, "Locked", m.button, kLockedFace);
    locked.SetCornerRadius(10.0f);
    kit::RectOf(locked.gameObject()).SetStretch();
    engine::Text& lockedText = kit::MakeText(locked.gameObject(), "Text", "OPEN SOON", m.button, m.font * 0.9f);
    kit::RectOf(lockedText.gameObject()).SetStretch();
    copy.locked = locked.gameObject().GetHandle();
    copy.lockedText = lockedText.GetHandle<engine::Text>();
    return copy;
}

}  // namespace

// Copies without a panel are skipped in all three results together, so position k in a byEvent
// list, in networkError and in networkErrorClose refers to the same panel. With a panel missing, k
// is not the index into rooms.copies.
EventTab BuildEventTab(game::BusinessManagerScriptNew& rooms, std::function<void(const std::string& key)> onEnter) {
    EventTab tab;
    for (size_t c = 0; c < rooms.copies.size(); ++c) {
        engine::SceneObject* panel = rooms.copies[c].EvenPanel.Get();
        if (!panel) continue;
        // The tab's own entries take the place of its placeholder line.
        if (engine::SceneObject* placeholder = panel->Find("Text")) placeholder->SetActive(false);
        const Vec2 size = kit::RectOf(*panel).sizeDelta();
        // Orientation comes from the panel's shape, not from its index; a square panel counts as
        // landscape.
        const bool portrait = size.y > size.x;
        const TabMetrics& m = portrait ? kTabPortrait : kTabLandscape;
        engine::SceneObject& list = portrait ? kit::MakeColumn(*panel, "Entries", size, kit::LayoutOptions{12.0f})
                                             : kit::MakeRow(*panel, "Entries", size, kit::LayoutOptions{14.0f});
        for (size_t i = 0; i < game::events::kEvents.size(); ++i) tab.buttons.byEvent[i].push_back(BuildEntry(list, i, m, onEnter));

        // Added after the entries, so it lies over them when shown.
        engine::Image& notice = kit::MakeBackdrop(*panel, "NetworkError", kit::palette::Backdrop.WithAlpha(0.96f));
        notice.SetCornerRadius(14.0f);
        engine::SceneObject& column =
            kit::MakeStretchedColumn(notice.gameObject(), "Content", engine::Insets::All(40.0f), kit::LayoutOptions{24.0f});
        Line(column, "Icon", "\U0001F4E1", {m.font * 4.0f, m.font * 4.0f}, m.font * 3.0f);
        engine::Text& why = kit::MakeText(column, "Text", kOfflineText, {size.x - 120.0f, m.font * 3.0f}, m.font * 1.1f);
        why.SetWrap(engine::TextWrap::Wrap);
        kit::LabelledButton ok = kit::MakeLabelledButton(column, "CloseBtn", "OK", m.button);
        ok.label.SetFontSize(m.font);
        notice.gameObject().SetActive(false);
        tab.networkError.push_back(notice.gameObject().GetHandle());
        tab.networkErrorClose.push_back(ok.button.GetHandle<engine::Button>());
    }
    return tab;
}

namespace {

std::function<void()> Call(WelcomeHandle welcome, void (Welcome::*action)()) {
    return [welcome, action] {
        if (Welcome* w = welcome.Get()) (w->*action)();
    };
}

Welcome::WelcomeCopy BuildWelcome(const ScreenCopy& copy, WelcomeHandle welcome) {
    const bool portrait = copy.portrait;
    const Vec2 size = portrait ? Vec2{640.0f, 860.0f} : Vec2{900.0f, 560.0f};
    const float font = portrait ? 30.0f : 26.0f;
    const float width = size.x - 80.0f;
    copy.panel.SetActive(true);  // a holder; the popup below has its own shown flag
    kit::Popup popup = kit::MakePopup(copy.panel, "WelcomePopup", "Event", size);
    // The popup's own close listeners go, so that closing runs OnCloseEvent and nothing else.
    popup.close.button.onClick().RemoveAllListeners();
    popup.close.button.onClick().AddListener(Call(welcome, &Welcome::OnCloseEvent));
    const float iconSize = portrait ? 200.0f : 140.0f;
    engine::SceneObject& icon = kit::MakeElement(popup.body, "Icon", {iconSize, iconSize});
    // The first event's icon is a starting picture; its handle is returned so the component can
    // swap it.
    engine::Image& picture = icon.AddComponent<engine::Image>(engine::Color::White(), kEventFaces[0].icon);
    engine::Text& message = kit::MakeText(popup.body, "Message", "", {width, font * (portrait ? 7.0f : 4.6f)}, font);
    message.SetWrap(engine::TextWrap::Wrap);
    // The label has two lines, hence a height of three times the font: 90 in portrait, 78 in
    // landscape.
    kit::LabelledButton go =
        kit::MakeLabelledButton(popup.body, "GoBtn", "GO TO\nEVENT!", {portrait ? 300.0f : 260.0f, font * 3.0f}, kit::palette::BarFill);
    go.label.SetFontSize(font);
    go.label.SetBold(true);
    go.button.onClick().AddListener(Call(welcome, &Welcome::OnGoEvent));
    return {popup.object.GetHandle(), message.GetHandle<engine::Text>(), picture.GetHandle<engine::Image>(),
            go.label.GetHandle<engine::Text>()};
}

Welcome::SideButtonCopy BuildSideButton(const ScreenCopy& copy, WelcomeHandle welcome) {
    engine::SceneObject& launcher = MakeLauncher(copy, 0, "", Call(welcome, &Welcome::OnTappedSideBtnEvent));
    const Vec2 size{56.0f, 56.0f};
    // Landscape: left of the weekend deal's corner; portrait: left end of the launcher row.
    kit::RectOf(launcher).Place({0.0f, 0.0f}, copy.portrait ? Vec2{488.0f, kPortraitSideRowY} : Vec2{1064.0f, 620.0f}, size);
    engine::SceneObject& icon = kit::MakeElement(launcher, "Icon", {40.0f, 40.0f});
    auto& picture = icon.AddComponent<engine::Image>(engine::Color::White(), kEventFaces[0].icon);
    // Picture and label let taps through, so the launcher beneath gets the press.
    picture.SetRaycastTarget(false);
    engine::Text& label = kit::MakeText(launcher, "Timer", "", {104.0f, 34.0f}, 13.0f);
    // Wider than its 56-wide launcher: centred under it, the 104 reaches 24 past each side.
    kit::RectOf(label.gameObject()).Place({0.5f, 1.0f}, {0.0f, 16.0f}, {104.0f, 32.0f});
    label.SetRaycastTarget(false);
    return {launcher.GetHandle(), picture.GetHandle<engine::Image>(), label.GetHandle<engine::Text>()};
}

}  // namespace

void BuildEventWelcome(engine::Scene& scene, game::BusinessManagerScriptNew& rooms) {
    engine::SceneObject& object = rooms.gameObject();
    auto& welcome = object.AddComponent<Welcome>();
    const WelcomeHandle handle = welcome.GetHandle<Welcome>();
    for (size_t i = 0; i < kEventFaces.size(); ++i) {
        welcome.eventIcon[i] = kEventFaces[i].icon;
        welcome.eventIconBtn[i] = kEventFaces[i].icon;
    }
    EventTab tab = BuildEventTab(rooms, [handle](const std::string& key) {
        if (Welcome* w = handle.Get()) w->OnGoToEventScene(key);
    });
    // Moves the buttons alone; the notice handles in tab stay valid and are read just below.
    welcome.screenEventBtns = std::move(tab.buttons);
    welcome.networkError = tab.networkError;
    // BuildEventTab leaves these buttons without a listener because it does not know who owns the
    // notice.
    for (const auto& close : tab.networkErrorClose) {
        if (engine::Button* button = close.Get()) button->onClick().AddListener(Call(handle, &Welcome::OnCloseNetWorkError));
    }
    const ScreenFrame frame = MakeScreenFrame(scene, "EventWelcomeScreen", "WelcomePanel", kWelcomeSortOrder, MainScreenParts::Canvas);
    welcome.WelcomeScreenEvent = {BuildWelcome(frame.landscape, handle), BuildWelcome(frame.portrait, handle)};
    welcome.eventBtn = {BuildSideButton(frame.landscape, handle), BuildSideButton(frame.portrait, handle)};
    // Lets rooms reach the welcome component without knowing its type or holding its address.
    rooms.OnOpenBtnEvent = [handle] {
        if (Welcome* w = handle.Get()) w->OnOpenBtnEvent();
    };
}

}  // namespace scenes
