#include "scenes/persistent_objects.h"

#include "engine/audio/audio_source.h"
#include "game/common/object_paths.h"
#include "engine/core/log.h"
#include "game/economy/timer_singleton.h"
#include "game/services/iap_script.h"
#include "game/services/attach_ad_services.h"
#include "game/shell/audio_files.h"
#include "game/shell/audio_manager.h"
#include "game/shell/offline_start_up.h"
#include "scenes/settings_data.h"
#include "scenes/store_products.h"

namespace scenes {

engine::SceneObject& AddGameTimer(engine::Scene& scene) {
    // Not marked persistent here: the clock does that in its awake, after every copy has set
    // the frame rate, and removes a duplicate itself.
    engine::SceneObject& timer = scene.CreateObject(std::string(game::object_paths::GameTimer));
    timer.AddComponent<game::TimerSingleton>();
    game::AttachAdController(timer);
    timer.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
    timer.AddComponent<game::AudioFiles>().audioFiles = AudioSettings::Load().clipTable;
    auto& store = timer.AddComponent<game::IAP_Script>();
    engine::Result<StoreProducts> products = StoreProducts::Read(StoreProducts::DefaultFile());
    if (products) {
        store.kProductIDConsumable = products->consumableIds;
        store.numGoldReward = products->diamonds;
        store.WeekendDealIDs = products->dealIds;
    } else {
        engine::Log::Error("store products left out: " + products.message());
    }
    return timer;
}

engine::SceneObject& AddAudioManager(engine::Scene& scene, const std::string& clip) {
    engine::SceneObject& object = scene.CreateObject(std::string(game::object_paths::AudioManager));
    auto& source = object.AddComponent<engine::AudioSource>(clip);
    source.SetPlayOnAwake(false);
    object.AddComponent<game::AudioManager>();
    return object;
}

engine::SceneObject& AddTimeTracker(engine::Scene& scene) {
    engine::SceneObject& tracker = scene.CreateObject(std::string(game::object_paths::TimeTracker));
    tracker.MakePersistent();
    tracker.AddComponent<game::OfflineStartUp>();
    return tracker;
}

}  // namespace scenes
