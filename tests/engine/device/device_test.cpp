/*
 * Checks how a device object reports its host, finds the data folder, opens links, starts programs
 * and looks up installed apps. A link must pass the scheme check before its escaped text reaches
 * the replaceable opener, and refusals and opener failures are both returned and logged. The
 * clock, the opener and the app lookup can be swapped, which lets tests watch what reaches them.
 * Tests that depend on environment variables change them for the whole process and restore them
 * afterwards.
 */
#include "engine/device/device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/core/log.h"

namespace engine_test {

namespace {

using engine::Device;
using engine::Orientation;
using engine::Status;

TEST(Device, NamesEveryOrientation) {
    struct Case {
        Orientation orientation;
        const char* name;
    };
    for (Case c : {Case{Orientation::Portrait, "Portrait"}, Case{Orientation::PortraitUpsideDown, "PortraitUpsideDown"},
                   Case{Orientation::LandscapeLeft, "LandscapeLeft"}, Case{Orientation::LandscapeRight, "LandscapeRight"},
                   Case{Orientation::FaceUp, "FaceUp"}, Case{Orientation::FaceDown, "FaceDown"}, Case{Orientation::Unknown, "Unknown"}}) {
        EXPECT_STREQ(engine::OrientationName(c.orientation), c.name);
    }
}

TEST(Device, DefaultsToTheSystemClockAndTheHostIdentity) {
    Device device;
    EXPECT_NE(dynamic_cast<engine::SystemClock*>(&device.clock()), nullptr);
    char host[256] = {};
    // gethostname need not end a truncated name with a zero, so the last byte of the zeroed buffer
    // is kept out of its reach.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(device.deviceName(), host[0] != '\0' ? std::string(host) : std::string("Desktop"));
    EXPECT_EQ(device.deviceModel().rfind("Desktop", 0), 0u) << device.deviceModel();
    EXPECT_EQ(device.dataFolder(), Device::DefaultDataFolder());
}

TEST(Device, UsesTheGivenClockUntilItIsCleared) {
    engine::SystemTime start;
    ASSERT_TRUE(engine::ParseIsoTime("2026-12-27T12:00:00Z", start));
    Device device(std::make_unique<engine::ManualClock>(start));
    EXPECT_EQ(device.clock().UtcNow(), start);
    // A null clock brings the system clock back, so clock() still has an object to refer to.
    device.SetClock(nullptr);
    EXPECT_NE(dynamic_cast<engine::SystemClock*>(&device.clock()), nullptr);
}

// Saves HOME and XDG_DATA_HOME and puts them back after the test.
class DataFolderEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        m_home = Read("HOME");
        m_xdg = Read("XDG_DATA_HOME");
    }
    void TearDown() override {
        Restore("HOME", m_home);
        Restore("XDG_DATA_HOME", m_xdg);
    }

private:
    static std::optional<std::string> Read(const char* name) {
        const char* value = std::getenv(name);
        // Copied at once, because a later setenv may invalidate the pointer from getenv. An empty
        // optional means the variable was unset, and Restore then removes it instead of setting it
        // to empty text.
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    std::optional<std::string> m_home;
    std::optional<std::string> m_xdg;
};

TEST_F(DataFolderEnvironment, PrefersXdgDataHomeThenHome) {
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(Device::DefaultDataFolder(), std::filesystem::path("/srv/data/idle-empire"));

    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Device::DefaultDataFolder(), std::filesystem::path("/home/player/.local/share/idle-empire"));

    // Empty or relative values are invalid by the XDG rules and ignored.
    for (const char* ignored : {"", "relative/data"}) {
        setenv("XDG_DATA_HOME", ignored, 1);
        EXPECT_EQ(Device::DefaultDataFolder(), std::filesystem::path("/home/player/.local/share/idle-empire")) << ignored;
    }
}

