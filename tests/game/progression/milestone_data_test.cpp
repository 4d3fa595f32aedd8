// The authored milestone lists in data/milestones/catalogue.json: counts, order, the rows the
// design pins and each family's codes and factors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/progression/milestone_catalogue.h"

namespace game_test {
using namespace game;
namespace {

using F = MilestoneFamily;
using Rows = std::vector<MilestoneRow>;

// The catalogue is read and parsed on the first call and kept in a function-local static, so the
// tests in one process share it and may hold references into it. A parse failure is recorded with
// ADD_FAILURE, which does not stop the test, and an empty catalogue stands in from then on.
const MilestoneCatalogue& Authored() {
    static const MilestoneCatalogue catalogue = [] {
        const auto file = std::filesystem::path(IDLE_SOURCE_DIR) / "data/milestones/catalogue.json";
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        auto parsed = MilestoneCatalogue::Parse(text.str(), file.string());
        if (!parsed) ADD_FAILURE() << parsed.message();
        return parsed ? parsed.value() : MilestoneCatalogue{};
    }();
    return catalogue;
}

// List numbers run from 1 to 11, while the tests count business positions from 0, so position p
// owns list p + 1. List 11 belongs to no single business: it is the all-businesses list.
const Rows& L(F family, int list) { return Authored().List(family, list); }

std::string Name(F family, int list) { return MilestoneCatalogue::FieldName(family, list); }

// These three filters ask KindOf about the whole row, because the code alone does not settle the
// kind. Mars list 3 holds rows (500, 5, 5) and (1000, 5, 5) with an odd code, yet the Mars test
// expects no speed rows there.
bool IsSpeed(const MilestoneRow& r) { return KindOf(r) == MilestoneKind::DoubleSpeed; }
bool IsMarker(const MilestoneRow& r) { return KindOf(r) == MilestoneKind::DiamondMarker; }
bool IsProfit(const MilestoneRow& r) { return KindOf(r) == MilestoneKind::Profit; }
// A business's profit code is twice its position: 0 for the first, 18 for the tenth. The odd
// number after it is that business's speed code, so position 5 has 10 and 11. The codes from 20 up
// seen in these lists fall outside the ten profit codes.
double Own(int position) { return 2.0 * position; }
double SpeedCode(int position) { return 2.0 * position + 1.0; }

// Copies the matching rows in their list order, so front() and back() of the result are the first
// and last row of that kind. The result is a separate vector, and changing it leaves the catalogue
// alone.
Rows Where(const Rows& rows, bool (*keep)(const MilestoneRow&)) {
    Rows out;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(out), keep);
    return out;
}
std::vector<double> Levels(const Rows& rows) {
    std::vector<double> out;
    for (const auto& r : rows) out.push_back(r.level);
    return out;
}
std::vector<double> Values(const Rows& rows) {
    std::vector<double> out;
    for (const auto& r : rows) out.push_back(r.value);
    return out;
}
// Compares with the row's own ==, with no tolerance for the doubles. A factor such as 1.9999 must
// therefore be written in the test just as it is authored.
bool Contains(const Rows& rows, const MilestoneRow& row) { return std::find(rows.begin(), rows.end(), row) != rows.end(); }
// Gives the place of the first equal row, or rows.size() when there is none. That last value is no
// valid element, so a caller that erases or indexes by it needs the row to be present.
size_t IndexOf(const Rows& rows, const MilestoneRow& row) {
    return static_cast<size_t>(std::find(rows.begin(), rows.end(), row) - rows.begin());
}

// The values of the rows, in order, step through `steps` (each at least once, never back).
::testing::AssertionResult StepsThrough(const std::vector<double>& values, const std::vector<double>& steps) {
    // The cursor only moves forward. With steps {7, 777}, the values 7, 7, 777 leave it at 0, 0,
    // 1; another 7 after that would push it to 2, past the end, and fail as out of order.
    size_t at = 0;
    std::set<size_t> seen;
    for (double v : values) {
        while (at < steps.size() && steps[at] != v) ++at;
        if (at == steps.size()) return ::testing::AssertionFailure() << v << " is out of the steps' order";
        seen.insert(at);
    }
    // The loop lets a step be jumped over, so that is caught here: values {3, 3333} against steps
    // {3, 33, 3333} visit two steps of three. An empty list of values fails here too, unless there
    // are no steps.
    if (seen.size() != steps.size()) return ::testing::AssertionFailure() << "a step is missing";
    return ::testing::AssertionSuccess();
}

TEST(MilestoneData, EveryListHasItsRowCount) {
    // Each vector holds the sizes of lists 1 to 11 in order, so list k is found at index k - 1.
    const std::map<F, std::vector<size_t>> counts = {
        {F::Earth, {62, 98, 54, 55, 54, 46, 48, 51, 48, 53, 64}},     {F::Moon, {11, 27, 28, 22, 9, 21, 10, 17, 29, 12, 20}},
        {F::Mars, {131, 116, 70, 89, 28, 73, 66, 33, 13, 13, 18}},    {F::Event1, {7, 4, 4, 4, 4, 4, 5, 4, 4, 4, 9}},
        {F::ChinaTown1, {10, 10, 10, 10, 11, 29, 17, 19, 15, 25, 1}},
    };
    size_t total = 0;
    for (const auto& [family, perList] : counts) {
        for (int k = 1; k <= 11; ++k) {
            EXPECT_EQ(L(family, k).size(), perList[static_cast<size_t>(k - 1)]) << Name(family, k);
            total += L(family, k).size();
        }
    }
    // The total is summed from the loaded lists, not from the table above, so a changed count has
    // to be changed here as well. By family it is 633 + 206 + 650 + 53 + 157 = 1699.
    EXPECT_EQ(total, 1699u);
}

// Levels rise row by row, except Earth list 1's two rows at 7000 and Earth list 11's 1110
// diamonds standing before the 1100 doubling.
TEST(MilestoneData, LevelsAscendButForTheTwoPinnedPlaces) {
    // Every breach is collected and the whole collection compared at the end. That way a new
    // breach fails the test, and so does the loss of one of the two expected ones.
    std::vector<std::string> exceptions;
    for (F family : MilestoneCatalogue::kFamilies) {
        for (int k = 1; k <= 11; ++k) {
            const Rows& rows = L(family, k);
            for (size_t i = 1; i < rows.size(); ++i) {
                // Equal levels count as a breach along with falling ones. The entry names the
                // later row of the pair: 7000 after 7000 gives "@7000", and 1100 after 1110 gives
                // "@1100".
                if (rows[i].level <= rows[i - 1].level) {
                    exceptions.push_back(Name(family, k) + "@" + std::to_string(static_cast<int>(rows[i].level)));
                }
            }
        }
    }
    // The order matters here: entries arrive in the order of kFamilies and then by list number, so
    // list 1 comes before list 11.
    EXPECT_EQ(exceptions, (std::vector<std::string>{"earthUnlocks_1@7000", "earthUnlocks_11@1100"}));
}

TEST(MilestoneData, TellingRowsStandWhereTheDesignPutsThem) {
    struct Case {
        F family;
        int list;
        MilestoneRow row;
    };
    // Each row reads (level, code, value). The first one, {25, 1, 2}, doubles the speed of the
    // business at position 0 when level 25 is reached.
    const Case rows[] = {
        {F::Earth, 1, {25, 1, 2}},          {F::Earth, 1, {400, 1, 2}},
        {F::Earth, 1, {500, 0, 4}},         {F::Earth, 1, {1000, 0, 5}},
        {F::Earth, 1, {7000, 0, 5}},        {F::Earth, 1, {7000, 0, 3}},
        {F::Earth, 1, {9999, 0, 1.9999}},   {F::Earth, 2, {125, 0, 2}},
        {F::Earth, 2, {150, 4, 2}},         {F::Earth, 2, {500, 10, 11}},
        {F::Earth, 2, {1000, 2, 7777777}},  {F::Earth, 11, {25, 21, 2}},
        {F::Earth, 11, {500, 20, 2}},       {F::Moon, 1, {10, 0, 3.5}},
        {F::Moon, 1, {5120, 0, 999999999}}, {F::Moon, 1, {10000, 0, 3.5}},
        {F::Mars, 3, {500, 5, 5}},          {F::Mars, 3, {1000, 5, 5}},
        {F::ChinaTown1, 6, {25, 11, 2}},    {F::ChinaTown1, 6, {100, 11, 0.83333333}},
    };
    // EXPECT keeps the loop going after a miss, so one run names every absent row.
    for (const Case& c : rows) {
        EXPECT_TRUE(Contains(L(c.family, c.list), c.row))
            << Name(c.family, c.list) << " lacks (" << c.row.level << ", " << c.row.code << ", " << c.row.value << ")";
    }
    // Two rows share level 7000, so sorting by level cannot fix their order. The factor 5 must
    // come directly before the factor 3.
    EXPECT_EQ(IndexOf(L(F::Earth, 1), {7000, 0, 3}), IndexOf(L(F::Earth, 1), {7000, 0, 5}) + 1);
    EXPECT_EQ(L(F::Earth, 1).back(), (MilestoneRow{10000, 0, 5}));
    // Speed rows at 25, 50 and 100 open this list, so the profit rows are filtered out first to
    // reach the one at 125.
    EXPECT_EQ(Where(L(F::Earth, 2), IsProfit).front(), (MilestoneRow{125, 0, 2}));
    EXPECT_EQ(L(F::Earth, 11).front(), (MilestoneRow{1, 22, 911}));
    EXPECT_EQ(L(F::Earth, 11).back(), (MilestoneRow{5100, 22, 911}));
    // This is the one place where a level falls: the diamond row at 1110 stands directly before
    // the doubling at 1100.
    EXPECT_EQ(IndexOf(L(F::Earth, 11), {1100, 20, 2}), IndexOf(L(F::Earth, 11), {1110, 22, 911}) + 1);
    EXPECT_EQ(L(F::ChinaTown1, 6).back(), (MilestoneRow{2000, 10, 333}));
    EXPECT_EQ(L(F::ChinaTown1, 11), (Rows{{60, 22, 911}}));
}

TEST(MilestoneData, EarthAllBusinessesListIsFixedInFull) {
    const Rows& rows = L(F::Earth, 11);
    EXPECT_EQ(Levels(Where(rows, IsSpeed)), (std::vector<double>{25, 50, 100, 200, 300, 400}));
    for (const auto& r : Where(rows, IsSpeed)) EXPECT_EQ(r.code, 21) << r.level;
    EXPECT_EQ(Levels(Where(rows, IsMarker)), (std::vector<double>{1, 101, 510, 1110, 2510, 4110, 5100}));
    for (const auto& r : Where(rows, IsMarker)) EXPECT_EQ(r.code, 22) << r.level;

    // The three kinds add up to the 64 rows of the list: 6 speed rows, 7 markers and 51 profit
    // rows. The profit levels are 46 hundreds from 500 to 5000 plus these five odd ones. They are
    // inserted out of order, hence the multisets, which still notice a level listed twice.
    std::multiset<double> expected = {666, 777, 1111, 2222, 3333};
    for (int level = 500; level <= 5000; level += 100) expected.insert(level);
    const Rows profit = Where(rows, IsProfit);
    const std::vector<double> profitLevels = Levels(profit);
    EXPECT_EQ(std::multiset<double>(profitLevels.begin(), profitLevels.end()), expected);
    for (const auto& r : profit) {
        EXPECT_EQ(r.code, 20) << r.level;
        EXPECT_EQ(r.value, 2) << r.level;
    }
}

TEST(MilestoneData, EarthGeneratorListsOpenWithSixSpeedDoublings) {
    const std::vector<double> opening = {25, 50, 100, 200, 300, 400};
    // Speed rows per list, by position. Only lists 7 to 10 have more than the six opening ones;
    // list 10, for example, has 18, twelve of them extra.
    const size_t speedRows[] = {6, 6, 6, 6, 6, 6, 10, 11, 14, 18};
    for (int p = 0; p < 10; ++p) {
        const Rows& rows = L(F::Earth, p + 1);
        SCOPED_TRACE(Name(F::Earth, p + 1));
        const Rows speed = Where(rows, IsSpeed);
        // This has to be an ASSERT: the slice below takes six elements from speedLevels and would
        // run past the end of a shorter vector.
        ASSERT_EQ(speed.size(), speedRows[p]);
        const std::vector<double> speedLevels = Levels(speed);
        EXPECT_EQ(std::vector<double>(speedLevels.begin(), speedLevels.begin() + 6), opening);
        for (const auto& r : speed) EXPECT_EQ(r.code, SpeedCode(p)) << r.level;
        // The doublings after the sixth may only fall between levels 2100 and 5000, both ends
        // included.
        for (size_t i = 6; i < speed.size(); ++i) {
            EXPECT_GE(speed[i].level, 2100);
            EXPECT_LE(speed[i].level, 5000);
        }
        // List 2 slips its first rewards for other businesses in between; the others open with all six.
        const size_t opens = p == 1 ? 3 : 6;
        // These are the levels of all rows, not just the speed rows, so this check shows that
        // nothing stands between the opening doublings. List 2 has a profit row at 125, ahead of
        // its doubling at 200, and so can match only 25, 50 and 100.
        const std::vector<double> levels = Levels(rows);
        EXPECT_EQ(std::vector<double>(levels.begin(), levels.begin() + static_cast<long>(opens)),
                  std::vector<double>(opening.begin(), opening.begin() + static_cast<long>(opens)));
        EXPECT_TRUE(Where(rows, IsMarker).empty());
        EXPECT_GE(rows.back().level, 5400);
        EXPECT_LE(rows.back().level, 10000);
    }
    // Lists 2 and 1 sit on the two ends of the range checked in the loop, 5400 and 10000.
    EXPECT_EQ(L(F::Earth, 2).back().level, 5400);
    EXPECT_EQ(L(F::Earth, 1).back().level, 10000);
}

TEST(MilestoneData, EarthProfitRowsUseTheirListsFactors) {
    for (int p = 0; p < 10; ++p) {
        // List 2 pays other businesses too and has factors far outside these sets, so it has a
        // test of its own.
        if (p == 1) continue;
        SCOPED_TRACE(Name(F::Earth, p + 1));
        std::set<double> allowed = {2, 3, 5};
        if (p == 0) allowed = {4, 5, 2, 3, 1.9999};
        // Lists 7, 8 and 10 may also use 7 and 9. List 9 stays with 2, 3 and 5.
        if (p == 6 || p == 7 || p == 9) allowed.insert({7, 9});
        std::set<double> used;
        for (const auto& r : Where(L(F::Earth, p + 1), IsProfit)) {
            EXPECT_EQ(r.code, Own(p)) << r.level;
            EXPECT_TRUE(allowed.count(r.value)) << r.level << ": " << r.value;
            used.insert(r.value);
        }
        // Being allowed a factor does not prove it is used, so lists 7, 8 and 10 must each show at
        // least one 7 or 9.
        if (p >= 6 && p != 8) {
            EXPECT_TRUE(used.count(7) || used.count(9));
        }
    }
    const Rows first = Where(L(F::Earth, 1), IsProfit);
    const std::vector<double> firstValues = Values(first);
    EXPECT_EQ(std::count(firstValues.begin(), firstValues.end(), 1.9999), 1);
    // 4 and 5 come before the 2s and 3s begin.
    const auto firstSmall = std::find_if(first.begin(), first.end(), [](const auto& r) { return r.value < 4; });
    // Only the rows before the first factor under 4 are held to 4 or 5. Later rows may return to
    // 5, as the closing row at level 10000 does.
    EXPECT_TRUE(std::all_of(first.begin(), firstSmall, [](const auto& r) { return r.value == 4 || r.value == 5; }));
}

TEST(MilestoneData, EarthSecondListRewardsEveryBusiness) {
    const Rows profit = Where(L(F::Earth, 2), IsProfit);
    std::set<double> codes;
    std::vector<double> ownFactors;
    for (const auto& r : profit) {
        codes.insert(r.code);
        // The list's own business, with code 2, is kept apart because its factors run up to
        // 7777777. They are pinned in order below, while rewards for the others must lie between 2
        // and 30.
        if (r.code == Own(1)) {
            ownFactors.push_back(r.value);
        } else {
            EXPECT_GE(r.value, 2) << r.level;
            EXPECT_LE(r.value, 30) << r.level;
        }
    }
    // The ten even codes from 0 to 18 stand for the ten positions, so each business is rewarded at
    // least once and no profit row uses the all-businesses code 20.
    EXPECT_EQ(codes, (std::set<double>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18}));
    EXPECT_EQ(ownFactors, (std::vector<double>{7777777, 7777, 777, 30, 50}));
    // The last two profit rows both belong to the list's own business, which makes them the
    // factors 30 and 50 that end ownFactors.
    EXPECT_EQ(profit[profit.size() - 2].code, Own(1));
    EXPECT_EQ(profit.back().code, Own(1));
}

