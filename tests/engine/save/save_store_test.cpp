// The save store in memory: keys, files, types and conversions, pending changes, texts.
#include "engine/save/save_store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine_test {
using namespace engine;
namespace {

using Value = SaveStore::Value;

// The store is never opened here, so these tests touch no disk. Log lines of level Warning and
// above are collected, so a test can demand a warning or its absence.
class SaveStoreMemory : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown must put the old one back before the fixture
        // is destroyed.
        m_previousSink = Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning) warnings.emplace_back(line);
        });
    }
    void TearDown() override { Log::SetSink(std::move(m_previousSink)); }

    SaveStore store;
    std::vector<std::string> warnings;

private:
    Log::Sink m_previousSink;
};

// The type of the argument decides the stored type, and the type of the default decides what Load
// returns. The saves therefore spell out int32_t, 2.5f and double literals.
TEST_F(SaveStoreMemory, LoadsEachTypeBackAndMissingKeysGiveTheDefault) {
    store.Save("Level", int32_t{-7});
    store.Save("time_GenLeft", 2.5f);
    store.Save("TotalMoney_MainScene", 1234567.891);
    store.Save("Music", true);
    // A string made of digits must stay a string: as a number it would not fit an int and would
    // lose digits as a double.
    store.Save("sysString_MainScene", "-8585000000000000000");
    store.Save("TotalTutorial", std::vector<bool>{true, false, true});
    store.Save("Prices", std::vector<double>{0.5, -1.0, 1e300});

    EXPECT_EQ(store.Load("Level", 0), -7);
    EXPECT_EQ(store.Load("time_GenLeft", 0.0f), 2.5f);
    EXPECT_EQ(store.Load("TotalMoney_MainScene", 0.0), 1234567.891);
    EXPECT_TRUE(store.Load("Music", false));
    EXPECT_EQ(store.Load("sysString_MainScene", ""), "-8585000000000000000");
    EXPECT_EQ(store.Load("TotalTutorial", std::vector<bool>{}), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(store.Load("Prices", std::vector<double>{}), (std::vector<double>{0.5, -1.0, 1e300}));
    EXPECT_EQ(store.entryCount(), 7u);

    EXPECT_EQ(store.Load("Missing", 42), 42);
    EXPECT_EQ(store.Load("Missing", "none"), "none");
    EXPECT_FALSE(store.Raw("Missing").has_value());
    // A missing key is normal and must not warn. The message calls front() on a vector that is
    // usually empty, which is fine because it is evaluated only when the check fails.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// The part before "?tag=" names a file, and a file exists as long as one of its tagged keys does.
// There is no separate record to create or remove.
TEST_F(SaveStoreMemory, TaggedKeysMakeTheirFileExist) {
    EXPECT_FALSE(store.Exists("btnName_Miner"));
    store.Save("btnName_Miner?tag=Level", 3);
    store.Save("btnName_Miner?tag=HasManager", true);

    EXPECT_TRUE(store.Exists("btnName_Miner?tag=Level"));
    EXPECT_TRUE(store.Exists("btnName_Miner"));
    EXPECT_FALSE(store.Exists("btnName_Miner?tag=Amount"));
    // Neither a prefix of a file name nor a bare tag counts as existing, so the lookup has to
    // match the whole name.
    EXPECT_FALSE(store.Exists("btnName_Mine"));
    EXPECT_FALSE(store.Exists("Level"));
    EXPECT_FALSE(store.Exists(""));

    store.DeleteKey("btnName_Miner?tag=Level");
    // One of two tags is gone and the file remains; it disappears with the last one.
    EXPECT_TRUE(store.Exists("btnName_Miner"));
    store.DeleteKey("btnName_Miner?tag=HasManager");
    EXPECT_FALSE(store.Exists("btnName_Miner"));
    EXPECT_EQ(store.entryCount(), 0u);

    // A plain key is its own entry of the default file.
    store.Save("TotalGold", 5.0);
    EXPECT_TRUE(store.Exists("TotalGold"));
}

TEST_F(SaveStoreMemory, KeysListEveryLiveKeyAsWrittenAndSorted) {
    store.Save("btnName_Miner?tag=Level", 1);
    store.Save("TotalGold", 2.0);
    store.Save("?tag=odd", 3);
    store.Save("btnName_Miner?tag=a?tag=b", 4);
    store.Save("Gone", 5);
    store.DeleteKey("Gone");

    // The order is by character code: '?' comes before 'T', and 'T' before 'b'. In the last two
    // keys 'L' comes before 'a'. The key with two tag marks comes back unchanged.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"?tag=odd", "TotalGold", "btnName_Miner?tag=Level", "btnName_Miner?tag=a?tag=b"}));
    EXPECT_TRUE(store.Exists("btnName_Miner?tag=a?tag=b"));
}

TEST_F(SaveStoreMemory, DeleteFileRemovesOnlyThatFilesEntries) {
    store.Save("btnName_Miner?tag=Level", 1);
    store.Save("btnName_Miner?tag=Amount", 2.0);
    store.Save("btnName_Miner2?tag=Level", 3);
    // A plain key that equals the file's name lives in the default file, so DeleteFile must leave
    // it alone. The same goes for btnName_Miner2, which merely shares a prefix.
    store.Save("btnName_Miner", "plain key with the file's name");
    store.Save("Level", 4);

    store.DeleteFile("btnName_Miner");

    EXPECT_FALSE(store.Exists("btnName_Miner?tag=Level"));
    EXPECT_FALSE(store.Exists("btnName_Miner?tag=Amount"));
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"Level", "btnName_Miner", "btnName_Miner2?tag=Level"}));
    EXPECT_TRUE(store.Exists("btnName_Miner2"));

    // Saving again after the delete brings the file back.
    store.Save("btnName_Miner?tag=Level", 9);
    EXPECT_EQ(store.Load("btnName_Miner?tag=Level", 0), 9);
    // Three entries survived the delete and the new save adds the fourth.
    EXPECT_EQ(store.entryCount(), 4u);
}

