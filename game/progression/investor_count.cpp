#include "game/progression/investor_count.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {
constexpr double kInvestorsAtScale = 150.0;
constexpr double kEarningsScale = 1e15;
// The claim's video bonus was always the float 0.2f; its double value shows in the totals.
constexpr float kVideoBonusShare = 0.2f;
}  // namespace

double InvestorCount::Earned(double lifetimeEarnings) { return kInvestorsAtScale * std::sqrt(lifetimeEarnings / kEarningsScale); }

double InvestorCount::Claimable(double lifetimeEarnings, double claimedTotal) {
    const double whole = std::floor(Earned(lifetimeEarnings) - claimedTotal);
    // NaN (negative lifetime earnings) fails the test and counts as nothing claimable.
    return whole > 0.0 ? whole : 0.0;
}

InvestorCount::Recount InvestorCount::Recounted(double lifetimeEarnings, double claimedTotal, double shownPending) {
    Recount result;
    result.pending = Claimable(lifetimeEarnings, claimedTotal);
    result.lightBadge = result.pending > 0.0 && result.pending > std::floor(claimedTotal) && result.pending > shownPending;
    return result;
}

double InvestorCount::VideoBonus(double pending) { return pending * static_cast<double>(kVideoBonusShare); }

double InvestorCount::ResetPayout(double pending, double videoBonus, double balance, double spentTotal, double bonusPercent) {
    const double investors = std::max(0.0, std::floor(pending + videoBonus + balance - spentTotal));
    return investors * (bonusPercent / 100.0);
}

}  // namespace game
