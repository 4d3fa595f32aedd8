#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class MoneyManager;

// The one-time starter pack of a world, on "StarterPackManager": once the tutorial reaches the
// cash upgrades, side buttons open a popup that sells the pack for a limited time. Its end
// (expiry or purchase) closes the offer in that world and starts the weekend-deal check.
class StartPackScript : public engine::Component, public engine::UpdatesEachFrame {
public:
    struct PopupCopy {
        engine::Handle<engine::SceneObject> panel;
        engine::Handle<engine::Text> price;  // "Price"
        engine::Handle<engine::Text> timer;  // "Timer/Text"
    };
    struct SideButton {
        engine::Handle<engine::SceneObject> object;
        engine::Handle<engine::Text> timer;  // "Timer"
    };

    engine::Handle<MoneyManager> mainMoney;
    std::vector<PopupCopy> PackPopup;
    std::vector<SideButton> starterPackBtns;
    float timeEvent = 48.0f * 3600.0f;
    float timeEventHolder = 0.0f;
    bool startEventTime = false;

    void OnShowPackPopup();
    void OnClosePackPopup();
    void OnShowStarterPackFromUpgrade();
    void CloseScreen();
    void CalculateTime();
    // The popup's buy button: the store's first starter-pack product.
    void OnBuy();

protected:
    void OnEnable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    enum class Leaving { Quit, Background };
    std::string World() const;
    void ShowButtons(bool shown);
    void StartWeekendDeal();
    void AnnounceExplorations();
    void OnSuccessBuyStarterPack();
    void Leave(Leaving how);
    engine::Routine PriceLabel();
};

}  // namespace game
