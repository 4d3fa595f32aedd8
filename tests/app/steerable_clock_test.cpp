/*
 * Checks the steerable clock in both its modes: frozen at a given time, or following the system
 * with an offset.
 */
#include <gtest/gtest.h>

#include "app/steerable_clock.h"

namespace app_test {

namespace {

engine::SystemTime At(const char* iso) {
    engine::SystemTime t;
    EXPECT_TRUE(engine::ParseIsoTime(iso, t));
    return t;
}

TEST(SteerableClock, FrozenStandsStillAndMovesOnlyWhenTold) {
    app::SteerableClock clock(At("2026-01-05T10:00:00Z"));
    EXPECT_EQ(clock.flow(), app::ClockFlow::Frozen);
    EXPECT_EQ(engine::FormatIsoTime(clock.UtcNow()), "2026-01-05T10:00:00Z");
    clock.Advance(std::chrono::duration<double>(90.25));
    // 90.25 seconds after 10:00:00 is 10:01:30.250; the fraction is printed just when there is
    // one.
    EXPECT_EQ(engine::FormatIsoTime(clock.UtcNow()), "2026-01-05T10:01:30.250Z");
    clock.Set(At("2027-06-01T00:00:00Z"));
    EXPECT_EQ(engine::FormatIsoTime(clock.UtcNow()), "2027-06-01T00:00:00Z");
}

TEST(SteerableClock, FollowingTheSystemKeepsWhatTheScriptAdded) {
    app::SteerableClock clock;
    // Measures the offset from the system clock in seconds; the 5-second tolerance below absorbs
    // slow runs.
    const auto shifted = [&clock] { return std::chrono::duration<double>(clock.UtcNow() - std::chrono::system_clock::now()).count(); };
    EXPECT_NEAR(shifted(), 0.0, 5.0);
    clock.Advance(std::chrono::hours(48));
    EXPECT_NEAR(shifted(), 48.0 * 3600.0, 5.0);
    // Set replaces the earlier 48 hours: adding to them would give 169200, not -3600.
    clock.Set(std::chrono::system_clock::now() - std::chrono::hours(1));
    EXPECT_NEAR(shifted(), -3600.0, 5.0);
}

}  // namespace

}  // namespace app_test
