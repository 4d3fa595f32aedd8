/*
 * Builds the objects that carry the game's services from scene to scene: the timer object with
 * ads, reminders and store, the audio object, the tracker object and the save banner. The
 * functions do not call one another; each creates one object, adds its components and returns it
 * for the caller to go on with. The order of components matters where one relies on another or may
 * remove the whole object. Tables are loaded here and put into public fields, so the components
 * receive their settings after they have been added.
 */
#include "scenes/persistent_objects.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "game/common/object_paths.h"
#include "game/economy/timer_singleton.h"
#include "game/services/ad_stats_tracker.h"
#include "game/services/attach_ad_services.h"
#include "game/services/firebase_data_base_script.h"
#include "game/services/iap_script.h"
#include "game/services/orvask_analytics_tracker.h"
#include "game/services/sign_in_on_click.h"
#include "game/services/tap_track_script.h"
#include "game/services/time_tracker_script.h"
#include "game/shell/audio_files.h"
#include "game/shell/audio_manager.h"
#include "game/shell/jw_notification_script.h"
#include "game/shell/save_notice.h"
#include "game/worlds/event_pack_keeper.h"
#include "game/worlds/time_online_manager_event.h"
#include "scenes/reminder_table.h"
#include "scenes/settings_data.h"
#include "scenes/store_products.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

// Above every screen and the loading overlay.
constexpr int kAboveTheOverlay = 200;

// Gives back two things: the canvas as the result and the text's handle through the reference, so
// the caller can switch the one and write the other.
engine::SceneObject& BuildNoticeCopy(engine::SceneObject& notice, std::string name, engine::CanvasOrientation orientation,
                                     engine::Handle<engine::Text>& label) {
    namespace kit = ui_kit;
    engine::SceneObject& canvas = kit::MakeCanvas(notice, std::move(name), orientation, kAboveTheOverlay);
    const bool portrait = orientation == engine::CanvasOrientation::Portrait;
    // The text area is 40 narrower and 16 lower than the banner: 1000 by 80 in landscape, 620 by
    // 134 in portrait.
    const engine::Vec2 size = portrait ? engine::Vec2{660.0f, 150.0f} : engine::Vec2{1040.0f, 96.0f};
    engine::Image& banner = kit::MakePanel(canvas, "Banner", size, engine::Color::FromBytes(120, 28, 36, 235));
    // The game stays playable under the banner.
    banner.SetRaycastTarget(false);
    // Centred across the canvas and 16 units in from its edge.
    kit::RectOf(banner.gameObject()).Place({0.5f, 0.0f}, {0.0f, 16.0f}, size);
    engine::Text& text = kit::MakeText(banner.gameObject(), "Text", "", {size.x - 40.0f, size.y - 16.0f}, portrait ? 26.0f : 24.0f);
    kit::RectOf(text.gameObject()).Place({0.5f, 0.5f}, {0.0f, 0.0f}, {size.x - 40.0f, size.y - 16.0f});
    label = text.GetHandle<engine::Text>();
    return canvas;
}

}  // namespace

engine::SceneObject& AddGameTimer(engine::Scene& scene) {
    // Not marked persistent here: the clock does that in its awake, after every copy has set
    // the frame rate, and removes a duplicate itself.
    engine::SceneObject& timer = scene.CreateObject(std::string(game::object_paths::GameTimer));
    timer.AddComponent<game::TimerSingleton>();
    game::AttachAdController(timer);
    timer.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
    // The audio settings supply the clip table and the component holds it from here on.
    timer.AddComponent<game::AudioFiles>().audioFiles = AudioSettings::Load().clipTable;
    auto& reminders = timer.AddComponent<game::JwNotificationSCript>();
    ReminderTable table = ReminderTable::Load();
    // The messages and delays are moved out of one loaded table, which must not be read after
    // these two lines.
    reminders.ShowPopupNotificationMessage = std::move(table.messages);
    reminders.ScheduleNotificationTime = std::move(table.delays);
    timer.AddComponent<game::TimeOnlineManagerEvent>();
    auto& store = timer.AddComponent<game::IAP_Script>();
    engine::Result<StoreProducts> products = StoreProducts::Read(StoreProducts::DefaultFile());
    // A failed read is logged and the store component stays, with its product fields as they were;
    // the rest of the object is still built.
    if (products) {
        // The ids and the diamond amounts come from the same read, so replace them together and
        // not one alone.
        store.kProductIDConsumable = products->consumableIds;
        store.numGoldReward = products->diamonds;
        store.WeekendDealIDs = products->dealIds;
    } else {
        engine::Log::Error("store products left out: " + products.message());
    }
    // After the store: it counts the event packs the store completes outside an event.
    timer.AddComponent<game::EventPackKeeper>();
    return timer;
}

// The caller picks the clip, and it does not start by itself on awake. The source is added before
// the manager, so it is already on the object when the manager arrives.
engine::SceneObject& AddAudioManager(engine::Scene& scene, const std::string& clip) {
    engine::SceneObject& object = scene.CreateObject(std::string(game::object_paths::AudioManager));
    auto& source = object.AddComponent<engine::AudioSource>(clip);
    source.SetPlayOnAwake(false);
    object.AddComponent<game::AudioManager>();
    return object;
}

engine::SceneObject& AddTimeTracker(engine::Scene& scene) {
    engine::SceneObject& tracker = scene.CreateObject(std::string(game::object_paths::TimeTracker));
    // Marks the object itself, so the trackers added below stay with it when the scene changes.
    tracker.MakePersistent();
    // The play-time tracker first: a duplicate removes its object before the others awake.
    tracker.AddComponent<game::TimeTrackerScript>();
    tracker.AddComponent<game::AdStatsTracker>();
    tracker.AddComponent<game::TapTrackScript>();
    tracker.AddComponent<game::OrvaskAnalyticsTracker>();
    tracker.AddComponent<game::SignInOnClick>().TimeToLoginAgain = 10.0f;
    // Its interval and names are set after it is added, so they are not yet there while it is
    // being constructed.
    auto& cloud = tracker.AddComponent<game::FirebaseDataBaseScript>();
    cloud.TimeToSave = 10.0f;
    cloud.names = {"CryptoMainScene", "Programmers", "Gold"};
    return tracker;
}

// The banner texts start empty, so the notice has nothing to say until something writes through
// the stored handles.
engine::SceneObject& AddSaveNotice(engine::Scene& scene) {
    engine::SceneObject& notice = scene.CreateObject("SaveNotice");
    notice.MakePersistent();
    // Must come before the two copies, because they write their text handles straight into its
    // fields.
    auto& banner = notice.AddComponent<game::SaveNotice>();
    // One call fills two fields: the text handle inside the call and the canvas handle from its
    // result. The canvas and the text of a line must belong to the same orientation.
    banner.landScape = BuildNoticeCopy(notice, "LandScape", engine::CanvasOrientation::Landscape, banner.landScapeText).GetHandle();
    banner.portrat = BuildNoticeCopy(notice, "Portrait", engine::CanvasOrientation::Portrait, banner.portratText).GetHandle();
    return notice;
}

}  // namespace scenes
