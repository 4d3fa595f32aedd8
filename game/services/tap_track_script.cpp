/*
 * Keeps a saved tap counter and its window's start date, forwarding each reported tap to
 * analytics, with OpenTapWindow deciding on creation and on return whether the count goes on.
 */
#include "game/services/tap_track_script.h"

#include <optional>
#include <vector>

#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "game/common/general_date_text.h"
#include "game/common/message_names.h"
#include "game/common/save_keys.h"

namespace game {

void TapTrackScript::Awake() {
    OpenTapWindow();
    Listen(messages::OnTapGA_Report, &TapTrackScript::OnReportTap);
}

void TapTrackScript::OpenTapWindow() {
    engine::SaveStore& store = GetStore();
    engine::Device& device = GetDevice();
    // A date that no longer parses counts as missing: a fresh window.
    const std::optional<int64_t> days =
        store.Exists(save_keys::TapDate)
            ? GeneralDateText::WholeDaysSince(store.Load(save_keys::TapDate, std::string()), device.clock(), device.culture())
            : std::nullopt;
    if (days) {
        numTap = store.Load(save_keys::numTapped, int32_t{0});
        // The saved count is loaded first and kept at 0 or 1 whole days; from 2 on it is dropped
        // and a new window opens below.
        if (*days < kWindowDays) return;
        numTap = 0;
    }
    // The date is written only here, so the window runs from its opening and not from the last
    // tap.
    store.Save(save_keys::numTapped, numTap);
    store.Save(save_keys::TapDate, GeneralDateText::Now(device.clock(), device.culture()));
}

void TapTrackScript::OnReportTap(const std::string& tap) {
    ++numTap;
    GetStore().Save(save_keys::numTapped, numTap);
    GetBus().Send(messages::OnGA_Report_New, engine::Payload(std::vector<std::string>{"TrackingTap", tap}));
}

void TapTrackScript::OnApplicationPause(bool paused) {
    if (paused) GetStore().Save(save_keys::numTapped, numTap);
    else OpenTapWindow();
}

}  // namespace game
