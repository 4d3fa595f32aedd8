#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/save/save_store.h"
#include "game/economy/generator_script.h"
#include "game/economy/money_manager.h"
#include "game/economy/time_manager.h"
#include "generator_test_scene.h"
#include "harness/harness.h"

namespace game_test {
using namespace game;
namespace {

// A tenth of a cycle's profit, in single precision as the offline pay takes it.
constexpr double kShare = static_cast<double>(0.1f);

// The card world with the world's timers, loaded under the home world's scene name (the rate
// prompt's turn belongs to "MainScene").
class OfflineWorld {
public:
    explicit OfflineWorld(WorldSetup setup) : m_setup(std::move(setup)) {
        m_h.Register("MainScene", [this](engine::Scene& scene) {
            BuildWorld(scene, m_setup);
            auto& timers = scene.CreateObject("TimeManager").AddComponent<TimeManager>();
            timers.MoneyManagerObj = scene.Find("Managers/MoneyManager")->GetComponent<MoneyManager>()->GetHandle<MoneyManager>();
            timers.OnCheckIfHasRateReview = [this] { ++rateReviewTurns; };
        });
        m_h.Load("MainScene");
        // Past the world start's own run, so each test's spell away is the only one counted.
        m_h.StepSeconds(1.2f);
    }

    harness::Harness& h() { return m_h; }
    GeneratorScript& Card(const std::string& code) { return m_h.Component<GeneratorScript>("Generators/LandScape/" + code); }
    TimeManager& Timers() { return m_h.Component<TimeManager>("TimeManager"); }
    void Hire(const std::string& code) { m_h.engine().GetBus().Send("OnHireManager" + code, engine::Payload("HireManager")); }

    // The app goes to the background for a while and comes back; the offer, if any, follows
    // a second and a half later.
    void AwayInBackground(double seconds) {
        m_h.Pause();
        m_h.AdvanceClock(seconds);
        m_h.Resume();
        m_h.StepSeconds(1.6f);
    }
    void AwayClosed(double seconds) {
        m_h.Restart();
        m_h.AdvanceClock(seconds);
        m_h.Load("MainScene");
        m_h.StepSeconds(1.6f);
    }
    // The last offer as {reward, seconds}, or nothing.
    std::optional<std::vector<double>> Offer() {
        const auto* record = m_h.bus().Last("OnCheckReward");
        if (!record) return std::nullopt;
        return *record->payload.AsDoubles();
    }
    size_t Offers() { return m_h.bus().Count("OnCheckReward"); }

