#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/device/clock.h"
#include "engine/device/culture.h"
#include "engine/device/random.h"

namespace engine {

enum class Orientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };
const char* OrientationName(Orientation o);  // "Portrait", "LandscapeLeft", ... as the game reports them

// What the app says about itself: its name, its version and its store identifier.
struct AppIdentity {
    std::string productName;
    std::string version;
    std::string packageIdentifier;
};

struct ScreenSize {
    int width = 1280;
    int height = 720;
};

// The device: clock, culture, orientation, screen, identity, data folder, links and randomness.
class Device {
public:
    using LinkOpener = std::function<Status(const std::string& escapedUrl)>;
    using AppQuery = std::function<Result<bool>(const std::string& id)>;

    // Identity defaults to the host name and "Desktop <machine>", the data folder to DefaultDataFolder().
    explicit Device(std::unique_ptr<Clock> clock = nullptr);

    Clock& clock() { return *m_clock; }
    // A null clock puts the system clock back.
    void SetClock(std::unique_ptr<Clock> clock);

    const Culture& culture() const { return m_culture; }
    void SetCulture(Culture culture) { m_culture = std::move(culture); }

    Orientation orientation() const { return m_orientation; }
    void SetOrientation(Orientation o) { m_orientation = o; }
    ScreenSize screen() const { return m_screen; }
    void SetScreen(ScreenSize s) { m_screen = s; }

    const std::string& deviceName() const { return m_deviceName; }
    const std::string& deviceModel() const { return m_deviceModel; }
    void SetIdentity(std::string name, std::string model);
    // Empty until the app (or a test) sets it.
    const AppIdentity& app() const { return m_app; }
    void SetApp(AppIdentity app) { m_app = std::move(app); }

    const std::filesystem::path& dataFolder() const { return m_dataFolder; }
    void SetDataFolder(std::filesystem::path folder) { m_dataFolder = std::move(folder); }
    // $XDG_DATA_HOME/idle-empire, else ~/.local/share/idle-empire.
    static std::filesystem::path DefaultDataFolder();

    // Escapes the address and hands it to the opener (argv to xdg-open by default, never a shell).
    // Only http, https and mailto links open: a link comes from outside and must not name a
    // local file or program. Failures are logged and returned.
    Status OpenLink(const std::string& url);
    // An empty opener puts the default (xdg-open) back.
    void SetLinkOpener(LinkOpener opener) { m_opener = std::move(opener); }
    // Headless runs and tests: links are only recorded, nothing starts.
    void RecordLinksOnly();
    // The escaped links handed to the opener since the last call, oldest first (script mode's
    // `links`); refused links are not among them. Only the most recent ones are kept.
    std::vector<std::string> TakeOpenedLinks();
    // Percent-escapes characters outside the URL-safe set, keeping ":/?#&=%+@,;~" as they are.
    static std::string EscapeUrl(const std::string& url);
    // Starts argv[0] (looked up in PATH) with these arguments, no shell, and does not wait for
    // it; a background thread reaps it. Fails when the program cannot be started.
    static Status SpawnDetached(const std::vector<std::string>& argv);

    // Whether the app with this id is installed: "<id>.desktop" in an "applications" folder of
    // $XDG_DATA_HOME (default ~/.local/share) or of $XDG_DATA_DIRS (default /usr/local/share and
    // /usr/share). An id that is not reverse-domain is refused before it names a path; the
    // refusal and a folder that cannot be read are failures.
    Result<bool> IsAppInstalled(const std::string& id) const;
    // Tests and script mode answer the query themselves; an empty query puts the lookup back.
    void SetAppQuery(AppQuery query) { m_appQuery = std::move(query); }
    // Letters, digits, "_" and "-" in two or more parts between dots.
    static bool IsReverseDomainId(std::string_view id);

    Random& random() { return m_random; }

private:
    std::unique_ptr<Clock> m_clock;
    Culture m_culture;
    Orientation m_orientation = Orientation::LandscapeLeft;
    ScreenSize m_screen;
    std::string m_deviceName;
    std::string m_deviceModel;
    std::filesystem::path m_dataFolder;
    LinkOpener m_opener;
    AppQuery m_appQuery;
    std::vector<std::string> m_openedLinks;
    AppIdentity m_app;
    Random m_random;
};

}  // namespace engine
