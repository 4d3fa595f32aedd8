#pragma once

namespace game {

// The arithmetic of the investor ledger: how many investors lifetime earnings have made
// claimable, the video bonus of a claim and the payout a reset claim gives every card.
class InvestorCount {
public:
    // What a recount leaves: the pending count and whether the investors badge lights.
    struct Recount {
        double pending = 0.0;
        bool lightBadge = false;
    };

    // 150 × √(lifetime / 10^15): the investors a world has earned in all.
    static double Earned(double lifetimeEarnings);
    // ⌊earned − claimed⌋, the subtraction done before the whole part is taken; 0 when not above 0.
    static double Claimable(double lifetimeEarnings, double claimedTotal);
    // Every recount shows the claimable count, so play and a reload agree; the badge lights only
    // when that count passes both the whole claimed total and the count already shown.
    static Recount Recounted(double lifetimeEarnings, double claimedTotal, double shownPending);
    // 20 % of the pending count, by the single-precision 0.2 the game has always used.
    static double VideoBonus(double pending);
    // ⌊pending + bonus + balance − spent⌋ × (bonus per investor / 100), never below 0: a world
    // that spent more investors than it holds restarts with its authored profits, not below them.
    static double ResetPayout(double pending, double videoBonus, double balance, double spentTotal, double bonusPercent);
};

}  // namespace game
