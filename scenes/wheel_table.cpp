/*
 * Turns the wheel's JSON text into a checked table of default angle, icons and prize segments, or
 * into a failure from the first field that breaks a rule. Reading a file loads its text and passes
 * it to the parser with the path as source name. The parser takes the root fields first, then
 * hands each segment row to a helper that applies the limits of its prize kind. A table is
 * returned only after the checks have passed, so callers do not see a half-filled one.
 */
#include "scenes/wheel_table.h"

#include <cmath>

#include "engine/net/table_reader.h"
#include "scenes/data_folder.h"

namespace scenes {
namespace {

constexpr double kFewestMultiplier = 2.0;  // a 1 would add nothing to a card's term
constexpr double kMostMultiplier = 5.0;
// In seconds: from half an hour to four hours (14400).
constexpr double kShortestMultiplier = 1800.0;
constexpr double kLongestMultiplier = 4.0 * 3600.0;
constexpr int32_t kFewestDiamonds = 5;
constexpr int32_t kMostDiamonds = 25;
constexpr int32_t kFewestWarpHours = 1;
constexpr int32_t kMostWarpHours = 24;

// Reads the fields common to all kinds first, then the amount by kind. Only a Multiplier reads
// seconds; for the others it stays 0. On failure `out` may be partly filled, and Parse discards
// it.
engine::Status ReadSegment(const engine::TableReader& row, WheelTable::Segment& out) {
    TRY(row.Text("kind", out.kind));
    double weight = 0.0;
    TRY(row.Number("weight", weight, engine::NumberRange::AtLeast(0.0)));
    out.weight = static_cast<float>(weight);
    TRY(row.Colour("colour", out.colour));
    if (out.kind == "Multiplier") {
        double seconds = 0.0;
        TRY(row.Number("amount", out.amount, engine::NumberRange::Between(kFewestMultiplier, kMostMultiplier)));
        TRY(row.Number("seconds", seconds, engine::NumberRange::Between(kShortestMultiplier, kLongestMultiplier)));
        out.seconds = static_cast<float>(seconds);
        return engine::Status::Ok();
    }
    // Diamonds and hours are whole: the shop pays whole hours, and a label reads "10 Diamond".
    int32_t whole = 0;
    if (out.kind == "Chips") {
        TRY(row.Whole("amount", whole, kFewestDiamonds, kMostDiamonds));
    } else if (out.kind == "TimeWarp") {
        TRY(row.Whole("amount", whole, kFewestWarpHours, kMostWarpHours));
    } else {
        // "Cash" and unknown kinds would take a video and grant nothing.
        return row.Fail("kind", "must be Multiplier, Chips or TimeWarp, not \"" + out.kind + "\"");
    }
    out.amount = whole;
    return engine::Status::Ok();
}

}  // namespace

engine::Result<WheelTable> WheelTable::Parse(std::string_view text, const std::string& source) {
    engine::Result<engine::TableReader> root = engine::TableReader::Parse(text, source);
    if (!root) return engine::Status::Fail(root.message());
    WheelTable out;
    double angle = 0.0;
    // The minimum of 360 means at least one turn. 1800 passes as five turns, while 1900 leaves a
    // remainder of 100 and fails the check below.
    TRY(root->Number("defaultAngle", angle, engine::NumberRange::AtLeast(360.0)));
    // Whole turns only: anything else stops the wheel off the drawn segment.
    if (std::fmod(angle, 360.0) != 0.0) return root->Fail("defaultAngle", "must be whole turns (a multiple of 360)");
    out.defaultAngle = static_cast<float>(angle);
    engine::TableReader icons;
    TRY(root->List("icons", icons, engine::ListSize::Exactly(out.icons.size())));
    for (size_t i = 0; i < out.icons.size(); ++i) TRY(icons.TextAt(i, out.icons[i]));
    engine::TableReader segments;
    TRY(root->List("segments", segments, engine::ListSize::Between(kFewestSegments, kMostSegments)));
    float total = 0.0f;
    for (size_t i = 0; i < segments.size(); ++i) {
        engine::TableReader row;
        TRY(segments.Item(i, row));
        Segment segment;
        TRY(ReadSegment(row, segment));
        total += segment.weight;
        out.segments.push_back(std::move(segment));
    }
    // A single weight may be 0: weights 0, 0 and 3 pass, but all zeros would leave nothing to
    // draw.
    if (total <= 0.0f) return segments.Fail("has no segment with a weight above 0");
    return out;
}

engine::Result<WheelTable> WheelTable::Read(const std::filesystem::path& file) {
    engine::Result<std::string> text = ReadTableText(file);
    if (!text) return engine::Status::Fail(text.message());
    return Parse(text.value(), file.string());
}

std::filesystem::path WheelTable::DefaultFile() { return DataFolder() / "wheel" / "wheel.json"; }

}  // namespace scenes
