#pragma once

#include <array>
#include <optional>
#include <vector>

#include "game/services/timed_bonus.h"

namespace game {

class MoneyManager;

// The flying bird: once the gate is open a bird crosses the screen now and then; a tap offers
// one to two times the cash, taken as it is or tenfold after a video.
class FlyingBonusManager : public TimedBonus {
public:
    static constexpr std::string_view kAdName = "WatchflyCoinDouble";

    void OnBonusCoins();
    void OnCloseNoX10();
    void OnWatchADs();
    void OnCloseWatchPopup();
    void OnCloseWatchDoublePopupDone();
    // The video's reply: pays ten times the offer that was in hand when Watch was tapped, once.
    void OnShowWatchDoublePopupDone();
    void OnCheckAdsAvailble();

    // round(r × cash), halves to even, r in [1, 2].
    static double Offer(double cash, float r);

    engine::Handle<MoneyManager> MoneyManagerObj;
    std::array<engine::Handle<engine::SceneObject>, 2> BirdObj;
    std::array<engine::Handle<engine::SceneObject>, 2> BirdRef;
    std::vector<engine::Handle<engine::SceneObject>> WatchDoublePopup;
    std::vector<engine::Handle<engine::SceneObject>> WatchDoublePopupDone;
    double numCoinGive = 0.0;

protected:
    void OnEnable() override;
    std::array<engine::Handle<engine::SceneObject>, 2>& Movers() override { return BirdObj; }
    std::array<engine::Handle<engine::SceneObject>, 2>& Markers() override { return BirdRef; }
    void Start() override;
    void StartRun() override;
    void OnGateOpened() override;
    void OnWaitDrawn(float seconds) override;

private:
    void ShowPopups(const std::vector<engine::Handle<engine::SceneObject>>& popups, bool shown);
    std::string Money(double value) const;

    // The amount offered when Watch was tapped, until its reply pays it.
    std::optional<double> m_claim;
};

}  // namespace game
