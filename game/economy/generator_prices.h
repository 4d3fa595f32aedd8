#pragma once
#include <cstdint>

namespace game {

enum class CardLock { Unlocked, Locked };

// What the next tap on a card's level-up or unlock button buys.
struct PendingPurchase {
    double total = 0.0;  // price of every level bought
    int32_t target = 0;  // level after the purchase; for a locked card, the levels the unlock adds
    int32_t count = 0;   // levels bought, as the buy-count label shows them
};

// The level prices of one generator: raising level l to l + 1 costs (1 + r)^l × p, 10 % less
// with an accountant.
class GeneratorPrices {
public:
    // More levels than any run can buy at once; a search or sum stops here so that odd data
    // (a growth rate of 0, an endless cash value) still ends. A longer sum is unaffordable.
    static constexpr int32_t kMaxLevelsPerPurchase = 1'000'000;

    enum class Accountant { None, Hired };

    GeneratorPrices(double basePrice, double growthRate, Accountant accountant = Accountant::None);

    // The base price with the accountant's cut applied (p').
    double discountedBase() const { return m_base; }
    // Price of raising `level` to `level + 1`.
    double Price(int32_t level) const;
    // Price of the levels from..to-1; 0 when `to` is not above `from`.
    double Total(int32_t from, int32_t to) const;
    // The most levels from `level` up whose summed price stays strictly below `cash`.
    int32_t MaxCount(int32_t level, double cash) const;

    // The pending purchase in a buy mode: 0 is MAX, 1 is x1, any other value N buys N levels
    // (counted from level 1 while the level is 0).
    PendingPurchase Pending(double buyMode, int32_t level, double cash, CardLock lock) const;

private:
    double m_base = 0.0;
    double m_growth = 0.0;
};

}  // namespace game
