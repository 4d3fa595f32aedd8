#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"

namespace engine {
class AudioSource;
}

namespace game {

// The settings screen of a scene: plays the "PopButton" clips of the table on "GameTimer"
// through its own source while sound is on, holds the sound switch (per scene, saved as
// "SoundCheck_1" + scene), opens the links of the screen and shows the credits. It sits on an
// object that stays active while the screen is closed, so it hears every click.
class SettingScript : public engine::Component {
public:
    // The links that leave the game; settings, set by the scene.
    struct Links {
        std::string likeus;     // the studio's social-media page
        std::string moregames;  // the studio's page in the store
        std::string privacy;    // the privacy policy
        std::string supportMail;
    };

    // Set by the scene.
    std::vector<engine::Handle<engine::SceneObject>> buttonColor;  // sound switches, children "IconOn", "IconOff"
    std::vector<engine::Handle<engine::SceneObject>> settingPane;
    std::vector<engine::Handle<engine::SceneObject>> CreditPanel;  // each with a text below it named "Title"
    std::vector<engine::Handle<engine::Text>> versionText;
    std::string GplayRateMeLink;  // the store page; the package identifier follows
    std::string iOSRateMeLink;    // not used on this platform
    Links links;

    // State.
    bool canAudio = false;   // sound is on
    bool startOpen = false;  // the click gate is open

    // Handler of "PopButton": the clip n - 1 of the table (n 1 to 8; any other n keeps the last).
    void OnPopButton(int32_t n);
    // The sound switch.
    void OnMusicController();
    // 0 shows "IconOff" on every switch, 1 "IconOn"; other values change nothing.
    void OnMusicBtnStatus(int32_t status);
    // The screen's buttons by name: "likeus", "moregames", "privacy", "contactus", "rateme",
    // "credits", "closecredits"; other names do nothing.
    void BtnTapped(const std::string& btnName);
    // A text made safe for a link as a web form does it, with blanks as "%20".
    static std::string MyEscapeURL(const std::string& url);

    int32_t musicNum() const { return m_musicNum; }

protected:
    void OnEnable() override;
    void Start() override;

private:
    engine::Routine OpenGate();
    void OpenLink(const std::string& url);
    std::string SwitchKey() const;

    engine::Handle<engine::AudioSource> audioPlayer;
    int32_t m_musicNum = 0;  // 1 on, 2 off
    std::string nameScene;
};

// Shows one of the two children "IconOn" / "IconOff" of each switch button.
void SetSwitchIcons(const std::vector<engine::Handle<engine::SceneObject>>& buttons, bool on);
// The first object named `name` below `root` (depth first), or null.
engine::SceneObject* FindBelow(engine::SceneObject& root, std::string_view name);

}  // namespace game
