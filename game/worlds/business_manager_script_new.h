#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class AdManagerScript;
class MoneyManager;

// The Empire popup on "BusinessManager": buys the rooms Las Vegas (0) and Chicago (1) with
// cash, counts each bought room down to its opening, also across travel and while the game is
// closed, lets launch videos cut the countdowns, and travels between the rooms and home
// (card 2, "MainScene"). Every change is made in every copy of the popup.
class BusinessManagerScriptNew : public engine::Component, public engine::UpdatesEachFrame {
public:
    static constexpr size_t kRooms = 2;
    static constexpr size_t kCards = 3;

    enum class CardState { Open, Opening, Locked, NotAvailble, Home };

    // One room card of one copy.
    struct RoomCard {
        engine::Handle<engine::SceneObject> root;
        engine::Handle<engine::Button> goBtn;
        engine::Handle<engine::Button> unlockBtn;
        engine::Handle<engine::Text> unlockLabel;
        engine::Handle<engine::Text> label;  // price or countdown
        engine::Handle<engine::SceneObject> notAvailable;
    };
    // The parts of one copy the component writes; the builder names them.
    struct PopupCopy {
        engine::Handle<engine::SceneObject> businessPanel, EvenPanel;
        engine::Handle<engine::Button> businessTab, eventsTab;
        engine::Handle<engine::Image> businessTabImage, eventsTabImage;
        std::array<RoomCard, kCards> rooms;
        engine::Handle<engine::Button> watchBtn;
        engine::Handle<engine::Text> watchLabel;
        engine::Handle<engine::Button> closeBtn;
    };

    // Set by the scene.
    std::vector<engine::Handle<engine::SceneObject>> MissionControl;  // the popup copies
    std::vector<PopupCopy> copies;                                    // their parts, in the same order
    engine::Handle<MoneyManager> moneyManager;
    engine::Handle<AdManagerScript> adManager;
    // Prices and opening seconds; only "MainScene"'s count, and roomTimer then holds what is left.
    std::array<double, kRooms> roomAmount{};
    std::array<float, kRooms> roomTimer{};
    engine::Color selectedTab{0.55f, 0.55f, 0.55f, 1.0f};
    engine::Color otherTab = engine::Color::White();
    // The events tab's side button, when an event component shares this object.
    std::function<void()> OnOpenBtnEvent;

    // State.
    std::array<bool, kRooms> timerLaunch{};
    std::array<bool, kRooms> existFile{};
    // The Las Vegas codes without their suffix; the Chicago gate counts these.
    std::vector<std::string> nameGen{"Miner",  "ETH", "DodgeCoin",      "BTCCash",    "LiteCoin",
                                     "Ripple", "NEO", "SmartContracts", "BlockChain", "ICO"};

    // Buttons and callers.
    void OnOpenBusinessPopup();
    void OnCloseusinessPopup();
    void OnChangePanel(int32_t n);
    void OnUnlockRoom(int32_t n);
    void OnGotoScene(int32_t n);
    void OnWatchAds();
    void OnWatchBtnStatus(int32_t Status);

    // Bus handlers.
    void OnReduceTimeLaunch(float seconds);
    void OnSetupAdsBtn();
    void OnAdUpdate();

    bool OnCheck2ndRoomGenerator() const;
    CardState StateOf(size_t card) const { return m_states[card]; }
    // The save keys of a room, and the scene it travels to.
    static std::string_view RoomKey(size_t room);
    static std::string_view StampKey(size_t room);
    static std::string_view SceneOf(size_t card);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void LoadRooms();
    void SetupCards();
    void ShowCard(size_t card, CardState state);
    void HideCardsByScene();
    void SetupCopies();
    void AttachButtons();
    void CalculateOffline();
    void OnSuccessOpenRoom(size_t room);
    void ShowOpeningView(size_t room);
    void ShowCountdown(size_t room);
    void OpenAtZero(size_t room);
    void SaveRoom(size_t room);
    void SaveRunningRooms();
    void OnCheckForAds();
    void HideWatchButton();
    bool SomeRoomCountsDown() const;
    bool LaunchAdsLeft() const;
    bool InMainScene() const;
    std::string SceneName() const;
    void ShowCopies(bool shown);

    std::array<CardState, kCards> m_states{CardState::Locked, CardState::Locked, CardState::Home};
    bool m_watchAttached = false;
};

}  // namespace game
