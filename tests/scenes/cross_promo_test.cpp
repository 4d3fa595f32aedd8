// The shop's button to the studio's other game: hidden when that game is installed, else its
// store page; its settings file and their checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "game/economy/game_manager.h"
#include "game/services/cross_promo_script.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"
#include "scenes/settings_data.h"

namespace scenes_test {
namespace {

// The button sits at different depths in the two copies: under Offers in landscape, directly under
// Body in portrait. One path cannot be made from the other by swapping the panel name.
constexpr const char* kLandscape = "ShopScreen/LandScape/ShopPanel/Window/Window/Body/Offers/CrossPromoBtn";
constexpr const char* kPortrait = "ShopScreen/Portrait/ShopPanelPort/Window/Window/Body/CrossPromoBtn";
constexpr const char* kPage = "https://play.google.com/store/apps/details?id=com.sabelton.idlecasinoboss";

// The fixture records two things while a test runs: the ids passed to the installed-app query and
// the log lines above plain information. A test picks the query's answer through OpenShop and then
// reads the button's state, the opened links or these two lists.
struct CrossPromoTest : ::testing::Test {
    harness::Harness h{RegisterAllScenes};
    std::vector<std::string> asked;
    std::vector<std::string> warnings;
    engine::Log::Sink previous;

    CrossPromoTest() {
        previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            // The line arrives as a string_view, so it is copied into a string that outlives the
            // call.
            if (level != engine::LogLevel::Info) warnings.emplace_back(line);
        });
    }
    // The old sink goes back before the members are destroyed. The installed sink writes to
    // warnings through this, and the harness, declared first, is destroyed last, so anything
    // logged during its teardown must no longer reach that vector.
    ~CrossPromoTest() override { engine::Log::SetSink(std::move(previous)); }

    // Opens the shop in a world whose installed-app query answers `answer`.
    void OpenShop(engine::Device::AppQuery answer) {
        // The wrapper notes the id and then passes it on. It is installed before the load, so
        // queries made while the scene comes up are recorded as well.
        h.engine().GetDevice().SetAppQuery([this, answer = std::move(answer)](const std::string& id) {
            asked.push_back(id);
            return answer(id);
        });
        h.Load("MainScene");
        h.Step(2);
        // Screen 14 is the shop; the steps around the call give the scene and then the screen time
        // to start.
        h.Component<game::GameManager>("Managers/GameManager").OnShowScreen(14);
        h.Step(2);
    }
};

TEST_F(CrossPromoTest, WithTheGameInstalledTheButtonIsHiddenInBothCopies) {
    OpenShop([](const std::string&) { return engine::Result<bool>(true); });
    EXPECT_FALSE(h.Find(kLandscape)->activeSelf());
    EXPECT_FALSE(h.Find(kPortrait)->activeSelf());
    // The id appears twice because the landscape and portrait copies ask separately, once each. A
    // further query on reopening or per frame would lengthen the list and fail here.
    EXPECT_EQ(asked, (std::vector<std::string>{"com.sabelton.idlecasinoboss", "com.sabelton.idlecasinoboss"}));
    // HasCrosspromo is true when the game is installed, which is the case in which the button
    // hides.
    EXPECT_TRUE(h.Component<game::CrossPromoScript>(kLandscape).HasCrosspromo);
}

TEST_F(CrossPromoTest, WithTheGameAbsentATapOpensItsStorePage) {
    OpenShop([](const std::string&) { return engine::Result<bool>(false); });
    // The link list is drained before each click, so the comparison sees the one link this tap
    // opened and nothing from the other copy.
    for (const char* path : {kLandscape, kPortrait}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(h.Find(path)->activeSelf());
        (void)h.engine().GetDevice().TakeOpenedLinks();
        ASSERT_TRUE(h.Click(path));
        EXPECT_EQ(h.engine().GetDevice().TakeOpenedLinks(), (std::vector<std::string>{kPage}));
    }
}

TEST_F(CrossPromoTest, AFailedQueryCountsAsNotInstalledAndIsLogged) {
    OpenShop([](const std::string&) { return engine::Result<bool>::Fail("package manager gone"); });
    EXPECT_TRUE(h.Find(kLandscape)->activeSelf());
    EXPECT_TRUE(h.Find(kPortrait)->activeSelf());
    // This must stop the test when the list is empty, since back() on an empty vector is
    // undefined.
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings.back(), "exception package manager gone");

    // An id that is not reverse-domain never reaches the query.
    auto& script = h.Component<game::CrossPromoScript>(kLandscape);
    // Opening the shop has already filled the list. Once it is cleared, an empty list shows that
    // the malformed id was turned down before the query ran.
    asked.clear();
    EXPECT_FALSE(script.IsAppInstalled("a/../b"));
    EXPECT_TRUE(asked.empty());
    EXPECT_NE(warnings.back().find("exception refused app id \"a/../b\""), std::string::npos) << warnings.back();
}

TEST(CrossPromoData, TheShippedFileAndItsChecks) {
    const auto shipped =
        scenes::CrossPromoSettings::Read(std::filesystem::path(IDLE_SOURCE_DIR) / "data" / "settings" / "cross_promo.json");
    ASSERT_TRUE(shipped.ok()) << shipped.message();
    // The shipped values and the constants compiled into the script have to agree, so a change to
    // one needs the same change in the other.
    EXPECT_EQ(shipped->BundleIdString, game::CrossPromoScript::kDefaultBundleId);
    EXPECT_EQ(shipped->storeBase, game::CrossPromoScript::kDefaultStoreBase);
    struct Case {
        const char* text;
        const char* field;
    };
    // Each text spoils one field and leaves the others valid, so the message must name that field.
    // For storeBase the refused forms are a plain http scheme, a path and query after the host,
    // and a scheme with no host; for title, both an empty and an absent one.
    const Case cases[] = {
        {R"({"BundleIdString":"a/../b","storeBase":"https://play.google.com","title":"X"})", "BundleIdString"},
        {R"({"BundleIdString":"com.x.y","storeBase":"http://play.google.com","title":"X"})", "storeBase"},
        {R"({"BundleIdString":"com.x.y","storeBase":"https://play.google.com/evil?x=","title":"X"})", "storeBase"},
        {R"({"BundleIdString":"com.x.y","storeBase":"https://","title":"X"})", "storeBase"},
        {R"({"BundleIdString":"com.x.y","storeBase":"https://play.google.com","title":""})", "title"},
        {R"({"BundleIdString":"com.x.y","storeBase":"https://play.google.com"})", "title"},
    };
    for (const Case& c : cases) {
        const auto parsed = scenes::CrossPromoSettings::Parse(c.text, "cross_promo.json");
        ASSERT_FALSE(parsed.ok()) << c.text;
        EXPECT_NE(parsed.message().find(c.field), std::string::npos) << parsed.message();
    }
}

}  // namespace
}  // namespace scenes_test
