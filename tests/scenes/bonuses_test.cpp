// The rolling coin and the flying bird of "MainScene" as a player meets them: the level gate,
// the cycle of waits and runs, the coin's payout and the bird's offer with its video claim.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/culture.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/economy/generator_script.h"
#include "game/economy/money_manager.h"
#include "game/services/ad_manager_script.h"
#include "game/services/bonus_controller.h"
#include "game/services/flying_bonus_manager.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace scenes_test {

namespace {

// The order matters: Boot pairs levels[i] with kCodes[i], and the gate tests rely on the first
// five being the cards the gate lists.
const std::vector<std::string> kCodes = {"Miner", "ETH", "DodgeCoin", "BTCCash", "LiteCoin", "Ripple"};
constexpr const char* kCoin = "Bonuses/LandScape/CoinStrip/Coin";
constexpr const char* kCoinStrip = "Bonuses/LandScape/CoinStrip";
constexpr const char* kBird = "Bonuses/LandScape/BirdStrip/Bird";
constexpr const char* kOffer = "Bonuses/PopupsLandScape/WatchDoublePopup";
constexpr const char* kResult = "Bonuses/PopupsLandScape/WatchDoublePopupDone";

// The first cards at these levels (the rest as the world starts them), then the world.
void Boot(harness::Harness& h, const std::vector<int>& levels) {
    // Takes at most six levels, one for each entry of kCodes. They are saved before the load so
    // that the cards start from them.
    for (size_t i = 0; i < levels.size(); ++i) {
        h.store().Save("btnName_" + kCodes[i] + "?tag=Level", levels[i]);
        h.store().Save("btnName_" + kCodes[i] + "?tag=Unlocked", 1);
    }
    h.Load("MainScene");
}

game::BonusController& CoinOf(harness::Harness& h) { return *h.Find("Bonuses/Coin")->GetComponent<game::BonusController>(); }

struct Bonuses : ::testing::Test {
    harness::Harness h{RegisterAllScenes};

