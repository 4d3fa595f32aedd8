/*
 * Multiplies one cycle's profit out of its factors; an additive term summing to 0 falls back to 1,
 * so absent bonuses leave the profit unchanged.
 */
#include "game/economy/generator_profit.h"

namespace game {

double GeneratorProfit::AdditiveTerm() const {
    const double sum = (adBoost == 1.0 ? 0.0 : adBoost) + (permanent == 1.0 ? 0.0 : permanent) + spin + exploration;
    return sum == 0.0 ? 1.0 : sum;
}

double GeneratorProfit::Profit() const {
    const double shops = milestone * ShopFactor(cashUpgrade) * ShopFactor(investorUpgrade);
    return AdditiveTerm() * (shops * (baseProfit * static_cast<double>(level)));
}

}  // namespace game
