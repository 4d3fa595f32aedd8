#pragma once
#include <optional>
#include <vector>

#include "engine/platform/mediation_ads.h"
#include "engine/platform/video_outcome.h"

namespace engine {

// A mediation layer for tests and script mode: ready unless told otherwise; each show ends as
// scripted, answered at the next poll.
class ScriptedMediationAds : public IMediationAds {
public:
    void SetReady(bool ready) { m_ready = ready; }
    // The outcome of the next show only; later shows return to the default.
    void SetNextOutcome(VideoOutcome outcome) { m_next = outcome; }
    void SetDefaultOutcome(VideoOutcome outcome) { m_default = outcome; }
    // Plays a phone's full-screen ad (leaves the app) unless told it is an in-game overlay.
    void SetShowLeavesApp(bool leaves) { m_showLeavesApp = leaves; }
    bool ShowLeavesApp() const override { return m_showLeavesApp; }
    // Answers the shows left waiting by NeverCompletes, as a network that comes back late;
    // false when none waits.
    bool FinishWaiting(bool completed);

    int showCount() const { return m_shows; }
    size_t waitingCount() const { return m_waiting.size(); }

    bool IsRewardedVideoReady() override { return m_ready; }
    void ShowRewardedVideo(RewardedVideoDone done) override;
    void Poll() override;

private:
    struct Show {
        RewardedVideoDone done;
        bool completed = false;
    };
    std::vector<Show> m_due;
    std::vector<RewardedVideoDone> m_waiting;
    std::optional<VideoOutcome> m_next;
    VideoOutcome m_default = VideoOutcome::Complete;
    int m_shows = 0;
    bool m_ready = true;
    bool m_showLeavesApp = true;
};

}  // namespace engine
