/*
 * Asks the device once, at start, whether the promoted application is present and hides its own
 * object if so. The tap handler is attached either way, and the store address is built at the tap
 * from the current settings.
 */
#include "game/services/cross_promo_script.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/ui/button.h"

namespace game {

void CrossPromoScript::Start() {
    HasCrosspromo = IsAppInstalled(BundleIdString);
    if (HasCrosspromo) gameObject().SetActive(false);
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        // The listener holds a handle, not `this`, so a tap after the component is gone does
        // nothing.
        auto self = GetHandle<CrossPromoScript>();
        button->onClick().AddListener([self] {
            if (CrossPromoScript* me = self.Get()) me->OnGotoApp();
        });
    }
}

bool CrossPromoScript::IsAppInstalled(const std::string& bundleID) {
    engine::Log::Info(" ********LaunchOtherApp ");
    const engine::Result<bool> installed = GetDevice().IsAppInstalled(bundleID);
    // A failed query counts as not installed, so the button stays visible.
    if (!installed) {
        engine::Log::Warning("exception " + installed.message());
        return false;
    }
    return installed.value();
}

std::string CrossPromoScript::StorePage() const { return storeBase + "/store/apps/details?id=" + BundleIdString; }

void CrossPromoScript::OnGotoApp() { (void)GetDevice().OpenLink(StorePage()); }

}  // namespace game
