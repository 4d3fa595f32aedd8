// The restore question as far as it settles itself: signed out, the node not answered yet, an
// empty node, and a node that holds a record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/save/save_store.h"
#include "game/shell/tutorial_manager.h"
#include "start_up_road.h"

namespace game_test {

namespace {

struct Case {
    const char* name;
    const char* signIn;
    bool hold;           // the node's values wait
    const char* record;  // the cloud node's value before start, or null
    bool settled;
    bool eventCheck;
};

TEST(RestoreQuestion, SettlesItselfOnlyWhenTheAnsweredNodeHoldsNoRecord) {
    const std::vector<Case> cases = {
        {"signed out", "refused", false, nullptr, false, true},
        {"node not answered", "ok", true, nullptr, false, true},
        {"empty node", "ok", false, nullptr, true, true},
        {"record in the cloud", "ok", false, R"({"UserId":"scripted-uid","CryptoMainScene":{"UserCash":"5"}})", false, false},
        {"record without a home world", "ok", false, R"({"UserId":"scripted-uid"})", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game_test::Road run;
        run.h.Register("MainScene", [](engine::Scene& s) {
            s.CreateObject("Managers").AddChild("TutorialManager").AddComponent<game::TutorialManager>();
        });
        if (c.record) run.h.platform().database().Put("users/scripted-uid/android", c.record);
        if (c.hold) run.h.platform().database().Hold();
        const int before = run.h.platform().database().writes();
        run.Start(c.signIn);
        ASSERT_TRUE(run.h.StepUntil([&] { return run.h.SceneName() == "MainScene"; }, 2000));
        run.h.Step(2);
        const size_t checks = run.h.bus().Count("OnCheckEventCall");
        run.h.engine().GetBus().Send("OnShowRestorDataPopup", engine::Payload(0));
        EXPECT_EQ(run.h.store().Exists("OnShowRestorDataPopup"), c.settled);
        EXPECT_EQ(run.h.bus().Count("OnCheckEventCall") > checks, c.eventCheck);
        run.h.StepSeconds(3.2f);
        EXPECT_EQ(run.h.platform().database().writes() > before, c.settled) << "the settling save uploads 3 s later";
        if (c.settled) {
            const auto node = run.h.platform().database().Peek("users/scripted-uid/android");
            ASSERT_TRUE(node);
            EXPECT_NE(node->find("\"UserId\":\"scripted-uid\""), std::string::npos);
        }
    }
}

TEST(RestoreQuestion, IsIgnoredOutsideTheMainScene) {
    game_test::Road run;
    run.h.Register("Las Vegas",
                   [](engine::Scene& s) { s.CreateObject("Managers").AddChild("TutorialManager").AddComponent<game::TutorialManager>(); });
    run.Start("ok");
    ASSERT_TRUE(run.h.StepUntil([&] { return !run.enteredAt.empty(); }, 2000));
    run.h.Load("Las Vegas");
    run.h.engine().GetBus().Send("OnShowRestorDataPopup", engine::Payload(0));
    EXPECT_FALSE(run.h.store().Exists("OnShowRestorDataPopup"));
    EXPECT_EQ(run.h.bus().Count("OnCheckEventCall"), 0u);
}

}  // namespace

}  // namespace game_test
