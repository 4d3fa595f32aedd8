#include "game/services/ad_stats_tracker.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "game/services/sign_in_on_click.h"

namespace game {

void AdStatsTracker::OnEnable() {
    // Once per run: the object lives as long as the app.
    if (m_started) return;
    m_started = true;
    engine::Platform* platform = engine::Platform::Of(GetEngine());
    if (!platform) {
        NotReady("NoPlatform");
        return;
    }
    StartRoutine(ReadinessTimeout());
    auto self = GetHandle<AdStatsTracker>();
    platform->hosted().CheckAndFixDependencies([self](engine::DependencyStatus status) {
        AdStatsTracker* me = self.Get();
        if (!me || me->m_answered) return;
        me->m_answered = true;
        if (status == engine::DependencyStatus::Available) me->StartRoutine(me->OnDelayGoScene());
        else me->NotReady(engine::DependencyStatusName(status));
    });
}

void AdStatsTracker::NotReady(const char* status) {
    m_answered = true;
    engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") + status);
    if (auto* signIn = gameObject().GetComponent<SignInOnClick>()) signIn->OnStartLoadScene();
}

engine::Routine AdStatsTracker::OnDelayGoScene() {
    co_await engine::WaitSeconds{kProbeDelaySeconds};
    if (auto* signIn = gameObject().GetComponent<SignInOnClick>()) signIn->checkInternetConnection();
}

engine::Routine AdStatsTracker::ReadinessTimeout() {
    co_await engine::WaitSeconds{kReadinessTimeoutSeconds};
    if (!m_answered) NotReady("TimedOut");
}

}  // namespace game