TEST(Device, EscapesCharactersOutsideTheUrlSafeSet) {
    struct Case {
        const char* url;
        const char* escaped;
    };
    // A percent sign passes unchanged, so text that is already escaped is not escaped twice. Bytes
    // outside the kept set each become a percent sign and two uppercase hex digits: the two UTF-8
    // bytes of the accented e give %C3%A9. Quotes, parentheses, dollar and exclamation marks are
    // escaped as well, although a URL may contain some of them.
    const std::vector<Case> cases = {
        {"https://example.com/path?q=1&r=two#top", "https://example.com/path?q=1&r=two#top"},
        {"https://example.com/a b", "https://example.com/a%20b"},
        {"mailto:help@example.com?subject=Hi,there;x=~1+2", "mailto:help@example.com?subject=Hi,there;x=~1+2"},
        {"https://example.com/already%20escaped", "https://example.com/already%20escaped"},
        {"https://example.com/caf\xC3\xA9", "https://example.com/caf%C3%A9"},
        {"https://example.com/\"<>\\^`{|}", "https://example.com/%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"https://example.com/$(reboot)'!*", "https://example.com/%24%28reboot%29%27%21%2A"},
        {"https://example.com/line\nbreak\ttab", "https://example.com/line%0Abreak%09tab"},
        {"https://example.com/-._~AZaz09", "https://example.com/-._~AZaz09"},
    };
    for (const Case& c : cases) EXPECT_EQ(Device::EscapeUrl(c.url), c.escaped) << c.url;
}

// Captures the log for one test.
class LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level != engine::LogLevel::Info) m_warnings.emplace_back(line);
        });
        m_device.SetLinkOpener([this](const std::string& url) {
            m_opened.push_back(url);
            // Read at call time, so a test can change the opener's result after SetUp has run.
            return m_openerResult;
        });
    }
    // The sink captures this, so it has to go before the fixture is destroyed.
    void TearDown() override { engine::Log::SetSink(std::move(m_previous)); }

    Device m_device;
    std::vector<std::string> m_opened;
    std::vector<std::string> m_warnings;
    Status m_openerResult = Status::Ok();

private:
    engine::Log::Sink m_previous;
};

TEST_F(LinkTest, HandsTheEscapedAddressToTheOpener) {
    EXPECT_TRUE(m_device.OpenLink("https://example.com/my game?name=Idle Empire").ok());
    // The scheme is compared without regard to case, but the address goes out as written.
    EXPECT_TRUE(m_device.OpenLink("HTTP://EXAMPLE.COM").ok());
    EXPECT_TRUE(m_device.OpenLink("MailTo:support@example.com?subject=Save lost").ok());
    EXPECT_EQ(m_opened, (std::vector<std::string>{"https://example.com/my%20game?name=Idle%20Empire", "HTTP://EXAMPLE.COM",
                                                  "MailTo:support@example.com?subject=Save%20lost"}));
    EXPECT_TRUE(m_warnings.empty());
}

TEST_F(LinkTest, RefusesEveryOtherScheme) {
    for (const char* url :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/", "ssh://host", "data:text/html,hi", "xdg-open:x", "example.com",
          "", "-help", "--version https://example.com", ":https://x", "http:/example.com", "https://", "https:///etc/passwd",
          "mailto:", " https://example.com", "ht tp://example.com", "1http://example.com"}) {
        const Status status = m_device.OpenLink(url);
        EXPECT_FALSE(status.ok()) << url;
        EXPECT_FALSE(status.message().empty()) << url;
    }
    EXPECT_TRUE(m_opened.empty());
    EXPECT_FALSE(m_warnings.empty());
}

TEST_F(LinkTest, RecordsWhatItOpenedSinceTheLastCall) {
    EXPECT_TRUE(m_device.OpenLink("https://example.com/a b").ok());
    EXPECT_FALSE(m_device.OpenLink("file:///etc/passwd").ok());
    EXPECT_TRUE(m_device.OpenLink("mailto:x@example.com").ok());
    // The list holds the escaped text in call order and leaves out the refused link; taking it
    // empties it.
    EXPECT_EQ(m_device.TakeOpenedLinks(), (std::vector<std::string>{"https://example.com/a%20b", "mailto:x@example.com"}));
    EXPECT_TRUE(m_device.TakeOpenedLinks().empty());
    // Recording only: nothing reaches the opener, the link is still listed.
    m_device.RecordLinksOnly();
    // The two accepted links above went through the opener, so its list is cleared before checking
    // that the next one does not.
    m_opened.clear();
    EXPECT_TRUE(m_device.OpenLink("https://example.com/").ok());
    EXPECT_TRUE(m_opened.empty());
    EXPECT_EQ(m_device.TakeOpenedLinks(), std::vector<std::string>{"https://example.com/"});
}

TEST_F(LinkTest, ReportsAnOpenerFailure) {
    m_openerResult = Status::Fail("no browser");
    const Status status = m_device.OpenLink("https://example.com");
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.message(), "no browser");
    // One failure gives one warning, and the opener's own message reaches both the caller and the
    // log.
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_NE(m_warnings[0].find("no browser"), std::string::npos);
}

