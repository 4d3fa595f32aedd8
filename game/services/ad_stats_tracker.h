#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/device/culture.h"
#include "engine/platform/analytics.h"
#include "game/common/money_text.h"

namespace game {

// The analytics reporter on "TimeTracker". It opens the online part of start-up (the hosted
// services' readiness check, then, 1 s after they report ready, the sign-in's connectivity
// probe; any other answer, or none within the platform's time-out, enters the game without
// sign-in), turns the game's analytics messages into events of the hosted analytics, and holds
// the cash-achievement check that the play-time tracker runs every 120 s.
class AdStatsTracker : public engine::Component {
public:
    static constexpr float kProbeDelaySeconds = 1.0f;
    // The milestone texts' names: entry k names 1000^k.
    static const std::array<std::string_view, MoneyText::kPowerCount>& prefix1() { return MoneyText::PowerNames(); }

    // "New York" in "MainScene", "Las Vegas" there, else "".
    std::string RoomName() const;
    // The device's local time as "yyyy_MM_dd_hh_mm_ss_tt".
    std::string DateText() const;

    // The milestone number text: up to 99 the number in whole units, above it the number of the
    // largest power of a thousand not above it followed directly by that power's name
    // ("100Thousand", "50Million"). Infinite and NaN amounts get no name.
    std::string GetStringForValue(double value) const;
    static std::string MilestoneText(double value, const engine::Culture& culture);
    // 10^n as the nearest double; infinite past the double's range.
    static double TenToThe(int n);

    // The cash-achievement check: reports at most one newly reached milestone of the world.
    void OnCheck100Mil();

    // Bus handlers.
    void OnGA_Report(const std::vector<std::string>& report);
    void OnGA_BusinessEvent(const std::vector<std::string>& purchase);
    void OnFirebaseReport();
    void OnFirebaseReportResetReport(const std::vector<std::string>& report);
    void OnGA_Report_Iap(const std::vector<std::string>& report);
    void OstravelRewardShow();
    void AdLovinRewardShow();
    void VungleRewardShow();

protected:
    void OnEnable() override;

private:
    void StartReadinessCheck();
    void NotReady(const char* status);
    engine::Routine OnDelayGoScene();
    engine::Routine ReadinessTimeout(float seconds);
    void Log(const std::string& name, engine::AnalyticsParameters parameters);
    void AdShown(std::string_view network);
    std::string UserId() const;
    std::string UserName() const;

    bool m_started = false;
    bool m_answered = false;
};

}  // namespace game
