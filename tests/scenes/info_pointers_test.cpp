// The info popups of the world's screens and the pointers in the tutorial's bubbles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/save/save_store.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/game_manager.h"
#include "game/shell/arrow_location.h"
#include "game/shell/help_manager_script.h"
#include "harness/harness.h"
#include "scenes/info_popups.h"
#include "scenes/register_scenes.h"

namespace scenes_test {

namespace {

// Built from the source directory given at compile time, so the shipped texts are found whatever
// directory the tests run from.
const std::filesystem::path kData = std::filesystem::path(IDLE_SOURCE_DIR) / "data";
constexpr const char* kPopup = "InfoPopup/LandScape/HelpPopup";
constexpr const char* kPopupPort = "InfoPopup/Portrait/HelpPopupPort";
constexpr const char* kPointer = "Tutorial/LandScape/Panel/Step0/Pointer";
constexpr const char* kMarker = "Tutorial/LandScape/Panel/Step0/PointerTarget";

struct InfoTest : ::testing::Test {
    harness::Harness h{RegisterAllScenes};
    game::HelpManagerScript& Help() { return h.Component<game::HelpManagerScript>("Managers/HelpManager"); }
    game::GameManager& Gm() { return h.Component<game::GameManager>("Managers/GameManager"); }
    // Counts the active siblings that share the object's name, itself included: 0 when hidden, 1
    // when shown, 2 if a second popup were built beside the first. The object must exist, as
    // Find's result is used unchecked.
    size_t Shown(const char* path) {
        size_t count = 0;
        for (const auto& child : h.Find(path)->parent()->children()) count += child->activeSelf() && child->name() == h.Find(path)->name();
        return count;
    }
};

TEST_F(InfoTest, EachScreensInfoButtonOpensItsEntryInBothCopies) {
    h.Load("MainScene");
    EXPECT_FALSE(h.Find(kPopup)->activeSelf());
    EXPECT_FALSE(h.Find(kPopupPort)->activeSelf());
    struct Case {
        int screen;
        const char* window;
        const char* title;
    };
    // The buttons are taken from landscape and portrait windows in turn, since either one has to
    // open both copies of the popup.
    const Case cases[] = {
        {1, "ManagersScreen/LandScape/ManagersPanel/Window/Window", "Managers"},
        {7, "InvestorsScreen/Portrait/InvestorsPanelPort/Window/Window", "Godfathers"},
        {8, "BoostPopup/LandScape/BoostPanel/Window/Window", "Profit Boost"},
        {4, "StatsScreen/Portrait/StatsPanelPort/Window/Window", "Stats"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Gm().OnShowScreen(c.screen);
        // Cleared once the screen is open, so that the counts below belong to the click alone.
        h.bus().Clear();
        ASSERT_TRUE(h.Click(std::string(c.window) + "/InfoBtn"));
        // activeSelf reads the object's own flag, not whether its canvas shows, so both copies can
        // be on while the device displays one.
        EXPECT_TRUE(h.Find(kPopup)->activeSelf());
        EXPECT_TRUE(h.Find(kPopupPort)->activeSelf());
        EXPECT_EQ(h.Text(std::string(kPopup) + "/Window/Title"), c.title);
        EXPECT_EQ(h.Text(std::string(kPopupPort) + "/Window/Title"), c.title);
        EXPECT_FALSE(h.Text(std::string(kPopupPort) + "/Window/Body/Message").empty());
        EXPECT_EQ(h.Text(std::string(kPopup) + "/Window/Body/Message"), h.Text(std::string(kPopupPort) + "/Window/Body/Message"));
        EXPECT_EQ(h.bus().Count("PopButton"), 1u);
        // The report ends in the title the player sees, such as "ShowInfoBtn_Stats", so rewording
        // a title in the texts changes the reported name too.
        EXPECT_EQ(*h.bus().Last("OnTapGA_Report")->payload.AsString(), std::string("ShowInfoBtn_") + c.title);
        h.bus().Clear();
        // Closed from the portrait copy, which must take the landscape one down with it.
        ASSERT_TRUE(h.Click(std::string(kPopupPort) + "/Window/Body/OkBtn"));
        EXPECT_FALSE(h.Find(kPopup)->activeSelf());
        EXPECT_FALSE(h.Find(kPopupPort)->activeSelf());
        EXPECT_EQ(h.bus().Count("PopButton"), 1u);
        EXPECT_EQ(*h.bus().Last("OnTapGA_Report")->payload.AsString(), "CloseInfoBtn");
    }
}

TEST_F(InfoTest, ShowingTwiceKeepsOnePopupPerCopyAndAnUnknownEntryIsIgnored) {
    h.Load("MainScene");
    // OnShow takes the position of an entry, not the number of a screen: Profit Boost is entry 2
    // here, while its screen is 8 in the test above.
    Help().OnShow(2);
    Help().OnShow(2);
    EXPECT_EQ(Shown(kPopup), 1u);
    EXPECT_EQ(Shown(kPopupPort), 1u);
    EXPECT_EQ(h.Text(std::string(kPopup) + "/Window/Title"), "Profit Boost");
    Help().OnShow(0);
    EXPECT_EQ(h.Text(std::string(kPopupPort) + "/Window/Title"), "Managers") << "a new entry replaces the texts";

    std::vector<std::string> warnings;
    const auto previous = engine::Log::SetSink([&warnings](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    h.bus().Clear();
    // The two nearest misses: the four entries are 0 to 3, so 4 lies just past the end and -1 just
    // before the start. Each logs one warning and leaves the popup's texts alone.
    Help().OnShow(4);
    Help().OnShow(-1);
    engine::Log::SetSink(previous);
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_EQ(h.bus().Count("PopButton"), 0u);
    EXPECT_EQ(h.Text(std::string(kPopupPort) + "/Window/Title"), "Managers");
}

TEST_F(InfoTest, APointerShowsASecondAfterItsBubbleAtItsMarkersHeightOfThatMoment) {
    h.Load("MainScene");  // a fresh install: step 0 shows at 1 s
    h.StepSeconds(1.05f);
    engine::SceneObject& pointer = *h.Find(kPointer);
    ASSERT_TRUE(pointer.activeInHierarchy());
    auto& rect = *pointer.GetComponent<engine::RectTransform>();
    auto& marker = h.Component<engine::RectTransform>(kMarker);
    const float x = rect.anchoredPosition().x;
    // The object is active along with its bubble from the start; what is held back for a second is
    // its image.
    EXPECT_FALSE(pointer.GetComponent<engine::Image>()->enabled());
    // The marker moves before the second is up: the pointer takes where it is then.
    marker.SetAnchoredPosition({marker.anchoredPosition().x, -300.0f});
    // The bubble came up at 1 s. This step ends at 1.95 s, just short of a second later, and the
    // next at 2.15 s, just past it, so the two checks enclose the moment the pointer appears.
    h.StepSeconds(0.9f);
    EXPECT_FALSE(pointer.GetComponent<engine::Image>()->enabled());
    h.StepSeconds(0.2f);
    EXPECT_TRUE(pointer.GetComponent<engine::Image>()->enabled());
    EXPECT_EQ(rect.anchoredPosition().y, -300.0f);
    EXPECT_EQ(rect.anchoredPosition().x, x);
    marker.SetAnchoredPosition({marker.anchoredPosition().x, -100.0f});
    h.StepSeconds(2.0f);
    EXPECT_EQ(rect.anchoredPosition().y, -300.0f) << "later moves are not followed";
}

TEST_F(InfoTest, APointerWhoseBubbleHidesWithinItsFirstSecondStaysHidden) {
    h.Load("MainScene");
    // The bubble has been up for 0.3 s when it is closed, so the pointer's second is cut short.
    // After the reopening, 2 s pass, more than the usual delay, and the image still stays off.
    h.StepSeconds(1.3f);
    h.engine().GetBus().Send("OnCloseTutorialTemp", engine::Payload(11));
    h.StepSeconds(1.0f);
    h.engine().GetBus().Send("OnShowTutorial", engine::Payload(0));
    h.StepSeconds(2.0f);
    // Without this the next check would prove little, as the image could be unseen merely because
    // the bubble never came back.
    ASSERT_TRUE(h.Find(kPointer)->activeInHierarchy());
    EXPECT_FALSE(h.Component<engine::Image>(kPointer).enabled());
}

TEST_F(InfoTest, APointerShownAgainPulsesOnceFromFullSize) {
    h.Load("MainScene");
    h.StepSeconds(1.05f);
    engine::SceneObject& pointer = *h.Find(kPointer);
    auto& pulse = *pointer.GetComponent<game::ArrowLocation>();
    auto& rect = *pointer.GetComponent<engine::RectTransform>();
    // Partway through the first shrink: the scale has left 1 and not yet reached 0.8, which it
    // does half a second in.
    h.StepSeconds(0.25f);
    EXPECT_TRUE(pulse.pulsing());
    EXPECT_LT(rect.localScale().x, 1.0f);
    EXPECT_GT(rect.localScale().x, 0.8f);
    EXPECT_EQ(h.engine().GetTweens().CountOf(pointer), 1u);

    h.engine().GetBus().Send("OnCloseTutorialTemp", engine::Payload(11));
    // Checked with no frame in between: the pulse and its tween must be gone by the time Send
    // returns.
    EXPECT_FALSE(pulse.pulsing()) << "hiding ends the pulse";
    EXPECT_EQ(h.engine().GetTweens().CountOf(pointer), 0u);
    h.StepSeconds(0.3f);
    h.engine().GetBus().Send("OnShowTutorial", engine::Payload(0));
    // The bubble was hidden in mid-shrink, so the scale has to be set back to 1 on showing.
    // Otherwise the new pulse would begin from the smaller size. The count of one below shows that
    // no earlier tween runs beside it.
    EXPECT_EQ(rect.localScale().x, 1.0f);
    EXPECT_EQ(h.engine().GetTweens().CountOf(pointer), 1u);
    h.StepSeconds(0.5f);
    EXPECT_NEAR(rect.localScale().x, 0.8f, 0.02f);
    h.StepSeconds(0.5f);
    EXPECT_NEAR(rect.localScale().x, 1.0f, 0.02f) << "back and forth";
}

TEST(InfoTexts, TheShippedEntriesReadAndBadOnesNameTheField) {
    engine::Result<scenes::InfoTexts> texts = scenes::InfoTexts::Read(kData / "texts" / "info.json");
    ASSERT_TRUE(texts) << texts.message();
    ASSERT_EQ(texts->entries.size(), 4u);
    struct Case {
        const char* text;
        const char* message;
    };
    // One bad row fails the whole text. The last case puts a good row first, so the message has to
    // name entries[1]. The "t" in front is the name passed to Parse, and messages are compared in
    // full, so new wording in the reader needs the same change here.
    const Case cases[] = {
        {R"({"entries": []})", "t: field \"entries\" must have at least 1 row, has 0"},
        {R"({"entries": [{"screen": "shop", "title": "a", "message": "b"}]})",
         "t: field \"entries[0].screen\" must be \"managers\", \"investors\", \"boost\" or \"stats\""},
        {R"({"entries": [{"screen": "stats", "title": "a"}]})", "t: field \"entries[0].message\" is missing"},
        {R"({"entries": [{"screen": "stats", "title": "a", "message": "b"}, 3]})", "t: field \"entries[1]\" must be an object"},
    };
    for (const Case& c : cases) {
        engine::Result<scenes::InfoTexts> read = scenes::InfoTexts::Parse(c.text, "t");
        ASSERT_FALSE(read) << c.text;
        EXPECT_EQ(read.message(), c.message);
    }
}

}  // namespace

}  // namespace scenes_test
