#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace game {

// The scene's background music with its own switch (per scene, saved as "musicCheck_1" +
// scene), stopped and resumed around rewarded videos ("OnMusicSuspend"). Leaving the scene
// stops its music.
class MusicManager : public engine::Component {
public:
    // Set by the scene.
    std::string musicClip;
    std::vector<engine::Handle<engine::SceneObject>> buttonColor;  // music switches, children "IconOn", "IconOff"

    // The music switch.
    void OnMusicController();
    // 0 shows "IconOff" on every switch, 1 "IconOn"; other values change nothing.
    void OnMusicBtnStatus(int32_t status);
    // 0 stops the music, 2 plays it, both only while music is on; anything else does nothing.
    void OnMusicSuspend(int32_t n);

    // 1 on, 2 off, 0 while the saved switch is neither.
    int32_t musicNum() const { return m_musicNum; }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

private:
    void Play();
    void Stop();
    std::string SwitchKey() const;

    int32_t m_musicNum = 0;
    std::string nameScene;
};

}  // namespace game