TEST(MilestoneData, MoonFirstListIsFixedInFull) {
    // The first nine rows follow a pattern: the level doubles from 10 to 2560 while the factor
    // gains 0.5, from 3.5 to 7.5. The rows at 5120 and 10000 break it, so the list is written out
    // in full.
    EXPECT_EQ(L(F::Moon, 1), (Rows{{10, 0, 3.5},
                                   {20, 0, 4},
                                   {40, 0, 4.5},
                                   {80, 0, 5},
                                   {160, 0, 5.5},
                                   {320, 0, 6},
                                   {640, 0, 6.5},
                                   {1280, 0, 7},
                                   {2560, 0, 7.5},
                                   {5120, 0, 999999999},
                                   {10000, 0, 3.5}}));
}

TEST(MilestoneData, MoonGeneratorListsFollowTheirSteps) {
    for (int p = 0; p < 10; ++p) {
        for (const auto& r : L(F::Moon, p + 1)) {
            EXPECT_TRUE(IsProfit(r)) << Name(F::Moon, p + 1) << "@" << r.level;
            // List 3 is left out of the code check because some of its rows reward other
            // businesses; they are sorted out further down.
            if (p != 2) {
                EXPECT_EQ(r.code, Own(p)) << Name(F::Moon, p + 1) << "@" << r.level;
            }
        }
    }
    // List 2 climbs from 1.5 to 8.5, mostly by 0.25, with one jackpot at 2000.
    Rows second = L(F::Moon, 2);
    EXPECT_TRUE(Contains(second, {2000, 2, 999999999}));
    // The jackpot has to go before the climb is checked, since the row after it would count as a
    // fall. The rows were copied into `second`, so the shared catalogue keeps it.
    second.erase(second.begin() + static_cast<long>(IndexOf(second, {2000, 2, 999999999})));
    EXPECT_EQ(second.front().value, 1.5);
    EXPECT_EQ(second.back().value, 8.5);
    int quarterSteps = 0;
    for (size_t i = 1; i < second.size(); ++i) {
        EXPECT_GT(second[i].value, second[i - 1].value);
        // Comparing with == is exact here, since quarters have an exact binary form. The 26 rows
        // left make 25 steps, and more than 13 of them must be 0.25. They cannot all be, as 25
        // quarters give 6.25 and the climb is 7.
        if (second[i].value - second[i - 1].value == 0.25) ++quarterSteps;
    }
    EXPECT_GT(quarterSteps, static_cast<int>(second.size()) / 2);

    // List 3 also rewards the businesses at positions 5, 6 and 9.
    Rows ownRows;
    std::set<double> otherCodes;
    for (const auto& r : L(F::Moon, 3)) {
        if (r.code == Own(2)) ownRows.push_back(r);
        else otherCodes.insert(r.code);
    }
    EXPECT_EQ(otherCodes, (std::set<double>{10, 12, 18}));
    EXPECT_TRUE(StepsThrough(Values(ownRows), {3, 33, 3333}));

    // Sorted with no equal neighbours means strictly rising. The list must not be empty, because
    // front() and back() are read first.
    auto rises = [](const Rows& rows, double from, double to) {
        const auto v = Values(rows);
        return v.front() == from && v.back() == to && std::is_sorted(v.begin(), v.end()) &&
               std::adjacent_find(v.begin(), v.end()) == v.end();
    };
    EXPECT_TRUE(rises(L(F::Moon, 4), 3, 144));
    EXPECT_TRUE(rises(L(F::Moon, 5), 12, 7777777));
    // These lists repeat a factor over several rows, which `rises` would reject, so they are
    // checked as plateaus in a fixed order.
    EXPECT_TRUE(StepsThrough(Values(L(F::Moon, 6)), {7, 777}));
    EXPECT_TRUE(StepsThrough(Values(L(F::Moon, 7)), {5, 88888888}));
    EXPECT_TRUE(StepsThrough(Values(L(F::Moon, 8)), {8, 888}));

    Rows ninth = L(F::Moon, 9);
    EXPECT_TRUE(Contains(ninth, {3500, 16, 9876543210.0}));
    std::set<double> kept;
    for (const auto& r : ninth) {
        // The row at 3500 carries the jackpot pinned above. Without it, the list must use both 3
        // and 33 and nothing else.
        if (r.level != 3500) kept.insert(r.value);
    }
    EXPECT_EQ(kept, (std::set<double>{3, 33}));
    const std::vector<double> tenth = Values(L(F::Moon, 10));
    EXPECT_EQ(std::set<double>(tenth.begin(), tenth.end()), std::set<double>{75});
}

