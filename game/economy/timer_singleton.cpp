#include "game/economy/timer_singleton.h"

#include <optional>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "game/common/message_names.h"
#include "game/common/save_keys.h"
#include "game/common/scene_names.h"
#include "game/common/time_stamp.h"

namespace game {
namespace {

constexpr int kTargetFrameRate = 60;

// Resolves to null once the registered clock is gone (a new engine, a test's restart).
engine::Handle<TimerSingleton>& Registered() {
    static engine::Handle<TimerSingleton> registered;
    return registered;
}

TimerSingleton* RegisteredIn(const engine::Engine& engine) {
    TimerSingleton* timer = Registered().Get();
    return timer && &timer->GetEngine() == &engine ? timer : nullptr;
}

// Seconds since a stored stamp; a missing stamp or one that does not parse counts as none.
std::optional<double> SecondsSinceStamp(const engine::SaveStore& store, const std::string& key, const engine::Clock& clock) {
    if (!store.Exists(key)) return std::nullopt;
    return TimeStamp::SecondsSince(store.Load(key, std::string()), clock);
}

}  // namespace

TimerSingleton* TimerSingleton::instance(engine::Engine& engine) {
    if (TimerSingleton* timer = RegisteredIn(engine)) return timer;
    TimerSingleton* found = engine.activeScene() ? engine.activeScene()->FindComponent<TimerSingleton>() : nullptr;
    if (!found) found = engine.persistentScene().FindComponent<TimerSingleton>();
    if (!found) return nullptr;
    Registered() = found->GetHandle<TimerSingleton>();
    found->gameObject().MakePersistent();
    return found;
}

void TimerSingleton::Awake() {
    // Every copy sets the frame rate, also one that then removes itself.
    GetEngine().SetTargetFrameRate(kTargetFrameRate);
    TimerSingleton* registered = RegisteredIn(GetEngine());
    if (!registered) {
        Registered() = GetHandle<TimerSingleton>();
        gameObject().MakePersistent();
    } else if (registered != this) {
        // Destroyed in its awake, so this copy is never enabled and never hears a scene change.
        gameObject().Destroy();
    }
}

void TimerSingleton::Start() {
    // From the start, not the awake: the reporter on "TimeTracker" listens only once it is
    // enabled, and a report sent before that would be lost for good under the saved key.
    engine::SaveStore& store = GetStore();
    if (!store.Exists(save_keys::SendDeviceInfo)) {
        const std::string& deviceName = GetDevice().deviceName();
        GetBus().Send(messages::OnGA_Report_New, engine::Payload(std::vector<std::string>{"Devices", deviceName}));
        store.Save(save_keys::SendDeviceInfo, deviceName);
    }
}

void TimerSingleton::OnEnable() { Listen(messages::OnStartChangeScene, &TimerSingleton::OnStartChangeScene); }

void TimerSingleton::OnStartChangeScene(const std::string& sceneName) {
    // Set before the scene being left is torn down: whatever it saves on the way out is filed
    // under the target's name.
    ActiveScene = sceneName;
    GetBus().Send(messages::OnGA_Report_New, engine::Payload(std::vector<std::string>{"GotoRoom", "Open_ActiveScene"}));
    GetScenes().LoadScene(scene_names::LoadScene);
}

void TimerSingleton::OnApplicationPause(bool paused) {
    if (paused) WriteLeavingStamps();
}

void TimerSingleton::OnApplicationQuit() { WriteLeavingStamps(); }

void TimerSingleton::WriteLeavingStamps() {
    engine::SaveStore& store = GetStore();
    const engine::Clock& clock = GetDevice().clock();
    store.Save(save_keys::sysString, TimeStamp::Now(clock));
    store.Save(save_keys::SceneStamp(ActiveScene), TimeStamp::Now(clock));
    // The first world start of the next run reads "sysString_" (no scene changed yet), so a
    // run that travelled keeps it fresh too.
    if (!ActiveScene.empty()) store.Save(save_keys::SceneStamp(""), TimeStamp::Now(clock));
}

float TimerSingleton::getTimeOfflineSeconds() const {
    const std::optional<double> away = SecondsSinceStamp(GetStore(), std::string(save_keys::sysString), GetDevice().clock());
    return away ? static_cast<float>(*away) : 0.0f;
}

float TimerSingleton::getTimeLeft(const std::string& genName) const { return TimeLeft(genName, Query::Unmanaged); }

float TimerSingleton::getTimeManager(const std::string& genName, int /*NumGen*/) const { return TimeLeft(genName, Query::Managed); }

float TimerSingleton::TimeLeft(const std::string& genName, Query query) const {
    const engine::SaveStore& store = GetStore();
    const std::optional<double> away = SecondsSinceStamp(store, save_keys::SceneStamp(ActiveScene), GetDevice().clock());
    if (!away) return 0.0f;
    const std::string leftKey = save_keys::GeneratorEntry(genName, save_keys::tags::time_GenLeft);
    const float saved = store.Exists(leftKey) ? store.Load(leftKey, 0.0f) : 0.0f;
    if (*away > static_cast<double>(saved)) return query == Query::Managed ? saved : 0.0f;
    return static_cast<float>(static_cast<double>(saved) - *away);
}

}  // namespace game
