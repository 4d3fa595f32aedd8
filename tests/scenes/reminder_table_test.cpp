/*
 * Checks the table of reminder messages and delays, first as shipped and then on small JSON texts
 * handed straight to the parser. Reading and parsing both return a Result, which has to be tested
 * before the table inside it is used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/reminder_table.h"

namespace scenes_test {

namespace {

using scenes::ReminderTable;

TEST(ReminderTable, ShippedTableHasTwelveEntriesAndTheFixedDelays) {
    const engine::Result<ReminderTable> table = ReminderTable::Read(ReminderTable::DefaultFile());
    ASSERT_TRUE(table) << table.message();
    ASSERT_EQ(table->messages.size(), 12u);
    ASSERT_GE(table->delays.size(), table->messages.size());
    // 2 and 8 hours, then 1, 3, 7 and 14 days. The size checks above make index 11 valid.
    const std::vector<std::pair<size_t, float>> fixed = {{0, 7200.0f},   {1, 28800.0f},   {3, 86400.0f},
                                                         {4, 259200.0f}, {10, 604800.0f}, {11, 1209600.0f}};
    for (const auto& [index, seconds] : fixed) EXPECT_EQ(table->delays[index], seconds) << index;
    for (const std::string& message : table->messages) EXPECT_FALSE(message.empty());
}

TEST(ReminderTable, RefusesWhatCannotBeScheduled) {
    // In order: too few delays, a negative one, a text, a number beyond float range, a message
    // that is no string, and no messages.
    const std::vector<std::string> bad = {
        R"({"messages": ["a", "b"], "delays": [1]})", R"({"messages": ["a"], "delays": [-1]})",
        R"({"messages": ["a"], "delays": ["soon"]})", R"({"messages": ["a"], "delays": [1e300]})",
        R"({"messages": [3], "delays": [1]})",        R"({"delays": [1]})",
    };
    for (const std::string& text : bad) EXPECT_FALSE(ReminderTable::Parse(text, "notifications.json")) << text;
    // Spare delays are accepted and kept.
    const auto extra = ReminderTable::Parse(R"({"messages": ["a"], "delays": [1, 2]})", "notifications.json");
    ASSERT_TRUE(extra) << extra.message();
    EXPECT_EQ(extra->delays.size(), 2u);
}

}  // namespace

}  // namespace scenes_test