// The all-businesses lists of the other families double speeds only, or pay diamonds.
TEST(MilestoneData, OtherAllBusinessesListsHoldTheirDoublingsAndMarkers) {
    struct Case {
        F family;
        double code;
        double first, last;
        size_t speedRows;
        std::vector<double> markers;
    };
    // The speed code is given per family because it differs: Mars uses 19 here, where Moon and the
    // event use 21. The event's 7 speed rows and 2 markers make up its 9 rows.
    const Case cases[] = {
        {F::Moon, 21, 1, 1111, 20, {}},
        {F::Mars, 19, 1, 2500, 18, {}},
        {F::Event1, 21, 1, 45, 7, {26, 46}},
    };
    for (const Case& c : cases) {
        const Rows& rows = L(c.family, 11);
        SCOPED_TRACE(Name(c.family, 11));
        const Rows speed = Where(rows, IsSpeed);
        // front() and back() below need at least one row, so a wrong count ends the test here.
        ASSERT_EQ(speed.size(), c.speedRows);
        EXPECT_EQ(speed.front().level, c.first);
        EXPECT_EQ(speed.back().level, c.last);
        for (const auto& r : speed) EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(Levels(Where(rows, IsMarker)), c.markers);
        EXPECT_TRUE(Where(rows, IsProfit).empty());
    }
}

