/*
 * Answers a show from Poll and not from inside ShowRewardedVideo: finished shows queue in m_due,
 * while held ones sit in m_waiting until FinishWaiting moves them across.
 */
#include "engine/platform/scripted_mediation_ads.h"

namespace engine {

void ScriptedMediationAds::ShowRewardedVideo(RewardedVideoDone done) {
    ++m_shows;
    const VideoOutcome outcome = m_next.value_or(m_default);
    m_next.reset();
    if (outcome == VideoOutcome::NeverCompletes) {
        m_waiting.push_back(std::move(done));
        return;
    }
    m_due.push_back({std::move(done), outcome == VideoOutcome::Complete});
}

bool ScriptedMediationAds::FinishWaiting(bool completed) {
    if (m_waiting.empty()) return false;
    for (auto& done : m_waiting) m_due.push_back({std::move(done), completed});
    m_waiting.clear();
    return true;
}

void ScriptedMediationAds::Poll() {
    // Emptied before the callbacks run, so a show started inside one waits for the next poll.
    auto due = std::move(m_due);
    m_due.clear();
    for (auto& show : due) {
        if (show.done) show.done(show.completed);
    }
}

}  // namespace engine