    // The member hides the free function of the same name, so the call needs its namespace.
    void Boot(const std::vector<int>& levels) { scenes_test::Boot(h, levels); }
    game::BonusController& Coin() { return CoinOf(h); }
    game::FlyingBonusManager& Bird() { return *h.Find("Bonuses/Bird")->GetComponent<game::FlyingBonusManager>(); }
    game::GeneratorScript& Card(size_t i) { return *h.Find("Generators/LandScape")->Child(i)->GetComponent<game::GeneratorScript>(); }
    // One-entry tables, so every cycle takes the same time.
    void OneEntry(float wait, float countdown, float run) {
        // The casts give the braced list a single element type; pointers to two different classes
        // would not deduce one.
        for (game::TimedBonus* bonus : {static_cast<game::TimedBonus*>(&Coin()), static_cast<game::TimedBonus*>(&Bird())}) {
            bonus->delayTimeCoin = {wait};
            bonus->timeCoin = {countdown};
            bonus->timeMoveCoin = run;
        }
        // With one entry in the table, the random pick can only be 5000.
        Coin().randomCoin = {5000.0};
    }
    // PopButton is sent with various numbers; a 5 marks the start of a roll. The coin and the bird
    // both send it, so a cycle they share adds 2.
    size_t Rolls() {
        size_t n = 0;
        for (const auto& r : h.bus().Sent("PopButton")) n += r.payload.AsInt() == 5 ? 1 : 0;
        return n;
    }
    std::vector<double> Paid() {
        std::vector<double> paid;
        // A payload that is not a number is listed as -1, so it fails a comparison instead of
        // vanishing.
        for (const auto& r : h.bus().Sent("OnIncrementMoney")) paid.push_back(r.payload.AsDouble().value_or(-1.0));
        return paid;
    }
    void Send(const std::string& type) { h.engine().GetBus().Send(type, engine::Payload(0)); }
};

TEST(BonusGate, OpensOnlyWhileExactlyTheFirstFiveListedCardsAreAtLevel25) {
    // The number of listed cards at level 25 or above has to be exactly five. Levels 30 and 99
    // count, so the first case opens. One card at 24 leaves four, and six at 25 make six, so both
    // stay shut. A sixth card at level 3 does not count, which leaves five.
    const struct {
        const char* name;
        std::vector<int> levels;
        size_t listed;
        bool opens;
    } cases[] = {
        {"five at 25", {25, 25, 30, 25, 99}, 5, true},
        {"one at 24", {25, 25, 24, 25, 25}, 5, false},
        {"six listed, the sixth at 25", {25, 25, 25, 25, 25, 25}, 6, false},
        {"six listed, the sixth below", {25, 25, 25, 25, 25, 3}, 6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness::Harness h{RegisterAllScenes};
        Boot(h, c.levels);
        if (c.listed == 6) {
            const auto* sixth = h.Find("Generators/LandScape")->Child(5)->GetComponent<game::GeneratorScript>();
            // The gate looks at the cards in this list, not at those in the scene, so a sixth card
            // has to be added by hand before the first check.
            CoinOf(h).generators.push_back(sixth->GetHandle<game::GeneratorScript>());
        }
        // Just past the gate's first check at 0.5 s.
        h.StepSeconds(0.6f);
        // The flag reads the other way round: it is true while the gate is still shut and false
        // once it has opened.
        EXPECT_EQ(!CoinOf(h).checkIfcanServe, c.opens);
    }
}

TEST_F(Bonuses, TheGateOpensOnTheCheckAfterTheFifthCardReaches25) {
    Boot({25, 25, 25, 25, 24});
    h.StepSeconds(2.0f);
    ASSERT_TRUE(Coin().checkIfcanServe);
    // Changes the live card, not the store, so the gate has to notice it while the world runs.
    Card(4).levelItem = 25;
    // Longer than the 0.5 s between checks, so one check falls inside it whatever the phase.
    h.StepSeconds(0.55f);
    EXPECT_FALSE(Coin().checkIfcanServe);
    EXPECT_FALSE(Bird().checkIfcanServe);
}

TEST_F(Bonuses, EachRollEndStartsExactlyOneWait) {
    Boot({25, 25, 25, 25, 25});
    // The sum is one cycle: 3 s of waiting, 2 s of countdown and 1 s of rolling make 6 s.
    OneEntry(3.0f, 2.0f, 1.0f);
    EXPECT_FALSE(h.Active(kCoinStrip));
    // 0.5 s gate + 3 s wait + 2 s countdown, with the bird keeping the same times.
    h.StepSeconds(5.4f);
    // At 5.4 s the first roll, due at 5.5 s, has not begun; the next step reaches 5.6 s.
    EXPECT_EQ(Rolls(), 0u);
    h.StepSeconds(0.2f);
    EXPECT_EQ(Rolls(), 2u) << "the coin and the bird start together";
    EXPECT_TRUE(h.Active(kCoinStrip));
    // Reaches 6.7 s, past the end of the roll at 6.5 s.
    h.StepSeconds(1.1f);
    EXPECT_FALSE(h.Active(kCoinStrip)) << "hidden again once the roll is over";
    // Every cycle is 6 s: the tenth roll of each starts at 59.5 s, the eleventh at 65.5 s.
    h.StepSeconds(62.0f - 6.7f);
    // The clock stands at 62 s, between the tenth and the eleventh start: 5.5 + 9 x 6 = 59.5. Ten
    // rolls each for coin and bird give 20. If the end of a roll started two waits, the count
    // would be higher.
    EXPECT_EQ(Rolls(), 20u);
}

TEST_F(Bonuses, ATapPaysATableAmountWithABurstAndARisingText) {
    Boot({25, 25, 25, 25, 25});
    // A roll of 6 s leaves ample time for the tap.
    OneEntry(1.0f, 1.0f, 6.0f);
    ASSERT_TRUE(h.StepUntil([&] { return h.Active(kCoinStrip); }));
    ASSERT_TRUE(h.Click(kCoin));
    EXPECT_EQ(Paid(), std::vector<double>{5000.0});
    EXPECT_FALSE(h.Active(kCoinStrip)) << "a roll pays once";
    EXPECT_NE(h.Find("Effects/LandScape/CoinBurstObjectPool"), nullptr);
    engine::SceneObject* text = h.Find("Effects/LandScape/FloatingText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<engine::Text>()->text(), "$5000");

    h.engine().GetDevice().SetCulture(engine::Culture::German());
    Coin().randomCoin = {2.5};
    // Calls the handler directly, so no second roll is needed. The culture changes only the text,
    // where 2.5 becomes "$2,5"; the amount sent stays 2.5.
    Coin().OnBonusCoins(*h.Find(kCoin));
    EXPECT_EQ(Paid().back(), 2.5);
    // The newest text is the last child, after the one from the first tap.
    EXPECT_EQ(h.Find("Effects/LandScape")->children().back()->GetComponent<engine::Text>()->text(), "$2,5");
}

TEST(FlyingBonusOffer, RoundsRTimesCashHalvesToEven) {
    // The two halves settle the rounding: 2.5 becomes 2 and 3.5 becomes 4, while rounding halves
    // up would give 3 and 4. The last case goes far beyond a 32-bit integer. The factors used with
    // nonzero cash are exact in a float, so the results can be compared exactly.
    const struct {
        double cash;
        float r;
        double offer;
    } cases[] = {{1000, 1.5f, 1500}, {0, 1.7f, 0}, {2.5, 1.0f, 2}, {3.5, 1.0f, 4}, {1000, 2.0f, 2000}, {1e15, 1.25f, 1.25e15}};
    for (const auto& c : cases) EXPECT_EQ(game::FlyingBonusManager::Offer(c.cash, c.r), c.offer) << c.cash << " x " << c.r;
}

TEST_F(Bonuses, TheBirdOffersItsAmountAndADeclinePaysTheLatestOfferOnce) {
    Boot({25, 25, 25, 25, 25});
    // Set in the field and not through OnIncrementMoney, which Paid() would list as a payout.
    h.Find("Managers/MoneyManager")->GetComponent<game::MoneyManager>()->totalMoney = 1000.0;
    OneEntry(1.0f, 1.0f, 8.0f);
    ASSERT_TRUE(h.StepUntil([&] { return h.Active("Bonuses/LandScape/BirdStrip"); }));
    ASSERT_TRUE(h.Click(kBird));
    EXPECT_FALSE(h.Active("Bonuses/LandScape/BirdStrip")) << "the tapped bird flies on unseen";
    const double first = Bird().numCoinGive;
    // The offer is the cash times a random factor from 1 to 2, so 1000 in hand gives 1000 to 2000.
    EXPECT_GE(first, 1000.0);
    EXPECT_LE(first, 2000.0);
    EXPECT_TRUE(h.Active(kOffer));
    const auto* wallet = h.Find("Managers/MoneyManager")->GetComponent<game::MoneyManager>();
    EXPECT_EQ(h.Text(std::string(kOffer) + "/Window/Text"),
              "Watch an ad to earn x10 coins\n" + wallet->GetStringForValue(first) + " To " + wallet->GetStringForValue(first * 10.0));
    // A second bird replaces the open offer; declining pays only that one.
    h.Find("Managers/MoneyManager")->GetComponent<game::MoneyManager>()->totalMoney = 100000.0;
    // With 100000 in hand the new offer lies far above the first one's limit of 2000, so the two
    // cannot be confused.
    Bird().OnBonusCoins();
    const double second = Bird().numCoinGive;
    EXPECT_GE(second, 100000.0);
    ASSERT_TRUE(h.Click(std::string(kOffer) + "/Take"));
    // A single entry shows both that the replaced offer was dropped and that the decline paid
    // once.
    EXPECT_EQ(Paid(), std::vector<double>{second});
    EXPECT_FALSE(h.Active(kOffer));
    EXPECT_EQ(Bird().numCoinGive, 0.0);
}

TEST_F(Bonuses, TheWatchButtonFollowsVideoAvailability) {
    Boot({25, 25, 25, 25, 25});
    auto* ads = h.Find("Managers/AdManager")->GetComponent<game::AdManagerScript>();
    // Set before the popup opens, because opening it reads the availability.
    ads->ifHasAdsAvailable = false;
    Bird().OnBonusCoins();
    const std::string watch = std::string(kOffer) + "/Watch";
    EXPECT_FALSE(h.Find(watch)->GetComponent<engine::Button>()->interactable());
    EXPECT_EQ(h.Text(watch + "/Text"), "No Ad Availble");
    ads->ifHasAdsAvailable = true;
    // Changing the field alone tells no one; this message makes the open popup refresh its button
    // and label.
    Send("OnAdUpdate");
    EXPECT_TRUE(h.Find(watch)->GetComponent<engine::Button>()->interactable());
    EXPECT_EQ(h.Text(watch + "/Text"), "Watch Ad");
}

TEST_F(Bonuses, TheVideoReplyPaysTenTimesTheOfferInHandAtWatchOnce) {
    Boot({25, 25, 25, 25, 25});
    auto& bird = Bird();
    // paidTimesOffer lists the expected payouts as multiples of the first offer: {10} is one
    // payout of ten times, and an empty list is none. A second reply must find nothing left to
    // pay.
    const struct {
        const char* name;
        bool watch;
        bool birdBetween;
        int replies;
        std::vector<double> paidTimesOffer;  // in tens of the offer at Watch
    } cases[] = {
        {"watched, one reply", true, false, 1, {10}},
        {"watched, a second reply", true, false, 2, {10}},
        {"no Watch, a reply", false, false, 1, {}},
        {"a new bird between Watch and reply", true, true, 1, {10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Paid() reads all sends since the last clear, so each case starts from an empty list.
        h.bus().Clear();
        h.Find("Managers/MoneyManager")->GetComponent<game::MoneyManager>()->totalMoney = 1000.0;
        bird.OnBonusCoins();
        // Kept before a second bird can replace numCoinGive, since the payout is measured against
        // this offer.
        const double offered = bird.numCoinGive;
        // Closing the popup this way pays nothing, unlike the Take button: the case without Watch
        // expects an empty list.
        if (c.watch) bird.OnWatchADs();
        else bird.OnCloseWatchPopup();
        if (c.birdBetween) {
            h.Find("Managers/MoneyManager")->GetComponent<game::MoneyManager>()->totalMoney = 50000.0;
            // The cash is now 50000, so the new offer is at least that. The reply still has to pay
            // ten times the first offer, 10000 to 20000, which shows that the amount was fixed at
            // Watch.
            bird.OnBonusCoins();
        }
        // The reply message is sent by hand, so no video runs here.
        for (int i = 0; i < c.replies; ++i) Send("OnDoneWatchflyCoinDouble");
        std::vector<double> expected;
        for (double k : c.paidTimesOffer) expected.push_back(k * offered);
        EXPECT_EQ(Paid(), expected);
        if (c.birdBetween) {
            EXPECT_TRUE(h.Active(kOffer)) << "the new bird offer stays open";
        }
        if (!expected.empty()) {
            EXPECT_TRUE(h.Active(kResult));
            EXPECT_EQ(h.Text(std::string(kResult) + "/Window/Text"),
                      "You Earned x10 Coins!\n" +
                          h.Find("Managers/MoneyManager")->GetComponent<game::MoneyManager>()->GetStringForValue(expected[0]));
        }
        // Closes both popups, so the next case does not begin with one left open.
        bird.OnCloseWatchDoublePopupDone();
        bird.OnCloseWatchPopup();
    }
}

}  // namespace

namespace {

TEST_F(Bonuses, AWatchedVideoPaysTenTimesTheOfferThroughTheBroker) {
    Boot({25, 25, 25, 25, 25});
    h.StepSeconds(8.0f);  // past the start-up road and the first availability check
    h.Find("Managers/MoneyManager")->GetComponent<game::MoneyManager>()->totalMoney = 1000.0;
    // Set just before the offer opens, so that its Watch button can be clicked.
    h.Find("Managers/AdManager")->GetComponent<game::AdManagerScript>()->ifHasAdsAvailable = true;
    Bird().OnBonusCoins();
    const double offered = Bird().numCoinGive;
    h.bus().Clear();
    ASSERT_TRUE(h.Click(std::string(kOffer) + "/Watch"));
    // Here the reply has to come from the video itself, not from the test. The limit is 1800
    // frames, or 30 s of game time at 60 frames a second.
    ASSERT_TRUE(h.StepUntil([&] { return !Paid().empty(); }, 60 * 30));
    EXPECT_EQ(Paid(), std::vector<double>{offered * 10.0});
    EXPECT_TRUE(h.Active(kResult));
}

}  // namespace

}  // namespace scenes_test
