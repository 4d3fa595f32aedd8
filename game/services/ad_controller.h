#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/bus/message_bus.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/platform/placement_ads.h"

namespace engine {
class Platform;
class PlatformPump;
}  // namespace engine

namespace game {

// The rewarded-video broker on the persistent "GameTimer": serves one request at a time on the
// network the last availability check chose (the mediation layer first, else the second
// network), stops the music around the video and, when it was watched to the end, sends the
// requesting feature its reply (see AdReplyFor).
class AdController : public engine::Component, public engine::UpdatesEachFrame {
public:
    // The values of the network selector `nameAdAvailable`.
    static constexpr const char* kMediation = "ostravel";
    static constexpr const char* kSecondNetwork = "Chartboost";

    bool playingAds = false;        // a request is served, from its acceptance until its video ends
    std::string adNameUsed;         // the ad name of the last accepted request
    std::string nameAdAvailable;    // the network chosen by the last availability check, or ""
    bool hasRewardedVideo = false;  // the second network's last answer
    int frameCount = 0;             // frames since the last cache request
    bool showRewardedVideo = true;  // the answer to the second network's "may I display"
    bool autocache = true;

    // Account configuration, set per build in the scene; empty here, never logged. The networks
    // take their accounts from their own set-up, so nothing below reads these.
    std::string Admob_androidAppID;
    std::string Admob_iOSAppID;
    std::string Vungle_androidAppID;
    std::string Vungle_iOSAppID;
    std::string Vungle_androidPlacement;
    std::string Vungle_iOSPlacement;
    std::string AppLovinSDKKey;
    std::string appID;
    std::string appPlacementID;
    std::map<std::string, bool> placements;
    std::vector<std::string> placementIdList;

    // A shown video whose network stays silent this long (game time, so the background does
    // not count) is taken as dismissed, so the broker never stays taken.
    float videoTimeoutSeconds = 60.0f;

    // The availability check: records the chosen network; with none ready, asks the second
    // network to cache a video.
    bool OnCheckAds();

    // Bus handlers.
    void OnPickAdToShow(const std::string& adName);
    void OnOrvaskShowAds();
    void OnAdDoneShow();
    void OnAdFailToShow() {}

    // The mediation layer's answer to the current show.
    void Method(bool success);
    // The second network's callbacks.
    void didCompleteRewardedVideo(const std::string& location, int reward);
    void didDismissRewardedVideo(const std::string& location);
    bool shouldDisplayRewardedVideo(const std::string& location);
    void didInitialize(bool status);
    void didCloseRewardedVideo(const std::string& location);
    void didClickRewardedVideo(const std::string& location);
    void didCacheRewardedVideo(const std::string& location);
    void didDisplayRewardedVideo(const std::string& location);
    // A video that cannot be had: as a dismissal when it was the one being shown.
    void didFailToLoadRewardedVideo(const std::string& location, const std::string& error);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class Route { None, Mediation, SecondNetwork };
    // A watched video waiting for its routing, with the request it belongs to.
    struct Completed {
        std::string adName;
        uint64_t request = 0;
    };

    engine::Platform* Services() const;
    engine::Routine SetUpSecondNetwork();
    engine::Routine WatchShow(uint64_t show);
    void BeginShow(Route route);
    void StopWatching();
    void CaptureCompletion();
    // The end of a video without a reward: the broker is free and the music comes back.
    void EndWithoutReward();
    void RemoveNetworkCallbacks();

    std::deque<Completed> m_completed;
    Route m_route = Route::None;   // the network whose answer the current show waits for
    bool m_showCompleted = false;  // the second network reported completion; its dismissal follows
    uint64_t m_request = 0;        // counts accepted requests
    uint64_t m_show = 0;           // counts shows
    engine::RoutineHandle m_watch;
    std::optional<engine::IPlacementAds::CallbacksId> m_callbacks;
    engine::Handle<engine::PlatformPump> m_callbacksOn;  // the platform that holds them
};

}  // namespace game