TEST(SpawnDetached, FailsWhenTheProgramCannotStart) {
    EXPECT_FALSE(Device::SpawnDetached({}).ok());
    EXPECT_FALSE(Device::SpawnDetached({""}).ok());
    // The failure has to come back to the caller even though the program would run detached, and
    // the message names the program.
    const Status missing = Device::SpawnDetached({"idle-empire-no-such-program-here", "x"});
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.message().find("idle-empire-no-such-program-here"), std::string::npos);
}

TEST(SpawnDetached, PassesAnArgumentThroughWithoutAShell) {
    // The process id keeps test runs at the same time out of each other's folder; leftovers from
    // an earlier run with that id are removed first.
    const auto folder = std::filesystem::temp_directory_path() / ("device_spawn_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // A shell would split this, run the substitution and the pipe; argv keeps it one file name.
    const std::string name = "a b;$(echo x)|&`y`'\"*";
    ASSERT_TRUE(Device::SpawnDetached({"touch", (folder / name).string()}).ok());

    // The child runs on its own; give it a generous while to appear.
    for (int i = 0; i < 1000 && !std::filesystem::exists(folder / name); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(folder / name));
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
    // More than one entry would mean that the name was split into several arguments.
    EXPECT_EQ(entries, 1u);
    std::filesystem::remove_all(folder);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Keeps the name as a pointer, so the caller's text must outlive the object; the string
    // literals used below do.
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old) ::setenv(m_name, m_old->c_str(), 1);
        else ::unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(DeviceApps, AnAppIsInstalledWhenItsDesktopEntryIsInAnApplicationsFolder) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("idle-apps-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "home" / "applications");
    fs::create_directories(root / "system" / "applications");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the lookup.
    std::ofstream(root / "home" / "applications" / "com.example.mine.desktop") << "[Desktop Entry]\n";
    std::ofstream(root / "system" / "applications" / "org.example.shared.desktop") << "[Desktop Entry]\n";
    const ScopedEnv home("XDG_DATA_HOME", (root / "home").string());
    // A relative entry is not a folder the rules allow; it is skipped.
    const ScopedEnv dirs("XDG_DATA_DIRS", "relative/share:" + (root / "missing").string() + ":" + (root / "system").string());
    // The second entry of the search path does not exist, and the lookup must still go on to the
    // third, which holds the shared app.
    Device device;
    struct Case {
        const char* id;
        bool installed;
    };
    for (const Case c : {Case{"com.example.mine", true}, Case{"org.example.shared", true}, Case{"com.example.absent", false}}) {
        const engine::Result<bool> answer = device.IsAppInstalled(c.id);
        // Not installed is a successful answer of false, so ok() and value() are checked
        // separately.
        ASSERT_TRUE(answer.ok()) << c.id << ": " << answer.message();
        EXPECT_EQ(answer.value(), c.installed) << c.id;
    }
    fs::remove_all(root);
}

TEST(DeviceApps, AnIdThatIsNotReverseDomainIsRefusedBeforeItNamesAPath) {
    Device device;
    int asked = 0;
    // Replaces the real lookup and counts its calls; it says yes to everything, so a refusal can
    // only come from the check on the id.
    device.SetAppQuery([&asked](const std::string&) {
        ++asked;
        return engine::Result<bool>(true);
    });
    // An id needs at least two non-empty parts joined by dots. Slashes, blanks and line breaks are
    // refused, since the id becomes part of a file name such as com.example.mine.desktop.
    for (const char* id : {"a/../b", "com", "", ".com.example", "com.example.", "com..example", "com.exa mple", "com.example/x",
                           "../../etc/passwd", "com.ex\nample"}) {
        const engine::Result<bool> answer = device.IsAppInstalled(id);
        EXPECT_FALSE(answer.ok()) << id;
    }
    EXPECT_EQ(asked, 0) << "a refused id reaches no lookup";
    // Capitals, underscores, digits and hyphens are allowed inside a part.
    for (const char* id : {"com.example.game", "io.Some_Studio.game-2"}) {
        const engine::Result<bool> answer = device.IsAppInstalled(id);
        ASSERT_TRUE(answer.ok()) << id;
        EXPECT_TRUE(answer.value());
    }
    EXPECT_EQ(asked, 2);
}

}  // namespace

}  // namespace engine_test
