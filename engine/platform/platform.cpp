/*
 * Owns one engine's set of services and drives them from a single per-frame poll. The factories
 * choose local or scripted parts, and the constructor fills in the optional ones. AttachTo puts a
 * PlatformPump on a persistent object of the engine; each frame the pump calls Poll, which moves
 * the services on in turn. Detach or destruction cuts that link, and Of finds the platform again
 * through the object's pump.
 */
#include "engine/platform/platform.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/net/http_client.h"
#include "engine/net/scripted_http.h"
#include "engine/platform/local_analytics.h"
#include "engine/platform/local_hosted_database.h"
#include "engine/platform/local_hosted_services.h"
#include "engine/platform/local_mediation_ads.h"
#include "engine/platform/local_placement_ads.h"
#include "engine/platform/local_store.h"
#include "engine/platform/platform_pump.h"
#include "engine/platform/rest_hosted_database.h"
#include "engine/platform/scripted_analytics.h"
#include "engine/platform/scripted_hosted_services.h"
#include "engine/platform/scripted_mediation_ads.h"
#include "engine/platform/scripted_placement_ads.h"
#include "engine/platform/scripted_store.h"

namespace engine {

// Members initialise in the order the class declares them: MakeDatabase reads m_settings and
// m_http, so both must stay declared before m_database. A null store, hosted or analytics argument
// gets a scripted one; the first three are used unchecked and must not be null.
Platform::Platform(std::unique_ptr<IHttp> http, std::unique_ptr<IMediationAds> mediation, std::unique_ptr<IPlacementAds> placement,
                   PlatformSettings settings, std::unique_ptr<Store> store, std::unique_ptr<HostedServices> hosted,
                   std::unique_ptr<AnalyticsServices> analytics)
    : m_http(std::move(http)),
      m_mediation(std::move(mediation)),
      m_placement(std::move(placement)),
      m_settings(std::move(settings)),
      m_store(store ? std::move(store) : std::make_unique<ScriptedStore>()),
      m_hosted(hosted ? std::move(hosted) : std::make_unique<ScriptedHostedServices>()),
      m_database(MakeDatabase()),
      m_analytics(analytics ? std::move(analytics) : std::make_unique<ScriptedAnalytics>()) {
    if (!m_settings.storeCatalogue.empty()) m_store->SetCatalogue(StoreCatalogue::Read(m_settings.storeCatalogue));
    m_http->SetFileRoot(m_settings.shippedData);
    // The clock is chosen at each call: the engine's device clock while attached, the system clock
    // otherwise.
    m_notifications = std::make_unique<ScriptedNotifications>(
        [this] { return m_engine ? m_engine->GetDevice().clock().UtcNow() : std::chrono::system_clock::now(); });
}

void Platform::SetNotifications(std::unique_ptr<ILocalNotifications> notifications) {
    // Null is ignored, so notifications() keeps an object to return.
    if (notifications) m_notifications = std::move(notifications);
}

Platform::~Platform() {
    // Detaching first cuts the pump's pointer to this object, and the flush runs while the members
    // still exist.
    Detach();
    m_analytics->Flush();
}

std::unique_ptr<HostedDatabase> Platform::MakeDatabase() {
    if (m_settings.database.url.empty()) return std::make_unique<LocalHostedDatabase>(m_settings.cloudFolder);
    // The token is read from m_hosted at each call rather than fixed when the database is made.
    return std::make_unique<RestHostedDatabase>(*m_http, m_settings.database, [this] { return m_hosted->IdToken(); });
}

std::unique_ptr<Platform> Platform::CreateLocal(Engine& engine, PlatformSettings settings) {
    const LocalVideoSettings video = settings.localVideo;
    const std::filesystem::path cloud = settings.cloudFolder;
    auto analytics = std::make_unique<LocalAnalytics>(settings.analyticsMaxBytes);
    auto platform = std::make_unique<Platform>(std::make_unique<HttpClient>(), std::make_unique<LocalMediationAds>(engine, video),
                                               std::make_unique<LocalPlacementAds>(engine, video), std::move(settings),
                                               std::make_unique<LocalStore>(engine), std::make_unique<LocalHostedServices>(cloud),
                                               std::move(analytics));
    // Replaces the scripted notifications the constructor installed; the lambda holds a reference
    // to the engine, which must outlive its use.
    platform->SetNotifications(std::make_unique<DesktopNotifications>(DataFiles(engine.GetDevice().dataFolder()),
                                                                      [&engine] { return engine.GetDevice().clock().UtcNow(); }));
    return platform;
}

std::unique_ptr<Platform> Platform::CreateScripted(PlatformSettings settings) {
    // Online unless a test says otherwise: the probe's address answers.
    auto http = std::make_unique<ScriptedHttp>();
    http->Answer(settings.probeUrl, "", 204);
    // Store, hosted services and analytics are left out, so the constructor fills in scripted
    // ones.
    return std::make_unique<Platform>(std::move(http), std::make_unique<ScriptedMediationAds>(), std::make_unique<ScriptedPlacementAds>(),
                                      std::move(settings));
}

ScriptedHttp* Platform::scriptedHttp() const { return dynamic_cast<ScriptedHttp*>(m_http.get()); }
ScriptedMediationAds* Platform::scriptedMediationAds() const { return dynamic_cast<ScriptedMediationAds*>(m_mediation.get()); }
ScriptedPlacementAds* Platform::scriptedPlacementAds() const { return dynamic_cast<ScriptedPlacementAds*>(m_placement.get()); }
ScriptedStore* Platform::scriptedStore() const { return dynamic_cast<ScriptedStore*>(m_store.get()); }
ScriptedHostedServices* Platform::scriptedHosted() const { return dynamic_cast<ScriptedHostedServices*>(m_hosted.get()); }
ScriptedNotifications* Platform::scriptedNotifications() const { return dynamic_cast<ScriptedNotifications*>(m_notifications.get()); }
ScriptedAnalytics* Platform::scriptedAnalytics() const { return dynamic_cast<ScriptedAnalytics*>(m_analytics.get()); }

bool Platform::ScriptNextReadiness(std::string_view word) {
    const std::optional<ReadinessScript> next = ParseReadinessScript(word);
    ScriptedHostedServices* hosted = scriptedHosted();
    // Both checks come before any change, so a false return leaves the script as it was.
    if (!next || !hosted) return false;
    hosted->SetNextReadiness(*next);
    return true;
}

bool Platform::ScriptNextSignIn(std::string_view word) {
    const std::optional<SignInScript> next = ParseSignInScript(word);
    ScriptedHostedServices* hosted = scriptedHosted();
    if (!next || !hosted) return false;
    // Offline is played by failing the probe's address, so it also needs scripted HTTP and sets no
    // sign-in script.
    if (*next == SignInScript::Offline) {
        ScriptedHttp* http = scriptedHttp();
        if (!http) return false;
        http->Fail(m_settings.probeUrl, "offline (scripted)");
    } else {
        hosted->SetNext(*next);
    }
    return true;
}

bool Platform::ScriptNextVideo(VideoOutcome outcome) {
    ScriptedMediationAds* mediation = scriptedMediationAds();
    ScriptedPlacementAds* placement = scriptedPlacementAds();
    if (mediation) mediation->SetNextOutcome(outcome);
    if (placement) placement->SetNextOutcome(outcome);
    // One scripted network is enough for success; both are set because either may show the next
    // video.
    return mediation || placement;
}

void Platform::Poll() {
    // HTTP goes first, so replies whose callbacks run here are already in when the services below
    // are polled.
    m_http->Poll();
    m_mediation->Poll();
    m_placement->Poll();
    m_store->Poll();
    m_hosted->Poll();
    m_database->Poll();
    m_analytics->Poll();
}

void Platform::AttachTo(Engine& engine) {
    // Drops this platform's earlier link first, so it serves one engine at a time.
    Detach();
    if (SceneObject* other = engine.FindPersistent(kObjectName)) {
        Log::Warning("platform: replacing the platform already attached to this engine");
        // Released before Destroy, so the displaced platform gets no more polls from this pump,
        // whenever the object is actually removed.
        if (auto* pump = other->GetComponent<PlatformPump>()) pump->Release();
        other->Destroy();
    }
    SceneObject& object = engine.persistentScene().CreateObject(kObjectName);
    object.AddComponent<PlatformPump>(this);
    m_attached = object.GetHandle();
    m_engine = &engine;
    // Captures the device by reference, which is why Detach clears this clock again.
    m_http->SetDeviceClock([&device = engine.GetDevice()] { return device.clock().UtcNow(); });
    m_store->SetDataFolder(engine.GetDevice().dataFolder());
    if (auto* local = dynamic_cast<LocalAnalytics*>(m_analytics.get())) local->SetDataFolder(engine.GetDevice().dataFolder());
}

// Can run when nothing is attached, as the destructor and AttachTo may do: the empty handle gives
// null and the rest only resets state.
void Platform::Detach() {
    if (SceneObject* object = m_attached.Get()) {
        if (auto* pump = object->GetComponent<PlatformPump>()) pump->Release();
        object->Destroy();
    }
    m_attached = {};
    m_engine = nullptr;
    m_http->SetDeviceClock({});
}

Platform* Platform::Of(const Engine& engine) { return Follow(LinkOf(engine)); }

Handle<PlatformPump> Platform::LinkOf(const Engine& engine) {
    SceneObject* object = engine.FindPersistent(kObjectName);
    if (!object) return {};
    auto* pump = object->GetComponent<PlatformPump>();
    // The link is empty both when no object exists and when the object carries no pump; Follow
    // turns either into null.
    return pump ? pump->GetHandle<PlatformPump>() : Handle<PlatformPump>();
}

Platform* Platform::Follow(const Handle<PlatformPump>& link) {
    PlatformPump* pump = link.Get();
    return pump ? pump->platform() : nullptr;
}

}  // namespace engine
