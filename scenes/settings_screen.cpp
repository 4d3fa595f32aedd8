/*
 * Builds the settings screen of a scene: sound and music switches, a grid of links, a version line
 * and a credits window. `BuildSettingsScreen` first creates the SettingScript and MusicManager
 * components, then has `BuildCopy` lay out the landscape and portrait copies, whose clicks lead
 * back to those shared components. The parts of each copy are then handed to the components as
 * handles, so one component serves both layouts. Closing the screen goes through the frame's
 * `CloseScreen`, but leaving the credits goes through SettingScript.
 */
#include "scenes/settings_screen.h"

#include <functional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shell/music_manager.h"
#include "game/shell/setting_script.h"
#include "scenes/screen_frame.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/popup.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;

// Higher than the sort order `MakeScreenFrame` gives the main-screen canvases, so the open panel
// lies over them.
constexpr int kScreenSortOrder = 20;
constexpr engine::Color kOnColour = engine::Color::FromBytes(61, 190, 90);
constexpr engine::Color kOffColour = engine::Color::FromBytes(110, 104, 120);
constexpr engine::Color kLinkColour = engine::Color::FromBytes(110, 96, 140);

// Sizes for one orientation, on the scale of the canvas's reference size. `BuildCopy` picks the
// set; label widths and grid rows are worked out from it.
struct Metrics {
    Vec2 window;
    float font;
    Vec2 switchButton;
    Vec2 linkButton;
    int linkColumns;
};
constexpr Metrics kLandscape{{980.0f, 600.0f}, 26.0f, {150.0f, 60.0f}, {290.0f, 72.0f}, 3};
constexpr Metrics kPortrait{{680.0f, 900.0f}, 30.0f, {170.0f, 72.0f}, {300.0f, 88.0f}, 2};

struct LinkButton {
    const char* name;  // what `BtnTapped` expects
    const char* icon;
    const char* label;
};
// In grid order. The name is both the button's object name and the text passed to `BtnTapped`, so
// renaming one here means changing SettingScript too.
constexpr LinkButton kLinks[] = {
    {"rateme", "\u2B50", "Rate Us"},       {"likeus", "\U0001F44D", "Follow Us"}, {"moregames", "\U0001F3AE", "More Games"},
    {"contactus", "\u2709", "Contact Us"}, {"privacy", "\U0001F512", "Privacy"},  {"credits", "\U0001F4DC", "Credits"},
};

constexpr const char* kCreditLines[] = {
    "A family business, run by the family.",
    "Design, code and sound: the Idle Empire team",
    "Sounds synthesised in the game, no samples",
    "Emoji: Noto Color Emoji, SIL Open Font License",
    "Text: DejaVu fonts",
};

// What `BuildCopy` hands back for the components. The raw pointers own nothing and are turned into
// handles before the next copy is built.
struct CopyParts {
    engine::SceneObject* settings = nullptr;
    engine::SceneObject* credits = nullptr;
    engine::SceneObject* sound = nullptr;
    engine::SceneObject* music = nullptr;
    engine::Text* version = nullptr;
};

// Wraps an action so that its target is looked up on each click; once the component is gone, the
// click does nothing. Callers spell out T because a lambda cannot be matched to the std::function
// parameter by deduction.
template <class T>
std::function<void()> Call(engine::Handle<T> target, std::function<void(T&)> action) {
    return [target, action = std::move(action)] {
        if (T* t = target.Get()) action(*t);
    };
}

// A switch: the button with two faces, "IconOn" and "IconOff"; the component shows one.
engine::SceneObject& MakeSwitch(engine::SceneObject& row, const std::string& name, Vec2 size, float font, std::function<void()> onClick) {
    engine::Image& face = kit::MakePanel(row, name, size, kOffColour);
    // Half the height makes fully round ends: a switch 60 high gets a radius of 30. The two faces
    // below use the same radius to cover it exactly.
    face.SetCornerRadius(size.y * 0.5f);
    engine::SceneObject& button = face.gameObject();
    button.AddComponent<engine::Button>().onClick().AddListener(std::move(onClick));
    for (const auto& [child, caption, colour] : {std::tuple{"IconOn", "ON", kOnColour}, std::tuple{"IconOff", "OFF", kOffColour}}) {
        engine::Image& icon = kit::MakeBackdrop(button, child, colour);
        icon.SetCornerRadius(size.y * 0.5f);
        engine::Text& text = kit::MakeText(icon.gameObject(), "Text", caption, size, font);
        kit::RectOf(text.gameObject()).SetStretch();
        text.SetBold(true);
    }
    return button;
}

