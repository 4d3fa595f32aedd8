/*
 * Recomputes every six seconds whether a video can be shown, and forwards requests to the ad
 * controller over the bus. The check also picks the network that the next request will use, so a
 * request depends on the check having run.
 */
#include "game/services/ad_manager_script.h"

#include "engine/bus/message_bus.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/ui_handles.h"
#include "game/services/ad_controller.h"
#include "game/services/ad_messages.h"
#include "game/services/net_work_check.h"

namespace game {
namespace {
constexpr int kAdTutorialStep = 10;
constexpr float kAdUpdateDelay = 0.15f;
constexpr float kRecomputeSeconds = 6.0f;
constexpr int kClickClip = 1;
}  // namespace

void AdManagerScript::OnEnable() { HidePopups(); }

void AdManagerScript::Start() {
    StartRoutine(OnCheckAdsStatus());
    // Called here as well, so the flag is set when Start returns, whenever the routine takes its
    // first step.
    isAvailableAds();
}

engine::Routine AdManagerScript::OnCheckAdsStatus() {
    while (true) {
        // The flag is renewed before the message goes out, so listeners find the new value.
        isAvailableAds();
        GetBus().Send(messages::OnAdUpdate, engine::Payload(0), kAdUpdateDelay);
        co_await engine::WaitSeconds(kRecomputeSeconds);
    }
}

bool AdManagerScript::isAvailableAds() {
    // Cleared first, so that each early return below leaves the flag false.
    ifHasAdsAvailable = false;
    engine::SceneObject* gameTimer = FindObject(object_paths::GameTimer);
    if (!gameTimer) return false;
    AdController* controller = gameTimer->GetComponent<AdController>();
    if (!controller || controller->playingAds) return false;
    const NetWorkCheck* network = gameTimer->GetComponent<NetWorkCheck>();
    if (!network || !network->networkState) return false;
    // Only reached while idle and online, so the chosen network is never changed under a video.
    ifHasAdsAvailable = controller->OnCheckAds();
    return ifHasAdsAvailable;
}

void AdManagerScript::OnWatchAd(const std::string& adName) {
    engine::MessageBus& bus = GetBus();
    bus.Send(messages::OnCloseTutorial, engine::Payload(kAdTutorialStep));
    bus.Send(ad_messages::OnPickAdToShow, engine::Payload(adName));
}

void AdManagerScript::OnCloseNoAdsAvail() {
    GetBus().Send(messages::PopButton, engine::Payload(kClickClip));
    HidePopups();
}

void AdManagerScript::HidePopups() {
    SetActive(NoAdsAvailable_LandScape, false);
    SetActive(NoAdsAvailable_PorTrait, false);
}

}  // namespace game
