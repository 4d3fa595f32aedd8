// The level milestones of "MainScene" as a player meets them: each business's milestones, the
// slide-in popup and the big reward screen, the all-businesses milestones and the gallery.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/culture.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/money_manager.h"
#include "game/progression/investor_manager.h"
#include "game/progression/milestone_catalogue.h"
#include "game/progression/unlock_gold_script.h"
#include "game/progression/unlock_manager.h"
#include "game/progression/unlock_sript.h"
#include "harness/harness.h"
#include "scenes/milestone_screens.h"
#include "scenes/register_scenes.h"

namespace scenes_test {

namespace {

// Card codes in business order. The position is also the number in Unlocks/Unlock_0 to Unlock_9
// and the icon index sent to the popup, so Miner is 0 and ETH is 1.
const std::vector<std::string> kCodes = {"Miner",  "ETH", "DodgeCoin",      "BTCCash",    "LiteCoin",
                                         "Ripple", "NEO", "SmartContracts", "BlockChain", "ICO"};
constexpr const char* kPopup = "MilestonePopups/LandScape/UnlockPopup";
constexpr const char* kPopupPort = "MilestonePopups/Portrait/UnlockPopupPort";
constexpr const char* kBig = "MilestonePopups/LandScape/CongratsPopup";
constexpr const char* kGallery = "GalleryScreen/LandScape/GalleryPanel/Window/Window/Body";

// Plays the part of the cards. A test writes a level into the store, sends the message that makes
// a tracker look at it, then reads what the trackers sent, what they saved and what the popups and
// the gallery show. SetUp has already loaded the world, so tests that count messages clear the
// recorder first.
struct Milestones : ::testing::Test {
    harness::Harness h{RegisterAllScenes};

    void SetUp() override { h.Load("MainScene"); }

