#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game {

// The daily reward, on "DailyRewardManager": six slots of diamonds paid one a day on
// consecutive days. A reward falls due one whole day after the last collection and stays due
// until collected or until a second day has passed, which starts the row again at slot 0. A
// due day also refills the spin wheel's add-time videos of the scene.
class DailyRewardScript : public engine::Component {
public:
    static constexpr int32_t kSlots = 6;

    engine::Handle<engine::SceneObject> dailyRewardbtn, dailyRewardbtnPort;
    // Per slot: its amount label and the cover over a slot not reached yet.
    std::vector<engine::Handle<engine::Text>> rewardText, rewardTextPort;
    std::vector<engine::Handle<engine::SceneObject>> coverReward, coverRewardPort;
    std::vector<int32_t> rewardNum;
    int32_t numReward = 0;
    bool hasDailyReward = false;

    // The popup's collect button: pays the due slot once.
    void OnCollectReward();
    void OnCheckReward();

protected:
    void OnEnable() override;
    void OnApplicationPause(bool paused) override;

private:
    void ShowButtons(bool shown);
    void CoverFrom(int32_t firstCovered);
    void ShowGiftButtons(bool shown);
    engine::Routine HideGiftLater();

    bool m_onloadDay = true;
};

}  // namespace game
