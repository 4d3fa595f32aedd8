#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {

using app::CommandLine;

TEST(CommandLine, ReadsEveryFlag) {
    const auto outcome = CommandLine::Parse({"--data-dir", "/tmp/save", "--portrait", "--scene", "Las Vegas", "--headless", "--frames", "30",
                                             "--screenshot", "out/shot.png", "--script=run.txt", "--seed", "42", "--clock",
                                             "2026-01-05T10:00:00Z"});
    ASSERT_EQ(outcome.action, CommandLine::Action::Run) << outcome.error;
    const app::AppOptions& o = outcome.options;
    EXPECT_EQ(o.dataDir, "/tmp/save");
    EXPECT_EQ(o.orientation, app::StartOrientation::Portrait);
    EXPECT_EQ(o.scene, "Las Vegas");
    EXPECT_EQ(o.mode, app::WindowMode::Headless);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.screenshot, "out/shot.png");
    EXPECT_EQ(o.script, "run.txt");
    EXPECT_EQ(o.seed, 42u);
    ASSERT_TRUE(o.clock.has_value());
    EXPECT_EQ(engine::FormatIsoTime(*o.clock), "2026-01-05T10:00:00Z");
}

TEST(CommandLine, DefaultsStartTheGameInALandscapeWindow) {
    const auto outcome = CommandLine::Parse({});
    ASSERT_EQ(outcome.action, CommandLine::Action::Run);
    EXPECT_TRUE(outcome.options.dataDir.empty());
    EXPECT_EQ(outcome.options.orientation, app::StartOrientation::Landscape);
    EXPECT_EQ(outcome.options.mode, app::WindowMode::Window);
    EXPECT_TRUE(outcome.options.scene.empty());
    EXPECT_FALSE(outcome.options.frames.has_value());
    EXPECT_FALSE(outcome.options.clock.has_value());
}

TEST(CommandLine, HelpAndVersionEndAtOnce) {
    EXPECT_EQ(CommandLine::Parse({"--help"}).action, CommandLine::Action::Help);
    EXPECT_EQ(CommandLine::Parse({"--headless", "--version", "--bogus"}).action, CommandLine::Action::Version);
    EXPECT_NE(CommandLine::Usage().find("--screenshot FILE.png"), std::string::npos);
    EXPECT_EQ(CommandLine::Version().rfind("idle-empire ", 0), 0u);
}

TEST(CommandLine, BadFlagOrValueIsOneLineNamingIt) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"-x"}, "-x"},
        {{"--frames"}, "--frames"},
        {{"--frames", "ten"}, "ten"},
        {{"--frames", "-3"}, "-3"},
        {{"--seed", "1.5"}, "1.5"},
        {{"--clock", "yesterday"}, "yesterday"},
        {{"--screenshot", "shot.jpg"}, "shot.jpg"},
        {{"--scene"}, "--scene"},
        {{"--data-dir"}, "--data-dir"},
        {{"--script"}, "--script"},
        {{"--portrait=yes"}, "--portrait"},
    };
    for (const Case& c : cases) {
        const auto outcome = CommandLine::Parse(c.args);
        EXPECT_EQ(outcome.action, CommandLine::Action::Error) << c.args.front();
        EXPECT_NE(outcome.error.find(c.named), std::string::npos) << outcome.error;
        EXPECT_EQ(outcome.error.find('\n'), std::string::npos) << outcome.error;
    }
}

}  // namespace
