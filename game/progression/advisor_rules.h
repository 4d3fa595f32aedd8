#pragma once
#include <array>
#include <cstdint>

namespace game::advisor_rules {

// The kinds of advice, in the order they are computed; 0 is none.
enum Kind : int32_t { None = 0, Upgrade = 1, Unlock = 2, HireManager = 3, UpgradeOffline = 4, UpgradeChips = 5 };

// The price of the levels `from` to `to` - 1 at base price p and growth r, each power taken in
// single precision as the advice has always priced them; 0 when `to` is not above `from`.
double LevelCost(double p, double r, int32_t from, int32_t to);

// The advice the popup shows from the five costs (0: no advice). Cash kinds first: kind 1 when
// it has a cost, then each later kind wins when its cost is above the kind just before it;
// without cash advice, the cheaper diamond kind, a tie going to the diamond row.
Kind ChoosePopupKind(const std::array<double, 5>& costs);

}  // namespace game::advisor_rules
