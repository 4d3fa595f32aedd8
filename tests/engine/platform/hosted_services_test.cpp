// The hosted database (a watch's first value, later changes, own writes, a second program's
// writes, refused paths), the local and scripted sign-in services, and the cloud profile.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/cloud_names.h"
#include "engine/platform/cloud_profile.h"
#include "engine/platform/local_hosted_database.h"
#include "engine/platform/local_hosted_services.h"
#include "engine/platform/scripted_hosted_services.h"

namespace engine_test {

namespace {

namespace fs = std::filesystem;
using Value = engine::HostedDatabase::Value;

// Gives each test a path of its own under the temp folder: the process id separates runs going on
// side by side, the counter separates tests within one run. The folder is only named here, not
// created, so the code under test has to make it. A test's local databases are destroyed when its
// body ends, before TearDown removes the files.
struct CloudFolder : ::testing::Test {
    fs::path folder;
    void SetUp() override {
        // Static because gtest builds a new fixture object for every test; a plain member would
        // start at 0 each time and give the same name again.
        static std::atomic<int> counter{0};
        folder = fs::temp_directory_path() / ("idle-cloud-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a run that died before TearDown may have left this very
        // folder. Old files in it would turn up as a first value where a test expects none.
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
};

TEST(CloudNames, OnlyShortPlainNamesPass) {
    struct Case {
        std::string name;
        bool safe;
    };
    // The length limit lies between 128 and 129 characters. The last entry passes its length, 3,
    // because a string made from the bare literal would end at the zero byte and become just "a",
    // which tests nothing.
    const std::vector<Case> cases = {
        {"scripted-uid", true},
        {"Ab_9-z", true},
        {std::string(128, 'a'), true},
        {std::string(129, 'a'), false},
        {"", false},
        {"..", false},
        {"a/b", false},
        {"a b", false},
        {"a\\b", false},
        {"caf\xc3\xa9", false},
        {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::IsSafeCloudName(c.name), c.safe) << c.name;
    // A path is judged piece by piece: "..", an empty piece between two slashes and the empty
    // piece before a leading slash are each refused. In the folder kind the pieces become real
    // folders, so a ".." would step out of the one above it.
    EXPECT_TRUE(engine::HostedDatabase::IsSafePath("users/abc/android"));
    EXPECT_FALSE(engine::HostedDatabase::IsSafePath("users/../android"));
    EXPECT_FALSE(engine::HostedDatabase::IsSafePath("users//android"));
    EXPECT_FALSE(engine::HostedDatabase::IsSafePath("/users/a"));
}

// The same behaviour whether the database is in memory or a folder.
class DatabaseKinds : public CloudFolder, public ::testing::WithParamInterface<bool> {
protected:
    // An empty path selects the database in memory. The object is built straight into the caller's
    // variable, so it need not be copyable or movable.
    engine::LocalHostedDatabase Open() { return engine::LocalHostedDatabase(GetParam() ? folder : fs::path()); }
};

TEST_P(DatabaseKinds, AWatchGivesTheFirstValueThenEveryChangeOwnWritesIncluded) {
    engine::LocalHostedDatabase database = Open();
    std::vector<Value> seen;
    // A watch id is never 0 for an accepted path; 0 is how Watch reports a refusal.
    ASSERT_NE(database.Watch("users/u1/android", [&](const Value& v) { seen.push_back(v); }), 0u);
    EXPECT_TRUE(seen.empty()) << "answers come only in Poll";
    database.Poll();
    ASSERT_EQ(seen.size(), 1u);
    // An absent value is delivered too, as nullopt, so a watcher can tell "there is no record"
    // from "no answer yet".
    EXPECT_EQ(seen[0], std::nullopt);
    database.Poll();
    EXPECT_EQ(seen.size(), 1u) << "an unchanged value is not delivered again";

    ASSERT_TRUE(database.Put("users/u1/android", R"({"UserId":"u1"})"));
    database.Poll();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], std::optional<std::string>(R"({"UserId":"u1"})"));

    // The JSON text null removes the value: the watcher and Peek both get nullopt, not the
    // four-letter string.
    ASSERT_TRUE(database.Put("users/u1/android", "null"));
    database.Poll();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2], std::nullopt);
    EXPECT_EQ(database.Peek("users/u1/android"), std::nullopt);
}

TEST_P(DatabaseKinds, HeldValuesWaitAndUnwatchedHandlersAreNotCalled) {
    engine::LocalHostedDatabase database = Open();
    int calls = 0;
    bool connected = false;
    const auto id = database.Watch("users/u1/android", [&](const Value&) { ++calls; });
    database.WatchConnected([&](bool c) { connected = c; });
    // Held before the first Poll, so both the first value and the connection flag are still owed.
    // Release lets them through, and the Poll after it brings them.
    database.Hold();
    database.Poll();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(connected);
    database.Release();
    database.Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(connected);
    // The write below is a real change and would have raised the count to 2, so a count still at 1
    // shows the handler is gone.
    database.Unwatch(id);
    ASSERT_TRUE(database.Put("users/u1/android", "{}"));
    database.Poll();
    EXPECT_EQ(calls, 1);
}

TEST_P(DatabaseKinds, RefusesUnsafePathsAndTextThatIsNotJson) {
    engine::LocalHostedDatabase database = Open();
    // Refusals are told by the return value at once, with no Poll. The last Put uses a good path,
    // so its text alone is the reason for refusal, and Peek shows that nothing of it was kept.
    EXPECT_EQ(database.Watch("users/../../etc/android", [](const Value&) {}), 0u);
    EXPECT_FALSE(database.Put("users/a b/android", "{}"));
    EXPECT_FALSE(database.Put("users/u1/android", "{not json"));
    EXPECT_EQ(database.Peek("users/u1/android"), std::nullopt);
}

// Bool() supplies false and true, so each TEST_P above runs once in memory and once on a folder.
INSTANTIATE_TEST_SUITE_P(MemoryAndFolder, DatabaseKinds, ::testing::Bool());

TEST_F(CloudFolder, AnotherProgramsWriteIsSeenWithinASecond) {
    engine::LocalHostedDatabase mine(folder);
    engine::LocalHostedDatabase theirs(folder);
    std::vector<Value> seen;
    mine.Watch("users/u1/android", [&](const Value& v) { seen.push_back(v); });
    // Takes the absent value as seen[0] before the other side writes. Without this Poll the write
    // could arrive as the first value, and the loop below would wait in vain for a second.
    mine.Poll();
    ASSERT_TRUE(theirs.Put("users/u1/android", R"({"UserId":"u1","Gold":5})"));
    // The database is given no clock to move, so this waits in real time. The loop ends as soon as
    // the second value arrives; the second is only the upper limit.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (seen.size() < 2 && std::chrono::steady_clock::now() < until) {
        mine.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], std::optional<std::string>(R"({"UserId":"u1","Gold":5})"));
    EXPECT_TRUE(fs::exists(folder / "users" / "u1" / "android.json"));
}

