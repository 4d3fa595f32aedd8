#pragma once
#include <memory>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/net/http.h"
#include "engine/platform/analytics.h"
#include "engine/platform/connectivity_probe.h"
#include "engine/platform/hosted_database.h"
#include "engine/platform/hosted_services.h"
#include "engine/platform/local_notifications.h"
#include "engine/platform/mediation_ads.h"
#include "engine/platform/placement_ads.h"
#include "engine/platform/platform_settings.h"
#include "engine/platform/store.h"
#include "engine/platform/video_outcome.h"

namespace engine {

class Engine;
class PlatformPump;
class SceneObject;
class ScriptedAnalytics;
class ScriptedHostedServices;
class ScriptedHttp;
class ScriptedMediationAds;
class ScriptedNotifications;
class ScriptedPlacementAds;
class ScriptedStore;

// The platform services of one engine: HTTP, the two rewarded-video networks, the
// connectivity probe, the in-app store, the hosted services and both analytics services. Local
// ones for a desktop player, scripted ones for tests and script mode.
class Platform {
public:
    static constexpr const char* kObjectName = "PlatformServices";

    Platform(std::unique_ptr<IHttp> http, std::unique_ptr<IMediationAds> mediation, std::unique_ptr<IPlacementAds> placement,
             PlatformSettings settings = {}, std::unique_ptr<Store> store = nullptr, std::unique_ptr<HostedServices> hosted = nullptr,
             std::unique_ptr<AnalyticsServices> analytics = nullptr);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The real HTTP client, the overlay videos and the purchase dialog of `engine`.
    static std::unique_ptr<Platform> CreateLocal(Engine& engine, PlatformSettings settings = {});
    // Scripted HTTP (answering only the probe's address, so the device is online), and both
    // networks ready, every video completing and every purchase approved unless scripted otherwise.
    static std::unique_ptr<Platform> CreateScripted(PlatformSettings settings = {});

    IHttp& http() { return *m_http; }
    IMediationAds& mediationAds() { return *m_mediation; }
    IPlacementAds& placementAds() { return *m_placement; }
    ConnectivityProbe& probe() { return m_probe; }
    Store& store() { return *m_store; }
    HostedServices& hosted() { return *m_hosted; }
    HostedDatabase& database() { return *m_database; }
    IAnalytics& analytics() { return *m_analytics; }
    IEngineAnalytics& engineAnalytics() { return *m_analytics; }
    PlatformSettings& settings() { return m_settings; }
    // Reminders: the app polls them every loop turn, paused or not (the engine does not).
    ILocalNotifications& notifications() { return *m_notifications; }
    void SetNotifications(std::unique_ptr<ILocalNotifications> notifications);

    // The scripted parts, or null when this platform's are not scripted.
    ScriptedHttp* scriptedHttp() const;
    ScriptedMediationAds* scriptedMediationAds() const;
    ScriptedPlacementAds* scriptedPlacementAds() const;
    ScriptedStore* scriptedStore() const;
    ScriptedHostedServices* scriptedHosted() const;
    ScriptedNotifications* scriptedNotifications() const;
    ScriptedAnalytics* scriptedAnalytics() const;
    // Script mode's `ads complete|fail|skip|never`: how the next video ends, whichever network
    // shows it; false when the networks are not scripted.
    bool ScriptNextVideo(VideoOutcome outcome);
    // Script mode's `signin WORD`: how the next sign-in attempt goes ("offline" makes the probe
    // fail); false when the hosted services are not scripted.
    bool ScriptNextSignIn(std::string_view word);
    // Script mode's `analytics ready|unavailable|never`: the hosted services' next readiness
    // answer; false for another word or when they are not scripted.
    bool ScriptNextReadiness(std::string_view word);

    // Moves HTTP transfers on and runs every finished callback; once a frame, on the main thread.
    void Poll();

    // Makes this the platform of `engine` and polls it once a frame from the persistent object
    // "PlatformServices", until the engine owns and polls its platform itself.
    void AttachTo(Engine& engine);
    void Detach();
    // The platform attached to `engine`, or null.
    static Platform* Of(const Engine& engine);
    // A link to it that is safe to keep and to follow while objects are torn down (the engine's
    // own lookups are not, during its destruction): null once the platform is detached or gone.
    static Handle<PlatformPump> LinkOf(const Engine& engine);
    static Platform* Follow(const Handle<PlatformPump>& link);

private:
    // The database at the settings' address, else the cloud folder (or memory).
    std::unique_ptr<HostedDatabase> MakeDatabase();

    std::unique_ptr<IHttp> m_http;
    std::unique_ptr<IMediationAds> m_mediation;
    std::unique_ptr<IPlacementAds> m_placement;
    PlatformSettings m_settings;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<HostedServices> m_hosted;
    std::unique_ptr<HostedDatabase> m_database;
    std::unique_ptr<AnalyticsServices> m_analytics;
    ConnectivityProbe m_probe{*m_http, m_settings};
    Handle<SceneObject> m_attached;
    Engine* m_engine = nullptr;  // whose device clock dates the reminders
    std::unique_ptr<ILocalNotifications> m_notifications;
};

}  // namespace engine
