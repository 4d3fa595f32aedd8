#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace game {

// The world scene's entry to rewarded videos, on "Managers/AdManager": the one flag every
// watch-video button follows, and the request by ad name.
class AdManagerScript : public engine::Component {
public:
    // A video can be shown at once: none plays, the device is online and a network has one.
    bool ifHasAdsAvailable = false;
    // The two copies of the no-video popup; hidden on enable. No code here shows them.
    engine::Handle<engine::SceneObject> NoAdsAvailable_LandScape;
    engine::Handle<engine::SceneObject> NoAdsAvailable_PorTrait;

    // The ad request: closes tutorial step 10, then hands the name to the ad controller. It
    // does not test the flag; the buttons do.
    void OnWatchAd(const std::string& adName);
    // The availability rule: recomputes, stores and returns the flag.
    bool isAvailableAds();
    // The no-video popup's close button.
    void OnCloseNoAdsAvail();

protected:
    void OnEnable() override;
    void Start() override;

private:
    engine::Routine OnCheckAdsStatus();
    void HidePopups();
};

}  // namespace game