TEST_F(SaveStoreMemory, DeleteAllEmptiesTheStore) {
    store.Save("a", 1);
    store.Save("f?tag=b", 2);
    store.DeleteAll();
    EXPECT_EQ(store.entryCount(), 0u);
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_FALSE(store.Exists("f"));
    // The store stays usable after DeleteAll, and an earlier key can be saved again.
    store.Save("a", 3);
    EXPECT_EQ(store.Load("a", 0), 3);
}

// A key holds one value of one type. Saving an int, then a string, then a list under "k" leaves
// one entry, not three.
TEST_F(SaveStoreMemory, ASaveOfAnotherTypeReplacesTheEntry) {
    store.Save("k", 5);
    store.Save("k", "five");
    ASSERT_TRUE(std::holds_alternative<std::string>(*store.Raw("k")));
    EXPECT_EQ(store.Load("k", ""), "five");

    store.Save("k", Value(std::vector<double>{1.0}));
    EXPECT_EQ(store.Load("k", std::vector<double>{}), std::vector<double>{1.0});
    EXPECT_EQ(store.entryCount(), 1u);
}

// One stored number with the result expected from loading it as int, float and double.
struct NumberCase {
    const char* name;
    Value stored;
    int32_t asInt;
    float asFloat;
    double asDouble;
};

class SaveStoreNumbers : public SaveStoreMemory, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(SaveStoreNumbers, ConvertAmongIntFloatAndDouble) {
    const NumberCase& c = GetParam();
    // The Value is stored as it is, so the row alone decides the stored type. The three loads then
    // read the same entry, with -99 as the default that shows when no conversion took place.
    store.Save("n", c.stored);
    EXPECT_EQ(store.Load("n", int32_t{-99}), c.asInt);
    // Bits are compared instead of values, because NaN never equals itself and 0.0 equals -0.0,
    // which would hide a lost sign.
    EXPECT_EQ(std::bit_cast<uint32_t>(store.Load("n", -99.0f)), std::bit_cast<uint32_t>(c.asFloat));
    EXPECT_EQ(std::bit_cast<uint64_t>(store.Load("n", -99.0)), std::bit_cast<uint64_t>(c.asDouble));
}

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A float has 24 significant bits, so the largest int, 2147483647, rounds up to 2147483648.
// Conversion to int cuts toward zero, so -2.75 gives -2, and values out of range stop at the
// nearest limit: 1e12 gives the largest int.
INSTANTIATE_TEST_SUITE_P(Table, SaveStoreNumbers,
                         ::testing::Values(NumberCase{"Int", Value(int32_t{7}), 7, 7.0f, 7.0},
                                           NumberCase{"IntMax", Value(kIntMax), kIntMax, 2147483648.0f, 2147483647.0},
                                           NumberCase{"FloatTowardZero", Value(2.75f), 2, 2.75f, 2.75},
                                           NumberCase{"FloatWidensExactly", Value(0.1f), 0, 0.1f, static_cast<double>(0.1f)},
                                           NumberCase{"NegativeDouble", Value(-2.75), -2, -2.75f, -2.75},
                                           NumberCase{"DoubleNarrowsToNearestFloat", Value(0.1), 0, 0.1f, 0.1},
                                           NumberCase{"SaturatesHigh", Value(1e12), kIntMax, 1e12f, 1e12},
                                           NumberCase{"SaturatesLow", Value(-1e12), kIntMin, -1e12f, -1e12},
                                           NumberCase{"InfinitySaturates", Value(-kInf), kIntMin, -std::numeric_limits<float>::infinity(),
                                                      -kInf},
                                           // NaN has no int: the default comes back.
                                           NumberCase{"NaNGivesIntDefault", Value(std::numeric_limits<double>::quiet_NaN()), -99,
                                                      std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()}),
                         [](const auto& row) { return std::string(row.param.name); });

