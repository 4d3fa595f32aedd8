#include "game/economy/generator_prices.h"

#include <cmath>
#include <limits>

#include "game/common/whole_number.h"

namespace game {

GeneratorPrices::GeneratorPrices(double basePrice, double growthRate, Accountant accountant)
    : m_base(accountant == Accountant::Hired ? basePrice + basePrice * -0.1 : basePrice), m_growth(growthRate) {}

double GeneratorPrices::Price(int32_t level) const { return std::pow(1.0 + m_growth, static_cast<double>(level)) * m_base; }

double GeneratorPrices::Total(int32_t from, int32_t to) const {
    if (to <= from) return 0.0;
    if (static_cast<int64_t>(to) - from > kMaxLevelsPerPurchase) return std::numeric_limits<double>::infinity();
    double sum = 0.0;
    for (int32_t l = from; l < to; ++l) {
        sum += Price(l);
        if (std::isinf(sum)) break;
    }
    return sum;
}

int32_t GeneratorPrices::MaxCount(int32_t level, double cash) const {
    if (!(cash > 0.0)) return 0;
    double sum = 0.0;
    int32_t added = 0;
    // Summed as Total sums, so the MAX price found here stays below the cash there too.
    while (sum < cash) {
        if (added == kMaxLevelsPerPurchase || level == std::numeric_limits<int32_t>::max()) return added;
        const double price = Price(level);
        if (!(price > 0.0)) return added;
        sum += price;
        ++added;
        ++level;
    }
    return added - 1;
}

PendingPurchase GeneratorPrices::Pending(double buyMode, int32_t level, double cash, CardLock lock) const {
    // Levels past the int range cannot be bought: such a purchase is priced as unaffordable.
    auto priced = [this](int32_t from, int32_t count) {
        PendingPurchase p;
        p.count = count;
        const int64_t end = static_cast<int64_t>(from) + count;
        if (end > std::numeric_limits<int32_t>::max()) {
            p.total = std::numeric_limits<double>::infinity();
            p.target = std::numeric_limits<int32_t>::max();
        } else {
            p.total = Total(from, static_cast<int32_t>(end));
            p.target = static_cast<int32_t>(end);
        }
        return p;
    };
    PendingPurchase p;
    if (buyMode == 0.0) {
        const int32_t n = MaxCount(level, cash);
        p = priced(level, n > 0 ? n : 1);
    } else if (buyMode == 1.0) {
        p = priced(level, 1);
    } else if (const int32_t count = TruncateToInt32(buyMode); count >= 1) {
        p = priced(level == 0 ? 1 : level, count);
    } else {
        // A count below one (negative, a fraction, NaN) buys nothing: priced out of reach, so
        // no tap lowers the level or opens a card for free.
        p.count = 0;
        p.target = level;
        p.total = std::numeric_limits<double>::infinity();
    }
    // A locked card's unlock adds its count to the level it holds.
    if (lock == CardLock::Locked) p.target = p.count;
    return p;
}

}  // namespace game
