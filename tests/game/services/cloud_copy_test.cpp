// The cloud record: its texts, the mirror a save writes, when it is uploaded, and what a value of
// the player's node stages.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "game/services/cloud_record.h"
#include "start_up_road.h"

namespace game_test {

namespace {

namespace record = game::cloud_record;
using game_test::Road;

// Reads in binary so that the text can be compared byte for byte with the uploaded one. A file
// that can't be opened gives an empty text, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Amounts are stored as text, so a save written on one device must read the same on a device with
// another decimal mark. The comparison is exact, which means the text has to carry enough digits
// to give back the same double.
TEST(CloudRecord, AmountsRoundTripInAnyCultureAndUnreadableOnesAreAbsent) {
    const engine::Culture german = engine::Culture::German();
    for (const double value : {1e300, 0.1, 123456789012345.0, -2.5, 0.0}) {
        const engine::Json text = record::AmountText(value);
        EXPECT_EQ(record::ReadAmount(&text, german), value) << text;
        EXPECT_EQ(record::ReadAmount(&text, engine::Culture::Invariant()), value) << text;
    }
    EXPECT_EQ(record::AmountText(0.1), "0.1") << "written the same on every device";
    struct Case {
        engine::Json member;
        std::optional<double> read;
    };
    // Read in the German culture, both "0,1" and the "0.1" above must give 0.1, and a plain JSON
    // number is accepted too. What is not a finite number is absent instead of zero, so a caller
    // can tell a damaged amount from an empty purse.
    const std::vector<Case> cases = {
        {"0,1", 0.1},  // an older German device's text
        {"1E+300", 1e300},
        {5, 5.0},
        {"NaN", std::nullopt},
        {"∞", std::nullopt},
        {"1e400", std::nullopt},
        {"cash", std::nullopt},
        {engine::Json::array(), std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(record::ReadAmount(&c.member, german), c.read) << c.member.dump();
    // A null pointer stands for a member the record lacks and reads as absent too.
    EXPECT_EQ(record::ReadAmount(nullptr, german), std::nullopt);
}

TEST(CloudRecord, OnlyAnObjectWithAUserIdIsARecord) {
    struct Case {
        std::optional<std::string> value;
        bool record;
    };
    // A missing node, JSON that doesn't parse and JSON of another shape are all simply no record.
    // The last case shows that the UserId has to be present but need not be text.
    const std::vector<Case> cases = {
        {std::nullopt, false},
        {"null", false},
        {"{}", false},
        {R"({"UserName":"x"})", false},
        {"[1]", false},
        {"{broken", false},
        {R"({"UserId":"u"})", true},
        {R"({"UserId":5})", true},
    };
    for (const Case& c : cases) EXPECT_EQ(record::ReadNode(c.value).hasRecord, c.record) << c.value.value_or("<none>");
}

TEST(CloudRecord, StagingTakesTheCloudsProgressAndKeepsTheRest) {
    const game::CloudRecordNames names;
    engine::Json mirror = record::Creation(names);
    // The cloud value below has no such member, so finding it after staging proves that the
    // mirror's own members survive.
    mirror["IAP_Purchase"] = engine::Json::object();
    const engine::Json cloud = engine::Json::parse(R"({"UserId":"u","UserName":"Other","Gold":"250","DateSave":"2026-01-01 09:00:00 AM",
        "OpenResort":"2","CryptoMainScene":{"UserCash":"5000"},"TutorialTrigger":{"Tutorial_0":"True"},"ActiveBoostData":[1]})");
    const record::Staged staged = record::Stage(mirror, cloud, names, engine::Culture::Invariant());
    EXPECT_TRUE(staged.homeFromCloud);
    // Gold arrives as the text "250" and is staged as a number, while OpenResort and the nested
    // objects are taken over as they are.
    EXPECT_EQ(staged.record["Gold"], 250.0);
    EXPECT_EQ(staged.record["OpenResort"], "2");
    EXPECT_FALSE(staged.record.contains("OpenOldSchool"));
    EXPECT_EQ(staged.record["CryptoMainScene"], cloud["CryptoMainScene"]);
    EXPECT_EQ(staged.record["TutorialTrigger"], cloud["TutorialTrigger"]);
    EXPECT_EQ(staged.record["ActiveBoostData"], cloud["ActiveBoostData"]);
    // The cloud's identity and date must not enter the staged record. CloudDateSave() offers the
    // date separately.
    for (const char* kept : {"UserId", "UserName", "DateSave"}) EXPECT_FALSE(staged.record.contains(kept)) << kept;
    EXPECT_TRUE(staged.record.contains("IAP_Purchase"));
    EXPECT_EQ(record::Chips(staged.record, names, engine::Culture::Invariant()), 250.0);
    EXPECT_EQ(record::Cash(staged.record, names, engine::Culture::Invariant()), 5000.0);

    // The home world counts as coming from the cloud if it is an object. Here it is a text, so the
    // flag stays false and the cash reads as 0 instead of failing.
    const record::Staged bare = record::Stage(mirror, engine::Json::parse(R"({"UserId":"u","CryptoMainScene":"not an object"})"), names,
                                              engine::Culture::Invariant());
    EXPECT_FALSE(bare.homeFromCloud);
    EXPECT_EQ(record::Cash(bare.record, names, engine::Culture::Invariant()), 0.0);
}

// Kept apart from the fixture below so that the table tests can build a fresh run for each case,
// with its own save, database and clock.
struct CloudRoad : Road {
    engine::SaveStore& store() { return h.store(); }
    std::string Node() {
        auto value = h.platform().database().Peek("users/scripted-uid/android");
        return value.value_or("<missing>");
    }
    // Counts all writes to the database, including a test's own Put, so a test that fills the node
    // first starts from 1.
    int Uploads() { return h.platform().database().writes(); }
    // Signed in and in "MainScene" after about 4 s; the save timer runs from the sign-in.
    void Enter(const char* word = "ok") {
        Start(word);
        // A failed ASSERT leaves this helper but not the test that called it, so later failures of
        // that test may just follow from this one.
        ASSERT_TRUE(h.StepUntil([this] { return !enteredAt.empty(); }, 2000));
        h.Step(2);
    }
};

struct CloudCopyTest : ::testing::Test, CloudRoad {};

TEST_F(CloudCopyTest, ASaveWritesTheWholeHomeWorldInTheOrderTheStepsAddIt) {
    // Settles the restore question. Without this key the save would still write the mirror, but
    // nothing would be uploaded.
    store().Save("OnShowRestorDataPopup", int32_t{1});
    store().Save("TotalGold", 25.0);
    store().Save("TotalMoney_MainScene", 1234.5);
    store().Save("TotalAngel_MainScene", 7.0);
    store().Save("TotalResetMainScene", int32_t{2});
    store().Save("btnName_Miner?tag=Level", int32_t{3});
    store().Save("btnName_Miner?tag=HasManager", true);
    store().Save("btnName_ETH?tag=HasAccountant", true);
    store().Save("UpgradeList_MainScene", std::vector<bool>{true, false});
    store().Save("OpenOldSchool", 5.0f);
    Enter();
    // Entering takes about 4 s, so this stops near 11.5 s: after the tick at 11 s has written the
    // mirror and before the upload at 14 s.
    h.StepSeconds(7.5f);  // past the first tick, 10 s after the connection about 1 s in
    const std::string mirror = ReadFile(h.dataFolder() / "GameData_Zedorav.json");
    engine::Json json = engine::Json::parse(mirror);
    std::vector<std::string> members;
    // The members are listed in the order they stand in the file, so this checks the order in
    // which the save's steps add them as well as their names.
    for (auto it = json.begin(); it != json.end(); ++it) members.push_back(it.key());
    EXPECT_EQ(members, (std::vector<std::string>{"CryptoMainScene", "UserId", "UserName", "Gold", "DateSave", "OpenResort", "OpenOldSchool",
                                                 "TutorialTrigger"}));
    EXPECT_EQ(json["UserId"], "scripted-uid");
    EXPECT_EQ(json["Gold"], 25.0);
    EXPECT_EQ(json["OpenResort"], "0");
    EXPECT_EQ(json["OpenOldSchool"], "");
    EXPECT_TRUE(std::regex_match(json["DateSave"].get<std::string>(), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d (AM|PM))")));
    EXPECT_EQ(json["TutorialTrigger"], engine::Json::object());
    const engine::Json& home = json["CryptoMainScene"];
    // The home world's amounts are texts without needless decimals, so 7.0 becomes "7", whereas
    // Gold above is a JSON number.
    EXPECT_EQ(home["UserCash"], "1234.5");
    EXPECT_EQ(home["TotalProgrammers"], "7");
    EXPECT_EQ(home["TotalProgrammersClaim"], "0");
    // Checked separately because the comparison with 2 would also accept 2.0.
    EXPECT_TRUE(home["TotalReset"].is_number_integer());
    EXPECT_EQ(home["TotalReset"], 2);
    // Miner is written as Generator_1 and ETH as Generator_2. Keys that were never saved become
    // false or level 0, and all ten generators are written although two have saved values.
    EXPECT_EQ(home["Generators"]["Generator_1"], engine::Json::parse(R"({"Manager":true,"Accountant":false,"Level":3})"));
    EXPECT_EQ(home["Generators"]["Generator_2"], engine::Json::parse(R"({"Manager":false,"Accountant":true,"Level":0})"));
    EXPECT_EQ(home["Generators"].size(), 10u);
    // A list of flags becomes an object of "True" and "False" texts named by position. A list with
    // no key in the save, like the programmers' one, is left out altogether.
    EXPECT_EQ(home["CashUpgradeList"], engine::Json::parse(R"({"CashUpgrade_0":"True","CashUpgrade_1":"False"})"));
    EXPECT_FALSE(home.contains("ProgrammersUpgradeList"));
    EXPECT_EQ(Node(), "<missing>") << "uploaded only 3 s after the save";
    // Now at about 14.5 s, past the upload. The node must hold the very text of the mirror file.
    h.StepSeconds(3.0f);
    EXPECT_EQ(Node(), mirror);
}

TEST_F(CloudCopyTest, UploadsOnlyInTheMainSceneSignedInAndOnceTheQuestionIsSettled) {
    struct Case {
        const char* name;
        const char* signIn;
        const char* scene;
        bool settled;
        bool reports, uploads;
    };
    // Reports and uploads are expected separately because the unsettled case splits them: its
    // timer ticks and reports, but the copy stays on the device. Without a sign-in or outside the
    // main scene there isn't even a tick.
    const std::vector<Case> cases = {
        {"settled", "ok", "MainScene", true, true, true},
        {"unsettled", "ok", "MainScene", false, true, false},
        {"signed out", "refused", "MainScene", true, false, false},
        {"another world", "ok", "Las Vegas", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloudRoad run;
        if (c.settled) run.store().Save("OnShowRestorDataPopup", int32_t{1});
        run.Enter(c.signIn);
        // The other world is loaded well before the first tick at 11 s, so no report from the main
        // scene can slip into this case.
        if (std::string(c.scene) != "MainScene") run.h.Load(c.scene);
        // Runs to about 34 s, which covers the ticks at 11 and 24 s and the uploads that follow
        // them.
        run.h.StepSeconds(30.0f);
        EXPECT_EQ(run.h.bus().Count("OnFirebaseReport") > 0, c.reports);
        EXPECT_EQ(run.Uploads() > 0, c.uploads);
    }
}

TEST_F(CloudCopyTest, UploadsEveryThirteenSecondsAndThreeSecondsAfterAReturn) {
    store().Save("OnShowRestorDataPopup", int32_t{1});
    Enter();
    // Connected about 1 s in: ticks at 11, 24, 37 s, each uploaded 3 s later.
    const float connectedAt = h.engine().GetTime().time() - 3.0f;
    // Times are given from the connection and stepped to as absolute points, so rounding to whole
    // frames doesn't add up over the calls. The first tick is 10 s after the connection and its
    // upload at 13 s; the next pair is at 23 and 26 s.
    auto until = [&](float at) { h.StepSeconds(connectedAt + at - h.engine().GetTime().time()); };
    until(12.9f);
    EXPECT_EQ(Uploads(), 0);
    until(13.2f);
    EXPECT_EQ(Uploads(), 1);
    until(25.9f);
    EXPECT_EQ(Uploads(), 1);
    until(26.2f);
    EXPECT_EQ(Uploads(), 2);
    // The return saves at once and uploads 3 s later, at about 29.2 s. The timer's own next upload
    // isn't due until 39 s, so the third write can only come from the return.
    h.Pause();
    h.Resume();
    h.StepSeconds(2.8f);
    EXPECT_EQ(Uploads(), 2);
    h.StepSeconds(0.3f);
    EXPECT_EQ(Uploads(), 3);
}

TEST_F(CloudCopyTest, TheNodesValueIsStagedWhileTheQuestionIsOpen) {
    // The node is filled before the sign-in so that the first read after connecting finds it. The
    // settled key is left unset, which is what lets the value be staged.
    h.platform().database().Put(
        "users/scripted-uid/android",
        R"({"UserId":"scripted-uid","Gold":"250","DateSave":"2026-01-01 09:00:00 AM","CryptoMainScene":{"UserCash":"9000"}})");
    Enter();
    ASSERT_TRUE(cloud().nodeAnswered());
    EXPECT_TRUE(cloud().hasExistingData);
    EXPECT_TRUE(cloud().stagedFromCloud());
    EXPECT_EQ(cloud().FirebaseDataChips(), 250.0);
    EXPECT_EQ(cloud().FirebaseDataCash(), 9000.0);
    EXPECT_EQ(cloud().CloudDateSave(), "2026-01-01 09:00:00 AM");
    EXPECT_EQ(Uploads(), 1) << "only the test's own write: nothing is uploaded while the question is open";
}

TEST_F(CloudCopyTest, AnEmptyNodeIsNoDataAndABrokenMirrorIsSetAsideAndRebuilt) {
    {
        // The inner block closes the stream, so the broken text is on disk before the game reads
        // the file.
        std::ofstream broken(h.dataFolder() / "GameData_Zedorav.json");
        broken << "{not json";
    }
    store().Save("OnShowRestorDataPopup", int32_t{1});
    Enter();
    EXPECT_TRUE(cloud().nodeAnswered());
    // The database did answer, but with nothing. These are two separate states: an empty node must
    // not look like a read still under way.
    EXPECT_FALSE(cloud().hasExistingData);
    h.StepSeconds(15.0f);
    // The unreadable file is kept under another name with its bytes unchanged, and the next save
    // builds a new mirror from the device's own values.
    EXPECT_EQ(ReadFile(h.dataFolder() / "GameData_Zedorav.json.broken"), "{not json");
    EXPECT_TRUE(engine::Json::parse(Node()).contains("CryptoMainScene"));
}

TEST_F(CloudCopyTest, AUserIdThatIsNotAPlainNameGetsNoCloudCopy) {
    Enter("refused");
    // The id is a part of the node's path, as in users/scripted-uid/android, so one with dots and
    // slashes would name a different place. The sign-in is refused first and the fields are set by
    // hand, because the scripted sign-in gives a plain id.
    signIn().FirebaseUID = "../../etc";
    signIn().isConnected = true;
    cloud().StartFirebaseDataBase();
    // Longer than the 13 s from connection to first upload, so a timer started by mistake would
    // show up as a write.
    h.StepSeconds(15.0f);
    EXPECT_EQ(cloud().UserID, "");
    EXPECT_FALSE(cloud().nodeAnswered());
    EXPECT_EQ(Uploads(), 0);
}

// The test saves stop the save timer; only a save that uploads starts it again.
TEST_F(CloudCopyTest, ATestSaveStopsTheTimerUntilASaveUploads) {
    struct Case {
        const char* name;
        bool settled;
        bool gold;
    };
    const std::vector<Case> cases = {
        {"diamonds, settled", true, true},
        {"diamonds, unsettled", false, true},
        {"cash, settled", true, false},
        {"cash, unsettled", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloudRoad run;
        if (c.settled) run.store().Save("OnShowRestorDataPopup", int32_t{1});
        run.Enter();
        // Counts are compared with those from before the test save, so what happened while
        // entering doesn't matter.
        const int uploads = run.Uploads();
        if (c.gold) {
            run.cloud().OnAddGold();
            run.cloud().OnAddGold();
            EXPECT_EQ(run.store().Load("TotalGold", 0.0), 20.0) << "10 when absent, then 10 more";
        } else {
            run.cloud().OnAddCash();
        }
        EXPECT_FALSE(run.cloud().OnStartTime);
        // Taken after the test save, so that a report the save itself sends isn't mistaken for a
        // tick.
        const size_t reports = run.h.bus().Count("OnFirebaseReport");
        // Just past the 3 s between a save and its upload. In the settled cases the upload has
        // then gone out and started the timer again; in the others nothing will.
        run.h.StepSeconds(3.2f);
        EXPECT_EQ(run.cloud().OnStartTime, c.settled);
        EXPECT_EQ(run.Uploads() > uploads, c.settled);
        run.h.StepSeconds(30.0f);
        EXPECT_EQ(run.h.bus().Count("OnFirebaseReport") > reports, c.settled) << "no tick runs while the timer is stopped";
        // The unsettled runs have no node to parse, so the uploaded gold is checked where an
        // upload took place.
        if (c.settled && c.gold) {
            EXPECT_EQ(engine::Json::parse(run.Node())["Gold"], 20.0);
        }
    }
}

}  // namespace

}  // namespace game_test
