#pragma once
// A world with "Managers/AdManager" and the persistent "GameTimer", on scripted platform
// services whose probe address answers, as the rewarded-video tests need it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/net/scripted_http.h"
#include "engine/platform/platform.h"
#include "engine/platform/scripted_mediation_ads.h"
#include "engine/platform/scripted_placement_ads.h"
#include "game/services/ad_controller.h"
#include "game/services/ad_manager_script.h"
#include "game/services/attach_ad_services.h"
#include "game/services/net_work_check.h"
#include "harness/harness.h"

namespace game_test {

inline constexpr const char* kProbeUrl = "https://probe.test/generate_204";

struct AdWorld : ::testing::Test {
    harness::Harness h;
    std::unique_ptr<engine::Platform> platform;
    engine::ScriptedHttp* http = nullptr;
    engine::ScriptedMediationAds* mediation = nullptr;
    engine::ScriptedPlacementAds* placement = nullptr;
    std::vector<std::string> log;
    engine::Log::Sink previousSink;
    // Runs on the fresh controller while the scene is built (the scene's authored values).
    std::function<void(game::AdController&)> configure;

    AdWorld() {
        previousSink = engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
        engine::PlatformSettings settings;
        settings.probeUrl = kProbeUrl;
        platform = engine::Platform::CreateScripted(settings);
        http = platform->scriptedHttp();
        mediation = platform->scriptedMediationAds();
        placement = platform->scriptedPlacementAds();
        http->Answer(kProbeUrl, "", 204);
    }
    ~AdWorld() override {
        platform.reset();
        engine::Log::SetSink(std::move(previousSink));
    }

    // Builds and loads the world; tests script the platform first when they need to.
    void Boot() {
        platform->AttachTo(h.engine());
        h.Register("World", [this](engine::Scene& s) {
            engine::SceneObject& timer = s.CreateObject("GameTimer");
            timer.MakePersistent();
            game::AdController& controller = game::AttachAdController(timer);
            if (configure) configure(controller);
            engine::SceneObject& managers = s.CreateObject("Managers");
            game::AttachAdManager(managers.AddChild("AdManager"));
        });
        h.Load("World");
    }

    game::AdManagerScript& manager() { return Component<game::AdManagerScript>("Managers/AdManager"); }
    game::AdController& controller() { return Component<game::AdController>("GameTimer"); }
    game::NetWorkCheck& network() { return Component<game::NetWorkCheck>("GameTimer"); }

    template <class T>
    T& Component(const char* path) {
        engine::SceneObject* object = h.Find(path);
        T* component = object ? object->GetComponent<T>() : nullptr;
        if (!component) {
            ADD_FAILURE() << "nothing at " << path;
            std::abort();
        }
        return *component;
    }

    // Steps until a recomputation has found a video and chosen its network (at most one 6 s
    // period after the probe's answer; a show uses the choice up, so a stale flag is not enough).
    void UntilAvailable() {
        ASSERT_TRUE(h.StepUntil([this] { return manager().ifHasAdsAvailable && !controller().nameAdAvailable.empty(); }, 60 * 8))
            << "no video became available";
    }
    // Waits out the second network's set-up (1 s after the controller is enabled).
    void UntilSetUp() { h.StepSeconds(1.1f); }

    std::vector<std::string> Types(const std::vector<std::string>& filter) { return h.bus().Types(filter); }
    size_t Count(const std::string& type) { return h.bus().Count(type); }
    // The last send of that type (an empty record, and a failure, when there was none).
    harness::BusRecorder::Record Last(const std::string& type) {
        if (const auto* r = h.bus().Last(type)) return *r;
        ADD_FAILURE() << "never sent: " << type;
        return {};
    }
    bool Logged(const std::string& part) const {
        for (const auto& line : log) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
};

}  // namespace game_test