    engine::SaveStore& Store() { return h.store(); }
    void Send(const std::string& type, engine::Payload payload = engine::Payload(0)) { h.engine().GetBus().Send(type, std::move(payload)); }
    // The card's record as a purchase leaves it, then the card's level report.
    void Reach(const std::string& code, int level, int index = -1) {
        // Written ahead of the message, because the tracker judges the level it finds in the store
        // when the check arrives.
        Store().Save("btnName_" + code + "?tag=Level", level);
        // An index jumps to a row deep in the list: with level 500 and index 6, the six earlier
        // milestones count as granted and just the seventh is paid. The default -1 leaves the
        // saved index as it is.
        if (index >= 0) Store().Save("btnName_" + code + "?tag=Unlocked", index);
        Send("On" + code + "CheckLevel");
    }
    // A missing key reads as -1, which keeps "never written" apart from a saved 0.
    int Saved(const std::string& key) { return Store().Load(key, -1); }
    game::UnlockSript& Tracker(size_t i) { return h.Component<game::UnlockSript>("Unlocks/Unlock_" + std::to_string(i)); }
    game::UnlockManager& Manager() { return h.Component<game::UnlockManager>("Managers/UnlockManager"); }
    // Title, text and icon index of the newest slide-in popup. The list is empty if none was
    // recorded since the last Clear or if the payload holds no strings.
    std::vector<std::string> LastPopup() {
        const auto* sent = h.bus().Last("OnShowPopupUnlocked");
        return sent && sent->payload.AsStrings() ? *sent->payload.AsStrings() : std::vector<std::string>{};
    }
    // Title, amount or text, and kind of the newest big reward screen. The kind decides whether
    // that screen closes by itself.
    std::vector<std::string> LastReward() {
        const auto* sent = h.bus().Last("OnShowGoldPopupReward");
        return sent && sent->payload.AsStrings() ? *sent->payload.AsStrings() : std::vector<std::string>{};
    }
    float Alpha(const char* path) { return h.Component<engine::CanvasGroup>(path).alpha(); }
    engine::Vec2 Position(const std::string& path) { return h.Component<engine::RectTransform>(path).anchoredPosition(); }
    // Reads the object's own flag. The path must exist, since the result of Find is dereferenced
    // without a check.
    bool Shown(const std::string& path) { return h.Find(path)->activeSelf(); }
    // A failed ASSERT here leaves this helper, not the test that called it, so the caller's later
    // checks still run and may fail as a consequence.
    void OpenGallery() {
        ASSERT_TRUE(h.Click("MainScreen/LandScape/WorldView/MenuBtn"));
        ASSERT_TRUE(h.Click("MainScreen/LandScape/WorldView/Menu/Bar/Entries/Milestones"));
    }
    // The all-businesses tracker reads its paid count when the world starts.
    void Restart(int granted, int paid) {
        // Both counts must be saved before the load. The first is how many rows of the
        // all-businesses list are granted, the second how many diamond rewards have been paid.
        Store().Save("GoldUnlock_MainScene", granted);
        Store().Save("GoldUnlock_GoldReward_MainScene", paid);
        h.Load("MainScene");
    }
    // Writes the levels and sends nothing. The all-businesses tracker finds them by itself, so
    // callers let time pass afterwards.
    void AllAt(int level) {
        for (const auto& code : kCodes) Store().Save("btnName_" + code + "?tag=Level", level);
    }
};

// ---- Each business ------------------------------------------------------------------------

TEST_F(Milestones, FirstBusinessDoublesItsSpeedThenMultipliesItsProfit) {
    h.bus().Clear();
    // Level 25 reaches the first row and stays short of the second at 50, so exactly one grant is
    // due and the saved index moves from 0 to 1.
    Reach("Miner", 25);
    EXPECT_EQ(h.bus().Count("On_UpdateSpeedMiner"), 1u);
    EXPECT_EQ(LastPopup(), (std::vector<std::string>{"Shoeshine Stand", "Level 25 Double Speed", "0"}));
    EXPECT_EQ(Saved("btnName_Miner?tag=Unlocked"), 1);

    h.bus().Clear();
    // Index 6 is the row for level 500, a profit row. It must send the factor and leave the speed
    // message alone.
    Reach("Miner", 500, 6);
    const auto* factor = h.bus().Last("On_UnlockedMultiplier_Miner");
    ASSERT_NE(factor, nullptr);
    EXPECT_EQ(factor->payload.AsDouble(), 4.0);
    EXPECT_EQ(LastPopup(), (std::vector<std::string>{"Shoeshine Stand", "Level 500 Profit x4", "0"}));
    EXPECT_EQ(h.bus().Count("On_UpdateSpeedMiner"), 0u);
}

TEST_F(Milestones, SecondBusinessRewardsTheFirstWithItsNameAndIcon) {
    h.bus().Clear();
    // The milestone belongs to ETH but its reward goes to Miner: the factor travels on Miner's
    // message, and the popup carries Miner's name and icon 0.
    Reach("ETH", 125, 3);
    const auto* factor = h.bus().Last("On_UnlockedMultiplier_Miner");
    ASSERT_NE(factor, nullptr);
    EXPECT_EQ(factor->payload.AsDouble(), 2.0);
    EXPECT_EQ(h.bus().Count("On_UpdateSpeedETH"), 0u);
    EXPECT_EQ(LastPopup(), (std::vector<std::string>{"Shoeshine Stand", "Level 125 Profit x2", "0"}));
    h.Step();
    EXPECT_EQ(h.Text(std::string(kPopup) + "/Title"), "Shoeshine Stand");
}

TEST_F(Milestones, FactorsAreWrittenInTheDevicesCulture) {
    h.engine().GetDevice().SetCulture(engine::Culture::German());
    // Row 60 needs level 9999 and the next one 10000, so a single popup is sent. Its factor 1.9999
    // is written with the German decimal comma, while the level gets no grouping mark.
    Reach("Miner", 9999, 60);
    EXPECT_EQ(LastPopup()[1], "Level 9999 Profit x1,9999");
}

TEST_F(Milestones, OnePurchasePastThreeMilestonesGrantsThemInOrderWithOneSound) {
    Send("OnIncrementMoney", engine::Payload(1e6));
    // Buys a hundred levels with one click. The card goes from level 1 to 101 and passes the
    // milestones at 25, 50 and 100 together.
    Send("OnUpdateMultiplier", engine::Payload(100.0));
    h.Step(3);
    const int before = Saved("TotalUnlocks_MainScene");
    h.bus().Clear();
    ASSERT_TRUE(h.Click("Generators/LandScape/Miner/upBtn"));
    EXPECT_EQ(Saved("btnName_Miner?tag=Level"), 101);
    EXPECT_EQ(Saved("btnName_Miner?tag=Unlocked"), 3);
    EXPECT_EQ(Saved("TotalUnlocks_MainScene"), before + 3);
    std::vector<std::string> texts;
    for (const auto& r : h.bus().Sent("OnShowPopupUnlocked")) texts.push_back((*r.payload.AsStrings())[1]);
    EXPECT_EQ(texts, (std::vector<std::string>{"Level 25 Double Speed", "Level 50 Double Speed", "Level 100 Double Speed"}));
    EXPECT_EQ(h.bus().Count("On_UpdateSpeedMiner"), 3u);
    size_t popupSounds = 0;
    // PopButton carries a number for the sound, and 3 is the one counted here as the popup's.
    // Other numbers may be sent by the same click, so they are filtered out.
    for (const auto& r : h.bus().Sent("PopButton")) popupSounds += r.payload.AsInt() == 3 ? 1 : 0;
    EXPECT_EQ(popupSounds, 1u);
    h.Step();
    // Three popups were sent within one click, and the last one is what stays on screen, in both
    // orientations.
    EXPECT_EQ(h.Text(std::string(kPopup) + "/Text"), "Level 100 Double Speed");
    EXPECT_EQ(h.Text(std::string(kPopupPort) + "/Text"), "Level 100 Double Speed");
}

TEST_F(Milestones, TheLastMilestoneEndsTheListWhetherReachedOrPassed) {
    const std::string tag = "GalleryScreen/LandScape/GalleryPanel/Window/Window/Body/Content/Menu/Entry0/Next";
    // Row 61, the last, asks for level 10000. The first pass meets it exactly and the second
    // overshoots it; both must leave the index at 62, one past the end.
    for (int level : {10000, 12000}) {
        SCOPED_TRACE(level);
        // Takes the tracker out of its finished state, so the second pass can't succeed on what
        // the first left behind. The ASSERT on the tag confirms it.
        Tracker(0).OnResetTotalMoney();
        ASSERT_TRUE(Shown(tag));
        Reach("Miner", level, 61);
        EXPECT_TRUE(Tracker(0).OnDoneUnlock);
        EXPECT_FALSE(Shown(tag));
        EXPECT_EQ(Saved("btnName_Miner?tag=Unlocked"), 62);
        EXPECT_EQ(Tracker(0).OnGetReward(), "");
    }
}

TEST_F(Milestones, ARepeatedCheckGrantsNothingMore) {
    // Level 60 covers the rows at 25 and 50, so the index stands at 2. The repeats pass no index
    // and so start from that saved 2, where the next row needs 100.
    Reach("Miner", 60);
    const int count = Saved("TotalUnlocks_MainScene");
    h.bus().Clear();
    Reach("Miner", 60);
    Reach("Miner", 60);
    EXPECT_EQ(h.bus().Count("OnShowPopupUnlocked"), 0u);
    EXPECT_EQ(Saved("TotalUnlocks_MainScene"), count);
    EXPECT_EQ(Saved("btnName_Miner?tag=Unlocked"), 2);
}

// A restored save may hold an index the list no longer reaches.
TEST_F(Milestones, AnIndexPastTheEndOfTheListMeansDone) {
    // Far beyond the list, so a tracker that used it as a row number would read outside the list.
    // The level is high as well, which leaves the index as the reason nothing is granted.
    Store().Save("btnName_ETH?tag=Unlocked", 500);
    h.bus().Clear();
    Reach("ETH", 6000);
    EXPECT_EQ(h.bus().Count("OnShowPopupUnlocked"), 0u);
    EXPECT_TRUE(Tracker(1).OnDoneUnlock);
    EXPECT_EQ(Tracker(1).OnGetReward(), "");
    h.Step(200);  // the card's milestone bar reads the index too
}

TEST_F(Milestones, APrestigeStartsEveryBusinessesMilestonesAgain) {
    Reach("Miner", 100);
    ASSERT_EQ(Saved("btnName_Miner?tag=Unlocked"), 3);
    // The string is the player's answer to the confirmation. A prestige must set both the
    // business's index and the world's counter back to 0.
    h.Component<game::InvestorManager>("Managers/InvestorManager").OnClaimInvestorsConfirmation("yes");
    h.Step();
    EXPECT_EQ(Saved("btnName_Miner?tag=Unlocked"), 0);
    EXPECT_EQ(Saved("TotalUnlocks_MainScene"), 0);
    h.bus().Clear();
    // The same milestone as before the prestige, and it has to pay again.
    Reach("Miner", 25);
    EXPECT_EQ(h.bus().Count("On_UpdateSpeedMiner"), 1u);
    EXPECT_EQ(Saved("TotalUnlocks_MainScene"), 1);
}

// ---- The popups ---------------------------------------------------------------------------

TEST_F(Milestones, APopupArrivingDuringTheFadeIsOpaqueAtOnceAndSlidesAgain) {
    Send("OnShowPopupUnlocked", engine::Payload(std::vector<std::string>{"A", "first", "1"}));
    h.StepSeconds(2.4f);  // slide 0.5 s, hold 1 s, then fading
    // Fading starts at 1.5 s, so at 2.4 s the popup is partly transparent. These two checks make
    // sure the second popup really arrives in mid-fade.
    ASSERT_LT(Alpha(kPopup), 0.9f);
    ASSERT_GT(Alpha(kPopup), 0.0f);
    Send("OnShowPopupUnlocked", engine::Payload(std::vector<std::string>{"B", "second", "2"}));
    // No step lies between the send and this check, so the alpha and the start position must be
    // set inside the message handler and not on the next frame.
    EXPECT_EQ(Alpha(kPopup), 1.0f);
    EXPECT_EQ(Alpha(kPopupPort), 1.0f);
    EXPECT_EQ(Position(kPopup), Position("MilestonePopups/LandScape/RefStart"));
    // Slightly longer than the half-second slide, so the popup has come to rest.
    h.StepSeconds(0.6f);
    EXPECT_EQ(Position(kPopup), Position("MilestonePopups/LandScape/RefRest"));
    EXPECT_EQ(h.Text(std::string(kPopup) + "/Title"), "B");
    // 3.5 s of fade and rest after the hold, and it is gone.
    h.StepSeconds(5.2f);
    EXPECT_FALSE(h.Active(kPopup));
}

TEST_F(Milestones, APopupIconIsShownOnlyForABusinessPosition) {
    struct Case {
        const char* icon;
        bool shown;
    };
    // Icons run from 0 to 9, one per business. Each case replaces the popup of the one before, so
    // "10" following "9" also proves that an icon already shown is hidden again.
    for (const Case& c : {Case{"3", true}, Case{"9", true}, Case{"10", false}, Case{"-1", false}, Case{"x", false}, Case{"", false}}) {
        Send("OnShowPopupUnlocked", engine::Payload(std::vector<std::string>{"T", "t", c.icon}));
        EXPECT_EQ(h.Active(std::string(kPopup) + "/CircleIcon/Icon"), c.shown) << c.icon;
    }
}

TEST_F(Milestones, ADiamondScreenWaitsForItsButtonADoublingScreenClosesItself) {
    // The third string is the kind, which is what the cases below vary.
    auto reward = [this](const char* kind) {
        Send("OnShowGoldPopupReward", engine::Payload(std::vector<std::string>{"All Level 25", "x", kind}));
    };
    reward("DoubleSpeed");
    EXPECT_TRUE(h.Active(kBig));
    EXPECT_TRUE(Manager().hasPopupShow);
    // Just past the two seconds after which a doubling screen closes. The manager's flag must fall
    // with it, as it tells whether a big screen is up.
    h.StepSeconds(2.1f);
    EXPECT_FALSE(h.Active(kBig));
    EXPECT_FALSE(Manager().hasPopupShow);

    reward("Gold");
    // Five times the life of a doubling screen, to show that a diamond screen has no timer of its
    // own.
    h.StepSeconds(10.0f);
    EXPECT_TRUE(h.Active(kBig));
    EXPECT_EQ(h.Text(std::string(kBig) + "/CongratsBigBg/Amount"), "+x");

    // A diamond screen that replaces a doubling screen within its two seconds stays.
    ASSERT_TRUE(h.Click(std::string(kBig) + "/CongratsBigBg/CollectBtn"));
    EXPECT_FALSE(h.Active(kBig));
    reward("ProfitDouble");
    h.StepSeconds(1.0f);
    reward("Gold");
    // The doubling screen's close was due at 2 s and the diamond screen came at 1 s. This runs on
    // to 4 s, so a leftover timer would have fired by now.
    h.StepSeconds(3.0f);
    EXPECT_TRUE(h.Active(kBig));
    EXPECT_TRUE(Manager().hasPopupShow);
}

TEST_F(Milestones, TheCounterReadsZeroWithoutTheKeyAndAfterAPrestige) {
    Store().DeleteKey("TotalUnlocks_MainScene");
    h.Step();
    // A missing key must be shown as 0. The second number is the world's total of milestones.
    EXPECT_EQ(h.Text(std::string(kGallery) + "/Head/Counter"), "0/633");
    Store().Save("TotalUnlocks_MainScene", 12);
    h.Step();
    EXPECT_EQ(h.Text(std::string(kGallery) + "/Head/Counter"), "12/633");
    EXPECT_EQ(h.Text("MainScreen/LandScape/WorldView/Menu/Bar/Entries/Milestones/Counter"), "12/633");
    Send("OnResetTotalMoney");
    h.Step();
    EXPECT_EQ(h.Text(std::string(kGallery) + "/Head/Counter"), "0/633");
    // Saved gives -1 for a missing key, so 0 here means that the reset wrote the counter and
    // didn't just delete it.
    EXPECT_EQ(Saved("TotalUnlocks_MainScene"), 0);
}

// ---- All businesses -----------------------------------------------------------------------

TEST_F(Milestones, AllBusinessesOpenPaysTheFirstDiamondsThenLevelTwentyFiveDoublesEverySpeed) {
    // Kept as a baseline, so the payment is checked as a gain of exactly 10 whatever the wallet
    // held at the start.
    const double diamonds = h.Component<game::MoneyManager>("Managers/MoneyManager").TotalGold;
    AllAt(1);
    h.bus().Clear();
    // Long enough for one look by the all-businesses tracker, and too short for a second row to
    // matter, since all levels are 1.
    h.StepSeconds(0.6f);
    EXPECT_EQ(LastReward(), (std::vector<std::string>{"OPEN ALL BUSINESS", "10", "Gold"}));
    EXPECT_EQ(h.Component<game::MoneyManager>("Managers/MoneyManager").TotalGold, diamonds + 10.0);
    EXPECT_EQ(Saved("GoldUnlock_MainScene"), 1);

    // Nothing more while the diamond screen is up.
    AllAt(30);
    h.StepSeconds(2.0f);
    EXPECT_EQ(Saved("GoldUnlock_MainScene"), 1);
    ASSERT_TRUE(h.Click(std::string(kBig) + "/CongratsBigBg/CollectBtn"));
    h.bus().Clear();
    h.StepSeconds(0.6f);
    EXPECT_EQ(LastReward(), (std::vector<std::string>{"All Level 25", "Profit Speed Doubled", "DoubleSpeed"}));
    for (const auto& code : kCodes) EXPECT_EQ(h.bus().Count("On_UpdateSpeed" + code), 1u) << code;
    EXPECT_EQ(Saved("GoldUnlock_MainScene"), 2);
    // Level 50 waits for the lowest business.
    h.StepSeconds(3.0f);
    EXPECT_EQ(Saved("GoldUnlock_MainScene"), 2);
}

TEST_F(Milestones, TheDiamondsAt1110ComeBeforeTheDoublingAt1100) {
    AllAt(1105);
    // Rows are taken strictly in list order. Row 17 asks for 1110 and row 18 for 1100, so at level
    // 1105 the list stands still although the later row is already met.
    Restart(17, 3);
    h.StepSeconds(2.0f);
    EXPECT_EQ(Saved("GoldUnlock_MainScene"), 17);
    AllAt(1110);
    h.bus().Clear();
    h.StepSeconds(1.0f);
    EXPECT_EQ(LastReward(), (std::vector<std::string>{"All Level 1110", "25", "Gold"}));
    EXPECT_EQ(Saved("GoldUnlock_MainScene"), 18);
    ASSERT_TRUE(h.Click(std::string(kBig) + "/CongratsBigBg/CollectBtn"));
    // With row 17 paid and its screen collected, row 18 follows at the next look with no change of
    // level.
    h.StepSeconds(0.6f);
    EXPECT_EQ(LastReward(), (std::vector<std::string>{"All Level 1100", "Profit x2", "ProfitDouble"}));
    EXPECT_EQ(Saved("GoldUnlock_MainScene"), 19);
}

TEST_F(Milestones, ASecondPrestigeGrantsDoublingsAgainButNoDiamonds) {
    auto& investors = h.Component<game::InvestorManager>("Managers/InvestorManager");
    auto& gold = h.Component<game::UnlockGoldScript>("Unlocks/UnlockGold");
    // The first round pays row 0 in diamonds and the second passes over it unpaid. Each round must
    // still reach the doubling at level 25, because a prestige restarts the granted rows but not
    // the count of paid diamonds.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        investors.OnClaimInvestorsConfirmation("yes");
        h.Step();
        // Set again in each round, after the prestige. Level 30 meets rows 0 and 1 and nothing
        // further.
        AllAt(30);
        h.bus().Clear();
        h.StepSeconds(0.6f);
        if (round == 0) {
            EXPECT_EQ(LastReward()[2], "Gold");
            ASSERT_TRUE(h.Click(std::string(kBig) + "/CongratsBigBg/CollectBtn"));
        } else {
            EXPECT_EQ(h.bus().Count("OnIncrementGold"), 0u);  // row 0 counted, nothing paid
        }
        h.StepSeconds(0.7f);
        EXPECT_EQ(LastReward(), (std::vector<std::string>{"All Level 25", "Profit Speed Doubled", "DoubleSpeed"}));
        // Expected to be 1 in both rounds, so the prestige must clear this tally as well;
        // otherwise the second round would read 2.
        EXPECT_EQ(gold.totalUnlocks_doubleSpeed, 1);
        // Lets the doubling screen close before the next round, since an open one would block the
        // tracker.
        h.StepSeconds(2.1f);
    }
    // One payment over two rounds: row 0 was passed twice and its diamonds were given once.
    EXPECT_EQ(Saved("GoldUnlock_GoldReward_MainScene"), 1);
}

TEST_F(Milestones, TheLastAllBusinessesRowIsGrantedAndEndsTheList) {
    const std::string tag = "GalleryScreen/LandScape/GalleryPanel/Window/Window/Body/Content/Menu/Entry10/Next";
    AllAt(5100);
    // Row 63 is the last of the 64, and six earlier diamond payments make this one the seventh.
    Restart(63, 6);
    h.StepSeconds(0.6f);
    EXPECT_EQ(LastReward(), (std::vector<std::string>{"All Level 5100", "50", "Gold"}));
    EXPECT_EQ(Saved("GoldUnlock_MainScene"), 64);
    EXPECT_FALSE(Shown(tag));
    ASSERT_TRUE(h.Click(std::string(kBig) + "/CongratsBigBg/CollectBtn"));
    h.bus().Clear();
    h.StepSeconds(3.0f);
    // Once the list has ended the tracker stops asking, so not a single check is sent in three
    // seconds.
    EXPECT_EQ(h.bus().Count("OnGoldCheckLevel"), 0u);
}

TEST_F(Milestones, ARestoredCountPastTheEndGrantsNothing) {
    AllAt(9000);
    // 90 granted rows against a list of 64. The tracker must treat this as finished from the load
    // on and keep the saved number rather than cut it down.
    Restart(90, 7);
    EXPECT_FALSE(Shown("GalleryScreen/LandScape/GalleryPanel/Window/Window/Body/Content/Menu/Entry10/Next"));
    h.bus().Clear();
    h.StepSeconds(3.0f);
    EXPECT_EQ(h.bus().Count("OnGoldCheckLevel"), 0u);
    EXPECT_EQ(Saved("GoldUnlock_MainScene"), 90);
    // The gallery page reads no row past the end either.
    OpenGallery();
    ASSERT_TRUE(h.Click(std::string(kGallery) + "/Content/Menu/Entry10"));
    // Block63 is the last block of the page. It reads as reached, with the count of 90 held to the
    // blocks that exist.
    EXPECT_TRUE(h.Active(std::string(kGallery) + "/Content/Pages/Page10/Scroll/Grid/Block63/Reached"));
}

// ---- The diamonds table -------------------------------------------------------------------

std::string ReadSource(const char* path) {
    // Opened in binary, so the parser gets the bytes as stored. A file that can't be opened yields
    // no text and no error here; the callers' ASSERT on the parse result has to catch it.
    std::ifstream in(std::filesystem::path(IDLE_SOURCE_DIR) / path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// MainScene pays at its seven markers, in list order, a little more each time.
TEST(MilestoneTables, MainScenePaysAtEachMarkerOfItsAllBusinessesList) {
    auto diamonds = scenes::MilestoneDiamonds::Parse(ReadSource("data/milestones/diamonds.json"), "diamonds.json");
    ASSERT_TRUE(diamonds.ok()) << diamonds.message();
    // A reference into the parsed result, which must stay alive while it is used. A missing world
    // makes at() throw and fails the test.
    const auto& world = diamonds->worlds.at("MainScene");
    auto catalogue = game::MilestoneCatalogue::Parse(ReadSource("data/milestones/catalogue.json"), "catalogue.json");
    ASSERT_TRUE(catalogue.ok()) << catalogue.message();
    // The levels of the diamond rows, collected in list order and left unsorted, because payments
    // are matched to markers by position. A reordered list in the catalogue must be mirrored in
    // the diamonds table.
    std::vector<int32_t> markers;
    for (const auto& row : catalogue->List(game::MilestoneFamily::Earth, 11)) {
        if (game::KindOf(row) == game::MilestoneKind::DiamondMarker) markers.push_back(static_cast<int32_t>(row.level));
    }
    EXPECT_EQ(world.levels, markers);
    ASSERT_EQ(world.amounts.size(), markers.size());
    // Neighbouring amounts may be equal but may not fall, so a positive first amount makes the
    // rest positive too.
    EXPECT_TRUE(std::is_sorted(world.amounts.begin(), world.amounts.end()));
    EXPECT_GT(world.amounts.front(), 0);
}

TEST(MilestoneTables, BrokenTablesNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // From the outside in: the document, the world's entry, a missing list, a bad number inside a
    // list, and two lists of different length. Messages are compared whole, so any change of
    // wording must be made here too.
    const Case cases[] = {
        {"[1]", "d.json: must hold one JSON object"},
        {R"({"MainScene": 3})", "d.json: field \"MainScene\" must be an object"},
        {R"({"MainScene": {"levels": [1]}})", "d.json: field \"MainScene.diamonds\" is missing"},
        {R"({"MainScene": {"levels": [1, -4], "diamonds": [1, 2]}})",
         "d.json: field \"MainScene.levels\" must hold whole numbers from 0 to 2147483647"},
        {R"({"MainScene": {"levels": [1, 2], "diamonds": [5]}})", "d.json: field \"MainScene.diamonds\" must have one amount per level"},
    };
    for (const Case& c : cases) {
        auto parsed = scenes::MilestoneDiamonds::Parse(c.json, "d.json");
        ASSERT_FALSE(parsed.ok()) << c.json;
        EXPECT_EQ(parsed.message(), c.message);
    }
}

// A broken lists file is named in the log and the world plays on without milestones.
TEST(MilestoneTables, ABrokenListsFileLeavesTheMilestonesOutAndTheWorldPlays) {
    // The process id keeps test runs that happen side by side out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("idle-milestones-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // The complete data set is copied so that the lists file overwritten next is the one
    // difference from the real data.
    std::filesystem::copy(std::filesystem::path(IDLE_SOURCE_DIR) / "data", folder, std::filesystem::copy_options::recursive);
    // Holds the first list and lacks the second, which is the one the error must name. The stream
    // is a temporary, so the file is flushed and closed at the end of this statement, before
    // anything reads it.
    std::ofstream(folder / "milestones" / "catalogue.json", std::ios::trunc) << R"({"earthUnlocks_1": [[25, 1, 2]]})";
    std::vector<std::string> errors;
    auto previous = engine::Log::SetSink([&errors](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    const char* before = std::getenv("IDLE_DATA_DIR");
    // Copied into a string because the pointer from getenv may no longer be valid after the setenv
    // that follows.
    const std::string old = before ? before : "";
    ::setenv("IDLE_DATA_DIR", folder.c_str(), 1);
    {
        // Created after the variable is set and destroyed at the end of this block, so the engine
        // is gone before the variable, the log sink and the folder are put back.
        harness::Harness h(RegisterAllScenes);
        h.Load("MainScene");
        EXPECT_EQ(h.Find("Unlocks"), nullptr);
        EXPECT_EQ(h.Find("Managers/UnlockManager"), nullptr);
        // Pays for the purchase below. The card must still go from level 1 to 2 with no trackers
        // listening.
        h.engine().GetBus().Send("OnIncrementMoney", engine::Payload(1e6));
        h.Step(3);
        EXPECT_TRUE(h.Click("Generators/LandScape/Miner/upBtn"));
        EXPECT_EQ(h.store().Load("btnName_Miner?tag=Level", 0), 2);
        h.StepSeconds(4.0f);
    }
    // An unset variable and an empty one are treated alike: both end up unset.
    if (old.empty()) ::unsetenv("IDLE_DATA_DIR");
    else ::setenv("IDLE_DATA_DIR", old.c_str(), 1);
    engine::Log::SetSink(previous);
    std::filesystem::remove_all(folder);
    // Comes after the clean-up on purpose, since a failed ASSERT returns at once and would
    // otherwise leave the variable and the sink changed for later tests. It also guards errors[0].
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("milestones left out: "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("catalogue.json: field \"earthUnlocks_2\" is missing"), std::string::npos) << errors[0];
}

// ---- The gallery --------------------------------------------------------------------------

TEST_F(Milestones, TheGalleryShowsEachBusinessPageFromTheSave) {
    // Level 120 grants 25, 50 and 100. Blocks 0 to 2 are therefore reached, and Block3, for level
    // 200, is the open one that the Next panel describes.
    Reach("Miner", 120);
    OpenGallery();
    EXPECT_TRUE(h.Active("GalleryScreen/LandScape/GalleryPanel"));
    const std::string page = std::string(kGallery) + "/Content/Pages/Page0";
    EXPECT_EQ(h.Text(page + "/Scroll/Grid/Block2/Text"), "100");
    EXPECT_TRUE(h.Active(page + "/Scroll/Grid/Block2/Reached"));
    EXPECT_FALSE(h.Active(page + "/Scroll/Grid/Block3/Reached"));
    EXPECT_TRUE(h.Active(page + "/Scroll/Grid/Block3/Open"));
    EXPECT_EQ(h.Text(page + "/Next/Level"), "200");
    EXPECT_EQ(h.Text(page + "/Next/Reward"), "x2");
    EXPECT_EQ(Tracker(0).numLevelUnlocked, 3);

    // A block's tap names its level, the business and the next reward.
    ASSERT_TRUE(h.Click(page + "/Scroll/Grid/Block6"));
    // "Double" is the pending x2 of level 200. The tapped block supplies the level 500, whose own
    // reward is x4.
    EXPECT_EQ(h.Text(std::string(kGallery) + "/Head/Sub"), "Level 500 - Shoeshine Stand Profit Double");
    // Entry10 follows the ten businesses and opens the page of the all-businesses list. The page
    // shown before must be hidden.
    ASSERT_TRUE(h.Click(std::string(kGallery) + "/Content/Menu/Entry10"));
    EXPECT_TRUE(h.Active(std::string(kGallery) + "/Content/Pages/Page10"));
    EXPECT_FALSE(h.Active(page));
    ASSERT_TRUE(h.Click(std::string(kGallery) + "/Content/Pages/Page10/Scroll/Grid/Block0"));
    EXPECT_EQ(h.Text(std::string(kGallery) + "/Head/Sub"), "Level 1 - All Business 10 Diamonds");
    // Another screen closes it.
    ASSERT_TRUE(h.Click("MainScreen/LandScape/WorldView/MenuBtn"));
    ASSERT_TRUE(h.Click("MainScreen/LandScape/WorldView/Menu/Bar/Entries/Stats"));
    EXPECT_FALSE(h.Active("GalleryScreen/LandScape/GalleryPanel"));
}

}  // namespace

}  // namespace scenes_test
