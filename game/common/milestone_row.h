#pragma once

// One level milestone: at `level` (of a generator, or of every generator for the all-businesses
// list) the row acts on `code` with `value`. Three doubles, as the tables store them.
namespace game {

struct MilestoneRow {
    double level = 0.0;  // whole; trackers read it truncated to a 32-bit integer
    double code = 0.0;   // 0-18 even: the generator at code / 2; 20, 21: all; 22: investors
    double value = 0.0;  // the factor, or the markers 2 (with an odd code) and 911

    friend bool operator==(const MilestoneRow&, const MilestoneRow&) = default;
};

// The value of a diamond-marker row: a milestone level with no profit of its own.
inline constexpr double kDiamondMarker = 911.0;

// A speed doubling: an odd code from 1 to 19, or 21, with the value exactly 2.
constexpr bool IsDoubleSpeedRow(double code, double value) {
    if (value != 2.0) return false;
    for (int odd = 1; odd <= 21; odd += 2) {
        if (code == odd) return true;
    }
    return false;
}

enum class MilestoneKind { DoubleSpeed, DiamondMarker, Profit };

// Classified in this order: a doubling first, then the marker, every other row multiplies a profit.
constexpr MilestoneKind KindOf(const MilestoneRow& row) {
    if (IsDoubleSpeedRow(row.code, row.value)) return MilestoneKind::DoubleSpeed;
    if (row.value == kDiamondMarker) return MilestoneKind::DiamondMarker;
    return MilestoneKind::Profit;
}

}  // namespace game
