// A scripted player that plays a world (by default "MainScene") headless through the game's own messages and
// buttons, as an attentive player would, and prints the game time of the moments that set the
// game's pace. It decides only from what the screen shows (cash, prices, profits, cycle times),
// so a change to the authored tables shows here as a different timeline.
//
//   build/bench/pace_player [--scene NAME] [--minutes N] [--seed N] [--log] [--expect MOMENT]...
//
// It exits non-zero when the game stops responding (a purchase the game refused although the
// cash was there, or a card that stopped earning), or when a moment named by --expect was not
// reached in the minutes played; it stops once every expected moment is reached.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/bus/payload.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "game/common/object_paths.h"
#include "game/common/scene_names.h"
#include "game/economy/generator_script.h"
#include "game/economy/manager_btn_script.h"
#include "game/economy/money_manager.h"
#include "game/progression/investor_manager.h"
#include "game/progression/up_grade_script.h"
#include "game/worlds/business_manager_script_new.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace {

namespace paths = game::object_paths;

// Run() adds these six frames to its own clock after each step, so m_time, and each time printed,
// has a resolution of one decision.
constexpr int kDecisionFrames = 6;              // a decision every 0.1 s of game time
constexpr double kManagerIncomeSeconds = 60.0;  // a manager is worth it under a minute of income
// The least patience only; Run() stretches it when managed businesses have long cycles.
constexpr double kStuckSeconds = 600.0;         // cash that has not grown, and nothing bought, for this long: stuck

struct Options {
    std::string scene{game::scene_names::MainScene};
    std::vector<std::string> expected;
    // Game minutes, not wall-clock ones: 240 are 14,400 s, about 144,000 decisions at 0.1 s each.
    double minutes = 240.0;
    // Left empty, the device's random state is not touched; 0 is a real seed and differs from
    // giving none.
    std::optional<uint64_t> seed;
    bool log = false;
};

std::string Clock(double seconds) {
    // The fraction is cut, not rounded, and hours are not wrapped into days: 3725.9 gives
    // "1:02:05".
    const long s = static_cast<long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, (s / 60) % 60, s % 60);
    return text;
}

// Run() alternates a few frames of the game with one Decide(), which acts through buttons and
// messages and then reads the game's state back to see whether the action took. Moments are
// recorded by Mark() on the way, and both the normal end and Fail() print them.
class Player {
public:
    explicit Player(const Options& options) : m_options(options), m_h(RegisterAllScenes) {}

