#pragma once
#include <cstdint>
#include <string>

#include "engine/core/component.h"

namespace game {

// Counts the taps that screens report with "OnTapGA_Report" and turns each into the analytics
// event "TrackingTap". The count restarts once its window is two whole days old, checked only
// when the counter is created and when the app comes back. It listens from its creation until
// it is first disabled.
class TapTrackScript : public engine::Component {
public:
    static constexpr int64_t kWindowDays = 2;

    int32_t numTap = 0;

    void OnReportTap(const std::string& tap);

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    void OpenTapWindow();
};

}  // namespace game