engine::SceneObject& MakeSwitchRow(engine::SceneObject& body, const std::string& name, const char* icon, const char* label,
                                   const Metrics& m, float width, std::function<void()> onClick) {
    engine::SceneObject& row =
        kit::MakeRow(body, name + "Row", {width, m.switchButton.y + 8.0f},
                     kit::LayoutOptions{16.0f, {}, engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle});
    kit::MakeText(row, "Icon", icon, {m.switchButton.y, m.switchButton.y}, m.font * 1.4f);
    // The label takes what the icon and switch leave, less 48 for gaps: 916 - 150 - 60 - 48 = 658
    // in landscape, 616 - 170 - 72 - 48 = 326 in portrait.
    engine::Text& text =
        kit::MakeText(row, "Label", label, {width - m.switchButton.x - m.switchButton.y - 48.0f, m.switchButton.y}, m.font);
    text.SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    return MakeSwitch(row, name + "Btn", m.switchButton, m.font, std::move(onClick));
}

engine::SceneObject& MakeLinkButton(engine::SceneObject& parent, const LinkButton& link, const Metrics& m, std::function<void()> onClick) {
    engine::Image& face = kit::MakePanel(parent, link.name, m.linkButton, kLinkColour);
    face.SetCornerRadius(12.0f);
    engine::SceneObject& button = face.gameObject();
    button.AddComponent<engine::Button>().onClick().AddListener(std::move(onClick));
    engine::SceneObject& content = kit::MakeStretched(button, "Content", {14.0f, 6.0f, 14.0f, 6.0f});
    auto& group = content.AddComponent<engine::LayoutGroup>(engine::LayoutKind::Horizontal);
    group.SetSpacing(12.0f);
    group.SetChildAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    const float iconSize = m.linkButton.y - 16.0f;
    kit::MakeText(content, "Icon", link.icon, {iconSize, iconSize}, m.font * 1.2f);
    // The 52 covers 28 of side insets, 12 of spacing and 12 to spare: 290 - 56 - 52 = 182 in
    // landscape, 300 - 72 - 52 = 176 in portrait.
    engine::Text& label = kit::MakeText(content, "Label", link.label, {m.linkButton.x - iconSize - 52.0f, iconSize}, m.font);
    label.SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    label.SetBestFit(true);
    return button;
}

