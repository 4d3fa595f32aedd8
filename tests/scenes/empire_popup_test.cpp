// The Empire popup and the launch popup in the world scenes: where they sit, what opens and
// closes them, and every card inside its window in both orientations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/ui_traversal.h"
#include "game/economy/game_manager.h"
#include "game/services/launch_time_manager.h"
#include "game/worlds/business_manager_script_new.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace scenes_test {

namespace {

// Each test drives whole scenes through one harness: it writes the saves, loads a world, opens the
// popup by a tap or through the rooms component, then looks objects up by path. Saves come before
// the load, so the scene starts from them. The landscape and portrait copies exist side by side,
// so a tap may go to one copy while the check that follows reads the other. The last test adds
// orientation and screen size as parameters and compares drawn rectangles instead of active flags.
constexpr const char* kPanel = "EmpireScreen/LandScape/EmpirePanel";
constexpr const char* kPanelPort = "EmpireScreen/Portrait/EmpirePanelPort";

struct EmpirePopupTest : ::testing::Test {
    harness::Harness h{RegisterAllScenes};

    // Both lookups are dereferenced at once, so a scene that has this object must be loaded first.
    // The tests call this again after each load and do not keep the reference.
    game::BusinessManagerScriptNew& Rooms() { return *h.Find("BusinessManager")->GetComponent<game::BusinessManagerScriptNew>(); }
    game::GameManager& Main() { return *h.Find("Managers/GameManager")->GetComponent<game::GameManager>(); }
    // True needs both copies active; one closed copy is enough for false.
    bool Open() { return h.Find(kPanel)->activeSelf() && h.Find(kPanelPort)->activeSelf(); }
    // The tutorial shows the menu's Empire entry once the buy mode is reached.
    void PastTheBuyMode() { h.store().Save("TotalTutorial", std::vector<bool>{true, true, true, true, true, true, true, true, true}); }
};

TEST_F(EmpirePopupTest, EveryWorldCarriesTheRoomsAndTheLaunchVideosClosed) {
    for (const char* world : {"MainScene", "Las Vegas", "Chicago"}) {
        SCOPED_TRACE(world);
        h.Load(world);
        // This has to stop the test on a missing object, since the next line and Rooms()
        // dereference it.
        ASSERT_NE(h.Find("BusinessManager"), nullptr);
        EXPECT_NE(h.Find("BusinessManager")->GetComponent<game::LaunchTimeManager>(), nullptr);
        EXPECT_EQ(Rooms().copies.size(), 2u);
        EXPECT_FALSE(Open());
        EXPECT_FALSE(h.Find("LaunchPopupLand/LaunchPopup")->activeSelf());
        EXPECT_FALSE(h.Find("LaunchPopupPort/LaunchPopup")->activeSelf());
    }
    // Home's prices and opening times count only at home.
    h.Load("MainScene");
    EXPECT_EQ(Rooms().roomAmount[0], 1e9);
    EXPECT_EQ(Rooms().roomAmount[1], 1e13);
    // The times are in seconds: 6 hours are 21600 and 24 hours 86400. A float holds both exactly,
    // so plain equality works.
    EXPECT_EQ(Rooms().roomTimer[0], 6.0f * 3600.0f);
    EXPECT_EQ(Rooms().roomTimer[1], 24.0f * 3600.0f);
    h.Load("Las Vegas");
    EXPECT_EQ(Rooms().roomAmount[1], 0.0);
}

TEST_F(EmpirePopupTest, TheMenuEntryOpensItAsScreenFiveAndTheWorldViewClosesIt) {
    // One save serves both rounds of the loop, because the store outlives the scene.
    PastTheBuyMode();
    for (const char* entry :
         {"MainScreen/LandScape/WorldView/Menu/Bar/Entries/Empire", "MainScreen/Portrait/WorldViewPort/MenuPort/Panel/Entries/Empire"}) {
        SCOPED_TRACE(entry);
        h.Load("MainScene");
        // The entry lies inside the menu, so the menu must be up before a tap can reach it.
        Main().OnShowMenu();
        // Clearing after the menu opens keeps its messages out of the counts below, which must be
        // exactly one for the tap.
        h.bus().Clear();
        ASSERT_TRUE(h.Click(entry));
        EXPECT_TRUE(Open());
        EXPECT_FALSE(h.Find("MainScreen/LandScape/WorldView/Menu")->activeSelf()) << "the menu closes";
        EXPECT_EQ(*h.bus().Last("OnGA_NormalReport")->payload.AsString(), "Tap:Business_OpenPopup");
        EXPECT_EQ(h.bus().Count("OnGA_NormalReport"), 1u) << "one report of the opening";
        EXPECT_EQ(h.bus().Count("PopButton"), 1u) << "one click for one tap";
        EXPECT_EQ(*h.bus().Sent("OnShowTutorial").at(0).payload.AsInt(), 4);
        // Screen 0 is the world view; showing it closes the popup without any tap on the popup
        // itself.
        Main().OnShowScreen(0);
        EXPECT_FALSE(Open());
    }
    // Its own close button as well.
    Rooms().OnOpenBusinessPopup();
    ASSERT_TRUE(h.Click(std::string(kPanel) + "/Window/Window/Close"));
    EXPECT_FALSE(Open());
}

TEST_F(EmpirePopupTest, TheWatchButtonOpensTheLaunchPopupWithItsCount) {
    // Two billion is more than the 1e9 that roomAmount[0] holds at home, so the first room can be
    // unlocked.
    h.store().Save("TotalMoney_MainScene", 2e9);
    h.Load("MainScene");
    Rooms().OnOpenBusinessPopup();
    // The tap goes to the portrait card, but the watch button is then looked for in the landscape
    // copy, so the unlock has to reach both.
    ASSERT_TRUE(h.Click(std::string(kPanelPort) + "/Window/Window/Body/BusinessPanel/Cards/Room0/Content/Texts/UnlockBtn"));
    h.StepSeconds(7.0f);  // the next availability check
    ASSERT_TRUE(h.Active(std::string(kPanel) + "/Window/Window/Body/BusinessPanel/WatchBtn"));
    ASSERT_TRUE(h.Click(std::string(kPanel) + "/Window/Window/Body/BusinessPanel/WatchBtn"));
    EXPECT_TRUE(h.Find("LaunchPopupLand/LaunchPopup")->activeSelf());
    EXPECT_EQ(h.Text("LaunchPopupPort/LaunchPopup/LookingToLunch/MessageText"), "You have 5 more ads you can watch today!");
    ASSERT_TRUE(h.Click("LaunchPopupPort/LaunchPopup/LookingToLunch/CloseBtn"));
    EXPECT_FALSE(h.Find("LaunchPopupLand/LaunchPopup")->activeSelf());
}

// One layout case: the screen to set up and the paths that differ between the two copies. The name
// ends up in the test's name, so it must be unique and made of letters, digits or underscores.
struct Orientation {
    const char* name;
    engine::Orientation orientation;
    int width, height;
    const char* panel;
    const char* content;  // a card's column of texts and buttons
};

class EmpireLayout : public EmpirePopupTest, public ::testing::WithParamInterface<Orientation> {};

// Each card that shows, and the watch button, lie inside the popup's window and inside the screen.
TEST_P(EmpireLayout, EveryPartLiesInsideTheWindow) {
    const Orientation& o = GetParam();
    h.engine().GetDevice().SetOrientation(o.orientation);
    h.engine().GetDevice().SetScreen({o.width, o.height});
    h.store().Save("OpenLasVegas", 100.0f);
    h.Load("MainScene");
    Rooms().OnOpenBusinessPopup();
    // The watch button is one of the measured parts, so it is switched on directly here instead of
    // waiting for an availability check.
    Rooms().OnWatchBtnStatus(1);
    // The step comes before any rectangle is read, so that the layout includes what was just
    // switched on.
    h.Step();
    const std::string body = std::string(o.panel) + "/Window/Window/Body";
    const auto window = engine::UiTraversal::Find(h.engine(), *h.Find(std::string(o.panel) + "/Window/Window"));
    ASSERT_TRUE(window);
    // The content path absorbs the difference between the copies: the button is at
    // Cards/Room0/Content/UnlockBtn in landscape and at Cards/Room0/Content/Texts/UnlockBtn in
    // portrait.
    const std::vector<std::string> parts{"Cards/Room0", "Cards/Room1", "Cards/Room0/" + std::string(o.content) + "/UnlockBtn",
                                         "Cards/Room1/NotAvailable", "WatchBtn"};
    for (const std::string& part : parts) {
        const auto element = engine::UiTraversal::Find(h.engine(), *h.Find(body + "/BusinessPanel/" + part));
        ASSERT_TRUE(element) << part << " is not drawn";
        const engine::Rect r = element->rect;
        EXPECT_GE(r.x, window->rect.x) << part;
        EXPECT_GE(r.y, window->rect.y) << part;
        EXPECT_LE(r.Right(), window->rect.Right()) << part;
        EXPECT_LE(r.Bottom(), window->rect.Bottom()) << part;
        // Touching the edge is allowed: on the 720 wide portrait screen a right edge at 720 passes
        // and one at 721 fails.
        EXPECT_LE(r.Right(), static_cast<float>(o.width)) << part;
        EXPECT_LE(r.Bottom(), static_cast<float>(o.height)) << part;
    }
}

INSTANTIATE_TEST_SUITE_P(BothOrientations, EmpireLayout,
                         ::testing::Values(Orientation{"landscape", engine::Orientation::LandscapeLeft, 1280, 720, kPanel, "Content"},
                                           Orientation{"portrait", engine::Orientation::Portrait, 720, 1280, kPanelPort, "Content/Texts"}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace

}  // namespace scenes_test
