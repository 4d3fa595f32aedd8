// Escape backs out of what is open on "MainScene", the way a desktop player expects, and does
// nothing where the game has nothing to close.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/net/scripted_http.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui_hit_test.h"
#include "game/economy/game_manager.h"
#include "game/progression/investor_manager.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace scenes_test {

namespace {

// Presses the engine's cancel action in a loaded scene and checks two results: whether the press
// was taken, and which panels are active afterwards. Open loads the scene and waits until presses
// count; Escape then presses once and steps a frame before the panels are read. Stacked panels
// must close from the top, one for each press, and a further press with nothing left must report
// false.
constexpr const char* kInvestors = "InvestorsScreen/LandScape/InvestorsPanel";

struct EscapeTest : ::testing::Test {
    harness::Harness h{RegisterAllScenes};

    void Open() {
        h.Load("MainScene");
        h.StepSeconds(5.2f);  // past the opening overlay
    }
    game::GameManager& Main() { return h.Component<game::GameManager>("Managers/GameManager"); }
    // The answer is taken from the press itself; the step after it only lets the closing take
    // effect before the caller looks.
    bool Escape() {
        const bool pressed = engine::PressCancel(h.engine());
        h.Step();
        return pressed;
    }
};

TEST_F(EscapeTest, ClosesTheTopmostOpenThingOneAtATimeInBothOrientations) {
    struct Case {
        const char* what;
        engine::Orientation orientation;
        // The opener receives the fixture when its case runs. The table is built before Open()
        // loads the scene, so nothing in it may look up a component earlier.
        std::function<void(EscapeTest&)> open;
        const char* shown;    // what the first Escape closes
        const char* beneath;  // what stays open after it, if anything
    };
    const Case cases[] = {
        {"landscape menu", engine::Orientation::LandscapeLeft, [](EscapeTest& t) { t.Main().OnShowMenu(); },
         "MainScreen/LandScape/WorldView/Menu", nullptr},
        {"portrait menu", engine::Orientation::Portrait, [](EscapeTest& t) { t.Main().OnShowMenu(); },
         "MainScreen/Portrait/WorldViewPort/MenuPort", nullptr},
        {"managers screen", engine::Orientation::LandscapeLeft, [](EscapeTest& t) { t.Main().OnShowScreen(1); },
         "ManagersScreen/LandScape/ManagersPanel", nullptr},
        {"portrait boost popup", engine::Orientation::Portrait, [](EscapeTest& t) { t.Main().OnShowScreen(8); },
         "BoostPopup/Portrait/BoostPanelPort", nullptr},
        {"no-investor dialog over its screen", engine::Orientation::LandscapeLeft,
         [](EscapeTest& t) {
             // The screen comes first and the claim puts its dialog over it, which gives the first
             // press a top panel and the second one the screen beneath.
             t.Main().OnShowScreen(7);
             t.h.Find("Managers/InvestorManager")->GetComponent<game::InvestorManager>()->OnClaimInvestors();
         },
         "InvestorsScreen/LandScape/InvestorsPanel/NoInvestor", kInvestors},
    };
    // The scene is loaded once for all cases, so each case must end with everything closed or the
    // next would start with a leftover panel.
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.engine().GetDevice().SetOrientation(c.orientation);
        // The new orientation gets its frames before anything is opened.
        h.Step(2);
        c.open(*this);
        h.Step();
        // Without this, a panel that never opened would pass the closed check below.
        ASSERT_TRUE(h.Active(c.shown));
        EXPECT_TRUE(Escape());
        EXPECT_FALSE(h.Find(c.shown)->activeSelf());
        // Only the dialog case has something beneath it: its presses give true, true and then
        // false, while the other cases give true and then false.
        if (c.beneath) {
            EXPECT_TRUE(h.Active(c.beneath)) << "one Escape closes one thing";
            EXPECT_TRUE(Escape());
            EXPECT_FALSE(h.Find(c.beneath)->activeSelf());
        }
        EXPECT_FALSE(Escape()) << "back on the world view nothing is left to close";
    }
}

TEST_F(EscapeTest, DoesNothingOnTheWorldViewUnderTheOverlayOrOverTheOfflineOffer) {
    h.Load("MainScene");
    EXPECT_FALSE(Escape()) << "under the opening overlay";
    h.StepSeconds(5.2f);
    Main().OnShowScreen(1);
    Main().OnShowScreen(2);  // the offer ends only by collecting or watching
    h.Step();
    // The offer is proven to be up first, so the false from the press means it was refused and not
    // that nothing was open.
    ASSERT_TRUE(h.Active("OfflineScreen/LandScape/OfflinePanel"));
    EXPECT_FALSE(Escape());
    EXPECT_TRUE(h.Active("OfflineScreen/LandScape/OfflinePanel"));
}

TEST_F(EscapeTest, ClosesTheNoVideoPopupBeforeTheBoostBeneathIt) {
    // The probe's failure is scripted before the scene loads, so no earlier success can stand in
    // its way. The tap on the watch button then brings up the NoAds popup over the boost.
    h.platform().scriptedHttp()->Fail(h.platform().settings().probeUrl, "no route to host");
    Open();
    Main().OnShowScreen(8);
    ASSERT_TRUE(h.Click("BoostPopup/LandScape/BoostPanel/Window/Window/Body/WatchBtn"));
    h.Step();
    ASSERT_TRUE(h.Active("NoAdsPopup/LandScape/NoAdsAvailable"));
    EXPECT_TRUE(Escape());
    EXPECT_FALSE(h.Find("NoAdsPopup/LandScape/NoAdsAvailable")->activeSelf());
    EXPECT_TRUE(h.Active("BoostPopup/LandScape/BoostPanel"));
    EXPECT_TRUE(Escape());
    EXPECT_FALSE(h.Find("BoostPopup/LandScape/BoostPanel")->activeSelf());
}

}  // namespace

}  // namespace scenes_test