    int Run() {
        // Seeded before the load, so any number drawn while the scene loads already belongs to the
        // chosen sequence.
        if (m_options.seed) m_h.engine().GetDevice().random().Seed(*m_options.seed);
        m_h.Load(m_options.scene);
        if (m_h.SceneName() != m_options.scene) return Fail(m_options.scene + " did not load");
        // Buy() expects a press to add exactly one level, so the multiplier has to be 1 before the
        // first decision.
        SetBuyMode(1.0);
        const double end = m_options.minutes * 60.0;
        double lastProgress = 0.0;
        double nextCheck = 0.0;
        // Below the 0.0 that Cash() gives for an empty or absent wallet, so the first check counts
        // as progress even with no money yet.
        double cashAtCheck = -1.0;
        while (m_time < end) {
            m_h.Step(kDecisionFrames);
            m_time += kDecisionFrames * static_cast<double>(harness::Harness::kFrame);
            if (m_h.SceneName() != m_options.scene) {
                // Travel (or a reset's reload) took us elsewhere; come back to the home world's screen.
                if (!m_travelled) return Fail("left " + m_options.scene + " for " + m_h.SceneName());
                break;
            }
            // A false result means Fail() has already printed the reason and the timeline, so only
            // the exit code is left to give.
            if (!Decide()) return 1;
            // Saving up for a while is play; cash that stops growing with nothing bought is not.
            if (m_time >= nextCheck) {
                // Cash is compared with the sample of a minute ago, so spending could hide
                // earnings: 500, less a purchase of 400, plus 100 earned, reads 200. m_bought
                // makes such a minute count as progress.
                if (Cash() > cashAtCheck || m_bought) lastProgress = m_time;
                m_bought = false;
                cashAtCheck = Cash();
                nextCheck = m_time + 60.0;
            }
            // A world whose income comes from hour-long cycles may show no new cash for a while.
            const double stuckAfter = std::max(kStuckSeconds, 2.0 * LongestManagedCycle());
            // With a longest managed cycle of 3600 s the limit is 7200 s; cycles up to 300 s leave
            // the 600 s floor in force.
            if (m_time - lastProgress > stuckAfter) return Fail("nothing earned or bought for " + Clock(stuckAfter));
            if (m_travelled) break;
            // all_of is true for an empty list, so without the first test a run with no expected
            // moments would stop after its first decision instead of playing on.
            if (!m_options.expected.empty() && std::all_of(m_options.expected.begin(), m_options.expected.end(),
                                                           [this](const std::string& moment) { return m_marks.count(moment) > 0; }))
                break;
        }
        PrintTimeline();
        // Names are compared exactly with those given to Mark(), so a misspelt one plays the run
        // out and ends here with exit code 1.
        for (const std::string& moment : m_options.expected) {
            if (!m_marks.count(moment)) {
                std::fprintf(stderr, "pace_player: \"%s\" not reached in %.0f minutes\n", moment.c_str(), m_options.minutes);
                return 1;
            }
        }
        return 0;
    }

private:
    struct Card {
        game::GeneratorScript* script = nullptr;
        // Position among the cards, not among the row's children. It indexes both the vector from
        // Cards() and the manager price table.
        size_t index = 0;
    };

    // Returns the exit code 1 for Run(). Methods that return bool write `Fail(...) == 0`, which
    // prints the same report and yields false.
    int Fail(const std::string& why) {
        std::fprintf(stderr, "pace_player: stuck at %s: %s\n", Clock(m_time).c_str(), why.c_str());
        PrintTimeline();
        return 1;
    }

    void Mark(const std::string& what, std::string detail = {}) {
        // The first occurrence wins: later calls change neither the time nor the detail, so
        // callers may repeat a mark at each decision.
        if (m_marks.count(what)) return;
        m_marks[what] = {m_time, std::move(detail)};
        if (m_options.log) std::printf("%s  %s\n", Clock(m_time).c_str(), what.c_str());
    }

    void PrintTimeline() const {
        // The report follows this list, not the order of events, and looks names up literally. A
        // moment passed to Mark() under a name not listed here is recorded and can be expected,
        // but is not printed.
        static const char* const kOrder[] = {"2nd business",       "3rd business",     "1st manager",        "first milestone",
                                             "first cash upgrade", "last business",    "all ten businesses", "first claim",
                                             "second claim",       "Las Vegas bought", "Las Vegas opened"};
        std::printf("timeline (game time, %.0f minutes played)\n", m_time / 60.0);
        for (const char* what : kOrder) {
            const auto it = m_marks.find(what);
            if (it == m_marks.end()) {
                std::printf("  %-20s not reached\n", what);
            } else {
                std::printf("  %-20s %s%s%s\n", what, Clock(it->second.time).c_str(), it->second.detail.empty() ? "" : "  ",
                            it->second.detail.c_str());
            }
        }
        std::printf("  %-20s %.4g\n", "lifetime earnings", Lifetime());
    }