TEST(MilestoneData, MarsListsRepeatOneFactorEach) {
    // Nine factors for ten lists: list 10 has no single factor and leaves the loop before this
    // array is read. For the others the entry is the lowest factor allowed.
    const double factor[] = {3, 3.33, 9, 5, 7, 6, 8, 50, 333};
    const size_t speedRows[] = {6, 4, 0, 3, 2, 5, 1, 2, 0, 0};
    double highest = 0;
    for (int p = 0; p < 10; ++p) {
        const Rows& rows = L(F::Mars, p + 1);
        SCOPED_TRACE(Name(F::Mars, p + 1));
        const Rows speed = Where(rows, IsSpeed);
        EXPECT_EQ(speed.size(), speedRows[p]);
        for (const auto& r : speed) EXPECT_EQ(r.code, SpeedCode(p));
        // This runs before the skip for list 10, so the highest level is taken over all ten
        // business lists.
        for (const auto& r : rows) highest = std::max(highest, r.level);
        if (p == 9) continue;
        std::map<double, int> uses;
        for (const auto& r : Where(rows, IsProfit)) {
            if (p == 2 && r.code == 5) continue;
            EXPECT_EQ(r.code, Own(p)) << r.level;
            EXPECT_GE(r.value, factor[p]) << r.level;
            ++uses[r.value];
        }
        // The pair compared is (factor, times used), so this finds the most frequent factor. On a
        // tie the smaller factor wins, because the map is ordered by factor and max_element keeps
        // the first.
        const auto most = std::max_element(uses.begin(), uses.end(), [](auto& a, auto& b) { return a.second < b.second; });
        // List 5 has two factors, 7 and 666, so which one is more frequent is not pinned; their
        // order is checked below instead.
        if (p != 4) {
            EXPECT_EQ(most->first, factor[p]);
        }
    }
    EXPECT_EQ(highest, 56000);
    // List 5 pays 7 and then 666.
    const Rows fifth = Where(L(F::Mars, 5), IsProfit);
    EXPECT_TRUE(StepsThrough(Values(fifth), {7, 666}));
    // List 3's odd-code rows are exactly its two pinned ones.
    Rows odd;
    for (const auto& r : L(F::Mars, 3)) {
        if (r.code == 5) odd.push_back(r);
    }
    EXPECT_EQ(odd, (Rows{{500, 5, 5}, {1000, 5, 5}}));
    // In list 10 each factor is its level.
    const Rows& tenth = L(F::Mars, 10);
    // Level 44 pays 44 and level 2222 pays 2222, so the level column alone fixes this list's
    // factors.
    for (const auto& r : tenth) {
        EXPECT_EQ(r.value, r.level);
        EXPECT_EQ(r.code, Own(9));
    }
    EXPECT_EQ(tenth.front().level, 44);
    EXPECT_EQ(tenth.back().level, 2222);
}