struct MismatchCase {
    const char* name;
    Value stored;
    // Loads the key as some other type and reports whether the default came back.
    bool (*loadGivesDefault)(const SaveStore&);
};

class SaveStoreMismatches : public SaveStoreMemory, public ::testing::WithParamInterface<MismatchCase> {};

// A load of the wrong type must return the default, warn exactly once with the full key, and leave
// the stored value as it was.
TEST_P(SaveStoreMismatches, GiveTheDefaultAndWarnNamingTheKey) {
    store.Save("btnName_Miner?tag=Status", GetParam().stored);
    EXPECT_TRUE(GetParam().loadGivesDefault(store));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("btnName_Miner?tag=Status"), std::string::npos) << warnings[0];
    // Compared as text because the NaN row would fail a comparison of values.
    EXPECT_EQ(SaveStore::ToText(*store.Raw("btnName_Miner?tag=Status")), SaveStore::ToText(GetParam().stored));
}

// Must be the same key that the test body saves under. With another key the loads would give the
// default just because nothing was there.
constexpr std::string_view kKey = "btnName_Miner?tag=Status";

// Each default differs from what a loose conversion would give, so a conversion cannot pass
// unnoticed. For example, true read as an int would give 1, but 5 is expected, and the string "12"
// must not turn into 12.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveStoreMismatches,
    ::testing::Values(
        MismatchCase{"BoolAsInt", Value(true), [](const SaveStore& s) { return s.Load(kKey, 5) == 5; }},
        MismatchCase{"BoolAsDouble", Value(true), [](const SaveStore& s) { return s.Load(kKey, 0.5) == 0.5; }},
        MismatchCase{"IntAsBool", Value(int32_t{1}), [](const SaveStore& s) { return s.Load(kKey, false) == false; }},
        MismatchCase{"DoubleAsBool", Value(1.0), [](const SaveStore& s) { return s.Load(kKey, false) == false; }},
        MismatchCase{"NumericStringAsInt", Value(std::string("12")), [](const SaveStore& s) { return s.Load(kKey, 5) == 5; }},
        MismatchCase{"IntAsString", Value(int32_t{12}), [](const SaveStore& s) { return s.Load(kKey, "d") == "d"; }},
        MismatchCase{"BoolListAsDoubleList", Value(std::vector<bool>{true}),
                     [](const SaveStore& s) { return s.Load(kKey, std::vector<double>{2.0}) == std::vector<double>{2.0}; }},
        MismatchCase{"DoubleListAsBoolList", Value(std::vector<double>{1.0}),
                     [](const SaveStore& s) { return s.Load(kKey, std::vector<bool>{false}) == std::vector<bool>{false}; }},
        MismatchCase{"DoubleListAsDouble", Value(std::vector<double>{1.0}), [](const SaveStore& s) { return s.Load(kKey, 3.0) == 3.0; }},
        MismatchCase{"NaNAsInt", Value(std::numeric_limits<double>::quiet_NaN()), [](const SaveStore& s) { return s.Load(kKey, 5) == 5; }}),
    [](const auto& row) { return std::string(row.param.name); });

