#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class WeekendDealsHandler;

// The weekend deal's screen on "WeekEndDealPrefab": side buttons with the deal's countdown that
// open the popup, and the popup with its four goods, price, countdown and buy button. Shows what
// the handler loaded; the purchase goes to the store by product id.
class WeekendDeals : public engine::Component, public engine::UpdatesEachFrame {
public:
    // One goods slot of one popup copy: the slot, its icon (and the text inside it) and label.
    struct Slot {
        engine::Handle<engine::SceneObject> object;
        engine::Handle<engine::Image> icon;
        engine::Handle<engine::Text> iconText;
        engine::Handle<engine::Text> label;
    };
    struct PopupCopy {
        engine::Handle<engine::SceneObject> panel;
        std::array<Slot, 4> slots;
        engine::Handle<engine::Text> price;  // under "ForOnlyBg"
        engine::Handle<engine::Text> timer;  // under "Timer"
    };
    struct SideButton {
        engine::Handle<engine::SceneObject> object;
        engine::Handle<engine::Text> countdown;
    };

    engine::Handle<WeekendDealsHandler> WeekendDealsHandlerObj;
    std::vector<PopupCopy> WeekendPanels;
    std::vector<SideButton> WeekendBtns;
    float TimeCounter = 0.0f;
    bool OnOpenWeekendDeal = false;

    void OnShowWeekendDeal();
    void OnCloseWeekendDeal();
    void OnBuy();
    void OnHideButtons();
    void OnUpdatePriceAmount();
    void OnUpdateData();
    // Up to 999,999 in full; above, two decimals (none for a whole number) and the power's name.
    std::string GEtNumberNoDecimal(double value) const;

protected:
    void Start() override;
    void Update() override;

private:
    WeekendDealsHandler* Handler();
    void ShowButtons(bool shown);
};

// Carried beside the popup; it has no fields and does nothing.
class WeekendDeals_IapScript : public engine::Component {};

}  // namespace game
