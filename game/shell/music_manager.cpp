/*
 * Plays one track per scene and remembers a separate on/off switch for each scene name. Start
 * restores the switch and sets m_musicNum, which the button handler flips and saves and which
 * OnMusicSuspend checks before it acts. Stopping first compares the current track with musicClip,
 * so another owner's music keeps playing.
 */
#include "game/shell/music_manager.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/save/save_store.h"
#include "game/common/message_names.h"
#include "game/shell/setting_script.h"

namespace game {
namespace {

constexpr std::string_view kMusicKey = "musicCheck_1";  // + the scene's name
constexpr int32_t kOn = 1;
constexpr int32_t kOff = 2;
constexpr int32_t kStop = 0;
// Shares its number with kOff but not its meaning: kStop and kResume arrive in suspend messages,
// kOn and kOff are the saved switch.
constexpr int32_t kResume = 2;

}  // namespace

void MusicManager::OnEnable() { Listen(messages::OnMusicSuspend, &MusicManager::OnMusicSuspend); }

void MusicManager::OnDisable() {
    // The scene's music ends with the scene; another scene's track is left alone.
    if (!musicClip.empty() && GetAudio().currentMusic() == musicClip) GetAudio().StopMusic();
}

void MusicManager::OnApplicationQuit() { engine::Log::Info("On Disable Music"); }

std::string MusicManager::SwitchKey() const { return std::string(kMusicKey) + nameScene; }

void MusicManager::Play() {
    if (!musicClip.empty()) GetAudio().PlayMusic(musicClip);
}

void MusicManager::Stop() {
    if (!musicClip.empty() && GetAudio().currentMusic() == musicClip) GetAudio().StopMusic();
}

void MusicManager::Start() {
    // Must be set before SwitchKey is called, since the scene name is part of the key.
    nameScene = GetScenes().activeSceneName();
    engine::SaveStore& store = GetStore();
    const std::string key = SwitchKey();
    // A scene without a saved switch starts with music on and saves that at once.
    if (!store.Exists(key)) {
        m_musicNum = kOn;
        OnMusicBtnStatus(1);
        store.Save(key, kOn);
        Play();
        return;
    }
    const int32_t saved = store.Load(key, kOn);
    if (saved == kOn) {
        OnMusicBtnStatus(1);
        m_musicNum = kOn;
        Play();
    } else if (saved == kOff) {
        OnMusicBtnStatus(0);
        m_musicNum = kOff;
        Stop();
    }
    // Any other value: the music is neither started nor stopped until the player turns the switch.
}

void MusicManager::OnMusicController() {
    engine::Log::Info("music switch " + std::to_string(m_musicNum));
    if (m_musicNum == kOn) {
        m_musicNum = kOff;
        GetStore().Save(SwitchKey(), kOff);
        Stop();
        OnMusicBtnStatus(0);
    } else {
        // Also taken when m_musicNum is 0, so the first press after an unknown saved value turns
        // music on.
        OnMusicBtnStatus(1);
        m_musicNum = kOn;
        GetStore().Save(SwitchKey(), kOn);
        Play();
    }
}

void MusicManager::OnMusicBtnStatus(int32_t status) {
    if (status != 0 && status != 1) return;
    SetSwitchIcons(buttonColor, status == 1);
}

// Neither m_musicNum nor the save changes here, so a resume can't start music the player has
// switched off.
void MusicManager::OnMusicSuspend(int32_t n) {
    if (m_musicNum != kOn) return;
    if (n == kStop) Stop();
    else if (n == kResume) Play();
}

}  // namespace game
