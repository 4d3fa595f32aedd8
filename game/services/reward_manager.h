#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class DailyRewardScript;

// The free gift, on "RewardManager": once its cooldown has passed a button on the main screen
// offers a drawn amount of diamonds for the "freeReward" video; closing the offer starts the
// next cooldown. It shares its place with the daily reward ("DailyRewardManager"): while a daily
// reward is due the gift's button stays hidden.
class RewardManager : public engine::Component, public engine::UpdatesEachFrame {
public:
    static constexpr std::string_view kAdName = "freeReward";

    // The offer's watch button ("okaybtn") and the caption inside it.
    struct WatchButton {
        engine::Handle<engine::Button> button;
        engine::Handle<engine::Text> text;
    };

    engine::Handle<engine::SceneObject> rewardbtn, rewardbtnPort;
    engine::Handle<engine::SceneObject> rewardPopup, rewardPopupPort;
    engine::Handle<engine::SceneObject> rewardPopupClaim, rewardPopupClaimPort;
    // The gift's entry in the shop: its ready look and its greyed one.
    engine::Handle<engine::SceneObject> shoprewardLand, shoprewardPort, shoprewardLandDis, shoprewardPortDis;
    engine::Handle<engine::Text> rewardText, rewardTextPort, rewardTextClaim, rewardTextClaimPort;
    WatchButton okaybtn, okaybtnPort;
    // The gift table: each entry's kind ("chips" pays diamonds) and amount, same order.
    std::vector<std::string> rewardName;
    std::vector<int32_t> rewardNum;
    float rewardTime = 4.0f * 3600.0f;
    bool timeStart = false;
    float temptime = 0.0f;
    bool hasReward = false;
    int32_t rewardSelect = 0;

    // The gift button: draw, show the offer, refresh its watch button.
    void OnStartRewardTime();
    // The claim popup's button: pays the gift once and closes the offer.
    void OnCloseClaimReward();
    // Closing the offer, claimed or not: starts the cooldown.
    void OncloseRewardPopup();
    void OnSelectReward();
    void OnCheckForAds();

    bool offerOpen() const { return m_offerOpen; }
    // A gift row of this kind pays diamonds: "chips", in any case.
    static bool PaysDiamonds(std::string_view kind);

protected:
    void OnEnable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void OnShowReward();
    engine::Routine LoadCheck();
    void MakeReady();
    void MakeNotReady();
    void ShowGiftButtons(bool shown);
    void ShowShopReady(bool ready);
    DailyRewardScript* Daily();

    bool m_onload = true;
    // The offer shown by the gift button, until it closes; a video pays only into an open offer,
    // and only once.
    bool m_offerOpen = false;
    bool m_claimable = false;
};

}  // namespace game