// Deleting a key twice, or one that was never saved, does nothing and does not make the entry
// count wrong.
TEST_F(SaveStoreMemory, DeletedKeysAreGoneUntilSavedAgain) {
    store.Save("k", 1.5);
    store.DeleteKey("k");
    EXPECT_FALSE(store.Exists("k"));
    EXPECT_EQ(store.Load("k", 9.0), 9.0);
    EXPECT_FALSE(store.Raw("k").has_value());
    EXPECT_TRUE(store.Keys().empty());
    store.DeleteKey("k");
    store.DeleteKey("never");
    EXPECT_EQ(store.entryCount(), 0u);

    store.Save("k", 2.5);
    EXPECT_EQ(store.Load("k", 9.0), 2.5);
    EXPECT_EQ(store.entryCount(), 1u);
}

// Pending counts entries, not calls: two saves of "a" plus one each of "b" and "f?tag=c" make 3.
// Without an open file the commit still succeeds and clears the count.
TEST_F(SaveStoreMemory, PendingCountsChangedEntriesOnceAndClearsOnCommit) {
    EXPECT_FALSE(store.isOpen());
    store.Save("a", 1);
    store.Save("a", 2);
    store.Save("b", 1.0);
    store.Save("f?tag=c", true);
    EXPECT_EQ(store.pendingCount(), 3u);

    EXPECT_TRUE(store.CommitFrame().ok());
    EXPECT_EQ(store.pendingCount(), 0u);

    // Rewriting a value unchanged (same bits) is no change.
    store.Save("a", 2);
    store.Save("b", 1.0);
    EXPECT_EQ(store.pendingCount(), 0u);
    // "b" goes from 1.0 through -0.0 to 0.0 and is still one changed entry.
    store.Save("b", -0.0);
    store.Save("b", 0.0);
    EXPECT_EQ(store.pendingCount(), 1u);

    store.DeleteKey("a");
    store.DeleteFile("f");
    // Deletions are changes too: "b" from above, "a", and the one entry of file "f" make 3.
    EXPECT_EQ(store.pendingCount(), 3u);
    EXPECT_TRUE(store.Sync().ok());
    EXPECT_EQ(store.pendingCount(), 0u);
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"b"});

    store.DeleteAll();
    // Only "b" was still live, so DeleteAll adds one change. Entries whose deletion was already
    // committed are not counted again.
    EXPECT_EQ(store.pendingCount(), 1u);
    EXPECT_TRUE(store.CommitFrame().ok());
    EXPECT_EQ(store.pendingCount(), 0u);
}

struct TextCase {
    const char* name;
    Value value;
    const char* text;
};

// ToText is static, so these rows need neither a store nor the warning sink.
class SaveStoreText : public ::testing::TestWithParam<TextCase> {};

TEST_P(SaveStoreText, IsStable) { EXPECT_EQ(SaveStore::ToText(GetParam().value), GetParam().text); }

// Numbers use the shortest text that reads back as the same value of their own type. So 0.1f gives
// "0.1", but widened to double and multiplied up to about 12 it shows its float error as
// 12.000000178813934. Whole doubles have no ".0", negative zero keeps its sign, and lists have no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveStoreText,
    ::testing::Values(TextCase{"Int", Value(int32_t{-12}), "-12"}, TextCase{"IntMin", Value(kIntMin), "-2147483648"},
                      TextCase{"Float", Value(1.5f), "1.5"}, TextCase{"FloatShortestAsFloat", Value(0.1f), "0.1"},
                      TextCase{"Double", Value(1.5), "1.5"}, TextCase{"WholeDouble", Value(100.0), "100"},
                      TextCase{"WidenedFloatDouble", Value(60.0 / 5.0 * (static_cast<double>(0.1f) * 10.0)), "12.000000178813934"},
                      TextCase{"DoubleTenth", Value(0.1), "0.1"}, TextCase{"NegativeZero", Value(-0.0), "-0"},
                      TextCase{"True", Value(true), "true"}, TextCase{"False", Value(false), "false"},
                      TextCase{"String", Value(std::string("a b,c")), "a b,c"}, TextCase{"EmptyBoolList", Value(std::vector<bool>{}), "[]"},
                      TextCase{"BoolList", Value(std::vector<bool>{true, false}), "[true,false]"},
                      TextCase{"DoubleList", Value(std::vector<double>{1.0, 0.5, -3.25}), "[1,0.5,-3.25]"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace engine_test