CopyParts BuildCopy(const ScreenFrame& frame, const ScreenCopy& copy, engine::Handle<game::SettingScript> sound,
                    engine::Handle<game::MusicManager> music) {
    const Metrics& m = copy.portrait ? kPortrait : kLandscape;
    CopyParts parts;
    const float width = m.window.x - 64.0f;

    kit::Popup settings = kit::MakePopup(copy.panel, "Window", "Settings", m.window, kit::PopupStart::Shown);
    // Listeners already on the button are removed first, so a click does one thing: it leaves the
    // screen by way of the main screen's controller.
    settings.close.button.onClick().RemoveAllListeners();
    settings.close.button.onClick().AddListener(CloseScreen(frame));
    parts.settings = &settings.object;
    parts.sound = &MakeSwitchRow(settings.body, "Sound", "\U0001F50A", "Sound", m, width,
                                 Call<game::SettingScript>(sound, [](game::SettingScript& s) { s.OnMusicController(); }));
    parts.music = &MakeSwitchRow(settings.body, "Music", "\U0001F3B5", "Music", m, width,
                                 Call<game::MusicManager>(music, [](game::MusicManager& s) { s.OnMusicController(); }));
    // Division rounded up, so a part-filled last row still counts: six links make (6 + 2) / 3 = 2
    // rows in landscape and (6 + 1) / 2 = 3 in portrait. A seventh would add a row to both.
    const int rows = static_cast<int>((std::size(kLinks) + static_cast<size_t>(m.linkColumns) - 1) / static_cast<size_t>(m.linkColumns));
    // Each row is a button plus 14: 2 * 86 = 172 high in landscape, 3 * 102 = 306 in portrait.
    const Vec2 gridSize{width, static_cast<float>(rows) * (m.linkButton.y + 14.0f)};
    engine::SceneObject& grid = kit::MakeGrid(settings.body, "Links", gridSize, m.linkButton, m.linkColumns, kit::LayoutOptions{14.0f});
    for (const LinkButton& link : kLinks) {
        const std::string name = link.name;
        MakeLinkButton(grid, link, m, Call<game::SettingScript>(sound, [name](game::SettingScript& s) { s.BtnTapped(name); }));
    }
    // Only a starting text; the handle goes to SettingScript through `versionText`.
    parts.version = &kit::MakeText(settings.body, "Version", "Ver", {width, m.font * 1.4f}, m.font * 0.8f);
    parts.version->SetColor(engine::Color::FromBytes(200, 200, 210));

    // The credits, in place of the settings while they show; the component writes the title.
    kit::Popup credits = kit::MakePopup(copy.panel, "Credits", "", m.window, kit::PopupStart::Hidden);
    // This button and "Back" below send the same name, so SettingScript handles both ways out of
    // the credits.
    credits.close.button.onClick().RemoveAllListeners();
    credits.close.button.onClick().AddListener(
        Call<game::SettingScript>(sound, [](game::SettingScript& s) { s.BtnTapped("closecredits"); }));
    parts.credits = &credits.object;
    for (size_t i = 0; i < std::size(kCreditLines); ++i) {
        engine::Text& line = kit::MakeText(credits.body, "Line" + std::to_string(i), kCreditLines[i], {width, m.font * 1.6f},
                                           i == 0 ? m.font * 1.1f : m.font);
        line.SetBestFit(true);
    }
    kit::LabelledButton back = kit::MakeLabelledButton(credits.body, "closecredits", "Back", {240.0f, m.linkButton.y});
    back.button.onClick().AddListener(Call<game::SettingScript>(sound, [](game::SettingScript& s) { s.BtnTapped("closecredits"); }));
    return parts;
}

}  // namespace

void BuildSettingsScreen(engine::Scene& scene, const AudioSettings& audio, const LinkSettings& links) {
    const ScreenFrame frame = MakeScreenFrame(scene, "SettingsScreen", "SettingsPanel", kScreenSortOrder);

    engine::SceneObject& soundObject = frame.root.AddChild("Sound");
    auto& source = soundObject.AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    auto& sound = soundObject.AddComponent<game::SettingScript>();
    sound.GplayRateMeLink = links.GplayRateMeLink;
    // Filled by position: like, more games, privacy, mail. All four are strings, so a swapped pair
    // would still compile and open the wrong address.
    sound.links = {links.likeus, links.moregames, links.privacy, links.supportMail};

    auto& music = frame.root.AddChild("Music").AddComponent<game::MusicManager>();
    // A scene without a track is a normal case, so it is logged as information and `musicClip`
    // keeps its default. Settings that failed to load have an empty map and end up here too.
    if (const auto it = audio.music.find(scene.name()); it != audio.music.end()) {
        music.musicClip = it->second;
    } else {
        engine::Log::Info("no music for the scene '" + scene.name() + "'");
    }

    // Taken before the copies are built, because their click callbacks need them.
    const auto soundHandle = sound.GetHandle<game::SettingScript>();
    const auto musicHandle = music.GetHandle<game::MusicManager>();
    // Landscape goes first, so in each of these lists the entry added first belongs to landscape
    // and the next to portrait. Keep the pushes together, or the lists stop matching by index.
    for (const ScreenCopy* copy : {&frame.landscape, &frame.portrait}) {
        const CopyParts parts = BuildCopy(frame, *copy, soundHandle, musicHandle);
        sound.buttonColor.push_back(parts.sound->GetHandle());
        music.buttonColor.push_back(parts.music->GetHandle());
        sound.settingPane.push_back(parts.settings->GetHandle());
        sound.CreditPanel.push_back(parts.credits->GetHandle());
        sound.versionText.push_back(parts.version->GetHandle<engine::Text>());
    }
}

}  // namespace scenes
