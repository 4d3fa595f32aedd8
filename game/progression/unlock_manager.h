#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class MainGeneratorScript;
class MoneyManager;
class UnlockGoldScript;
class UnlockSript;

// Shows what the milestone trackers grant and counts it, on "Managers/UnlockManager": the small
// popup that slides in for a generator's milestone, the big reward screen of the all-businesses
// milestones, and the gallery's head (the counter X/Y, the sub-title, the menu's business buttons).
class UnlockManager : public engine::Component, public engine::UpdatesEachFrame {
public:
    // Set by the scene.
    engine::Handle<MainGeneratorScript> mainGen;
    engine::Handle<MoneyManager> moneymanager;
    std::vector<engine::Handle<UnlockSript>> allUnlock;
    engine::Handle<UnlockGoldScript> goldunlock;
    engine::Handle<engine::Text> textTotalUnlocked, textTotalUnlockedPort;
    engine::Handle<engine::Text> textTotalUnlockedGallery, textTotalUnlockedGalleryPort;
    engine::Handle<engine::Text> textGallerySub, textGallerySubPort;
    std::vector<engine::Handle<engine::Image>> mainbtnIcon, mainbtnIcon_Portrait;
    std::vector<engine::Handle<engine::Text>> mainbtnName, mainbtnName_Portrait;
    // Each small popup copy has "Title", "Text", "CircleIcon/Icon" and a CanvasGroup; the four
    // references are its siblings, where it rests and where its slide starts.
    engine::Handle<engine::SceneObject> objPopup, objPopupPort;
    engine::Handle<engine::SceneObject> refLand, refPort, refLandBot, refPortBot;
    // Each big screen copy has "CongratsBigBg", whose children 4 to 9 are its parts.
    engine::Handle<engine::SceneObject> objGoldPopup, objGoldPopupPort;

    int32_t numAllUnlocks = 0;  // Y: the gallery blocks of every tracker
    int32_t totalUnlocks = 0;   // X: the world's milestone count as last read
    bool hasPopupShow = false;  // a big screen is up; the all-businesses tracker waits
    bool popupFlag = false;     // the big screen shows diamonds and waits for its button
    bool audioFlag = false;     // the popup sound played and is not due again yet
    bool startFade = false;
    float timeFade = 0.0f;
    bool OnStartGame = false;

    // The big screen's button.
    void OnCloseGoldRewardScreen();

    // Bus handlers.
    void OnShowPopupUnlocked(const std::vector<std::string>& popup);
    void OnShowGoldPopupReward(const std::vector<std::string>& reward);
    void OnUpdateGallerySub(const std::string& sub);
    void OnResetTotalMoney();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine Hold();
    engine::Routine AutoClose();
    void WriteCounter();
    void SetPopupAlpha(float alpha);
    void Close();
    std::string World() const;

    engine::RoutineHandle m_hold;
    engine::RoutineHandle m_autoClose;
    std::string m_counter;  // the counter text last written
};

}  // namespace game