TEST_F(CloudFolder, ProfileIsMadeOnceAndReadBack) {
    auto made = engine::CloudProfile::LoadOrCreate(folder);
    ASSERT_TRUE(made) << made.message();
    EXPECT_TRUE(engine::IsSafeCloudName(made->id));
    EXPECT_FALSE(made->name.empty());
    auto again = engine::CloudProfile::LoadOrCreate(folder);
    ASSERT_TRUE(again);
    // The same id from a second call shows that the first one stored it; an id made afresh would
    // differ.
    EXPECT_EQ(again->id, made->id);
}

TEST(CloudProfile, RefusesBrokenProfiles) {
    // Covers text that is no JSON, a wrong top-level type, a missing name, an id that is a number,
    // an id that is no safe name, an empty id, and a name of 65 characters beside a good id, where
    // only the length can be at fault.
    const std::vector<std::string> bad = {
        "",
        "[]",
        R"({"id":"abc"})",
        R"({"id":5,"name":"x"})",
        R"({"id":"../x","name":"x"})",
        R"({"id":"","name":"x"})",
        "{\"id\":\"abc\",\"name\":\"" + std::string(65, 'n') + "\"}",
    };
    for (const std::string& text : bad) EXPECT_FALSE(engine::CloudProfile::Parse(text)) << text;
    auto good = engine::CloudProfile::Parse(R"({"id":"abc","name":"Vito"})");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->name, "Vito");
}

// Walks the whole sign-in in the order a game does: dependencies, player authentication, server
// code, then sign-in with that code. Answers are collected by Poll, and the code exists only after
// authentication has succeeded.
TEST_F(CloudFolder, LocalSignInAcceptsOnlyItsOwnCodesAndEachOnce) {
    engine::LocalHostedServices services(folder);
    // Starts empty, so a callback that never ran fails the comparison just as a wrong answer does.
    std::optional<engine::DependencyStatus> status;
    services.CheckAndFixDependencies([&](engine::DependencyStatus s) { status = s; });
    services.Poll();
    EXPECT_EQ(status, engine::DependencyStatus::Available);

    EXPECT_EQ(services.ServerAuthCode(), "") << "no code before the player is authenticated";
    services.ActivateGameServices();
    std::optional<bool> authenticated;
    services.AuthenticatePlayer([&](bool ok) { authenticated = ok; });
    services.Poll();
    ASSERT_EQ(authenticated, true);
    const std::string code = services.ServerAuthCode();
    ASSERT_FALSE(code.empty());

    std::vector<engine::HostedSignIn> outcomes;
    std::string userId;
    auto record = [&](engine::HostedSignIn o, const engine::HostedUser& u) {
        outcomes.push_back(o);
        if (o == engine::HostedSignIn::Succeeded) userId = u.id;
    };
    // All three attempts are made before the one Poll, and their outcomes arrive in call order.
    // The code counts as used from the second attempt, so the third fails although it is the same
    // text.
    services.SignInWithServerAuthCode("made-up", record);
    services.SignInWithServerAuthCode(code, record);
    services.SignInWithServerAuthCode(code, record);
    services.Poll();
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0], engine::HostedSignIn::Faulted);
    EXPECT_EQ(outcomes[1], engine::HostedSignIn::Succeeded);
    EXPECT_EQ(outcomes[2], engine::HostedSignIn::Faulted) << "a code is good once";
    // The last attempt faulted, yet the user is still there: a failed sign-in does not sign out
    // the one who succeeded before.
    ASSERT_TRUE(services.CurrentUser());
    EXPECT_EQ(services.CurrentUser()->id, userId);
    // The user id is the id of the profile stored in the folder, so later sign-ins from the same
    // folder can keep the same user.
    EXPECT_EQ(engine::CloudProfile::LoadOrCreate(folder)->id, userId);
}

