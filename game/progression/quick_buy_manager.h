#pragma once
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

// The buy-all buttons of the cash and the Godfather upgrade screens: each shows the total its
// shop's buy-all would pay, enabled or greyed by the shop's status after every check. The taps
// are bound to the shops in the scene. Each message touches only its own screen's buttons.
class QuickBuyManager : public engine::Component {
public:
    // Set by the scene. A button object has the price text as child 2 of its child 0, and the
    // coloured image and the button on its child 1.
    engine::Handle<MoneyManager> mainMoney;
    std::vector<engine::Handle<engine::SceneObject>> quickBuyBtn;
    std::vector<engine::Handle<engine::SceneObject>> quickBuyBtn_Angle;
    engine::Color ColorAvail, ColorNotAvail;

    // Bus handlers.
    void OnChangeStatusBuy(const std::vector<double>& status);
    void OnChangeStatusBuy_Angle(const std::vector<double>& status);
    void OnChangeStatusBuying(int status);
    void OnChangeStatusBuying_Angle(int status);
    void OnShowQuickBuyUpgrades();
    // Shows every button of both screens.
    void OnActiveQuickBuy();

protected:
    void OnEnable() override;

private:
    struct Parts {
        engine::Handle<engine::SceneObject> object;
        engine::Handle<engine::Text> price;
        engine::Handle<engine::Image> image;
        engine::Handle<engine::Button> button;
    };
    static std::vector<Parts> Resolve(const std::vector<engine::Handle<engine::SceneObject>>& buttons);
    void SetAvailable(const std::vector<Parts>& buttons, double total);
    void SetNotAvailable(const std::vector<Parts>& buttons);

    std::vector<Parts> m_cash, m_angel;
};

}  // namespace game
