#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/device/clock.h"
#include "engine/device/culture.h"

namespace game {

// The rules of the ad profit boost that need no scene: the daily limit of boost videos, the
// time left after a spell away, and the texts of the boost popup and the main screen.
class AdBoostRules {
public:
    static constexpr int32_t kVideosPerDay = 6;

    struct DailyLimit {
        int32_t limit = kVideosPerDay;
        bool restarted = false;  // a new day: the limit and today's day are to be saved
    };
    // The saved limit holds while the saved day of the month is today's; any other day of the
    // month (or a first start) gives a full day's videos.
    static DailyLimit LimitAtSetup(std::optional<int32_t> savedDay, std::optional<int32_t> savedLimit, int32_t today);
    // The local day of the month, 1 to 31.
    static int32_t DayOfMonth(const engine::Clock& clock);

    struct Resume {
        float timeLeft = 0.0f;
        bool expired = false;
    };
    // The boost saved with `saved` seconds left, `away` seconds ago. It is over when the whole
    // seconds left (halves to even) are fewer than the whole seconds away.
    static Resume Resumed(float saved, double away);

    // "x" + factor, in the general number form.
    static std::string FactorLabel(double factor, const engine::Culture& culture);
    // The labels while the boost is idle: the gold boost alone, or "x2" without one.
    static std::string IdleLabel(double goldBoost, const engine::Culture& culture);
    // The popup's offer, written once at setup.
    static std::string OfferText(bool running, double goldBoost, const engine::Culture& culture);
    // The videos-left line as setup writes it.
    static std::string VideosLeftAtSetup(int32_t videosLeft);
    // The videos-left line after a video started or completed.
    static std::string VideosLeft(int32_t videosLeft);
    // Total hours, so a boost stacked past a day reads 26:05:03.
    static std::string Countdown(float seconds);
    static std::string PopupCountdown(float seconds);
};

}  // namespace game
