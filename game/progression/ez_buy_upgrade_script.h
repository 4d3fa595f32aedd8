#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class MoneyManager;

// The easy-buy buttons of the world view: hidden until easy-buy is unlocked in the world, then
// they show the cash shop's next upgrade (icon and multiplier) and buy it with one tap (bound to
// the shop in the scene).
class EzBuyUpgradeScript : public engine::Component {
public:
    // Set by the scene. A button object has "buyBTn" (button and image) with its border
    // "buyBTn/Image", the text "Name/xMultiplier" and the icon "IconBg/Icon".
    engine::Handle<MoneyManager> mainMoney;
    std::vector<engine::Handle<engine::SceneObject>> EzBuyBtn;
    engine::Color ColorAvail, ColorNotAvail, availToBuyBoarder, notAvailToBuyBoarder;

    // Bus handlers.
    void OnShowEzBuyUpgrades();
    void OnChangeIconEzBuy(const std::string& icon);
    void OnChangeStatusEzBuy(const std::vector<double>& status);

protected:
    void OnEnable() override;

private:
    struct Parts {
        engine::Handle<engine::SceneObject> object;
        engine::Handle<engine::Image> face, border, icon;
        engine::Handle<engine::Button> button;
        engine::Handle<engine::Text> multiplier;
    };
    void SetShown(bool shown);
    std::string UnlockKey() const;

    std::vector<Parts> m_buttons;
};

}  // namespace game
