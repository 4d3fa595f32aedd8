/*
 * Offers rewarded videos on a timer: one is ready loadSeconds after construction and again that
 * long after the previous one ends. ShowRewardedVideo hands the video to the overlay, whose
 * callback reports the outcome, or keeps the request for Poll to refuse.
 */
#include "engine/platform/local_mediation_ads.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/rewarded_video_overlay.h"

namespace engine {

LocalMediationAds::LocalMediationAds(Engine& engine, LocalVideoSettings settings)
    : m_engine(engine), m_settings(settings), m_readyAt(Now() + static_cast<double>(settings.loadSeconds)) {}

LocalMediationAds::~LocalMediationAds() = default;

double LocalMediationAds::Now() const { return m_engine.GetTime().timeAsDouble(); }

bool LocalMediationAds::IsRewardedVideoReady() {
    return !m_showing && Now() >= m_readyAt && !RewardedVideoOverlay::Ensure(m_engine).playing();
}

void LocalMediationAds::ShowRewardedVideo(RewardedVideoDone done) {
    if (!IsRewardedVideoReady()) {
        Log::Warning("mediation ads: no video ready to show");
        m_refused.push_back(std::move(done));
        return;
    }
    m_showing = true;
    // The overlay may call back after this object is gone. m_alive dies with the object, so the
    // expired check returns before any member is touched.
    const std::weak_ptr<int> alive = m_alive;
    RewardedVideoOverlay::Ensure(m_engine).Play(m_settings.videoSeconds, [this, alive, done = std::move(done)](VideoOutcome outcome) {
        if (alive.expired()) return;
        m_showing = false;
        m_readyAt = Now() + static_cast<double>(m_settings.loadSeconds);  // the next one loads
        if (done) done(outcome == VideoOutcome::Complete);
    });
}

void LocalMediationAds::Poll() {
    // Moved out first, because a handler may ask again and be refused, which would add to the list
    // being walked.
    auto refused = std::move(m_refused);
    m_refused.clear();
    for (auto& done : refused) {
        if (done) done(false);
    }
}

}  // namespace engine
