/*
 * Keeps a saved allowance of launch videos and shows what is left of it in a popup. The count is
 * loaded on enable, lowered by OnLaunchAds and refilled by DayCheck, which compares a saved date
 * stamp with the device clock. The count and the stamp are stored under separate keys, and a
 * refill writes both.
 */
#include "game/services/launch_time_manager.h"

#include <algorithm>
#include <optional>

#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "game/common/general_date_text.h"
#include "game/common/message_names.h"
#include "game/common/save_keys.h"
#include "game/common/ui_handles.h"

namespace game {
namespace {
constexpr int32_t kClick = 1;
}  // namespace

std::string LaunchTimeManager::MessageFor(int32_t videosLeft) {
    return "You have " + std::to_string(videosLeft) + " more ads you can watch today!";
}

void LaunchTimeManager::OnEnable() {
    engine::SaveStore& store = GetStore();
    const std::string countKey(save_keys::LaunchTimeAds);
    // With nothing saved yet, the member's starting value of five stands.
    if (store.Exists(countKey)) numLunchAds = store.Load(countKey, numLunchAds);
    Listen(messages::OnLaunchAds, &LaunchTimeManager::OnLaunchAds);
    Listen(messages::OnShowWatchLauch, &LaunchTimeManager::OnShowWatchLauch);
    ShowPopups(false);
    DayCheck();
}

void LaunchTimeManager::OnApplicationPause(bool paused) {
    // The game can stay suspended past the end of the day, so the check is repeated on return.
    if (!paused) DayCheck();
}

void LaunchTimeManager::DayCheck() {
    engine::SaveStore& store = GetStore();
    const std::string dateKey(save_keys::Launchbutton);
    engine::Device& device = GetDevice();
    // A date that does not read counts as no date: it is stamped anew and the count stays.
    const std::optional<int64_t> days =
        store.Exists(dateKey) ? GeneralDateText::WholeDaysSince(store.Load(dateKey, std::string()), device.clock(), device.culture())
                              : std::nullopt;
    const std::string now = GeneralDateText::Now(device.clock(), device.culture());
    // The stamp moves only on a refill or when none can be read, so frequent visits do not
    // postpone the next one. Stamped Monday at 18:00, a check on Tuesday at 17:00 changes nothing;
    // one at 19:00 restores five videos and starts the new day at 19:00.
    if (days && *days >= 1) {
        store.Save(dateKey, now);
        numLunchAds = kVideosPerDay;
        store.Save(std::string(save_keys::LaunchTimeAds), numLunchAds);
    } else if (!days) {
        store.Save(dateKey, now);
    }
    // Sent on every check, refill or not, and after the count is settled, so a listener that reads
    // it gets the current value.
    GetBus().Send(messages::OnSetupAdsBtn, engine::Payload(0));
}

void LaunchTimeManager::OnShowWatchLauch() { OpenPopup(); }

// The tap entry adds the button message; a request over the bus goes straight to OpenPopup.
void LaunchTimeManager::OnShowLaunchPopup() {
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    OpenPopup();
}

void LaunchTimeManager::OnCloseLaunchPopup() {
    GetBus().Send(messages::OnTapGA_Report, engine::Payload("OnCloseLaunchPopupAds"));
    ShowPopups(false);
}

void LaunchTimeManager::OpenPopup() {
    GetBus().Send(messages::OnTapGA_Report, engine::Payload("OnShowLaunchPopupAds"));
    const std::string message = MessageFor(numLunchAds);
    for (const auto& popup : launchPopup) {
        SetActive(popup, true);
        if (engine::SceneObject* p = popup.Get()) SetText(p->Find(kMessagePath), message);
    }
}

void LaunchTimeManager::OnLaunchAds() {
    // The floor keeps a surplus message from saving a negative count: 1 becomes 0, and 0 stays 0.
    numLunchAds = std::max(numLunchAds - 1, 0);
    GetStore().Save(std::string(save_keys::LaunchTimeAds), numLunchAds);
    // The text keeps the count it opened with until the popup opens again.
    GetBus().Send(messages::OnReduceTimeLaunch, engine::Payload(kCutSeconds));
}

void LaunchTimeManager::ShowPopups(bool shown) {
    for (const auto& popup : launchPopup) SetActive(popup, shown);
}

}  // namespace game
