// One reader for authored tables: its messages name the file and the field's path.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/net/table_reader.h"

namespace engine_test {
namespace {

using engine::ListSize;
using engine::NumberRange;
using engine::Status;
using engine::TableReader;

// The fixture holds a good and a bad value for the kinds of read below, and the expected messages
// quote its keys and counts, so a changed value means changed expectations. "big" is 2^32, which
// does not fit an int32_t. "rows" mixes a full row, a bare number and an object without "colors",
// so that a nested read can stop at different depths.
constexpr const char* kTable = R"({
    "name": "Pizza", "empty": "", "count": 3, "big": 4294967296, "price": 2.5, "zero": 0, "on": true,
    "colour": "#F2C230", "badColour": "gold", "list": [1, 2, 3], "notList": {},
    "rows": [{"name": "A", "colors": {"ready": "#3DBE5A"}}, 7, {"name": ""}], "texts": ["a", "", 4]
})";

// A function that returns a value cannot use ASSERT, so a failed parse is recorded here with its
// message and does not stop the test by itself.
TableReader Table() {
    auto table = TableReader::Parse(kTable, "t/W.json");
    EXPECT_TRUE(table.ok()) << table.message();
    return table.value();
}

// Reads one nested field the long way, through every level, with TRY at each step.
Status NestedColour(const TableReader& root, size_t row, engine::Color& out) {
    // Each level needs its own reader, filled by the one above it. The first step that fails ends
    // the function with its status, so the message carries the path down to that point: row 2 has
    // no "colors" and gives "rows[2].colors".
    TableReader rows;
    TRY(root.List("rows", rows));
    TableReader item;
    TRY(rows.Item(row, item));
    TableReader colors;
    TRY(item.Object("colors", colors));
    TRY(colors.Colour("ready", out));
    return Status::Ok();
}

