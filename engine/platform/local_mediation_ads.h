#pragma once
#include <memory>
#include <vector>

#include "engine/platform/mediation_ads.h"
#include "engine/platform/platform_settings.h"

namespace engine {

class Engine;

// The mediation layer a desktop player meets: a video is ready after a short load and plays on
// the overlay. Must not outlive its engine's frame loop (it reads the engine's time).
class LocalMediationAds : public IMediationAds {
public:
    LocalMediationAds(Engine& engine, LocalVideoSettings settings);
    ~LocalMediationAds() override;

    bool IsRewardedVideoReady() override;
    void ShowRewardedVideo(RewardedVideoDone done) override;
    void Poll() override;
    bool ShowLeavesApp() const override { return false; }

private:
    double Now() const;

    Engine& m_engine;
    LocalVideoSettings m_settings;
    double m_readyAt = 0.0;
    bool m_showing = false;
    std::vector<RewardedVideoDone> m_refused;  // answered false at the next poll
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace engine
