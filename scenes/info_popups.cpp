/*
 * Builds the info popup of a world, the info buttons that open it and the finger pointers of the
 * tutorial bubbles. The texts are read from a table and handed to the second BuildInfoPopups,
 * which creates the help manager, gives it both popup copies and the texts, and lets buttons
 * address an entry by its index. Windows and bubbles are found by path, so they must already be in
 * the scene. If the table fails, the same path runs with no entries, which leaves the popup and
 * the pointers.
 */
#include "scenes/info_popups.h"

#include <map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/net/table_reader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/orientation_rule.h"
#include "game/shell/arrow_location.h"
#include "game/shell/help_manager_script.h"
#include "scenes/data_folder.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/popup.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;

// Over every screen and the tutorial's bubbles.
constexpr int kPopupSortOrder = 42;
constexpr float kInfoButtonSize = 52.0f;
// Side of the square around the finger. Pointer and marker share it, so equal positions mean that
// they line up.
constexpr float kPointerSize = 56.0f;
constexpr const char* kFingerUp = "\U0001F446";
constexpr const char* kFingerDown = "\U0001F447";

// The window of each screen, below its panel, in the landscape and the portrait copy.
const std::map<std::string, std::pair<const char*, const char*>, std::less<>> kScreenWindows = {
    {"managers", {"ManagersScreen/LandScape/ManagersPanel/Window/Window", "ManagersScreen/Portrait/ManagersPanelPort/Window/Window"}},
    {"investors", {"InvestorsScreen/LandScape/InvestorsPanel/Window/Window", "InvestorsScreen/Portrait/InvestorsPanelPort/Window/Window"}},
    {"boost", {"BoostPopup/LandScape/BoostPanel/Window/Window", "BoostPopup/Portrait/BoostPanelPort/Window/Window"}},
    {"stats", {"StatsScreen/LandScape/StatsPanel/Window/Window", "StatsScreen/Portrait/StatsPanelPort/Window/Window"}},
};

// Where each pointer's fingertip goes, in canvas units of its copy: at the edge of what the step
// asks for (the run button, the level button, the second card's unlock, the menu button or the
// managers entry, the buy-mode button). A finger points up from below, or down from above.
enum class Finger { Up, Down };
// One tutorial step and where its fingertip goes in either copy. The landscape finger is fixed to
// Up by the caller; just the portrait one can be chosen.
struct PointerSpot {
    int step;
    Vec2 landscape;
    Vec2 portrait;
    Finger portraitFinger = Finger::Up;
};
constexpr PointerSpot kPointers[] = {
    {0, {66.0f, 176.0f}, {78.0f, 384.0f}},   {1, {310.0f, 214.0f}, {355.0f, 400.0f}},
    {2, {956.0f, 200.0f}, {360.0f, 540.0f}}, {3, {58.0f, 84.0f}, {78.0f, 1164.0f}, Finger::Down},
    {8, {1214.0f, 84.0f}, {294.0f, 244.0f}},
};
// The bubbles' top-left corners, as the tutorial places them.
constexpr Vec2 kBubbleCornerLandscape{1280.0f - 16.0f - 620.0f, 720.0f - 16.0f - 158.0f};
// Comes to (12, 948). AddPointer subtracts this corner, so a bubble that moves or changes size in
// the tutorial needs its corner changed here, or its finger misses the target.
constexpr Vec2 kBubbleCornerPortrait{(720.0f - 696.0f) * 0.5f, 1280.0f - 136.0f - 196.0f};

struct PopupCopy {
    engine::SceneObject* popup = nullptr;
    engine::Text* title = nullptr;
    engine::Text* message = nullptr;
};