TEST(MilestoneData, EventListsPaySixtyFourAndSevenHundred) {
    for (int p = 0; p < 10; ++p) {
        for (const auto& r : L(F::Event1, p + 1)) {
            EXPECT_TRUE(IsProfit(r));
            EXPECT_EQ(r.code, Own(p));
            EXPECT_TRUE(r.value == 64 || r.value == 700) << Name(F::Event1, p + 1) << "@" << r.level;
        }
    }
}

TEST(MilestoneData, ChinaTownFirstFiveListsAreFixed) {
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(Name(F::ChinaTown1, p + 1));
        std::vector<std::pair<double, double>> codesAndValues;
        for (const auto& r : L(F::ChinaTown1, p + 1)) codesAndValues.emplace_back(r.code, r.value);
        // Each of the first four lists alternates between its own business and the one five
        // positions on. List 1 pays codes 0 and 10, list 4 codes 6 and 16. Levels are not compared
        // here.
        const double own = Own(p), further = Own(p + 5);
        EXPECT_EQ(codesAndValues, (std::vector<std::pair<double, double>>{{own, 199},
                                                                          {further, 1.2},
                                                                          {own, 199},
                                                                          {further, 1.2},
                                                                          {own, 199},
                                                                          {further, 1.2},
                                                                          {own, 99},
                                                                          {further, 1.2},
                                                                          {own, 99},
                                                                          {further, 1.2}}));
    }
    Rows fifth;
    // Levels 5 to 55 in steps of 5 give 11 rows, each with code 21 and factor 2. The list sits at
    // position 4 but never uses that position's codes, 8 and 9.
    for (int level = 5; level <= 55; level += 5) fifth.push_back({static_cast<double>(level), 21, 2});
    EXPECT_EQ(L(F::ChinaTown1, 5), fifth);
}

TEST(MilestoneData, ChinaTownLaterListsMixDoublingsWithFactors) {
    for (int p = 5; p < 10; ++p) {
        SCOPED_TRACE(Name(F::ChinaTown1, p + 1));
        bool speed = false, small = false, large = false;
        for (const auto& r : L(F::ChinaTown1, p + 1)) {
            // This row of list 6 carries the speed code 11 with a factor below 1, so it is neither
            // a doubling nor a profit row with code 10. It is pinned among the telling rows
            // instead.
            if (r == MilestoneRow{100, 11, 0.83333333}) continue;
            if (IsSpeed(r)) {
                EXPECT_EQ(r.code, SpeedCode(p));
                speed = true;
                continue;
            }
            EXPECT_EQ(r.code, Own(p)) << r.level;
            if (r.value == 1.2) {
                small = true;
            } else {
                EXPECT_GE(r.value, 9) << r.level;
                EXPECT_LE(r.value, 777) << r.level;
                large = true;
            }
        }
        // Range checks alone would pass a list that lacks one of the kinds, so each list must have
        // shown a doubling, a 1.2 and a large factor.
        EXPECT_TRUE(speed && small && large);
    }
}

}  // namespace
}  // namespace game_test
