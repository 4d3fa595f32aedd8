/*
 * Runs a scene's settings screen: click sounds, the saved sound switch, outgoing links and the
 * credits. Start must read the scene's name before it touches the store, because the key of the
 * switch contains it; it then restores m_musicNum, the icons and canAudio from the saved value. A
 * click message picks a clip and plays it when canAudio and startOpen are both true. Button taps
 * arrive by name in BtnTapped, which opens a link or swaps the settings panes with the credits.
 */
#include "game/shell/setting_script.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/ui_handles.h"
#include "game/shell/audio_files.h"

namespace game {
namespace {

constexpr std::string_view kSoundKey = "SoundCheck_1";  // + the scene's name
constexpr int32_t kOn = 1;
constexpr int32_t kOff = 2;
constexpr float kGateSeconds = 0.5f;

}  // namespace

void SetSwitchIcons(const std::vector<engine::Handle<engine::SceneObject>>& buttons, bool on) {
    for (const auto& handle : buttons) {
        engine::SceneObject* button = handle.Get();
        if (!button) continue;
        // A button without one of the icons still switches the other.
        if (engine::SceneObject* icon = button->Child("IconOn")) icon->SetActive(on);
        if (engine::SceneObject* icon = button->Child("IconOff")) icon->SetActive(!on);
    }
}

// Tests a child before its own children, and its whole branch before the next sibling. The root
// itself is not tested, and a destroyed child is skipped with all that is below it.
engine::SceneObject* FindBelow(engine::SceneObject& root, std::string_view name) {
    for (const auto& child : root.children()) {
        if (child->isDestroyed()) continue;
        if (child->name() == name) return child.get();
        if (engine::SceneObject* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}

void SettingScript::OnEnable() { Listen(messages::PopButton, &SettingScript::OnPopButton); }

// Depends on nameScene, which is empty until Start has run.
std::string SettingScript::SwitchKey() const { return std::string(kSoundKey) + nameScene; }

void SettingScript::Start() {
    startOpen = false;
    // Stays false unless the switch is new or saved as on.
    canAudio = false;
    if (auto* source = gameObject().GetComponent<engine::AudioSource>()) {
        audioPlayer = source->GetHandle<engine::AudioSource>();
    } else {
        engine::Log::Warning("SettingScript: no audio source on '" + gameObject().Path() + "'");
    }
    nameScene = GetScenes().activeSceneName();

    const engine::AppIdentity& app = GetDevice().app();
    for (const auto& handle : CreditPanel) {
        engine::SceneObject* panel = handle.Get();
        engine::SceneObject* title = panel ? FindBelow(*panel, "Title") : nullptr;
        if (auto* text = title ? title->GetComponent<engine::Text>() : nullptr) text->SetText(app.productName);
    }
    for (const auto& label : versionText) SetText(label, "Ver " + app.version);

    engine::SaveStore& store = GetStore();
    const std::string key = SwitchKey();
    // On the first visit to a scene the switch is on and saved at once, so later visits read a
    // stored value.
    if (!store.Exists(key)) {
        m_musicNum = kOn;
        OnMusicBtnStatus(1);
        store.Save(key, kOn);
        canAudio = true;
        return;
    }
    const int32_t saved = store.Load(key, kOn);
    if (saved == kOn) {
        m_musicNum = kOn;
        OnMusicBtnStatus(1);
        canAudio = true;
    } else if (saved == kOff) {
        m_musicNum = kOff;
        OnMusicBtnStatus(0);
    }
    // Any other value: sound stays off until the player turns the switch.
}

void SettingScript::OnPopButton(int32_t n) {
    engine::AudioSource* source = audioPlayer.Get();
    // The old clip is stopped before the source gets another one; a number outside 1 to 8 skips
    // the choice and leaves the clip already set.
    if (source && source->isPlaying()) source->Stop();
    if (n >= 1 && n <= 8) {
        const engine::SceneObject* timer = FindObject(object_paths::GameTimer);
        const auto* table = timer ? timer->GetComponent<AudioFiles>() : nullptr;
        const size_t index = static_cast<size_t>(n - 1);
        if (table && index < table->audioFiles.size()) {
            if (source) source->SetClip(table->audioFiles[index]);
        } else {
            engine::Log::Warning("PopButton: no clip " + std::to_string(n) + " in the clip table");
        }
    }
    if (canAudio && startOpen) {
        if (source) source->Play();
    } else {
        // The first click is silent and opens the gate half a second later. After a click at 0 s,
        // one at 0.3 s is still silent and one at 0.6 s plays, if sound is on.
        StartRoutine(OpenGate());
    }
}

engine::Routine SettingScript::OpenGate() {
    co_await engine::WaitSeconds(kGateSeconds);
    startOpen = true;
}

void SettingScript::OnMusicController() {
    engine::Log::Info("sound switch " + std::to_string(m_musicNum));
    engine::SaveStore& store = GetStore();
    // Any state but kOn turns sound on, also the 0 left by an unknown saved value.
    if (m_musicNum == kOn) {
        GetBus().Send(messages::OnTapGA_Report, engine::Payload("OnSoundOff"));
        m_musicNum = kOff;
        store.Save(SwitchKey(), kOff);
        canAudio = false;
        OnMusicBtnStatus(0);
    } else {
        GetBus().Send(messages::OnTapGA_Report, engine::Payload("OnSoundOn"));
        canAudio = true;
        OnMusicBtnStatus(1);
        m_musicNum = kOn;
        store.Save(SwitchKey(), kOn);
    }
}

void SettingScript::OnMusicBtnStatus(int32_t status) {
    if (status != 0 && status != 1) return;
    SetSwitchIcons(buttonColor, status == 1);
}

void SettingScript::OpenLink(const std::string& url) {
    if (url.empty()) {
        engine::Log::Warning("settings: no address for this link");
        return;
    }
    // A refused or failed link is logged by the device; the screen stays as it is.
    (void)GetDevice().OpenLink(url);
}

void SettingScript::BtnTapped(const std::string& btnName) {
    const engine::AppIdentity& app = GetDevice().app();
    if (btnName == "likeus") {
        OpenLink(links.likeus);
    } else if (btnName == "moregames") {
        OpenLink(links.moregames);
    } else if (btnName == "privacy") {
        OpenLink(links.privacy);
    } else if (btnName == "contactus") {
        // Subject and body are escaped, so a space or "&" in the product name cannot break the
        // link's query; the mail address goes in unchanged.
        OpenLink("mailto:" + links.supportMail + "?subject=" + MyEscapeURL("Feedback for " + app.productName) +
                 "&body=" + MyEscapeURL("message"));
    } else if (btnName == "rateme") {
        OpenLink(GplayRateMeLink + app.packageIdentifier);
    } else if (btnName == "credits") {
        for (const auto& pane : settingPane) SetActive(pane, false);
        for (const auto& handle : CreditPanel) {
            engine::SceneObject* panel = handle.Get();
            if (!panel) continue;
            panel->SetActive(true);
            engine::SceneObject* title = FindBelow(*panel, "Title");
            if (auto* text = title ? title->GetComponent<engine::Text>() : nullptr) text->SetText(app.productName);
        }
    } else if (btnName == "closecredits") {
        for (const auto& pane : settingPane) SetActive(pane, true);
        for (const auto& panel : CreditPanel) SetActive(panel, false);
    }
}

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes: "é", the bytes C3
// A9, gives "%C3%A9".
std::string SettingScript::MyEscapeURL(const std::string& url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(url.size());
    for (const char c : url) {
        // char may be signed; without the cast a byte above 0x7F would shift to a negative index
        // into kHex.
        const auto byte = static_cast<unsigned char>(c);
        const bool kept =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '*';
        if (kept) {
            escaped += c;
        } else if (c == ' ') {
            escaped += "%20";  // a form writes "+", which the link then spells "%20"
        } else {
            escaped += '%';
            // The high half of the byte comes first: "&" is 0x26 and gives "%26".
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        }
    }
    return escaped;
}

}  // namespace game
