#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "engine/device/clock.h"
#include "engine/device/culture.h"
#include "game/common/general_date_text.h"

namespace game_test {

namespace {

using game::GeneralDateText;

engine::SystemTime At(const char* iso) {
    engine::SystemTime t;
    EXPECT_TRUE(engine::ParseIsoTime(iso, t)) << iso;
    return t;
}

engine::Culture UnitedStates() { return engine::Culture{}; }

TEST(GeneralDateText, WritesEachCulturesGeneralForm) {
    struct Case {
        const char* local;
        engine::Culture culture;
        const char* text;
    };
    const Case cases[] = {
        {"2026-01-05T10:00:00", UnitedStates(), "1/5/2026 10:00:00 AM"},
        {"2026-12-27T00:05:09", UnitedStates(), "12/27/2026 12:05:09 AM"},
        {"2026-07-04T12:00:00", UnitedStates(), "7/4/2026 12:00:00 PM"},
        {"2026-07-04T23:59:59", UnitedStates(), "7/4/2026 11:59:59 PM"},
        {"2026-01-05T10:00:00", engine::Culture::Invariant(), "01/05/2026 10:00:00"},
        {"2026-01-05T22:03:04", engine::Culture::German(), "05.01.2026 22:03:04"},
        {"2000-02-29T01:02:03", UnitedStates(), "2/29/2000 1:02:03 AM"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GeneralDateText::Write(At(c.local), c.culture), c.text) << c.local << " in " << c.culture.name;
        EXPECT_EQ(GeneralDateText::Parse(c.text, c.culture), At(c.local)) << c.text;
    }
}

TEST(GeneralDateText, ReadsTheInvariantFormSecondAndNothingElse) {
    // A date written under another culture still reads when it is in the invariant form.
    EXPECT_EQ(GeneralDateText::Parse("01/05/2026 22:03:04", UnitedStates()), At("2026-01-05T22:03:04"));
    EXPECT_EQ(GeneralDateText::Parse("01/05/2026 22:03:04", engine::Culture::German()), At("2026-01-05T22:03:04"));
    const char* const refused[] = {
        "",
        "1/5/2026",                 // no time
        "1/5/2026 10:00:00",        // no AM/PM in the en-US form, and one-digit month in the invariant one
        "1/5/2026 13:00:00 PM",     // 12-hour clock past 12
        "1/5/2026 0:00:00 AM",      // 12-hour clock has no hour 0
        "2/29/2026 10:00:00 AM",    // not a leap year
        "2/29/2028 10:00:00 AM x",  // trailing text
        " 1/5/2026 10:00:00 AM",    // leading space
        "13/5/2026 10:00:00 AM",    // month 13
        "1/5/26 10:00:00 AM",       // two-digit year
        "1/5/2026 10:60:00 AM",     // minute 60
        "05.01.2026 22:03:04",      // the German form under en-US
        "-8584339996854775808",     // a time stamp is not a date
    };
    for (const char* text : refused) EXPECT_EQ(GeneralDateText::Parse(text, UnitedStates()), std::nullopt) << text;
    EXPECT_EQ(GeneralDateText::Parse("2/29/2028 10:00:00 AM", UnitedStates()), At("2028-02-29T10:00:00"));
}

TEST(GeneralDateText, CountsWholeDaysTruncatedTowardZero) {
    engine::ManualClock clock(At("2026-01-06T10:00:00Z"), std::chrono::hours{-5});  // local 05:00
    struct Case {
        const char* saved;
        std::optional<int64_t> days;
    };
    const Case cases[] = {
        {"1/5/2026 5:00:00 AM", 1},                                                             // exactly 24 h
        {"1/5/2026 5:00:01 AM", 0},                                                             // 23:59:59
        {"1/3/2026 5:00:01 AM", 2},  {"1/6/2026 5:00:00 AM", 0},   {"1/7/2026 4:00:00 AM", 0},  // 23 h ahead: toward zero, not -1
        {"1/7/2026 5:00:00 AM", -1}, {"not a date", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(GeneralDateText::WholeDaysSince(c.saved, clock, UnitedStates()), c.days) << c.saved;
    EXPECT_EQ(GeneralDateText::Now(clock, UnitedStates()), "1/6/2026 5:00:00 AM");
}

}  // namespace

}  // namespace game_test