    engine::MessageBus& Bus() { return m_h.engine().GetBus(); }
    // Gives nullptr both when no object has the path and when the object lacks the component, so
    // one test by the caller covers both.
    template <class T>
    T* At(std::string_view path) const {
        engine::SceneObject* o = m_h.Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    game::MoneyManager* Wallet() const { return At<game::MoneyManager>(paths::MoneyManager); }
    double Cash() const {
        const game::MoneyManager* w = Wallet();
        return w ? w->totalMoney : 0.0;
    }
    double Lifetime() const {
        const game::MoneyManager* w = Wallet();
        return w ? w->lifeTimeEarnings : 0.0;
    }

    std::vector<Card> Cards() const {
        std::vector<Card> cards;
        engine::SceneObject* row = m_h.Find(paths::GeneratorsLandScape);
        if (!row) return cards;
        for (size_t i = 0; i < row->childCount(); ++i) {
            // Children without a generator script take no index: for a card, a spacer and a card,
            // the second card gets index 1, not 2.
            if (auto* g = row->Child(i)->GetComponent<game::GeneratorScript>()) cards.push_back({g, cards.size()});
        }
        return cards;
    }

    void SetBuyMode(double mode) { Bus().Send("OnUpdateMultiplier", engine::Payload(mode)); }
    void Send(const std::string& type) { Bus().Send(type, engine::Payload(0)); }

    double LongestManagedCycle() const {
        double longest = 0.0;
        for (const Card& c : Cards()) {
            // Unmanaged cards are left out, as they earn only when tapped. With no manager hired
            // the result is 0 and the fixed limit decides.
            if (c.script->isActiveGen && c.script->hasManagerGen) longest = std::max(longest, static_cast<double>(c.script->tempTime));
        }
        return longest;
    }

    // Income per second of a card as it stands, tapped or managed.
    static double Income(const game::GeneratorScript& g) {
        // A locked card earns nothing, and the time test keeps the division below valid. 60 per
        // cycle of 3 s is 20 per second, assuming the next cycle starts at once.
        if (!g.isActiveGen || g.tempTime <= 0.0f) return 0.0;
        return g.earningsPerCycle / static_cast<double>(g.tempTime);
    }

    // The price of the card's next `count` levels, as its buttons charge it.
    static double LevelsPrice(const game::GeneratorScript& g, int32_t count) {
        const game::GeneratorPrices prices(
            g.upgradeAmount, g.percentIncrease,
            g.hasAccountantGen ? game::GeneratorPrices::Accountant::Hired : game::GeneratorPrices::Accountant::None);
        return prices.Total(g.levelItem, g.levelItem + count);
    }

    // One candidate purchase. `card` applies to Unlock and Level, `row` to Upgrade. For a
    // milestone, `price` covers all the levels up to it, although Buy() buys one level per call.
    struct Choice {
        enum Kind { None, Unlock, Level, Upgrade } kind = None;
        size_t card = 0;
        int32_t row = 0;
        double price = 0.0;
        double payback = 0.0;  // seconds of the gain to earn the price back
    };

    // Returns the candidate with the shortest payback whether or not it can be paid for now;
    // Decide() relies on this to save up for it. None is returned when nothing has a positive
    // price and a positive gain.
    Choice BestPurchase(const std::vector<Card>& cards, double totalIncome) const {
        Choice best;
        const auto consider = [&](Choice c, double gain) {
            if (gain <= 0.0 || c.price <= 0.0) return;
            // Waiting counts: a price that takes long to save for pays back later.
            const double wait = std::max(0.0, c.price - Cash()) / std::max(totalIncome, 1e-9);
            // Price 1000, gain 10/s, cash 400 and income 20/s give 100 s of payback plus 30 s of
            // waiting, 130 s. Without income the 1e-9 floor makes the wait enormous but finite, so
            // what is affordable now ranks first.
            c.payback = c.price / gain + wait;
            // On a tie the earlier candidate stays: cards in row order, then upgrades.
            if (best.kind == Choice::None || c.payback < best.payback) best = c;
        };
        for (const Card& c : cards) {
            game::GeneratorScript& g = *c.script;
            if (!g.isActiveGen) {
                // A new business: its first level's income, seen from its authored numbers.
                const double price = LevelsPrice(g, 1);
                const double gain = g.basicCost / std::max(0.05, static_cast<double>(g.origTime > 0.0f ? g.origTime : g.basicTime));
                // The factor only shortens the payback part: a price of 800 for 20/s counts as 10
                // s instead of 40 s. Time spent saving is not reduced.
                consider({Choice::Unlock, c.index, 0, price, 0.0}, gain * 4.0);  // a new card opens the milestones
                continue;
            }
            // The average income of the levels owned stands for the gain of one more: 50/s at
            // level 25 is 2/s. The floor of 1 avoids dividing by zero.
            const double perLevel = Income(g) / std::max(1, g.levelItem);
            const double one = LevelsPrice(g, 1);
            consider({Choice::Level, c.index, 0, one, 0.0}, perLevel);
            if (g.getNumLevels) {
                const game::MilestoneLevels m = g.getNumLevels();
                // Only the first listed level above the current one is weighed, so the list has to
                // be in ascending order for that to be the next milestone.
                for (int32_t level : m.numLevels) {
                    if (level <= g.levelItem) continue;
                    const int32_t togo = level - g.levelItem;
                    const double total = LevelsPrice(g, togo);
                    // A milestone doubles the card's speed: the levels' income, then twice it.
                    const double gain = (Income(g) + perLevel * togo) * 2.0 - Income(g);
                    // At level 20 with 40/s and a milestone at 25, five levels add 10/s and the
                    // doubling gives 100/s, a gain of 60/s for the price of all five. After each
                    // level bought, the remaining distance is weighed again.
                    Choice ch{Choice::Level, c.index, 0, total, 0.0};
                    consider(ch, gain);
                    break;
                }
            }
        }
        if (auto* shop = At<game::UpGradeScript>(paths::CashUpgradeManager)) {
            for (size_t i = 0; i < shop->shownCount; ++i) {
                const int32_t row = shop->ArrayTocheck[i];
                // The negative test comes before the cast, which would turn -1 into a huge index.
                // Rows already bought are skipped too.
                if (row < 0 || static_cast<size_t>(row) >= shop->upgradeCost.size() || shop->StatusList[static_cast<size_t>(row)]) continue;
                const std::string& target = shop->nameString[static_cast<size_t>(row)];
                const double factor = shop->numProfit_1[static_cast<size_t>(row)];
                double base = 0.0;
                if (target == "All") {
                    base = totalIncome;
                } else {
                    for (const Card& c : cards) {
                        if (c.script->nameString == target) base = Income(*c.script);
                    }
                }
                // A factor of 3 on 20/s adds 40/s. A target that matches no card, or one still
                // locked, leaves the base at 0, and consider() drops the offer.
                consider({Choice::Upgrade, 0, row, shop->upgradeCost[static_cast<size_t>(row)], 0.0}, base * (factor - 1.0));
            }
        }
        return best;
    }

    // Taps come first, then managers, purchases, marks, the claim and travel. Returns false only
    // after Fail() has reported.
    bool Decide() {
        std::vector<Card> cards = Cards();
        if (cards.empty()) return Fail("no generator cards") == 0;
        double totalIncome = 0.0;
        // Taken once per decision: what is bought below enters this total at the next decision,
        // while the gain of a single card is read afresh.
        for (const Card& c : cards) totalIncome += Income(*c.script);

        // Tap every business that waits for a tap.
        for (const Card& c : cards) {
            game::GeneratorScript& g = *c.script;
            if (g.isActiveGen && !g.hasManagerGen && !g.timerStart) Send("OnBuy_Button_" + g.nameString);
        }

        // Managers that cost under a minute of income.
        if (auto* hire = At<game::ManagerBtnScript>(paths::HireManager)) {
            for (const Card& c : cards) {
                game::GeneratorScript& g = *c.script;
                if (!g.isActiveGen || g.hasManagerGen || c.index >= hire->AmountManager.size()) continue;
                const double price = hire->AmountManager[c.index];
                // At 50/s a manager is hired up to a price of 3000. Cash() is read anew for each
                // card because the hire before it may have spent some.
                if (price <= Cash() && price <= kManagerIncomeSeconds * totalIncome) {
                    hire->OnBuyManager(static_cast<int>(c.index));
                    if (!g.hasManagerGen) return Fail("the manager of " + g.nameString + " was refused") == 0;
                    Mark("1st manager", g.nameString);
                    m_bought = true;
                }
            }
        }

        // What pays back soonest, as long as cash allows.
        for (int guard = 0; guard < 200; ++guard) {
            const Choice c = BestPurchase(cards, totalIncome);
            // When the best choice is too dear the loop ends, even if something cheaper is
            // affordable. This is how the player saves.
            if (c.kind == Choice::None || c.price > Cash()) break;
            if (!Buy(c, cards)) return false;
            m_bought = true;
        }

        int open = 0;
        for (const Card& c : cards) {
            game::GeneratorScript& g = *c.script;
            open += g.isActiveGen ? 1 : 0;
            if (g.getNumLevels) {
                const game::MilestoneLevels m = g.getNumLevels();
                // Reads the front entry as the lowest milestone, which again needs an ascending
                // list.
                if (!m.numLevels.empty() && g.levelItem >= m.numLevels.front()) Mark("first milestone", g.nameString);
            }
        }
        if (open >= 2) Mark("2nd business");
        if (open >= 3) Mark("3rd business");
        // The number is that of the cards found in this scene; the label is fixed.
        if (open == static_cast<int>(cards.size())) Mark("all ten businesses");
        // back() is valid because an empty card list was turned away at the top.
        if (cards.back().script->isActiveGen) Mark("last business");

        if (m_options.log && m_time >= m_nextStatus) {
            // Advancing by a fixed step instead of from m_time keeps the reports on five-minute
            // marks.
            m_nextStatus += 300.0;
            std::printf("%s  cash %.4g  income %.4g/s  open %d\n", Clock(m_time).c_str(), Cash(), totalIncome, open);
            for (const Card& c : cards) {
                const game::GeneratorScript& g = *c.script;
                if (g.isActiveGen)
                    std::printf("    %s level %d manager %d running %d cycle %.1f per cycle %.4g\n", g.nameString.c_str(), g.levelItem,
                                g.hasManagerGen, g.timerStart, static_cast<double>(g.tempTime), g.earningsPerCycle);
            }
        }
        // Both calls can lead to another scene or a reload, so they follow the last use of the
        // card pointers.
        Claim(totalIncome);
        return Rooms();
    }

    // The caller has already compared the price with the cash, so a purchase that does not show in
    // the game's state is a failure of the run, not a reason to wait.
    bool Buy(const Choice& c, std::vector<Card>& cards) {
        const double cashBefore = Cash();
        if (c.kind == Choice::Upgrade) {
            // Not tested for null: an Upgrade choice exists only if BestPurchase() found this shop
            // in the same decision.
            auto* shop = At<game::UpGradeScript>(paths::CashUpgradeManager);
            shop->OnUpProfit(c.row);
            if (!shop->StatusList[static_cast<size_t>(c.row)]) return Fail("cash upgrade " + std::to_string(c.row) + " was refused") == 0;
            Mark("first cash upgrade", shop->nameString[static_cast<size_t>(c.row)]);
            return true;
        }
        game::GeneratorScript& g = *cards[c.card].script;
        g.ComputePendingPurchase();
        if (c.kind == Choice::Unlock) {
            Send("OnUnlocked_Button_" + g.nameString);
            // The state is read straight after the message, so this depends on the bus delivering
            // it before Send() returns.
            if (!g.isActiveGen) return Fail(g.nameString + " did not open with " + std::to_string(cashBefore)) == 0;
        } else {
            const int32_t level = g.levelItem;
            Send("OnUpgrade_Button_" + g.nameString);
            if (g.levelItem != level + 1) return Fail("a level of " + g.nameString + " was refused") == 0;
        }
        return true;
    }

    void Claim(double totalIncome) {
        auto* ledger = At<game::InvestorManager>("Managers/InvestorManager");
        if (!ledger || totalIncome <= 0.0) return;
        const double pending = std::floor(ledger->numAngelInvestor);
        const double rate = ledger->numAngelInvestorEffectiveness / 100.0;
        const double held = ledger->TotalAngel;
        // Claims once the bonus multiplier would at least double. At 2% each and none held, 50
        // pending give 1 + 0.02 * 50 = 2, enough; with 50 held the multiplier is 2, so 100 more
        // are needed to reach 4.
        if (pending < 1.0 || 1.0 + rate * (held + pending) < 2.0 * (1.0 + rate * held)) return;
        ledger->OnClaimInvestors();
        ledger->OnClaimInvestorsConfirmation("yes");
        ++m_claims;
        char size[64];
        std::snprintf(size, sizeof size, "%.0f Godfathers", pending);
        // From the third claim on the name is still "second claim", which Mark() ignores as
        // already recorded.
        Mark(m_claims == 1 ? "first claim" : "second claim", size);
        m_bought = true;
    }

    bool Rooms() {
        // Cities are bought from home.
        if (m_options.scene != game::scene_names::MainScene) return true;
        auto* rooms = At<game::BusinessManagerScriptNew>(paths::BusinessManager);
        if (!rooms) return true;
        using State = game::BusinessManagerScriptNew::CardState;
        // A price of 0 or less is taken as nothing to buy. existFile[0] serves as the bought flag,
        // tested before and after the purchase.
        if (!rooms->existFile[0] && rooms->roomAmount[0] > 0.0 && Cash() >= rooms->roomAmount[0]) {
            rooms->OnUnlockRoom(0);
            if (!rooms->existFile[0]) return Fail("Las Vegas was refused") == 0;
            Mark("Las Vegas bought");
            m_bought = true;
        }
        // Separate from the purchase, since the city may open only at a later decision.
        if (rooms->existFile[0] && rooms->StateOf(0) == State::Open && !m_travelled) {
            Mark("Las Vegas opened");
            // Tells Run() that this departure is wanted; its loop then ends after the current
            // decision.
            m_travelled = true;
            rooms->OnGotoScene(0);
        }
        return true;
    }

    struct Moment {
        double time = 0.0;
        std::string detail;
    };

    Options m_options;
    harness::Harness m_h;
    double m_time = 0.0;
    double m_nextStatus = 0.0;
    // Set by any purchase, hire, claim or city bought, and cleared by the once-a-minute check in
    // Run().
    bool m_bought = false;
    bool m_travelled = false;
    int m_claims = 0;
    std::map<std::string, Moment> m_marks;
};

// An option that lacks its value matches no branch and ends in the usage text, like an unknown
// one.
bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--scene" && hasValue) {
            o.scene = argv[++i];
        } else if (a == "--expect" && hasValue) {
            o.expected.emplace_back(argv[++i]);
        } else if (a == "--minutes" && hasValue) {
            o.minutes = std::atof(argv[++i]);
        } else if (a == "--seed" && hasValue) {
            o.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--log") {
            o.log = true;
        } else {
            std::fprintf(stderr, "usage: pace_player [--scene NAME] [--minutes N] [--seed N] [--log] [--expect MOMENT]...\n");
            return false;
        }
    }
    // atof gives 0 for text that is not a number, so such a --minutes value is turned away here.
    return o.minutes > 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // Exit code 2 means bad arguments, as distinct from 1 for a run that got stuck or missed a
    // moment.
    if (!ParseArgs(argc, argv, options)) return 2;
    Player player(options);
    return player.Run();
}
