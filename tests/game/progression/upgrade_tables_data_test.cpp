// The shipped upgrade tables: every count, range, order and given row the design fixes.
#include "game/progression/upgrade_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/economy/generator_catalogue.h"

namespace game_test {
using namespace game;
namespace {

// IDLE_SOURCE_DIR must be defined by the build, so the data files are found whatever directory the
// tests are started from.
const std::filesystem::path kData = std::filesystem::path(IDLE_SOURCE_DIR) / "data";

// Reads and parses one shipped file. If it cannot be opened, the text stays empty and fails to
// parse; the failure is noted here and empty tables are returned, which is why several tests
// assert a size or a first row before they index.
UpgradeTables Read(const char* name) {
    std::ifstream in(kData / "upgrades" / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto tables = UpgradeTables::Parse(text.str(), name);
    EXPECT_TRUE(tables.ok()) << tables.message();
    return tables.ok() ? tables.value() : UpgradeTables{};
}

const UpgradeTables& Cash() {
    // Parsed once, on first use, and kept until the program ends. The cases in the tests hold
    // pointers into these tables and rely on that.
    static const UpgradeTables tables = Read("cash.json");
    return tables;
}
const UpgradeTables& Investor() {
    // Kept for the whole run like the cash tables, for the same reason.
    static const UpgradeTables tables = Read("investor.json");
    return tables;
}

// A range check only: 3 or 0.5 would pass as well. The test of valid rows below compares with the
// exact list of codes.
bool IsGenerator(const CatalogueRow& r) { return r.targetCode >= 0 && r.targetCode <= 18; }
bool IsAll(const CatalogueRow& r) { return r.targetCode == 20; }
bool IsBonus(const CatalogueRow& r) { return r.targetCode == 22; }
bool IsLevel(const CatalogueRow& r) { return r.targetCode >= 30 && r.targetCode <= 39; }
// Gives the generator's place in its world: level code 33 becomes 3 and generator code 6 becomes 3
// too. The result means nothing for "All" and bonus rows (20 would give 10), so callers filter by
// kind first.
int PositionOf(const CatalogueRow& r) { return IsLevel(r) ? static_cast<int>(r.targetCode) - 30 : static_cast<int>(r.targetCode) / 2; }

// How many rows of each amount among the rows that pass `keep`.
template <class Keep>
std::map<double, int> Amounts(const CatalogueTable& t, Keep keep) {
    // The keys are doubles compared exactly. That works because an amount in the file and the same
    // decimal written in a test convert to the same double. The map is sorted, so its first and
    // last keys are the smallest and largest amounts.
    std::map<double, int> out;
    for (const CatalogueRow& r : t) {
        if (keep(r)) ++out[r.amount];
    }
    return out;
}

template <class Keep>
int Count(const CatalogueTable& t, Keep keep) {
    int n = 0;
    for (const CatalogueRow& r : t) n += keep(r) ? 1 : 0;
    return n;
}

std::vector<int> GeneratorRowsByPosition(const CatalogueTable& t) {
    // There are ten places whatever the world, so China Town with its five generators shows five
    // zeros at the end.
    std::vector<int> out(10, 0);
    for (const CatalogueRow& r : t) {
        if (IsGenerator(r)) ++out[static_cast<size_t>(PositionOf(r))];
    }
    return out;
}

// Rows whose price is not above the row before, by row number.
std::vector<size_t> Falls(const CatalogueTable& t) {
    std::vector<size_t> out;
    for (size_t i = 1; i < t.size(); ++i) {
        // Written as "not above", so an equal price counts as a fall too: prices 1, 3, 3, 2 give
        // rows 2 and 3. Row 0 has nothing before it and is never listed.
        if (!(t[i].price > t[i - 1].price)) out.push_back(i);
    }
    return out;
}

// Pairs a name for the failure text with a table it does not own; the pointers go to the tables
// kept by Cash() and Investor().
struct TableCase {
    const char* name;
    const CatalogueTable* table;
};

// ---- Shape of every table ------------------------------------------------------------------

TEST(UpgradeTablesData, EveryRowIsAValidRowOfItsCatalogue) {
    const std::set<double> cashCodes = {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22};
    // The flag tells whether level codes 30 to 39 are allowed, which holds for the investor tables
    // only.
    for (const auto& [tables, levels] : {std::pair{&Cash(), false}, std::pair{&Investor(), true}}) {
        for (const CatalogueTable* t : {&tables->cashupgradeEarth, &tables->cashupgradeMoon, &tables->cashupgradeMars,
                                        &tables->cashupgradeJapan, &tables->cashupgradeChinaTown}) {
            for (size_t i = 0; i < t->size(); ++i) {
                const CatalogueRow& r = (*t)[i];
                // The comparison with floor turns away a code such as 30.5, which lies within the
                // level range but names no generator.
                EXPECT_TRUE(cashCodes.count(r.targetCode) || (levels && IsLevel(r) && r.targetCode == std::floor(r.targetCode)))
                    << "row " << i << " code " << r.targetCode;
                EXPECT_GT(r.amount, 0.0) << "row " << i;
                // Godfathers are counted whole.
                if (levels) {
                    // This matters for the lower prices. From 2 to the power of 53 on, about 9e15,
                    // a double has no fraction left and the check is met by itself.
                    EXPECT_EQ(r.price, std::floor(r.price)) << "row " << i;
                }
            }
        }
    }
}

TEST(UpgradeTablesData, EveryWorldsRowsNameItsShippedGenerators) {
    struct Case {
        const char* world;
        const CatalogueTable* cash;
        const CatalogueTable* investor;
    };
    // Only these three worlds are compared with shipped generator files, each named after its
    // scene.
    for (const Case& c : {Case{"MainScene", &Cash().cashupgradeEarth, &Investor().cashupgradeEarth},
                          Case{"Las Vegas", &Cash().cashupgradeMoon, &Investor().cashupgradeMoon},
                          Case{"Chicago", &Cash().cashupgradeMars, &Investor().cashupgradeMars}}) {
        SCOPED_TRACE(c.world);
        auto generators = GeneratorCatalogue::Load(kData / "generators" / (std::string(c.world) + ".json"));
        ASSERT_TRUE(generators.ok()) << generators.message();
        std::vector<std::string> codes;
        for (const auto& g : generators->generators()) codes.push_back(g.code);
        // An empty name means that the code points at a position this world lacks, or at nothing.
        // Such a row could be bought without raising any profit, so each row must give a name.
        for (const auto& r : *c.cash) EXPECT_NE(CatalogueTargetName(r.targetCode, codes, LevelTargets::Ignored), "") << r.targetCode;
        for (const auto& r : *c.investor) EXPECT_NE(CatalogueTargetName(r.targetCode, codes, LevelTargets::Named), "") << r.targetCode;
    }
}

// ---- Cash tables -----------------------------------------------------------------------------

TEST(UpgradeTablesData, CashTablesHaveTheirRowsByKindAndPosition) {
    struct Case {
        TableCase table;
        size_t rows;
        std::vector<int> generatorRows;
        int all, bonus;
        double firstPrice, lastPrice;
    };
    const UpgradeTables& c = Cash();
    // The numbers of a line must add up to its row count. For Earth, 39 and nine times 40 make 399
    // generator rows, and 74 "All" rows and 29 bonus rows bring them to 502. For Mars, 120
    // generator rows and 12 "All" rows make 132.
    const std::vector<Case> cases = {
        {{"Earth", &c.cashupgradeEarth}, 502, {39, 40, 40, 40, 40, 40, 40, 40, 40, 40}, 74, 29, 250000, 1e288},
        {{"Moon", &c.cashupgradeMoon}, 295, {26, 26, 26, 26, 26, 26, 26, 26, 26, 26}, 30, 5, 332500, 1e197},
        {{"Mars", &c.cashupgradeMars}, 132, {14, 14, 11, 15, 3, 15, 15, 15, 9, 9}, 12, 0, 15000000, 1e248},
        {{"Japan", &c.cashupgradeJapan}, 77, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7}, 7, 0, 333333, 6.6666e55},
        {{"ChinaTown", &c.cashupgradeChinaTown}, 66, {11, 11, 11, 11, 11, 0, 0, 0, 0, 0}, 11, 0, 3000000, 1e61},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.table.name);
        const CatalogueTable& t = *k.table.table;
        // Stops the test on a wrong size, so front() and back() below are never called on an empty
        // table.
        ASSERT_EQ(t.size(), k.rows);
        EXPECT_EQ(GeneratorRowsByPosition(t), k.generatorRows);
        EXPECT_EQ(Count(t, IsAll), k.all);
        EXPECT_EQ(Count(t, IsBonus), k.bonus);
        EXPECT_EQ(Count(t, IsLevel), 0);
        EXPECT_EQ(t.front().price, k.firstPrice);
        EXPECT_EQ(t.back().price, k.lastPrice);
    }
}

TEST(UpgradeTablesData, CashPricesRiseButForTheTwoNamedPairs) {
    const UpgradeTables& c = Cash();
    // Row numbers count from zero and name the later row of the pair: row 441 at 8e257 follows row
    // 440 at 1e258. The list must match in full, so a further fall, or the loss of this one, fails
    // as well.
    EXPECT_EQ(Falls(c.cashupgradeEarth), std::vector<size_t>{441});
    EXPECT_EQ(c.cashupgradeEarth[440].price, 1e258);
    EXPECT_EQ(c.cashupgradeEarth[441].price, 8e257);
    EXPECT_EQ(Falls(c.cashupgradeMoon), std::vector<size_t>{73});
    EXPECT_EQ(c.cashupgradeMoon[72].price, 1.8e55);
    EXPECT_EQ(c.cashupgradeMoon[73].price, 6e54);
    for (const TableCase& k : {TableCase{"Mars", &c.cashupgradeMars}, TableCase{"Japan", &c.cashupgradeJapan},
                               TableCase{"ChinaTown", &c.cashupgradeChinaTown}}) {
        EXPECT_TRUE(Falls(*k.table).empty()) << k.name;
    }
}

// Blocks: one row per generator in position order, then "All" rows, often a bonus row behind.
TEST(UpgradeTablesData, CashTablesAreBuiltOfBlocks) {
    const UpgradeTables& c = Cash();
    for (const TableCase& k :
         {TableCase{"Earth", &c.cashupgradeEarth}, TableCase{"Moon", &c.cashupgradeMoon}, TableCase{"Mars", &c.cashupgradeMars},
          TableCase{"Japan", &c.cashupgradeJapan}, TableCase{"ChinaTown", &c.cashupgradeChinaTown}}) {
        SCOPED_TRACE(k.name);
        const CatalogueTable& t = *k.table;
        // Must hold before the loop: a bonus row looks at the row before it, and a generator in
        // front guarantees that there is one.
        ASSERT_TRUE(IsGenerator(t.front()));
        // Without an "All" row in between, one block runs straight into the next and the position
        // drops, so the rule of rising positions cannot be applied to this table here. Its blocks
        // are checked further down.
        const bool marsLike = k.table == &c.cashupgradeMars;  // some of its blocks have no "All" row
        int lastPosition = -1;
        for (size_t i = 0; i < t.size(); ++i) {
            if (IsGenerator(t[i])) {
                if (!marsLike) {
                    EXPECT_GT(PositionOf(t[i]), lastPosition) << "row " << i;
                }
                lastPosition = PositionOf(t[i]);
            } else {
                // A block's closing rows: "All" rows, then at most one bonus row.
                if (IsBonus(t[i])) {
                    // Because the row before must be an "All" row, two bonus rows in a row fail,
                    // and so does a bonus row straight after a generator.
                    EXPECT_TRUE(IsAll(t[i - 1])) << "row " << i;
                }
                // Back to -1 after a closing row, so that the next block may start again at
                // position 0.
                lastPosition = -1;
            }
        }
        EXPECT_TRUE(IsAll(t.back()));
    }
    // Chicago: fifteen blocks, each in position order; later ones leave generators out, but
    // never the four that have a row in every block.
    std::vector<std::set<int>> mars;
    // Higher than any position, so the first generator row opens the first block. Otherwise back()
    // below would be called on an empty list.
    int lastPosition = 99;
    for (const CatalogueRow& r : c.cashupgradeMars) {
        if (!IsGenerator(r)) continue;
        // A block ends where the position does not rise. Positions 3, 5, 6, 7, 0, for example,
        // give one block of four and start a second one at 0.
        if (PositionOf(r) <= lastPosition) mars.emplace_back();
        mars.back().insert(PositionOf(r));
        lastPosition = PositionOf(r);
    }
    ASSERT_EQ(mars.size(), 15u);
    for (const auto& block : mars) {
        for (int p : {3, 5, 6, 7}) EXPECT_TRUE(block.count(p)) << p;
    }
    // Every block but Mars's lists every generator of its world (Earth's last leaves out the first).
    auto blocks = [](const CatalogueTable& t) {
        std::vector<std::vector<int>> out;
        for (size_t i = 0; i < t.size(); ++i) {
            if (!IsGenerator(t[i])) continue;
            // Here blocks are split by the rows between them, so this suits only tables in which
            // each block has a closing row. The test for 0 comes first because row 0 has no row
            // before it.
            if (i == 0 || !IsGenerator(t[i - 1])) out.emplace_back();
            out.back().push_back(PositionOf(t[i]));
        }
        return out;
    };
    const std::vector<int> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const auto earth = blocks(c.cashupgradeEarth);
    ASSERT_EQ(earth.size(), 40u);
    // Stops one short of the end, since the last block lacks position 0 and is compared on its
    // own. That gap is why Earth has 39 rows for its first generator and 40 for the others.
    for (size_t b = 0; b + 1 < earth.size(); ++b) EXPECT_EQ(earth[b], ten) << "block " << b;
    EXPECT_EQ(earth.back(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (const auto& b : blocks(c.cashupgradeMoon)) EXPECT_EQ(b, ten);
    for (const auto& b : blocks(c.cashupgradeJapan)) EXPECT_EQ(b, ten);
    for (const auto& b : blocks(c.cashupgradeChinaTown)) EXPECT_EQ(b, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(UpgradeTablesData, MainSceneOpensWithTheAuthoredBlocks) {
    const CatalogueTable& t = Cash().cashupgradeEarth;
    // One complete block: ten generators at x3 with rising prices and codes 0 to 18, closed by an
    // "All" row, eleven rows in all.
    const CatalogueTable first = {{250000, 0, 3},     {500000, 2, 3}, {1000000, 4, 3}, {5000000, 6, 3}, {10000000, 8, 3}, {25000000, 10, 3},
                                  {500000000, 12, 3}, {1e10, 14, 3},  {5e10, 16, 3},   {2.5e11, 18, 3}, {1e12, 20, 3}};
    EXPECT_EQ(CatalogueTable(t.begin(), t.begin() + 11), first);
    // The second block: ten generators, an "All" row, and the first bonus row.
    for (int p = 0; p < 10; ++p) EXPECT_EQ(t[static_cast<size_t>(11 + p)].targetCode, 2.0 * p);
    EXPECT_TRUE(IsAll(t[21]));
    // Row 22 follows ten more generator rows (11 to 20) and the "All" row at 21. The loop below
    // makes sure that no bonus row comes earlier.
    EXPECT_EQ(t[22], (CatalogueRow{1e17, 22, 1}));
    for (size_t i = 0; i < 22; ++i) EXPECT_FALSE(IsBonus(t[i])) << "row " << i;
}

TEST(UpgradeTablesData, EarthCashAmounts) {
    const CatalogueTable& t = Cash().cashupgradeEarth;
    const auto all = Amounts(t, [](const CatalogueRow&) { return true; });
    // Counted over all kinds of row, not just generators; at() throws, and so fails the test, if
    // no row has this amount.
    EXPECT_EQ(all.at(3), 286);
    // After x3 the most common multipliers, in this order of frequency.
    int previous = all.at(3);
    for (double a : {2.0, 7.0, 5.0, 9.0, 11.0, 13.0}) {
        ASSERT_TRUE(all.count(a)) << a;
        // Each amount must be strictly rarer than the one before, so a tie fails. The expected
        // order is 3, 2, 7, 5, 9, 11, 13.
        EXPECT_LT(all.at(a), previous) << a;
        previous = all.at(a);
    }
    // Any other generator multiplier is a one-off between 4 and 24.
    const std::set<double> common = {2, 3, 5, 7, 9, 11, 13};
    std::set<double> singles;
    for (const auto& [amount, n] : Amounts(t, IsGenerator)) {
        // Looks at generator rows alone; the amounts of "All" and bonus rows are checked
        // separately below.
        if (common.count(amount)) continue;
        EXPECT_EQ(n, 1) << amount;
        singles.insert(amount);
    }
    // Needed before the set's first and last elements are read, which an empty set does not have.
    ASSERT_FALSE(singles.empty());
    EXPECT_EQ(*singles.begin(), 4.0);
    EXPECT_EQ(*singles.rbegin(), 24.0);
    const auto allRows = Amounts(t, IsAll);
    for (double constant : {3.1415926, 2.71828, 2.99792458, 2.35711, 4.44444444444, 6.66, 9.87654321, 7.77}) {
        // The map holds an amount once however many rows use it, so this shows that the constant
        // is present, not that it occurs in one row only. The digits must match the file exactly.
        EXPECT_EQ(allRows.count(constant), 1u) << constant;
    }
    EXPECT_EQ(t.back(), (CatalogueRow{1e288, 20, 77.77}));
    const auto bonus = Amounts(t, IsBonus);
    EXPECT_EQ(bonus.begin()->first, 0.3);
    EXPECT_EQ(bonus.rbegin()->first, 5.0);
}

TEST(UpgradeTablesData, OtherWorldsCashAmounts) {
    const UpgradeTables& c = Cash();
    using Set = std::set<double>;
    // Drops the counts and keeps the distinct amounts, for the checks where only the choice of
    // amounts is fixed.
    auto keys = [](const std::map<double, int>& m) {
        Set out;
        for (const auto& [k, n] : m) out.insert(k);
        return out;
    };
    // Las Vegas.
    EXPECT_EQ(keys(Amounts(c.cashupgradeMoon, IsGenerator)), (Set{3, 5, 11, 15}));
    // The counts add up to the 30 "All" rows of this world: 28 at x9, one at x15 and one at x999,
    // which is the last row of the table.
    EXPECT_EQ(Amounts(c.cashupgradeMoon, IsAll), (std::map<double, int>{{9, 28}, {15, 1}, {999, 1}}));
    EXPECT_EQ(c.cashupgradeMoon.back().amount, 999);
    EXPECT_EQ(keys(Amounts(c.cashupgradeMoon, IsBonus)), (Set{1, 3}));
    // Chicago.
    const auto marsGenerators = Amounts(c.cashupgradeMars, IsGenerator);
    EXPECT_EQ(marsGenerators.begin()->first, 22);
    EXPECT_EQ(marsGenerators.rbegin()->first, 999);
    EXPECT_EQ(marsGenerators.at(999), 27);
    const auto marsAll = Amounts(c.cashupgradeMars, IsAll);
    EXPECT_EQ(marsAll.begin()->first, 9);
    EXPECT_EQ(marsAll.rbegin()->first, 777);
    EXPECT_EQ(marsAll.at(777), 2);
    // Japan and Russia: x6, the last block x66, "All" x9.
    const CatalogueTable& japan = c.cashupgradeJapan;
    for (size_t i = 0; i < japan.size(); ++i) {
        // The table has seven blocks of eleven rows, so the last starts at row 66. "All" is asked
        // first because row 76, the last one, lies beyond 66 too and still has 9.
        const double expected = IsAll(japan[i]) ? 9 : i >= 66 ? 66 : 6;
        EXPECT_EQ(japan[i].amount, expected) << "row " << i;
    }
    // China Town: 2 to 49, opening with five x49 rows and an "All" x30.
    const CatalogueTable& china = c.cashupgradeChinaTown;
    const auto chinaAmounts = Amounts(china, [](const CatalogueRow&) { return true; });
    EXPECT_EQ(chinaAmounts.begin()->first, 2);
    EXPECT_EQ(chinaAmounts.rbegin()->first, 49);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(china[i].amount, 49) << "row " << i;
    // The row's own price stands in the expected value, so only the code and the amount are
    // tested.
    EXPECT_EQ(china[5], (CatalogueRow{china[5].price, 20, 30}));
}

// ---- Godfather tables ----------------------------------------------------------------------

TEST(UpgradeTablesData, GodfatherTablesHaveTheirRowsByKindAndAmount) {
    using Amount = std::map<double, int>;
    struct Case {
        TableCase table;
        size_t rows;
        int generatorsEach;
        Amount generators, all, bonus, levels;
        double lowest, highest;
    };
    const UpgradeTables& v = Investor();
    // In each case the counts of the four kinds add up to the number of rows. For Earth, 90
    // generator rows, 19 "All", 4 bonus and 81 level rows make 194. A change to the data therefore
    // has to be made in the row count and in the matching map.
    const std::vector<Case> cases = {
        {{"Earth", &v.cashupgradeEarth},
         194,
         9,
         {{3, 88}, {4, 1}, {6, 1}},
         {{3, 4}, {4, 1}, {5, 6}, {7, 1}, {7.777777, 1}, {9, 1}, {11, 1}, {13.11, 1}, {15, 2}, {19, 1}},
         {{2, 2}, {10, 2}},
         {{10, 14}, {25, 40}, {30, 5}, {50, 10}, {75, 10}, {100, 2}},
         10000,
         4e138},
        {{"Moon", &v.cashupgradeMoon},
         151,
         9,
         {{3, 70}, {5, 10}, {7, 10}},
         {{3, 6}, {5, 1}, {7, 1}, {9, 5}},
         {},
         {{10, 20}, {25, 1}, {50, 12}, {75, 10}, {100, 3}, {200, 1}, {300, 1}},
         11111,
         1e90},
        {{"Mars", &v.cashupgradeMars},
         84,
         7,
         {{3, 10}, {5, 20}, {7, 10}, {9, 10}, {15, 10}, {21, 10}},
         {{3, 4}, {5, 3}, {7, 1}, {9, 4}, {15, 1}, {777, 1}},
         {},
         {},
         1e11,
         7.77e113},
        {{"Japan", &v.cashupgradeJapan},
         32,
         2,
         {{777, 10}, {7, 10}},
         {{7, 2}},
         {},
         {{111, 1}, {99, 1}, {88, 1}, {66, 1}, {44, 1}, {33, 1}, {22, 1}, {11, 1}, {6, 1}, {2, 1}},
         777777,
         7e27},
        {{"ChinaTown", &v.cashupgradeChinaTown}, 16, 0, {}, {{50, 1}}, {}, {{25, 3}, {20, 3}, {15, 3}, {10, 3}, {5, 3}}, 1e6, 7e22},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.table.name);
        const CatalogueTable& t = *k.table.table;
        ASSERT_EQ(t.size(), k.rows);
        // Each of the ten places must hold the same number, so nine apiece makes 90 generator
        // rows. China Town expects ten zeros, as its table has level rows and a single "All" row.
        EXPECT_EQ(GeneratorRowsByPosition(t), std::vector<int>(10, k.generatorsEach));
        EXPECT_EQ(Amounts(t, IsGenerator), k.generators);
        EXPECT_EQ(Amounts(t, IsAll), k.all);
        EXPECT_EQ(Amounts(t, IsBonus), k.bonus);
        EXPECT_EQ(Amounts(t, IsLevel), k.levels);
        // The extremes are searched for instead of being read from the ends, because these tables
        // do not rise throughout: Earth goes from 1e11 in row 4 down to 2.5e7 in row 5.
        double lowest = t.front().price, highest = t.front().price;
        for (const auto& r : t) {
            lowest = std::min(lowest, r.price);
            highest = std::max(highest, r.price);
        }
        EXPECT_EQ(lowest, k.lowest);
        EXPECT_EQ(highest, k.highest);
    }
}

TEST(UpgradeTablesData, GodfatherTellingRows) {
    const UpgradeTables& v = Investor();
    struct Case {
        const CatalogueTable* table;
        size_t row;
        CatalogueRow expected;
    };
    // Rows count from zero, so 193 and 83 are the last rows of the Earth and Mars tables. Codes
    // 31, 36 and 39 are level rows for positions 1, 6 and 9.
    const std::vector<Case> cases = {
        {&v.cashupgradeEarth, 0, {10000, 20, 3}},      {&v.cashupgradeEarth, 1, {100000, 22, 2}},
        {&v.cashupgradeEarth, 2, {1e8, 22, 2}},        {&v.cashupgradeEarth, 4, {1e11, 20, 9}},
        {&v.cashupgradeEarth, 5, {2.5e7, 31, 10}},     {&v.cashupgradeEarth, 96, {7.77e68, 20, 7.777777}},
        {&v.cashupgradeEarth, 193, {4e138, 39, 25}},   {&v.cashupgradeMoon, 0, {11111, 20, 3}},
        {&v.cashupgradeMoon, 1, {222222, 0, 3}},       {&v.cashupgradeMoon, 139, {3e86, 36, 300}},
        {&v.cashupgradeMars, 83, {7.77e113, 20, 777}},
    };
    for (const Case& k : cases) EXPECT_EQ((*k.table)[k.row], k.expected) << "row " << k.row;
}

TEST(UpgradeTablesData, GodfatherPricesRiseButForTheNamedPairs) {
    const UpgradeTables& v = Investor();
    // Row 5 at 2.5e7 comes after row 4 at 1e11; both rows are fixed in full by the test above.
    // From there on the prices rise to the end.
    EXPECT_EQ(Falls(v.cashupgradeEarth), std::vector<size_t>{5});
    EXPECT_EQ(Falls(v.cashupgradeMoon), std::vector<size_t>{});
    // The two drops are from 3.56e24 to 1e24 and from 8e63 to 5e63. The rows on both sides are
    // pinned below, so the pairs cannot move unnoticed.
    EXPECT_EQ(Falls(v.cashupgradeMars), (std::vector<size_t>{12, 46}));
    EXPECT_EQ(v.cashupgradeMars[11].price, 3.56e24);
    EXPECT_EQ(v.cashupgradeMars[12].price, 1e24);
    EXPECT_EQ(v.cashupgradeMars[45].price, 8e63);
    EXPECT_EQ(v.cashupgradeMars[46].price, 5e63);
}

// Generator rows come in runs of ten, one per generator: in "MainScene" 1 ... 9, 0 (rows 47
// to 56: 2 ... 9, 0, 1, opening with x4 and x6), elsewhere 0 ... 9.
TEST(UpgradeTablesData, GodfatherGeneratorRowsComeInRunsOfTen) {
    const UpgradeTables& v = Investor();
    // Returns, for each stretch of adjoining generator rows, the row it starts at and the
    // positions in it. Rows of another kind end a stretch, so two runs with nothing between them
    // would come out as one of twenty and fail the comparison.
    auto runs = [](const CatalogueTable& t) {
        std::vector<std::pair<size_t, std::vector<int>>> out;
        for (size_t i = 0; i < t.size(); ++i) {
            if (!IsGenerator(t[i])) continue;
            if (i == 0 || !IsGenerator(t[i - 1])) out.push_back({i, {}});
            out.back().second.push_back(PositionOf(t[i]));
        }
        return out;
    };
    const std::vector<int> fromOne = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    const std::vector<int> fromTwo = {2, 3, 4, 5, 6, 7, 8, 9, 0, 1};
    const std::vector<int> fromZero = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const auto earth = runs(v.cashupgradeEarth);
    ASSERT_EQ(earth.size(), 9u);
    // The start row picks the expected order: the run at row 47 begins with position 2 and wraps
    // round to 1, the others begin with position 1 and end with 0.
    for (const auto& [start, order] : earth) EXPECT_EQ(order, start == 47 ? fromTwo : fromOne) << "run at " << start;
    EXPECT_EQ(v.cashupgradeEarth[47].amount, 4);
    EXPECT_EQ(v.cashupgradeEarth[48].amount, 6);
    // Rows 47 and 48 carry x4 and x6; the other eight of this run return to x3.
    for (size_t i = 49; i <= 56; ++i) EXPECT_EQ(v.cashupgradeEarth[i].amount, 3) << "row " << i;
    for (const TableCase& k : {TableCase{"Moon", &v.cashupgradeMoon}, TableCase{"Mars", &v.cashupgradeMars}}) {
        const auto r = runs(*k.table);
        // Nine runs of ten match the 90 generator rows of the Moon table, and seven match the 70
        // of Mars.
        EXPECT_EQ(r.size(), k.table == &v.cashupgradeMoon ? 9u : 7u) << k.name;
        for (const auto& [start, order] : r) {
            EXPECT_EQ(order, fromZero) << k.name << " run at " << start;
            // One amount per run.
            for (size_t i = start; i < start + 10; ++i) EXPECT_EQ((*k.table)[i].amount, (*k.table)[start].amount) << k.name;
        }
    }
}

// Level rows in runs of up to ten, one generator after the other; in "MainScene" those before
// the first run over all ten generators are for the first six.
TEST(UpgradeTablesData, GodfatherLevelRowsComeInShortRuns) {
    const UpgradeTables& v = Investor();
    for (const TableCase& k : {TableCase{"Earth", &v.cashupgradeEarth}, TableCase{"Moon", &v.cashupgradeMoon}}) {
        SCOPED_TRACE(k.name);
        const CatalogueTable& t = *k.table;
        size_t runLength = 0;
        // The table's size stands for "none found", which the assertion after the loop turns into
        // a failure.
        size_t firstFullRun = t.size();
        for (size_t i = 0; i < t.size(); ++i) {
            if (!IsLevel(t[i])) {
                runLength = 0;
                continue;
            }
            // A run goes up one generator a row; a new run starts where it does not.
            const bool continues = runLength > 0 && t[i].targetCode == t[i - 1].targetCode + 1;
            runLength = continues ? runLength + 1 : 1;
            EXPECT_LE(runLength, 10u) << "row " << i;
            // The run is known to be full at its tenth row, so its start lies nine rows back. The
            // minimum keeps the earliest one.
            if (runLength == 10) firstFullRun = std::min(firstFullRun, i - 9);
        }
        ASSERT_LT(firstFullRun, t.size());
        // Both tables must contain a full run, but only Earth has a rule for the level rows that
        // come before it.
        if (k.table != &v.cashupgradeEarth) continue;
        for (size_t i = 0; i < firstFullRun; ++i) {
            if (IsLevel(t[i])) {
                // Positions count from zero, so 5 is the sixth generator.
                EXPECT_LE(PositionOf(t[i]), 5) << "row " << i;
            }
        }
    }
}

TEST(UpgradeTablesData, EventGodfatherTablesInFull) {
    const UpgradeTables& v = Investor();
    // Built in the order of the file, 32 rows in all: ten generator rows at x777, an "All" row,
    // ten level rows, ten generator rows at x7 and a closing "All" row.
    CatalogueTable japan;
    const double first[] = {777777, 7e6, 7.7e7, 7.77e8, 7e9, 7.7e10, 7.77e11, 7e12, 7.7e13, 7.77e14};
    const double second[] = {7.7e16, 7.77e17, 7e18, 7.7e19, 7.77e20, 7e21, 7.7e22, 7.77e23, 7e24, 7.7e25};
    const double levels[] = {111, 99, 88, 66, 44, 33, 22, 11, 6, 2};
    for (int p = 0; p < 10; ++p) japan.push_back({first[p], 2.0 * p, 777});
    japan.push_back({7.7e16, 20, 7});
    // These ten level rows share one price with the "All" row before them and with the first
    // generator row after them. Prices in this table therefore stand still over twelve rows, and
    // their order is held by the full comparison alone.
    for (int p = 0; p < 10; ++p) japan.push_back({7.7e16, 30.0 + p, levels[p]});
    for (int p = 0; p < 10; ++p) japan.push_back({second[p], 2.0 * p, 7});
    japan.push_back({7e27, 20, 7});
    EXPECT_EQ(v.cashupgradeJapan, japan);

    // Three rounds of level rows for the five generators of this world, each with amounts falling
    // from 25 to 5, then one "All" row of 50. The price jumps between rounds, from 5e6 to 6e12 and
    // from 1e13 to 1.1e19.
    const CatalogueTable china = {
        {1e6, 30, 25},    {2e6, 31, 20},    {3e6, 32, 15},   {4e6, 33, 10},  {5e6, 34, 5},     {6e12, 30, 25},
        {7e12, 31, 20},   {8e12, 32, 15},   {9e12, 33, 10},  {1e13, 34, 5},  {1.1e19, 30, 25}, {1.2e19, 31, 20},
        {1.3e19, 32, 15}, {1.4e20, 33, 10}, {1.5e20, 34, 5}, {7e22, 20, 50},
    };
    EXPECT_EQ(v.cashupgradeChinaTown, china);
}

}  // namespace
}  // namespace game_test
