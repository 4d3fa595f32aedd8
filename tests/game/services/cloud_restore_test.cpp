// The restore of the staged cloud copy into the save, and the one reload that follows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/save/save_store.h"
#include "start_up_road.h"

namespace game_test {

namespace {

// The record holds the awkward cases on purpose: an amount that can't be read, no claim amount,
// two tutorial flags where the device has fourteen, two of the ten generators, and a generator at
// level 0 that has a manager.
constexpr const char* kRecord = R"({"UserId":"scripted-uid","Gold":250,"DateSave":"2026-01-01 09:00:00 AM",
  "TutorialTrigger":{"Tutorial_0":"True","Tutorial_1":"False"},
  "CryptoMainScene":{"UserCash":"5000","TotalProgrammers":"12","TotalReset":3,"TotalSeasonEarning":"NaN",
    "CashUpgradeList":{"CashUpgrade_0":"True","CashUpgrade_1":"False"},
    "Generators":{"Generator_1":{"Manager":true,"Accountant":false,"Level":0},"Generator_2":{"Manager":false,"Accountant":true,"Level":4}}}})";

struct CloudRestore : ::testing::Test, game_test::Road {
    int splashLoads = 0;
    CloudRestore() {
        // This splash scene is empty and just counts its loads. The start-up therefore doesn't run
        // again, and the restored save can be examined as it was written.
        h.Register("SplashScreen", [this](engine::Scene&) { ++splashLoads; });
    }
};

TEST_F(CloudRestore, WritesTheStagedCopyInTheFrameThatReloadsTheGame) {
    h.platform().database().Put("users/scripted-uid/android", kRecord);
    // A local value for the member that is "NaN" in the record, to show that it isn't overwritten
    // with zero.
    h.store().Save("TotalSeasonEarning_MainScene", 77.0);
    std::vector<bool> local(14, true);
    local[11] = false;  // a finished tutorial would settle the question before any staging
    h.store().Save("TotalTutorial", local);
    Start("ok");
    ASSERT_TRUE(h.StepUntil([this] { return !enteredAt.empty(); }, 2000));
    h.Step(2);
    ASSERT_TRUE(cloud().stagedFromCloud());
    // Stands for the player's choice to load the copy. The restore doesn't happen in this call but
    // about half a second later, between the two steps below.
    h.engine().GetBus().Send("OnLoadFirebaseDatabase", engine::Payload(0));
    EXPECT_EQ(h.bus().Count("OnFirebaseDatabaseGenerator"), 1u) << "the cards stop at once";
    h.store().Save("TotalMoney_MainScene", 1.0);  // a payout in the wait is lost
    h.StepSeconds(0.4f);
    // The question may count as settled only together with the restored values. Were the key
    // written earlier, leaving during the wait would lose the offer.
    EXPECT_FALSE(h.store().Exists("OnShowRestorDataPopup"));
    EXPECT_EQ(splashLoads, 0);
    h.StepSeconds(0.2f);
    EXPECT_EQ(splashLoads, 1);
    engine::SaveStore& s = h.store();
    EXPECT_TRUE(s.Exists("OnShowRestorDataPopup"));
    EXPECT_EQ(s.Load("TotalGold", 0.0), 250.0);
    EXPECT_EQ(s.Load("TotalMoney_MainScene", 0.0), 5000.0);
    EXPECT_EQ(s.Load("TotalAngel_MainScene", 0.0), 12.0);
    EXPECT_EQ(s.Load("TotalResetMainScene", int32_t{0}), 3);
    EXPECT_EQ(s.Load("TotalSeasonEarning_MainScene", 0.0), 77.0) << "an unreadable amount keeps its key";
    EXPECT_FALSE(s.Exists("TotalAngelClaim_MainScene")) << "an absent member keeps its key";
    // The record sets positions 0 and 1, so position 1 turns false. The rest, including the
    // unfinished 11, stay as they were on the device.
    std::vector<bool> tutorial = local;
    tutorial[1] = false;
    EXPECT_EQ(s.Load("TotalTutorial", std::vector<bool>{}), tutorial) << "absent positions keep this device's flags";
    EXPECT_EQ(s.Load("UpgradeList_MainScene", std::vector<bool>{}), (std::vector<bool>{true, false}));
    struct Gen {
        const char* code;
        int32_t level;
        bool manager, accountant, status;
    };
    // Generator_1 has level 0 in the record but is expected at level 1, while Generator_2 keeps
    // its 4. Both are expected with their status set.
    for (const Gen& g : {Gen{"Miner", 1, true, false, true}, Gen{"ETH", 4, false, true, true}}) {
        SCOPED_TRACE(g.code);
        const std::string file = std::string("btnName_") + g.code + "?tag=";
        EXPECT_EQ(s.Load(file + "Level", int32_t{-1}), g.level);
        // The default is the opposite of the expected flag, as -1 is for the numbers, so a key
        // that was never written fails the check instead of passing by chance.
        EXPECT_EQ(s.Load(file + "HasManager", !g.manager), g.manager);
        EXPECT_EQ(s.Load(file + "HasAccountant", !g.accountant), g.accountant);
        EXPECT_EQ(s.Load(file + "Status", !g.status), g.status);
        EXPECT_EQ(s.Load(file + "Unlocked", int32_t{-1}), 0);
    }
    EXPECT_FALSE(s.Exists("btnName_DodgeCoin?tag=Level")) << "a generator the record lacks is left alone";
    // Waits several times the delay of the restore, to show that the reload isn't repeated.
    h.StepSeconds(2.0f);
    EXPECT_EQ(splashLoads, 1);
}

}  // namespace

}  // namespace game_test
