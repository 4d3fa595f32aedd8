#pragma once
#include <string_view>

namespace game {

// The amounts the game keeps (cash, diamonds, investors, earnings) stay finite doubles: a change
// that is not a finite number is refused, and a sum that would overflow stops at the largest
// finite amount of its sign. Negative amounts and debits are as the rules make them.
class FiniteAmount {
public:
    // False, with a warning naming `what` and the value, when `change` is infinite or NaN.
    static bool Accept(double change, std::string_view what);
    // held + change, kept within the finite doubles.
    static double Add(double held, double change);
    // A stored amount as it may be held: ±infinity at the largest finite amount of its sign,
    // NaN as `fallback`.
    static double Held(double stored, double fallback);
};

}  // namespace game
