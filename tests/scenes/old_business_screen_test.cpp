// The old business screen in "Raverid": its launcher, tabs and cards in both orientations, and
// a purchase through its button that opens once the countdown is over.
#include <gtest/gtest.h>

#include <string>

#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "game/worlds/business_manager_script.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace scenes_test {

namespace {

// Pairs one orientation's launcher button with the Body of the window it opens; the tests append
// child paths to window.
struct Copy {
    const char* launcher;
    const char* window;
};
// Landscape comes first: the purchase test takes kCopies[0] for its button and its card.
constexpr Copy kCopies[] = {
    {"OldBusinessScreen/MainLandScape/Launcher", "OldBusinessScreen/LandScape/OldBusinessPanel/Window/Window/Body"},
    {"OldBusinessScreen/MainPortrait/Launcher", "OldBusinessScreen/Portrait/OldBusinessPanelPort/Window/Window/Body"}};

struct OldBusinessScreenTest : ::testing::Test {
    harness::Harness h{RegisterAllScenes};
    // True once both panels have their own active flag set, so a launcher must open the two
    // orientations together. Find's result is dereferenced unchecked, so both paths have to exist
    // in the loaded scene.
    bool PanelShown() {
        return h.Find("OldBusinessScreen/LandScape/OldBusinessPanel")->activeSelf() &&
               h.Find("OldBusinessScreen/Portrait/OldBusinessPanelPort")->activeSelf();
    }
};

TEST_F(OldBusinessScreenTest, OnlyRaveridCarriesIt) {
    for (const char* world : {"MainScene", "Las Vegas"}) {
        h.Load(world);
        EXPECT_EQ(h.Find("OldBusinessManager"), nullptr) << world;
    }
    h.Load("Raverid");
    ASSERT_NE(h.Find("OldBusinessManager"), nullptr);
    const auto& old = h.Component<game::BusinessManagerScript>("OldBusinessManager");
    // This price of 1,000,000 is what the purchase test pays for the resort.
    EXPECT_EQ(old.AmountBusiness[0], 1e6);
    EXPECT_EQ(old.TimeBusinessUnlock[1], 3600.0f);
    EXPECT_EQ(old.MissionControl.size(), 2u);
}

TEST_F(OldBusinessScreenTest, EachCopyOpensFromItsLauncherWithTheBusinessesTab) {
    for (const Copy& c : kCopies) {
        SCOPED_TRACE(c.launcher);
        // A new load for each copy makes the second pass start from a closed panel too.
        h.Load("Raverid");
        EXPECT_FALSE(PanelShown());
        EXPECT_TRUE(h.Component<engine::Button>(c.launcher).Click());
        EXPECT_TRUE(PanelShown());
        const std::string body = c.window;
        EXPECT_TRUE(h.Active(body + "/MissionControl"));
        EXPECT_FALSE(h.Active(body + "/Events"));
        EXPECT_EQ(h.Text(body + "/MissionControl/Resort/Content/Message2"), "00:10:00");
        EXPECT_EQ(h.Text(body + "/MissionControl/OldSchool/Content/Buttons/UnlockBtn/Text"), "$100 Million");
        EXPECT_TRUE(h.Component<engine::Button>(body + "/Tabs/EventsTab").Click());
        EXPECT_FALSE(h.Active(body + "/MissionControl"));
        EXPECT_TRUE(h.Active(body + "/Events"));
        // The last 5 characters of body are "/Body"; cutting them leaves the window itself, where
        // Close sits beside Body.
        EXPECT_TRUE(h.Component<engine::Button>(body.substr(0, body.size() - 5) + "/Close").Click());
    }
}

TEST_F(OldBusinessScreenTest, TheResortBoughtFromItsCardOpensAfterTenMinutes) {
    // Saved before the load so that the world starts with enough for the 1,000,000 price; 500,000
    // must be left afterwards.
    h.store().Save("TotalMoney_Raverid", 1.5e6);
    h.Load("Raverid");
    EXPECT_TRUE(h.Component<engine::Button>(kCopies[0].launcher).Click());
    const std::string card = std::string(kCopies[0].window) + "/MissionControl/Resort/Content";
    EXPECT_TRUE(h.Component<engine::Button>(card + "/Buttons/UnlockBtn").Click());
    h.Step();
    EXPECT_EQ(h.Text(card + "/Buttons/UnlockBtn/Text"), "OPENING");
    EXPECT_EQ(h.store().Load("TotalMoney_Raverid", 0.0), 5e5);
    // The countdown is 600 s, shown as 00:10:00 on the card; 601 s in half-second frames ends one
    // second past it.
    h.StepSeconds(601.0f, 0.5f);
    EXPECT_EQ(h.Text(card + "/Message1"), "OPEN FOR");
    EXPECT_TRUE(h.Active(card + "/Buttons/LaunchBtn"));
    EXPECT_FALSE(h.Active(card + "/Buttons/UnlockBtn"));
    // The default of -1 tells a missing key from a stored 0, the value expected once the resort is
    // open.
    EXPECT_EQ(h.store().Load("OpenResort", -1.0f), 0.0f);
}

}  // namespace
}  // namespace scenes_test
