/*
 * Pins down how command-line arguments turn into the options the game starts with. Parse takes the
 * argument list and gives back an outcome with an action, the options and an error text, and the
 * tests look first at the action, because the options matter for Run and the text for Error. One
 * test fills in the flags, one passes none to fix the defaults, and the others cover early exits
 * and rejected input. The last test checks the renderer side: which OpenGL driver names count as
 * software, and how a renderer choice is spelled.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace app_test {

namespace {

using app::CommandLine;

TEST(CommandLine, ReadsEveryFlag) {
    // Both spellings of a value are mixed here: a separate argument, as in --frames 30, and the
    // joined form, as in --script=run.txt.
    const auto outcome = CommandLine::Parse({"--data-dir",
                                             "/tmp/save",
                                             "--portrait",
                                             "--scene",
                                             "Las Vegas",
                                             "--headless",
                                             "--frames",
                                             "30",
                                             "--screenshot",
                                             "out/shot.png",
                                             "--script=run.txt",
                                             "--seed",
                                             "42",
                                             "--clock",
                                             "2026-01-05T10:00:00Z",
                                             "--renderer",
                                             "software",
                                             "--probe-url",
                                             "http://127.0.0.1:8080/generate_204",
                                             "--cloud-dir",
                                             "/tmp/cloud",
                                             "--database-url",
                                             "https://db.example.com/?ns=idle"});
    // Stops the test on a failed parse and prints the parser's own message, since the checks below
    // would otherwise compare options that were not filled in.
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
    // Must be an ASSERT: the next line dereferences the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(o.clock.has_value());
    EXPECT_EQ(engine::FormatIsoTime(*o.clock), "2026-01-05T10:00:00Z");
    EXPECT_EQ(o.renderer, app::RendererChoice::Software);
    EXPECT_EQ(o.probeUrl, "http://127.0.0.1:8080/generate_204");
    EXPECT_EQ(o.cloudDir, "/tmp/cloud");
    EXPECT_EQ(o.databaseUrl, "https://db.example.com/?ns=idle");
    // An upper-case scheme is accepted, and the address is kept exactly as typed.
    EXPECT_EQ(CommandLine::Parse({"--probe-url=HTTPS://probe.example.com"}).options.probeUrl, "HTTPS://probe.example.com");
    // A deal or event address may also be a file: path; the probe, database and time addresses
    // refuse one, as the table of bad values shows.
    for (const char* url : {"https://deals.example.com/weekend.json", "file:deals/other.json"}) {
        EXPECT_EQ(CommandLine::Parse({"--deal-url", url}).options.dealUrl, url);
    }
    for (const char* url : {"https://events.example.com/schedule.json", "http://127.0.0.1:8080/s.json", "file:events/other.json"}) {
        EXPECT_EQ(CommandLine::Parse({"--event-url", url}).options.eventUrl, url);
    }
    // device:time is a word of its own for the time address. It must match whole: device:time?x=1
    // is refused below, and --event-url does not take it.
    for (const char* url : {"https://time.example.com/api/ip", "device:time"}) {
        EXPECT_EQ(CommandLine::Parse({"--time-url", url}).options.timeUrl, url);
    }
}

TEST(CommandLine, DefaultsStartTheGameInALandscapeWindow) {
    const auto outcome = CommandLine::Parse({});
    ASSERT_EQ(outcome.action, CommandLine::Action::Run);
    EXPECT_TRUE(outcome.options.dataDir.empty());
    EXPECT_EQ(outcome.options.orientation, app::StartOrientation::Landscape);
    EXPECT_EQ(outcome.options.mode, app::WindowMode::Window);
    EXPECT_TRUE(outcome.options.scene.empty());
    // With no --frames the option stays empty, which callers can tell apart from any number given.
    EXPECT_FALSE(outcome.options.frames.has_value());
    EXPECT_FALSE(outcome.options.clock.has_value());
    EXPECT_EQ(outcome.options.renderer, app::RendererChoice::Auto);
}

TEST(CommandLine, HelpAndVersionEndAtOnce) {
    EXPECT_EQ(CommandLine::Parse({"--help"}).action, CommandLine::Action::Help);
    // Version wins over the unknown flag after it, so parsing must not report --bogus once
    // --version has been read.
    EXPECT_EQ(CommandLine::Parse({"--headless", "--version", "--bogus"}).action, CommandLine::Action::Version);
    EXPECT_NE(CommandLine::Usage().find("--screenshot FILE.png"), std::string::npos);
    // rfind with position 0 can match only at the start, so this is a prefix check that leaves the
    // version number free to change.
    EXPECT_EQ(CommandLine::Version().rfind("idle-empire ", 0), 0u);
}

TEST(CommandLine, BadFlagOrValueIsOneLineNamingIt) {
    struct Case {
        std::vector<std::string> args;
        // The text the error must contain: the flag itself when its value is missing or it takes
        // none, the value when that is what is wrong. For --frames ten it is "ten".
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
        {{"--cloud-dir"}, "--cloud-dir"},
        {{"--script"}, "--script"},
        {{"--portrait=yes"}, "--portrait"},
        {{"--renderer", "fast"}, "fast"},
        {{"--renderer"}, "--renderer"},
        {{"--probe-url"}, "--probe-url"},
        {{"--probe-url", "ftp://example.com/x"}, "ftp://example.com/x"},
        {{"--probe-url", "file:///etc/passwd"}, "file:///etc/passwd"},
        {{"--probe-url", "example.com/generate_204"}, "example.com/generate_204"},
        {{"--probe-url", "http:///nohost"}, "http:///nohost"},
        {{"--probe-url", "http://a b/"}, "http://a b/"},
        {{"--deal-url"}, "--deal-url"},
        {{"--database-url"}, "--database-url"},
        {{"--database-url", "ftp://db.example.com"}, "ftp://db.example.com"},
        {{"--database-url", "file:cloud/users"}, "file:cloud/users"},
        {{"--deal-url", "ftp://example.com/d.json"}, "ftp://example.com/d.json"},
        {{"--event-url"}, "--event-url"},
        {{"--event-url", "device:time"}, "device:time"},
        {{"--event-url", "ftp://example.com/s.json"}, "ftp://example.com/s.json"},
        {{"--time-url"}, "--time-url"},
        {{"--time-url", "file:events/time.json"}, "file:events/time.json"},
        {{"--time-url", "device:time?x=1"}, "device:time?x=1"},
        {{"--time-url", "worldtimeapi.org/api/ip"}, "worldtimeapi.org/api/ip"},
    };
    for (const Case& c : cases) {
        const auto outcome = CommandLine::Parse(c.args);
        EXPECT_EQ(outcome.action, CommandLine::Action::Error) << c.args.front();
        EXPECT_NE(outcome.error.find(c.named), std::string::npos) << outcome.error;
        // A line break anywhere in the message fails, including one at its end.
        EXPECT_EQ(outcome.error.find('\n'), std::string::npos) << outcome.error;
    }
}

TEST(RendererChoice, SoftwareGlDriversAreRecognisedAndGpusAreNot) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    // Shared words must not decide the answer: LLVM stands in the llvmpipe and SWR rows but also
    // in a GPU's row, and Mesa likewise appears on both sides.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"SWR (LLVM 12.0.0, 256 bits)", true},
        {"GDI Generic", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"Apple M1", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(app::IsSoftwareGl(c.glRenderer), c.software) << c.glRenderer;
    EXPECT_EQ(app::ParseRendererChoice("accelerated"), app::RendererChoice::Accelerated);
    // Choices are matched by case: "accelerated" parses above, while "Software" with a capital
    // gives no value.
    EXPECT_EQ(app::ParseRendererChoice("Software"), std::nullopt);
}

}  // namespace

}  // namespace app_test