// Each block uses a fresh service, so no script leaks from one into the next. SetNext affects one
// attempt, after which the service goes back to succeeding.
TEST(ScriptedHostedServices, EachScriptedOutcomeHoldsForOneAttempt) {
    using S = engine::SignInScript;
    {
        engine::ScriptedHostedServices s;
        s.SetNext(S::NotReady);
        std::vector<engine::DependencyStatus> seen;
        // Both calls come before Poll, so the pair of answers shows that the script is spent per
        // call and not per Poll.
        s.CheckAndFixDependencies([&](engine::DependencyStatus d) { seen.push_back(d); });
        s.CheckAndFixDependencies([&](engine::DependencyStatus d) { seen.push_back(d); });
        s.Poll();
        EXPECT_EQ(seen,
                  (std::vector<engine::DependencyStatus>{engine::DependencyStatus::UnavailableOther, engine::DependencyStatus::Available}));
    }
    {
        engine::ScriptedHostedServices s;
        s.SetNext(S::Refused);
        std::vector<bool> seen;
        s.AuthenticatePlayer([&](bool ok) { seen.push_back(ok); });
        s.AuthenticatePlayer([&](bool ok) { seen.push_back(ok); });
        s.Poll();
        EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    }
    {
        engine::ScriptedHostedServices s;
        // Silent stands for an answer that never comes: the callback has not run even after Poll,
        // so a caller cannot count on being told.
        s.SetNext(S::Silent);
        int answers = 0;
        s.AuthenticatePlayer([&](bool) { ++answers; });
        s.Poll();
        EXPECT_EQ(answers, 0);
    }
    {
        engine::ScriptedHostedServices s;
        // Authenticating first leaves the script as the reason for the empty code; the second
        // request gets a real one.
        s.AuthenticatePlayer([](bool) {});
        s.Poll();
        s.SetNext(S::EmptyCode);
        EXPECT_EQ(s.ServerAuthCode(), "");
        EXPECT_FALSE(s.ServerAuthCode().empty());
    }
    // A failed attempt leaves no current user, and the next one with the same code succeeds.
    // Unlike the local service, this one accepts a code it never handed out.
    for (const S outcome : {S::Cancelled, S::Faulted}) {
        engine::ScriptedHostedServices s;
        s.SetNext(outcome);
        std::vector<engine::HostedSignIn> seen;
        s.SignInWithServerAuthCode("code", [&](engine::HostedSignIn o, const engine::HostedUser&) { seen.push_back(o); });
        s.Poll();
        EXPECT_FALSE(s.CurrentUser());
        s.SignInWithServerAuthCode("code", [&](engine::HostedSignIn o, const engine::HostedUser&) { seen.push_back(o); });
        s.Poll();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0], outcome == S::Cancelled ? engine::HostedSignIn::Cancelled : engine::HostedSignIn::Faulted);
        EXPECT_EQ(seen[1], engine::HostedSignIn::Succeeded);
        ASSERT_TRUE(s.CurrentUser());
        EXPECT_EQ(s.CurrentUser()->id, "scripted-uid");
    }
    engine::ScriptedHostedServices s;
    // Takes effect at once: there is a user without any sign-in or Poll.
    s.SetNext(S::HasUser);
    ASSERT_TRUE(s.CurrentUser());
    for (const char* word : {"ok", "not-ready", "offline", "refused", "empty-code", "cancelled", "faulted", "has-user", "silent"}) {
        EXPECT_TRUE(engine::ParseSignInScript(word)) << word;
    }
    // An unknown word yields no script instead of falling back to a default one.
    EXPECT_FALSE(engine::ParseSignInScript("maybe"));
}

}  // namespace

}  // namespace engine_test
