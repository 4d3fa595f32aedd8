/*
 * Works out the ad boost's daily limit and remaining time and words its labels. The functions keep
 * no state: the caller passes in the saved values, and has to store the new limit and day itself
 * when a result says restarted.
 */
#include "game/economy/ad_boost_rules.h"

#include <chrono>
#include <cmath>

#include "game/common/countdown_text.h"

namespace game {
namespace {
std::string General(double value, const engine::Culture& culture) { return engine::FormatNumber(value, "G", culture); }
}  // namespace

AdBoostRules::DailyLimit AdBoostRules::LimitAtSetup(std::optional<int32_t> savedDay, std::optional<int32_t> savedLimit, int32_t today) {
    // A saved day without a saved limit counts as a new day, so both values have to be present.
    if (savedDay && *savedDay == today && savedLimit) return {*savedLimit, false};
    return {kVideosPerDay, true};
}

int32_t AdBoostRules::DayOfMonth(const engine::Clock& clock) {
    // The day count comes from local wall-clock time, so the day of the month changes at local
    // midnight, not at UTC midnight.
    const auto days = std::chrono::floor<std::chrono::days>(clock.LocalNow().time_since_epoch()).count();
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    engine::CivilFromDays(days, year, month, day);
    return static_cast<int32_t>(day);
}

AdBoostRules::Resume AdBoostRules::Resumed(float saved, double away) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    if (std::nearbyint(static_cast<double>(saved)) < std::nearbyint(away)) return {0.0f, true};
    // With 100 seconds saved and 40 away, 60 are left. The test above compares rounded values and
    // a tie still counts as running, while the subtraction uses the exact ones.
    return {static_cast<float>(static_cast<double>(saved) - away), false};
}

std::string AdBoostRules::FactorLabel(double factor, const engine::Culture& culture) { return "x" + General(factor, culture); }

std::string AdBoostRules::IdleLabel(double goldBoost, const engine::Culture& culture) {
    // A gold boost of 0 means there is none, and the label falls back to the x2 that OfferText
    // also names.
    return goldBoost == 0.0 ? std::string("x2") : FactorLabel(goldBoost, culture);
}

std::string AdBoostRules::OfferText(bool running, double goldBoost, const engine::Culture& culture) {
    if (running) return "Watch another ad to increase your timer by 4 hours";
    const std::string factor = goldBoost == 0.0 ? std::string("2") : General(goldBoost, culture);
    return "Watch fine quality ad and will recieve a x" + factor + " Profit boost for 4 hrs";
}

std::string AdBoostRules::VideosLeftAtSetup(int32_t videosLeft) {
    return "You have " + std::to_string(videosLeft) + " more ad bonuses that you can use today";
}

std::string AdBoostRules::VideosLeft(int32_t videosLeft) {
    // Only exactly 1 takes the singular; 0 takes the plural and drops "more".
    return "You have " + std::to_string(videosLeft) + " " + (videosLeft > 0 ? "more" : "") + " ad " +
           (videosLeft == 1 ? "bonus" : "bonuses") + " that you can use today";
}

std::string AdBoostRules::Countdown(float seconds) { return CountdownText::TotalHours(seconds); }

std::string AdBoostRules::PopupCountdown(float seconds) { return Countdown(seconds) + " Remaining"; }

}  // namespace game