PopupCopy BuildPopupCopy(engine::SceneObject& root, bool portrait, bool landscapeShows, engine::Handle<game::HelpManagerScript> help) {
    engine::SceneObject& canvas =
        kit::MakeCanvas(root, portrait ? "Portrait" : "LandScape",
                        portrait ? engine::CanvasOrientation::Portrait : engine::CanvasOrientation::Landscape, kPopupSortOrder);
    // True for exactly one of the copies. With landscape showing, false != true enables the
    // landscape canvas and true != true disables the portrait one.
    canvas.GetComponent<engine::Canvas>()->SetEnabled(portrait != landscapeShows);
    const Vec2 size = portrait ? Vec2{640.0f, 560.0f} : Vec2{760.0f, 440.0f};
    const float font = portrait ? 30.0f : 26.0f;
    kit::Popup popup = kit::MakePopup(canvas, portrait ? "HelpPopupPort" : "HelpPopup", "", size, kit::PopupStart::Shown);
    // Clears whatever MakePopup attached, so that the close button does the same as the OK button
    // below: both go through the manager, which holds the two copies.
    popup.close.button.onClick().RemoveAllListeners();
    const auto close = [help] {
        if (game::HelpManagerScript* h = help.Get()) h->OnCloseAllHelp();
    };
    popup.close.button.onClick().AddListener(close);
    // The margins leave 696 by 240 in landscape and 576 by 360 in portrait, with 200 of the height
    // kept for the title and the button. Longer messages wrap and then shrink.
    engine::Text& message = kit::MakeText(popup.body, "Message", "", {size.x - 64.0f, size.y - 200.0f}, font);
    message.SetWrap(engine::TextWrap::Wrap);
    message.SetBestFit(true);
    kit::LabelledButton ok = kit::MakeLabelledButton(popup.body, "OkBtn", "Got it", {220.0f, 68.0f});
    ok.button.onClick().AddListener(close);
    return {&popup.object, &popup.title, &message};
}

// `entry` is an index into the manager's title and message lists and is fixed when the button is
// made, so those lists must keep their order afterwards.
void AddInfoButton(engine::SceneObject& window, int entry, engine::Handle<game::HelpManagerScript> help) {
    kit::LabelledButton button =
        kit::MakeLabelledButton(window, "InfoBtn", "i", {kInfoButtonSize, kInfoButtonSize}, engine::Color::FromBytes(110, 160, 240));
    button.label.SetFontSize(30.0f);
    // Top left, mirroring the close button.
    kit::RectOf(button.object).Place({0.0f, 0.0f}, {16.0f, 16.0f}, {kInfoButtonSize, kInfoButtonSize});
    button.button.onClick().AddListener([help, entry] {
        if (game::HelpManagerScript* h = help.Get()) h->OnShow(entry);
    });
}

// Turns a fingertip in canvas units into a place relative to the bubble, centring the square on
// the tip. Step 0 in landscape has its tip at (66, 176) and the corner at (644, 546): x = 66 - 644
// - 28 = -606, y = 176 - 546 = -370.
void AddPointer(engine::SceneObject& bubble, Vec2 tip, Vec2 corner, Finger finger) {
    // The tip of an upward finger is the square's top edge, that of a downward one its bottom
    // edge. Step 3 in portrait points down at 1164, so its square starts at 1164 - 56 = 1108.
    const float top = finger == Finger::Up ? tip.y : tip.y - kPointerSize;
    const Vec2 local{tip.x - corner.x - kPointerSize * 0.5f, top - corner.y};
    // The marker holds the height; the pointer starts level with the bubble and takes it.
    engine::SceneObject& marker = kit::MakeElement(bubble, "PointerTarget", {kPointerSize, kPointerSize});
    kit::RectOf(marker).Place({0.0f, 0.0f}, local, {kPointerSize, kPointerSize});
    engine::SceneObject& pointer = kit::MakeElement(bubble, "Pointer", {kPointerSize, kPointerSize});
    kit::RectOf(pointer).Place({0.0f, 0.0f}, {local.x, -kPointerSize}, {kPointerSize, kPointerSize});
    auto& image = pointer.AddComponent<engine::Image>(engine::Color::White(), finger == Finger::Up ? kFingerUp : kFingerDown);
    image.SetRaycastTarget(false);
    pointer.AddComponent<game::ArrowLocationTutorial>().arrowObj = marker.GetHandle();
    pointer.AddComponent<game::ArrowLocation>();
}

}  // namespace

