#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"

namespace game {

class MoneyManager;

// The older business screen: "Resort" (0) and "OldSchool" (1), each bought with cash and open
// after a countdown that runs only in the world "Raverid". A business whose key is saved shows
// bought when the screen starts and cannot be bought again. Every change is made in every copy.
class BusinessManagerScript : public engine::Component, public engine::UpdatesEachFrame {
public:
    static constexpr size_t kBusinesses = 2;

    // Set by the scene.
    engine::Handle<MoneyManager> MoneyManagerObj;
    std::vector<engine::Handle<engine::SceneObject>> MissionControl;  // the business screen copies
    std::vector<engine::Handle<engine::SceneObject>> EventsObject;    // the events screen copies
    std::array<float, kBusinesses> TimeBusinessUnlock{};              // opening seconds, then what is left
    std::array<double, kBusinesses> AmountBusiness{};
    std::array<bool, kBusinesses> timerLaunch{};
    std::vector<engine::Handle<engine::Text>> Resort_Message_1, OldSchool_Message_1;
    std::vector<engine::Handle<engine::Text>> Resort_Message_2_Time, OldSchool_Message_2_Time;
    std::vector<engine::Handle<engine::SceneObject>> launchBtnResort, launchBtnOldSchool;
    // Each with its caption in a child "Text".
    std::vector<engine::Handle<engine::SceneObject>> UnlockBtnResort, UnlockBtnOldSchool;

    // Buttons.
    void OpenBusiness(int32_t BusinessNum);
    void OnOpenMissionControl();
    void OnOpenEvents();
    void OnTestTime_Resort();
    void OnTestTime_OldSchool();
    // No caller in the game.
    void OnCalculateTimeDuringOffline();
    void OnSetUpNotification(const std::string& messageString, const std::string& timeEnd);

    static std::string_view KeyOf(size_t business);
    static std::string_view TimeKeyOf(size_t business);

protected:
    void Start() override;
    void Update() override;

private:
    void ShowOpeningView(size_t business);
    // The open business; `announce` saves its 0s and tells the launch popup, as an opening does.
    void ShowOpenView(size_t business, bool announce);
    void LoadBought();
    void ShowTabs(bool missionControl);
    std::vector<engine::Handle<engine::Text>>& FirstLine(size_t business);
    std::vector<engine::Handle<engine::Text>>& SecondLine(size_t business);
    std::vector<engine::Handle<engine::SceneObject>>& LaunchButtons(size_t business);
    std::vector<engine::Handle<engine::SceneObject>>& UnlockButtons(size_t business);
};

}  // namespace game
