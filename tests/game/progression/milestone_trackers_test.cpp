// The milestone trackers on lists made for the case: markers in a business's list, repeated
// levels, a one-row all-businesses list and a world short of businesses.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/save/save_store.h"
#include "game/economy/main_generator_script.h"
#include "game/economy/money_manager.h"
#include "game/progression/milestone_catalogue.h"
#include "game/progression/unlock_gold_script.h"
#include "game/progression/unlock_manager.h"
#include "game/progression/unlock_master_scripts.h"
#include "game/progression/unlock_sript.h"
#include "harness/harness.h"

namespace game_test {
using namespace game;
namespace {

// Ten businesses is the number the all-businesses row needs; the test with nine of them gets no
// grant.
const std::vector<std::string> kTen = {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9"};

// Every list one plain row, but for the lists given.
std::shared_ptr<const MilestoneCatalogue> Lists(const std::map<std::string, std::string>& lists) {
    // Writes a whole catalogue as JSON text and sends it through the real parser. Fields not named
    // in `lists` get one row at level 1000, beyond any level these tests reach, so they grant
    // nothing. A key must equal FieldName's result, or it is passed over and the plain row is
    // used.
    std::string json = "{";
    for (MilestoneFamily family : MilestoneCatalogue::kFamilies) {
        for (int k = 1; k <= 11; ++k) {
            const std::string field = MilestoneCatalogue::FieldName(family, k);
            if (json.size() > 1) json += ",";
            const auto it = lists.find(field);
            json += "\"" + field + "\":" + (it != lists.end() ? it->second : "[[1000,0,3]]");
        }
    }
    auto parsed = MilestoneCatalogue::Parse(json + "}", "test.json");
    EXPECT_TRUE(parsed.ok()) << parsed.message();
    return std::make_shared<const MilestoneCatalogue>(parsed ? parsed.value() : MilestoneCatalogue{});
}

// Builds a small scene with its own harness and store, so each test starts from fresh saves. The
// constructor registers the scene, saves the starting levels and only then loads it.
class TrackerWorld {
public:
    TrackerWorld(std::shared_ptr<const MilestoneCatalogue> catalogue, std::vector<std::string> codes = kTen,
                 std::vector<int32_t> diamondLevels = {}, std::vector<int32_t> diamonds = {}) {
        // The builder captures by value, so it holds its own copies of the arguments and does not
        // depend on the constructor's locals.
        h.Register("MainScene", [=](engine::Scene& s) {
            engine::SceneObject& managers = s.CreateObject("Managers");
            auto& wallet = managers.AddChild("MoneyManager").AddComponent<MoneyManager>();
            wallet.worldName = "MainScene";
            auto& generators = s.CreateObject("Generators").AddComponent<MainGeneratorScript>();
            generators.genNames_Code = codes;
            generators.genNamesString = codes;
            generators.genIcons = std::vector<std::string>(codes.size(), "I");
            auto& master = s.CreateObject("Master").AddComponent<UnlockMasterScripts>();
            master.mainName = generators.GetHandle<MainGeneratorScript>();
            master.catalogue = catalogue;
            // Only the first two businesses, A0 and A1, get a tracker. Calling Reach for another
            // code saves its level, but no tracker for that business exists here.
            for (size_t i = 0; i < 2; ++i) {
                auto& tracker = s.CreateObject("Unlock_" + std::to_string(i)).AddComponent<UnlockSript>();
                tracker.masterScript = master.GetHandle<UnlockMasterScripts>();
                tracker.moneymanager = wallet.GetHandle<MoneyManager>();
                tracker.mainGen = generators.GetHandle<MainGeneratorScript>();
                tracker.num_generator = static_cast<int32_t>(i);
            }
            auto& gold = s.CreateObject("Gold").AddComponent<UnlockGoldScript>();
            gold.masterScript = master.GetHandle<UnlockMasterScripts>();
            gold.moneymanager = wallet.GetHandle<MoneyManager>();
            gold.mainGen = generators.GetHandle<MainGeneratorScript>();
            gold.numLevelGoldReward = diamondLevels;
            gold.numGoldReward = diamonds;
            managers.AddChild("UnlockManager").AddComponent<UnlockManager>();
        });
        // Zeros are saved before the scene loads, so every business has a level on record. A
        // business without one holds back the all-businesses row, as the last test shows.
        for (const auto& code : codes) {
            h.store().Save("btnName_" + code + "?tag=Level", 0);
            h.store().Save("btnName_" + code + "?tag=Unlocked", 0);
        }
        h.Load("MainScene");
    }
    // The level must be saved before the message goes out: the payload is 0 and does not carry it,
    // so it can only be found in the store. Tests read the results right after this call, without
    // stepping time.
    void Reach(const std::string& code, int level) {
        h.store().Save("btnName_" + code + "?tag=Level", level);
        h.engine().GetBus().Send("On" + code + "CheckLevel", engine::Payload(0));
    }
    // A key that was never saved gives -1, which keeps it apart from a saved 0.
    int Saved(const std::string& key) { return h.store().Load(key, -1); }

    harness::Harness h;
};

TEST(MilestoneTrackers, AMarkerInABusinessListIsCountedWithoutAWord) {
    TrackerWorld w(Lists({{"earthUnlocks_1", "[[10,1,2],[20,22,911],[30,0,3]]"}}));
    w.Reach("A0", 10);
    // Level 10 grants the speed row, which may send messages of its own. Clearing the record
    // leaves only what the marker at 20 causes. Level 25 passes that marker but not the row at 30,
    // hence the count of 2.
    w.h.bus().Clear();
    w.Reach("A0", 25);
    EXPECT_EQ(w.Saved("btnName_A0?tag=Unlocked"), 2);
    EXPECT_EQ(w.Saved("TotalUnlocks_MainScene"), 2);
    EXPECT_EQ(w.h.bus().Count("OnShowPopupUnlocked"), 0u);
    EXPECT_EQ(w.h.bus().Count("OnParticle"), 0u);
    EXPECT_EQ(w.h.bus().Count("On_UpdateSpeedA0"), 0u);
}

TEST(MilestoneTrackers, ALevelListedTwiceGrantsItsFirstRowTwice) {
    TrackerWorld w(Lists({{"earthUnlocks_2", "[[10,3,2],[40,2,5],[40,2,7],[90,0,2]]"}}));
    // One jump to 50 passes three rows: the one at 10 and both at 40. The saved count is therefore
    // 3, while the factor sent is 5 twice and never 7.
    w.Reach("A1", 50);
    std::vector<double> factors;
    for (const auto& r : w.h.bus().Sent("On_UnlockedMultiplier_A1")) factors.push_back(*r.payload.AsDouble());
    EXPECT_EQ(factors, (std::vector<double>{5.0, 5.0}));
    EXPECT_EQ(w.Saved("btnName_A1?tag=Unlocked"), 3);
    // A profit row for another business names it, and a code that names nobody is sent as it is.
    w.Reach("A1", 90);
    // The row at 90 has code 0, so the multiplier goes to A0 although it stands in A1's list. It
    // is also the last row, after which the tracker is marked done.
    EXPECT_EQ(w.h.bus().Count("On_UnlockedMultiplier_A0"), 1u);
    EXPECT_TRUE(w.h.Find("Unlock_1")->GetComponent<UnlockSript>()->OnDoneUnlock);
}

// The all-businesses poll grants every row, the last one too.
TEST(MilestoneTrackers, AOneRowAllBusinessesListGrantsItsRow) {
    TrackerWorld w(Lists({{"earthUnlocks_11", "[[5,22,911]]"}}), kTen, {5}, {40});
    // The levels are written straight to the store with no message, so the grant can only come
    // from the timed poll, within 0.6 seconds.
    for (const auto& code : kTen) w.h.store().Save("btnName_" + code + "?tag=Level", 5);
    w.h.StepSeconds(0.6f);
    EXPECT_EQ(w.Saved("GoldUnlock_MainScene"), 1);
    const auto* paid = w.h.bus().Last("OnIncrementGold");
    ASSERT_NE(paid, nullptr);
    // The 40 comes from the diamonds given to the world for level 5, not from the row's own value,
    // 911.
    EXPECT_EQ(paid->payload.AsDouble(), 40.0);
    // With its only row granted, the list is finished. Three more seconds must bring no further
    // grant message.
    w.h.bus().Clear();
    w.h.StepSeconds(3.0f);
    EXPECT_EQ(w.h.bus().Count("OnGoldCheckLevel"), 0u);
}

TEST(MilestoneTrackers, AWorldShortOfTenBusinessesGrantsNoAllBusinessesRow) {
    const std::vector<std::string> nine(kTen.begin(), kTen.end() - 1);
    TrackerWorld w(Lists({{"earthUnlocks_11", "[[5,21,2]]"}}), nine);
    for (const auto& code : nine) w.h.store().Save("btnName_" + code + "?tag=Level", 50);
    // Level 50 is far above the row's 5, and two seconds is well over the 0.6 that suffices
    // elsewhere, so only the missing tenth business can hold the row back.
    w.h.StepSeconds(2.0f);
    EXPECT_EQ(w.h.bus().Count("OnGoldCheckLevel"), 0u);
    EXPECT_EQ(w.Saved("GoldUnlock_MainScene"), 0);
}

TEST(MilestoneTrackers, ABusinessNeverSavedHoldsBackTheAllBusinessesRow) {
    TrackerWorld w(Lists({{"earthUnlocks_11", "[[5,21,2]]"}}));
    for (const auto& code : kTen) w.h.store().Save("btnName_" + code + "?tag=Level", 50);
    // This removes A4's saved level while the other nine stay at 50. Missing is not the same as 0
    // here, and the row waits for it.
    w.h.store().DeleteFile("btnName_A4");
    w.h.StepSeconds(2.0f);
    EXPECT_EQ(w.Saved("GoldUnlock_MainScene"), 0);
    // Writing A4's level back is enough: the row is granted at the next poll, with no reload of
    // the scene.
    w.h.store().Save("btnName_A4?tag=Level", 50);
    w.h.StepSeconds(0.6f);
    EXPECT_EQ(w.Saved("GoldUnlock_MainScene"), 1);
}

}  // namespace
}  // namespace game_test