// The cases share one set of output variables, so the table checks two things at once: the message
// of each read, and that later failures did not disturb values stored by earlier successes.
TEST(TableReader, EachFailureNamesTheFileTheFieldAndTheProblem) {
    const TableReader t = Table();
    std::string text;
    double number = 0;
    int32_t whole = 0;
    bool flag = false;
    engine::Color colour;
    TableReader node;
    struct Case {
        const char* what;
        // The lambdas capture the reader and the outputs by reference and run only in the loop
        // below, so those locals must be declared before the table.
        std::function<Status()> read;
        const char* message;  // empty: reads fine
    };
    // The order of the rows matters for the checks after the loop. "number" reads 0 from "zero"
    // first and then 2.5 from "price"; the colour goes from "#F2C230" to the nested "#3DBE5A". A
    // successful read added later in the table would change what the final checks must expect.
    const std::vector<Case> cases = {
        {"text", [&] { return t.Text("name", text); }, ""},
        {"missing", [&] { return t.Text("nothing", text); }, R"(t/W.json: field "nothing" is missing)"},
        {"text as number", [&] { return t.Text("count", text); }, R"(t/W.json: field "count" must be a text)"},
        {"empty text", [&] { return t.Text("empty", text); }, R"(t/W.json: field "empty" must not be empty)"},
        {"number as text", [&] { return t.Number("name", number); }, R"(t/W.json: field "name" must be a number)"},
        {"at least", [&] { return t.Number("zero", number, NumberRange::AtLeast(0)); }, ""},
        {"number", [&] { return t.Number("price", number); }, ""},
        {"above", [&] { return t.Number("zero", number, NumberRange::Above(0)); }, R"(t/W.json: field "zero" must be above 0)"},
        {"below lowest", [&] { return t.Number("price", number, NumberRange::AtLeast(3)); },
         R"(t/W.json: field "price" must be at least 3)"},
        {"between", [&] { return t.Number("price", number, NumberRange::Between(0, 1)); }, R"(t/W.json: field "price" must be 0 to 1)"},
        {"whole", [&] { return t.Whole("count", whole); }, ""},
        {"whole as fraction", [&] { return t.Whole("price", whole); }, R"(t/W.json: field "price" must be a whole number)"},
        {"whole too large", [&] { return t.Whole("big", whole); }, R"(t/W.json: field "big" must be at least 0)"},
        {"whole out of range", [&] { return t.Whole("count", whole, 4, 9); }, R"(t/W.json: field "count" must be 4 to 9)"},
        {"flag", [&] { return t.Flag("on", flag); }, ""},
        {"flag as number", [&] { return t.Flag("zero", flag); }, R"(t/W.json: field "zero" must be true or false)"},
        {"colour", [&] { return t.Colour("colour", colour); }, ""},
        {"bad colour", [&] { return t.Colour("badColour", colour); },
         R"(t/W.json: field "badColour" must be a colour "#RRGGBB" or "#RRGGBBAA")"},
        {"list", [&] { return t.List("list", node, ListSize::Exactly(3)); }, ""},
        {"not a list", [&] { return t.List("notList", node); }, R"(t/W.json: field "notList" must be a list of rows)"},
        {"short list", [&] { return t.List("list", node, ListSize::AtLeast(4)); },
         R"(t/W.json: field "list" must have at least 4 rows, has 3)"},
        {"list of a size", [&] { return t.List("list", node, ListSize::Exactly(2)); }, R"(t/W.json: field "list" must have 2 rows, has 3)"},
        {"list of one", [&] { return t.List("list", node, ListSize::Exactly(1)); }, R"(t/W.json: field "list" must have 1 row, has 3)"},
        {"list in a range", [&] { return t.List("list", node, ListSize::Between(1, 2)); },
         R"(t/W.json: field "list" must have 1 to 2 rows, has 3)"},
        {"object as list", [&] { return t.Object("list", node); }, R"(t/W.json: field "list" must be an object)"},
        {"nested", [&] { return NestedColour(t, 0, colour); }, ""},
        {"row not an object", [&] { return NestedColour(t, 1, colour); }, R"(t/W.json: field "rows[1]" must be an object)"},
        {"nested missing", [&] { return NestedColour(t, 2, colour); }, R"(t/W.json: field "rows[2].colors" is missing)"},
        {"a table's own check", [&] { return t.Fail("count", "must be even"); }, R"(t/W.json: field "count" must be even)"},
    };
    // A read that fails leaves its output as it was.
    for (const Case& c : cases) {
        // A success is turned into an empty string, so one comparison covers both outcomes, and
        // the case name tells which row went wrong.
        const Status s = c.read();
        EXPECT_EQ(s.ok() ? std::string() : s.message(), c.message) << c.what;
    }
    // These are the values of the last successful reads. Text reads failed after "Pizza" was
    // stored, and number reads failed after 2.5, so a failure that cleared or half wrote its
    // output would show up here.
    EXPECT_EQ(text, "Pizza");
    EXPECT_EQ(number, 2.5);
    EXPECT_EQ(whole, 3);
    EXPECT_TRUE(flag);
    // The nested read of row 0 was the last one to succeed; the tries on rows 1 and 2 came after
    // it and must not have touched the colour.
    EXPECT_EQ(colour, *engine::Color::TryParseHex("#3DBE5A"));
}

TEST(TableReader, ListRowsAndTextsCarryTheirIndex) {
    const TableReader t = Table();
    TableReader texts;
    // ASSERT rather than EXPECT, because the indexed reads below make sense only with a filled
    // list.
    ASSERT_TRUE(t.List("texts", texts).ok());
    ASSERT_EQ(texts.size(), 3u);
    std::string text;
    EXPECT_TRUE(texts.TextAt(0, text).ok());
    // Indexes count from 0 and are added to the list's own name, so the second entry is reported
    // as "texts[1]".
    EXPECT_EQ(texts.TextAt(1, text).message(), R"(t/W.json: field "texts[1]" must not be empty)");
    EXPECT_EQ(texts.TextAt(2, text).message(), R"(t/W.json: field "texts[2]" must be a text)");
    // A row read on its own outlives the reader it came from.
    TableReader row;
    {
        // Both the temporary root reader and this list reader are gone after the block, yet the
        // row must still give its data and its full path.
        TableReader rows;
        ASSERT_TRUE(Table().List("rows", rows).ok());
        ASSERT_TRUE(rows.Item(0, row).ok());
    }
    EXPECT_TRUE(row.Text("name", text).ok());
    EXPECT_EQ(text, "A");
    // With a single argument the message is about the reader itself, so the path stops at
    // "rows[0]" and no field name follows.
    EXPECT_EQ(row.Fail("too short").message(), R"(t/W.json: field "rows[0]" too short)");
}

// The five rows are, in order: a good one, one that is too short, a text, one with a text inside,
// and one that starts with 0. Each later check picks its row by that position.
TEST(TableReader, RowsThatAreListsOfNumbersCarryTheirIndex) {
    auto t = TableReader::Parse(R"({"rows": [[1, 2.5, 3], [1, 2], "x", [1, "a", 3], [0, 1, 1]]})", "t/L.json");
    ASSERT_TRUE(t.ok()) << t.message();
    TableReader rows;
    ASSERT_TRUE(t->List("rows", rows).ok());
    TableReader row;
    ASSERT_TRUE(rows.ListAt(0, row, engine::ListSize::Exactly(3)).ok());
    double value = 0.0;
    EXPECT_TRUE(row.NumberAt(1, value).ok());
    // Index 1 is the middle entry of [1, 2.5, 3]; a fraction shows that the value is not cut to a
    // whole number.
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(rows.ListAt(1, row, engine::ListSize::Exactly(3)).message(), R"(t/L.json: field "rows[1]" must have 3 rows, has 2)");
    EXPECT_EQ(rows.ListAt(2, row).message(), R"(t/L.json: field "rows[2]" must be a list)");
    ASSERT_TRUE(rows.ListAt(3, row).ok());
    // Indexes of nested lists are chained: entry 1 of row 3 is reported as "rows[3][1]".
    EXPECT_EQ(row.NumberAt(1, value).message(), R"(t/L.json: field "rows[3][1]" must be a number)");
    ASSERT_TRUE(rows.ListAt(4, row).ok());
    // Above(0) excludes the bound itself, so the 0 at the start of this row is refused.
    EXPECT_EQ(row.NumberAt(0, value, engine::NumberRange::Above(0)).message(), R"(t/L.json: field "rows[4][0]" must be above 0)");
}

// These failures concern the document as a whole, so the messages carry the file name but no
// field. "[1]" is valid JSON with the wrong root, while an empty text is already refused as JSON.
TEST(TableReader, ADocumentThatIsNotOneObjectFailsAsAWhole) {
    EXPECT_EQ(TableReader::Parse("{", "t/A.json").message(), "t/A.json: not valid JSON");
    EXPECT_EQ(TableReader::Parse("[1]", "t/B.json").message(), "t/B.json: must hold one JSON object");
    EXPECT_EQ(TableReader::Parse("", "t/C.json").message(), "t/C.json: not valid JSON");
}

}  // namespace
}  // namespace engine_test
