/*
 * Runs a rewarded video from request to reply through bus messages. OnCheckAds must have picked a
 * network first; OnPickAdToShow then claims playingAds, and OnOrvaskShowAds starts the video.
 * Network answers count only while m_route names their network, and a timer ends a show that gets
 * none. A completed video is queued in m_completed and gets its reply half a second later in
 * OnAdDoneShow, while a show that ends unrewarded goes through EndWithoutReward.
 */
#include "game/services/ad_controller.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "game/common/message_names.h"
#include "game/services/ad_messages.h"
#include "game/services/ad_reply.h"

namespace game {
namespace {

namespace m = ad_messages;

// Must equal the adName of the boost's row in the reply table: here it spends the daily allowance,
// there it selects the reply.
constexpr const char* kAdBoostName = "admultiplier";
constexpr int kBoostTutorialStep = 11;
constexpr float kRoutingDelay = 0.5f;
constexpr float kMusicResumeDelay = 1.5f;
constexpr float kShowTutorialDelay = 0.5f;
constexpr float kCloseTutorialDelay = 5.0f;
constexpr int kMusicStop = 0;
constexpr int kMusicResume = 2;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

engine::Platform* AdController::Services() const { return engine::Platform::Of(GetEngine()); }

void AdController::OnEnable() {
    playingAds = false;
    Listen(m::OnPickAdToShow, &AdController::OnPickAdToShow);
    Listen(m::OnOrvaskShowAds, &AdController::OnOrvaskShowAds);
    Listen(m::OnAdDoneShow, &AdController::OnAdDoneShow);
    Listen(m::OnAdFailToShow, &AdController::OnAdFailToShow);

    appID = Vungle_androidAppID;
    appPlacementID = Vungle_androidPlacement;
    placements.clear();
    placements[appPlacementID] = false;
    // Cleared before it is filled, or each enable would add another copy of the placement.
    placementIdList.clear();
    for (const auto& [placement, loaded] : placements) placementIdList.push_back(placement);

    StartRoutine(SetUpSecondNetwork());
}

void AdController::OnDisable() { RemoveNetworkCallbacks(); }

// Waits a second after enabling. Without platform services it gives up and does not try again
// until the next enable.
engine::Routine AdController::SetUpSecondNetwork() {
    co_await engine::WaitSeconds(1.0f);
    engine::Platform* services = Services();
    if (!services) {
        engine::Log::Warning("ad controller: no platform services; rewarded videos stay unavailable");
        co_return;
    }
    // Drops a registration left from an earlier enable, so that one network event does not reach
    // this controller twice.
    RemoveNetworkCallbacks();
    // The callbacks hold a handle, not this, because the network may call them after the
    // controller is gone; Get then gives null and the event is dropped.
    const engine::Handle<AdController> self = GetHandle<AdController>();
    engine::PlacementAdsCallbacks cb;
    cb.didCompleteRewardedVideo = [self](const std::string& location, int reward) {
        if (AdController* c = self.Get()) c->didCompleteRewardedVideo(location, reward);
    };
    cb.didDismissRewardedVideo = [self](const std::string& location) {
        if (AdController* c = self.Get()) c->didDismissRewardedVideo(location);
    };
    cb.shouldDisplayRewardedVideo = [self](const std::string& location) {
        AdController* c = self.Get();
        return c ? c->shouldDisplayRewardedVideo(location) : false;
    };
    cb.didInitialize = [self](bool status) {
        if (AdController* c = self.Get()) c->didInitialize(status);
    };
    cb.didCloseRewardedVideo = [self](const std::string& location) {
        if (AdController* c = self.Get()) c->didCloseRewardedVideo(location);
    };
    cb.didClickRewardedVideo = [self](const std::string& location) {
        if (AdController* c = self.Get()) c->didClickRewardedVideo(location);
    };
    cb.didCacheRewardedVideo = [self](const std::string& location) {
        if (AdController* c = self.Get()) c->didCacheRewardedVideo(location);
    };
    cb.didDisplayRewardedVideo = [self](const std::string& location) {
        if (AdController* c = self.Get()) c->didDisplayRewardedVideo(location);
    };
    cb.didFailToLoadRewardedVideo = [self](const std::string& location, const std::string& error) {
        if (AdController* c = self.Get()) c->didFailToLoadRewardedVideo(location, error);
    };
    engine::IPlacementAds& network = services->placementAds();
    m_callbacks = network.AddCallbacks(std::move(cb));
    // Kept beside the id so that RemoveNetworkCallbacks can reach the same platform without asking
    // the engine for it.
    m_callbacksOn = engine::Platform::LinkOf(GetEngine());
    engine::Log::Info(std::string("Is Initialized: ") + TrueFalse(network.IsInitialized()));
    network.SetAutoCacheAds(autocache);
}

void AdController::RemoveNetworkCallbacks() {
    // No engine lookup here: this also runs while the engine tears its objects down.
    engine::Platform* services = engine::Platform::Follow(m_callbacksOn);
    if (m_callbacks && services) services->placementAds().RemoveCallbacks(*m_callbacks);
    m_callbacks.reset();
    m_callbacksOn = {};
}

// Asks for a video when the second network has none, at most once in 31 frames: the method returns
// while the counter is up to 30, the request goes out at 31 and sets it back to 0. While a video
// is ready the counter is not reset, so the test runs each frame and a used video is soon
// replaced.
void AdController::Update() {
    ++frameCount;
    if (frameCount <= 30) return;
    engine::Platform* services = Services();
    if (!services) return;
    engine::IPlacementAds& network = services->placementAds();
    if (!network.HasRewardedVideo(engine::IPlacementAds::kDefaultLocation)) {
        network.CacheRewardedVideo(engine::IPlacementAds::kDefaultLocation);
        frameCount = 0;
    }
}

// The choice is cleared first, so a failed check leaves no earlier network for OnOrvaskShowAds to
// use. The second network is asked only when the mediation layer has nothing, so after a mediation
// choice hasRewardedVideo still holds an older answer.
bool AdController::OnCheckAds() {
    nameAdAvailable.clear();
    engine::Platform* services = Services();
    if (!services) return false;
    if (services->mediationAds().IsRewardedVideoReady()) {
        nameAdAvailable = kMediation;
        return true;
    }
    engine::IPlacementAds& network = services->placementAds();
    hasRewardedVideo = network.HasRewardedVideo(engine::IPlacementAds::kDefaultLocation);
    engine::Log::Info(std::string("hasRewardedVideo ") + TrueFalse(hasRewardedVideo));
    if (!hasRewardedVideo) {
        engine::Log::Info("cacheRewardedVideo Chartboost");
        network.CacheRewardedVideo(engine::IPlacementAds::kDefaultLocation);
        return false;
    }
    nameAdAvailable = kSecondNetwork;
    return true;
}

void AdController::OnPickAdToShow(const std::string& adName) {
    if (playingAds) return;  // one request at a time; this one gets no reply
    // The name and the claim are set before the send, since OnOrvaskShowAds reads the one and may
    // release the other.
    adNameUsed = adName;
    playingAds = true;
    ++m_request;
    GetBus().Send(m::OnOrvaskShowAds, engine::Payload(0));
}

void AdController::OnOrvaskShowAds() {
    engine::Log::Info("PICKED ADS " + nameAdAvailable);
    // No check has found a video, or the last choice was already used: the claim is released
    // without touching the music or the boost's allowance.
    if (nameAdAvailable.empty()) {
        playingAds = false;
        return;
    }
    engine::MessageBus& bus = GetBus();
    bus.Send(m::OnMusicSuspend, engine::Payload(kMusicStop));
    // The boost's daily allowance goes when its video starts, whatever the outcome.
    if (adNameUsed == kAdBoostName) bus.Send(m::OnUseAdsLimit, engine::Payload(0));
    engine::Platform* services = Services();
    if (nameAdAvailable == kSecondNetwork) {
        // The route and the watch are set before the video is asked for, so a callback that
        // arrives during the call already counts as this show's.
        BeginShow(Route::SecondNetwork);
        if (services) services->placementAds().ShowRewardedVideo(engine::IPlacementAds::kDefaultLocation);
        // Only a video that takes the app away makes the clock skip the next return's offline earnings.
        if (services && services->placementAds().ShowLeavesApp()) bus.Send(m::OnWatchingAds, engine::Payload(0));
    } else {
        // Asked again because the choice may be seconds old and the video gone since. The music
        // was stopped above, so this way out has to bring it back.
        if (!services || !services->mediationAds().IsRewardedVideoReady()) {
            playingAds = false;
            bus.Send(m::OnMusicSuspend, engine::Payload(kMusicResume), kMusicResumeDelay);
            return;
        }
        if (services->mediationAds().ShowLeavesApp()) bus.Send(m::OnWatchingAds, engine::Payload(0));
        BeginShow(Route::Mediation);
        const engine::Handle<AdController> self = GetHandle<AdController>();
        // Copied into the callback, so an answer for show 4 that comes while show 5 runs fails the
        // comparison and cannot end or reward the wrong video.
        const uint64_t show = m_show;
        services->mediationAds().ShowRewardedVideo([self, show](bool success) {
            AdController* c = self.Get();
            if (!c) return;
            if (c->m_show != show || c->m_route != Route::Mediation) {
                engine::Log::Info("rewarded video: a late answer of an ended show is ignored");
                return;
            }
            c->Method(success);
        });
        bus.Send(m::OstravelRewardShow, engine::Payload(1));
    }
    // A choice serves one show; the next one needs a new OnCheckAds.
    nameAdAvailable.clear();
}

void AdController::BeginShow(Route route) {
    StopWatching();
    m_route = route;
    m_showCompleted = false;
    // Raised before WatchShow starts, so that the watch carries the number of this show and not of
    // the one before.
    ++m_show;
    m_watch = StartRoutine(WatchShow(m_show));
}

void AdController::StopWatching() {
    if (m_watch) StopRoutine(m_watch);
    m_watch = {};
}

engine::Routine AdController::WatchShow(uint64_t show) {
    co_await engine::WaitSeconds(videoTimeoutSeconds);
    // The routine is about to end by itself, so its handle is dropped first; otherwise
    // StopWatching, called from EndWithoutReward, would try to stop the routine it is running in.
    m_watch = {};
    // Nothing is left to do when a newer show has begun, this one has ended, or its completion is
    // in and only the dismissal is outstanding.
    if (show != m_show || m_route == Route::None || m_showCompleted) co_return;
    engine::Log::Warning("rewarded video: no answer from the network in " + std::to_string(static_cast<int>(videoTimeoutSeconds)) +
                         " s; taken as dismissed");
    EndWithoutReward();
}

void AdController::CaptureCompletion() {
    // The reward belongs to the video just watched, whatever is requested before the routing.
    m_completed.push_back({adNameUsed, m_request});
    GetBus().Send(m::OnAdDoneShow, engine::Payload(0), kRoutingDelay);
}

// Also runs for the dismissal that follows a completed video on the second network. The entry
// queued by CaptureCompletion is left alone, so that video still gets its reply although the
// broker is already free.
void AdController::EndWithoutReward() {
    StopWatching();
    m_route = Route::None;
    m_showCompleted = false;
    playingAds = false;
    GetBus().Send(m::OnMusicSuspend, engine::Payload(kMusicResume), kMusicResumeDelay);
}

void AdController::Method(bool success) {
    if (m_route != Route::Mediation) return;
    if (success) {
        StopWatching();
        // No dismissal is awaited on this route, so it closes at once; playingAds stays true until
        // OnAdDoneShow has sent the reply.
        m_route = Route::None;
        CaptureCompletion();
        return;
    }
    engine::Log::Info("the player do not complete the video");
    EndWithoutReward();
}

// The route stays open after a completion, unlike in Method, because the dismissal still has to be
// accepted. m_showCompleted keeps a repeated report from queueing a second reward.
void AdController::didCompleteRewardedVideo(const std::string& location, int reward) {
    engine::Log::Info("didCompleteRewardedVideo: reward " + std::to_string(reward) + " at location " + location);
    if (m_route != Route::SecondNetwork || m_showCompleted) return;  // not the video being shown
    StopWatching();
    m_showCompleted = true;
    CaptureCompletion();
}

void AdController::didDismissRewardedVideo(const std::string& location) {
    engine::Log::Info("Chartboost didDismissRewardedVideo: " + location);
    if (m_route != Route::SecondNetwork) return;  // a late one, after its show ended otherwise
    EndWithoutReward();
}

// Update and OnCheckAds also ask for videos in the background, so a failure with no show open on
// this network is only logged. After a completion the end is left to the dismissal.
void AdController::didFailToLoadRewardedVideo(const std::string& location, const std::string& error) {
    engine::Log::Info("didFailToLoadRewardedVideo: " + location + " (" + error + ")");
    if (m_route != Route::SecondNetwork || m_showCompleted) return;  // a cache that failed: nothing waits on it
    EndWithoutReward();
}

bool AdController::shouldDisplayRewardedVideo(const std::string& location) {
    engine::Log::Info("shouldDisplayRewardedVideo @" + location + " : " + TrueFalse(showRewardedVideo));
    return showRewardedVideo;
}

void AdController::didInitialize(bool status) { engine::Log::Info(std::string("didInitialize: ") + TrueFalse(status)); }
void AdController::didCloseRewardedVideo(const std::string& location) { engine::Log::Info("didCloseRewardedVideo: " + location); }
void AdController::didClickRewardedVideo(const std::string& location) { engine::Log::Info("didClickRewardedVideo: " + location); }
void AdController::didCacheRewardedVideo(const std::string& location) {
    engine::Log::Info("Chartboost didCacheRewardedVideo: " + location);
}
void AdController::didDisplayRewardedVideo(const std::string& location) { engine::Log::Info("didDisplayRewardedVideo: " + location); }

// Takes the oldest watched video, so replies go out in the order of completion. Example: request 7
// completes, its dismissal frees the broker, and request 8 is accepted within the half second. The
// reply still uses the name stored with 7, and as 7 is not 8, playingAds stays true for the new
// request.
void AdController::OnAdDoneShow() {
    if (m_completed.empty()) {
        engine::Log::Warning("ad controller: \"OnAdDoneShow\" without a watched video; no reward");
        return;
    }
    const Completed done = m_completed.front();
    m_completed.pop_front();
    const AdReply& reply = AdReplyFor(done.adName);
    engine::MessageBus& bus = GetBus();
    bus.Send(reply.message, engine::Payload(reply.payload), reply.delay);
    if (reply.startsAdBoost) {
        bus.Send(messages::OnShowTutorial, engine::Payload(kBoostTutorialStep), kShowTutorialDelay);
        bus.Send(messages::OnCloseTutorial, engine::Payload(kBoostTutorialStep), kCloseTutorialDelay);
    }
    // A request accepted since (after a dismissal freed the broker) keeps it.
    if (done.request == m_request) playingAds = false;
    bus.Send(m::OnMusicSuspend, engine::Payload(kMusicResume), kMusicResumeDelay);
    // AdStatsTracker listens to this and logs the first text as the event and the second as the
    // name of a parameter.
    bus.Send(messages::OnGA_Report_New, engine::Payload(std::vector<std::string>{"FinishWatchingAds", std::string(reply.label)}));
}

}  // namespace game