// The first bad entry fails the whole table, and so does an empty list; a partly read result is
// not handed out.
engine::Result<InfoTexts> InfoTexts::Parse(std::string_view text, const std::string& source) {
    const auto root = engine::TableReader::Parse(text, source);
    TRY(root);
    engine::TableReader entries;
    TRY(root->List("entries", entries, engine::ListSize::AtLeast(1)));
    InfoTexts out;
    for (size_t i = 0; i < entries.size(); ++i) {
        engine::TableReader entry;
        TRY(entries.Item(i, entry));
        Entry parsed;
        TRY(entry.Text("screen", parsed.screen));
        // BuildInfoPopups later looks the screen up with at(), which throws on an unknown key, so
        // the name is checked here. A new screen needs an entry in kScreenWindows and its name in
        // the message below.
        if (!kScreenWindows.contains(parsed.screen)) {
            return entry.Fail("screen", "must be \"managers\", \"investors\", \"boost\" or \"stats\"");
        }
        TRY(entry.Text("title", parsed.title));
        TRY(entry.Text("message", parsed.message));
        out.entries.push_back(std::move(parsed));
    }
    return out;
}

engine::Result<InfoTexts> InfoTexts::Read(const std::filesystem::path& file) {
    engine::Result<std::string> text = ReadTableText(file);
    // The two Result types differ, so the failure is carried over by its message.
    if (!text) return engine::Status::Fail(text.message());
    return Parse(text.value(), file.string());
}

void BuildInfoPopups(engine::Scene& scene) {
    engine::Result<InfoTexts> texts = InfoTexts::Read(DataFolder() / "texts" / "info.json");
    if (!texts) {
        // The pointers still come; the screens go without info buttons.
        engine::Log::Error("info popups left out: " + texts.message());
        BuildInfoPopups(scene, InfoTexts{});
        return;
    }
    BuildInfoPopups(scene, *texts);
}

// Entries made without Parse must name a key of kScreenWindows too.
void BuildInfoPopups(engine::Scene& scene, const InfoTexts& texts) {
    engine::SceneObject* managers = scene.Find("Managers");
    if (!managers) {
        engine::Log::Error("info popups left out: the scene has no \"Managers\"");
        return;
    }
    auto& help = managers->AddChild("HelpManager").AddComponent<game::HelpManagerScript>();
    const auto handle = help.GetHandle<game::HelpManagerScript>();
    const engine::Device& device = scene.GetEngine().GetDevice();
    const bool landscape = game::OrientationRule::AtStart(device.orientation(), device.screen()) == game::ScreenCopy::Landscape;
    engine::SceneObject& root = scene.CreateObject("InfoPopup");
    // Landscape comes first, so in the manager's three lists index 0 is the landscape copy and 1
    // the portrait one.
    for (const bool portrait : {false, true}) {
        const PopupCopy copy = BuildPopupCopy(root, portrait, landscape, handle);
        help.HelPopUp.push_back(copy.popup->GetHandle());
        help.UI_Title.push_back(copy.title->GetHandle<engine::Text>());
        help.UI_Message.push_back(copy.message->GetHandle<engine::Text>());
    }
    for (size_t i = 0; i < texts.entries.size(); ++i) {
        const InfoTexts::Entry& entry = texts.entries[i];
        // Added even when a window is missing below; skipping an entry would shift the indices of
        // the later buttons.
        help.TitleOfMessage.push_back(entry.title);
        help.helpMesssage.push_back(entry.message);
        const auto& [land, port] = kScreenWindows.at(entry.screen);
        for (const char* path : {land, port}) {
            if (engine::SceneObject* window = scene.Find(path)) AddInfoButton(*window, static_cast<int>(i), handle);
            else engine::Log::Warning(std::string("info popups: no window at ") + path);
        }
    }

    for (const PointerSpot& spot : kPointers) {
        const std::string number = std::to_string(spot.step);
        // A step whose bubble is not found is passed over without a warning, so a scene without
        // the tutorial simply gets no pointers.
        if (engine::SceneObject* bubble = scene.Find("Tutorial/LandScape/Panel/Step" + number)) {
            AddPointer(*bubble, spot.landscape, kBubbleCornerLandscape, Finger::Up);
        }
        if (engine::SceneObject* bubble = scene.Find("Tutorial/Portrait/PanelPort/Step" + number)) {
            AddPointer(*bubble, spot.portrait, kBubbleCornerPortrait, spot.portraitFinger);
        }
    }
}

}  // namespace scenes