    int rateReviewTurns = 0;

private:
    WorldSetup m_setup;
    harness::Harness m_h;
};

CardSetup Card(const std::string& code, double profit, bool unlocked = true, float cycle = 3.0f) {
    CardSetup c;
    c.code = code;
    // A card with a level is owned; a locked one has none.
    c.level = unlocked ? 1 : 0;
    c.unlocked = unlocked;
    c.baseProfit = profit;
    c.cycleSeconds = cycle;
    return c;
}

TEST(OfflineEarnings, AMinuteAwayIsTheFirstThatPays) {
    struct Case {
        double away;
        std::optional<double> reward;
        double seconds;
    };
    const std::vector<Case> cases = {
        {59.0, std::nullopt, 0},
        {59.4, std::nullopt, 0},
        {59.5, 12.000000178813934, 60},  // halves go to the even neighbour, 60
        {60.0, 12.000000178813934, 60},
        {60.5, 12.000000178813934, 60},
        {61.5, 62.0 / 5.0 * (10.0 * kShare), 62},
    };
    for (const Case& c : cases) {
        OfflineWorld w({0.0, {Card("Miner", 10.0)}});
        w.Hire("Miner");
        w.h().Step();
        ASSERT_EQ(w.Card("Miner").earningsPerCycle, 10.0);
        w.h().bus().Clear();
        w.AwayInBackground(c.away);
        if (!c.reward) {
            EXPECT_EQ(w.Offers(), 0u) << c.away;
            continue;
        }
        ASSERT_EQ(w.Offers(), 1u) << c.away;
        EXPECT_EQ((*w.Offer())[0], *c.reward) << c.away;
        EXPECT_EQ((*w.Offer())[1], c.seconds) << c.away;
        EXPECT_FLOAT_EQ(w.h().bus().Last("OnCheckReward")->delay, 0.5f);
        EXPECT_EQ(w.Timers().numOfflineErn, 10.0 * kShare);
    }
}

TEST(OfflineEarnings, TheSmallestOfferIsAboveTheSinglePrecisionNineTenths) {
    struct Case {
        double reward;
        bool offered;
    };
    // 0.89999998 lies between the float 0.9 (0.8999999761581421) and the double 0.9.
    for (const Case& c : {Case{0.8999999, false}, Case{0.89999998, true}, Case{0.9, true}}) {
        OfflineWorld w({0.0, {Card("Miner", c.reward / (12.0 * kShare))}});
        w.Hire("Miner");
        w.h().bus().Clear();
        w.AwayInBackground(60.0);
        EXPECT_EQ(w.Offers(), c.offered ? 1u : 0u) << c.reward;
    }
}

TEST(OfflineEarnings, OnlyManagedUnlockedCardsWithARealCycleCount) {
    OfflineWorld w({0.0,
                    {Card("Miner", 10.0), Card("ETH", 100.0), Card("DodgeCoin", 1000.0, false), Card("NEO", 7.0, true, 0.0f),
                     Card("ICO", std::numeric_limits<double>::infinity())}});
    // The locked card takes a manager as well; it still does not count.
    for (const char* code : {"Miner", "DodgeCoin", "NEO", "ICO"}) w.Hire(code);
    w.h().Step();
    ASSERT_TRUE(w.h().store().Load("btnName_DodgeCoin?tag=HasManager", false));
    w.h().bus().Clear();
    w.AwayInBackground(600.0);
    ASSERT_EQ(w.Offers(), 1u);
    // 120 units of a tenth of the first card's profit: the zero-length cycle and the endless
    // profit add nothing, so the wallet is never offered an endless amount.
    EXPECT_EQ((*w.Offer())[0], 600.0 / 5.0 * (10.0 * kShare));
    EXPECT_TRUE(std::isfinite((*w.Offer())[0]));
}

TEST(OfflineEarnings, NoManagedCardNoStampOrAClockSetBackOffersNothingAndGivesTheRatePromptItsTurn) {
    OfflineWorld w({0.0, {Card("Miner", 10.0)}});
    // First start (the constructor's second): no leaving stamp yet.
    EXPECT_EQ(w.Offers(), 0u);
    EXPECT_EQ(w.rateReviewTurns, 1);
    // No manager.
    w.AwayInBackground(3600.0);
    EXPECT_EQ(w.Offers(), 0u);
    EXPECT_EQ(w.rateReviewTurns, 2);
    // The clock set back an hour.
    w.Hire("Miner");
    w.AwayInBackground(-3600.0);
    EXPECT_EQ(w.Offers(), 0u);
    EXPECT_EQ(w.rateReviewTurns, 3);
    // An offer instead of the prompt.
    w.AwayInBackground(3600.0);
    EXPECT_EQ(w.Offers(), 1u);
    EXPECT_EQ(w.rateReviewTurns, 3);
}

TEST(OfflineEarnings, TheReturnFromAVideoIsNotCountedTheNextReturnIs) {
    OfflineWorld w({0.0, {Card("Miner", 10.0)}});
    w.Hire("Miner");
    w.h().engine().GetBus().Send("OnWatchingAds", engine::Payload(0));
    w.AwayInBackground(120.0);
    EXPECT_EQ(w.Offers(), 0u);
    w.AwayInBackground(120.0);
    EXPECT_EQ(w.Offers(), 1u);
    EXPECT_EQ((*w.Offer())[1], 120.0);
}

TEST(OfflineEarnings, BackgroundAndRestartOfferTheSameForTheSameTimeAway) {
    OfflineWorld background({0.0, {Card("Miner", 10.0), Card("ETH", 3.5)}});
    OfflineWorld closed({0.0, {Card("Miner", 10.0), Card("ETH", 3.5)}});
    for (OfflineWorld* w : {&background, &closed}) {
        w->Hire("Miner");
        w->Hire("ETH");
        w->h().Step();
    }
    background.AwayInBackground(5000.0);
    closed.AwayClosed(5000.0);
    ASSERT_TRUE(background.Offer().has_value());
    ASSERT_TRUE(closed.Offer().has_value());
    EXPECT_EQ(*background.Offer(), *closed.Offer());
    EXPECT_EQ((*closed.Offer())[0], 5000.0 / 5.0 * (10.0 * kShare + 3.5 * kShare));
}

TEST(OfflineEarnings, TenDaysAwayArePaidInFull) {
    OfflineWorld w({0.0, {Card("Miner", 10.0)}});
    w.Hire("Miner");
    w.AwayClosed(10 * 86400.0);
    ASSERT_TRUE(w.Offer().has_value());
    EXPECT_EQ((*w.Offer())[0], 864000.0 / 5.0 * (10.0 * kShare));
    EXPECT_EQ((*w.Offer())[1], 864000.0);
}

TEST(OfflineEarnings, TheDivisorIsASceneValue) {
    OfflineWorld w({0.0, {Card("Miner", 10.0)}});
    w.Hire("Miner");
    w.Timers().offlineSeconds = 60.0;
    w.AwayInBackground(600.0);
    ASSERT_TRUE(w.Offer().has_value());
    EXPECT_EQ((*w.Offer())[0], 600.0 / 60.0 * (10.0 * kShare));
    // A divisor of 0 would make any time away endless pay: nothing is offered.
    w.Timers().offlineSeconds = 0.0;
    w.h().bus().Clear();
    w.AwayInBackground(600.0);
    EXPECT_EQ(w.Offers(), 0u);
}

}  // namespace
}  // namespace game_test
