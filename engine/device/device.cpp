/*
 * Gives the game its view of the host: name and model, data folder, clock, installed desktop apps
 * and the opening of links. Name, model and data folder are worked out at construction, while an
 * app lookup reads the environment anew unless a query function is set. A link passes a scheme
 * check, is escaped, enters a bounded record and then goes to the opener that is set or to
 * xdg-open in a child process. Refusals and failures come back as a Status or Result.
 */
#include "engine/device/device.h"

#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/log.h"

namespace engine {

const char* OrientationName(Orientation o) {
    switch (o) {
        case Orientation::Unknown: return "Unknown";
        case Orientation::Portrait: return "Portrait";
        case Orientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case Orientation::LandscapeLeft: return "LandscapeLeft";
        case Orientation::LandscapeRight: return "LandscapeRight";
        case Orientation::FaceUp: return "FaceUp";
        case Orientation::FaceDown: return "FaceDown";
    }
    // Reached by a value outside the enumerators. The switch has no default, so a compiler can
    // warn when a new orientation lacks a name.
    return "Unknown";
}

namespace {

std::string HostName() {
    // gethostname may leave a truncated name without a terminator; the zero fill and the byte held
    // back supply one.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "Desktop";
    return name;
}

std::string MachineModel() {
    utsname info{};
    if (uname(&info) != 0 || info.machine[0] == '\0') return "Desktop";
    return std::string("Desktop ") + info.machine;
}

std::string HomeFolder() {
    // An empty HOME counts as unset, and the user database is asked instead.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    // An unknown user gives 0 with found left null, so both are tested. pw_dir points into the
    // local buffer, and returning it as a string copies it in time.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

std::string LowercaseScheme(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        const bool letter = c >= 'a' && c <= 'z';
        // Digits, '+', '-' and '.' are allowed from the second character on; the first must be a
        // letter.
        const bool allowed = letter || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!allowed) return {};
        scheme += c;
    }
    return scheme;
}

// A scheme we open and something after it worth opening.
bool IsOpenableLink(const std::string& url) {
    const std::string scheme = LowercaseScheme(url);
    const std::string rest = url.substr(scheme.size() + (scheme.empty() ? 0 : 1));
    if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.compare(0, 2, "//") == 0 && rest[2] != '/';
    if (scheme == "mailto") return !rest.empty();
    return false;
}

// The URL travels as one argument of its own, so no command line has to be quoted.
Status OpenWithXdgOpen(const std::string& escapedUrl) { return Device::SpawnDetached({"xdg-open", escapedUrl}); }

}  // namespace

Device::Device(std::unique_ptr<Clock> clock) : m_deviceName(HostName()), m_deviceModel(MachineModel()), m_dataFolder(DefaultDataFolder()) {
    SetClock(std::move(clock));
}

// A null clock selects the machine's own, so m_clock is set after construction and after each
// call.
void Device::SetClock(std::unique_ptr<Clock> clock) { m_clock = clock ? std::move(clock) : std::make_unique<SystemClock>(); }

void Device::SetIdentity(std::string name, std::string model) {
    m_deviceName = std::move(name);
    m_deviceModel = std::move(model);
}

std::filesystem::path Device::DefaultDataFolder() {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "idle-empire";
    }
    const std::string home = HomeFolder();
    // With no home known the path is relative and depends on the working directory.
    if (home.empty()) return std::filesystem::path("idle-empire");
    return std::filesystem::path(home) / ".local" / "share" / "idle-empire";
}

// The id becomes a file name in IsAppInstalled. Slashes and empty parts are refused, so neither
// "../x" nor "a..b" gets through.
bool Device::IsReverseDomainId(std::string_view id) {
    if (id.empty() || id.size() > 255) return false;
    size_t parts = 0;
    size_t start = 0;
    while (true) {
        const size_t dot = id.find('.', start);
        const std::string_view part = id.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // Catches a leading, trailing or doubled dot; after a trailing dot, start equals the size
        // and the part is empty.
        if (part.empty()) return false;
        for (char c : part) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
            if (!ok) return false;
        }
        ++parts;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts >= 2;
}

Result<bool> Device::IsAppInstalled(const std::string& id) const {
    // This check comes before the query function as well, so m_appQuery receives only ids of this
    // form.
    if (!IsReverseDomainId(id)) return Result<bool>::Fail("refused app id \"" + id + "\": not a reverse-domain name");
    if (m_appQuery) return m_appQuery(id);
    // The XDG rules: relative entries are invalid and ignored.
    std::vector<std::filesystem::path> roots;
    if (const char* home = std::getenv("XDG_DATA_HOME"); home && home[0] == '/') roots.emplace_back(home);
    else if (const std::string folder = HomeFolder(); !folder.empty()) roots.push_back(std::filesystem::path(folder) / ".local" / "share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    const std::string list = dirs && dirs[0] != '\0' ? dirs : "/usr/local/share:/usr/share";
    // colon is capped at the size, so the last entry sets start to size + 1 and ends the loop. For
    // "/a:/b" start goes 0, 3, 6.
    for (size_t start = 0; start <= list.size();) {
        const size_t colon = std::min(list.find(':', start), list.size());
        const std::string entry = list.substr(start, colon - start);
        if (!entry.empty() && entry[0] == '/') roots.emplace_back(entry);
        start = colon + 1;
    }
    const std::string file = id + ".desktop";
    for (const std::filesystem::path& root : roots) {
        std::error_code ec;
        const std::filesystem::path entry = root / "applications" / file;
        const bool found = std::filesystem::exists(entry, ec);
        // A missing file or folder means the app is not under this root. Other errors, such as
        // denied access, leave the question open and are returned as a failure.
        if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
            return Result<bool>::Fail("cannot look for " + entry.string() + ": " + ec.message());
        }
        if (found) return true;
    }
    return false;
}

Status Device::OpenLink(const std::string& url) {
    if (!IsOpenableLink(url)) {
        // A refused link returns before it is recorded, so TakeOpenedLinks never reports it.
        Status refused = Status::Fail("OpenLink: refused \"" + url + "\": only http, https and mailto links open");
        Log::Warning(refused.message());
        return refused;
    }
    // Escaping after the check cannot change its outcome: the scheme's characters, ':' and '/' are
    // all kept.
    const std::string escaped = EscapeUrl(url);
    constexpr size_t kKeptLinks = 200;
    // Drops the oldest link, so the list stays within 200 when nobody takes it.
    if (m_openedLinks.size() >= kKeptLinks) m_openedLinks.erase(m_openedLinks.begin());
    // Recorded before the attempt, so a link that fails to open is listed too.
    m_openedLinks.push_back(escaped);
    Status status = m_opener ? m_opener(escaped) : OpenWithXdgOpen(escaped);
    if (!status.ok()) Log::Warning("OpenLink: " + status.message());
    return status;
}

// OpenLink still checks, escapes and records, but starts no program.
void Device::RecordLinksOnly() {
    m_opener = [](const std::string&) { return Status::Ok(); };
}

// Leaves the list empty, so a recorded link is handed out once.
std::vector<std::string> Device::TakeOpenedLinks() { return std::exchange(m_openedLinks, {}); }

std::string Device::EscapeUrl(const std::string& url) {
    // '%' is kept so that an escaped URL is not escaped twice: "%20" stays as it is and does not
    // become "%2520".
    static constexpr std::string_view kKept = ":/?#&=%+@,;~-._";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(url.size());
    for (char c : url) {
        // char may be signed, and a negative value would index outside kHex. As unsigned, the
        // UTF-8 bytes of "é" give "%C3%A9".
        const auto byte = static_cast<unsigned char>(c);
        const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alphanumeric || kKept.find(c) != std::string_view::npos) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        }
    }
    return escaped;
}

Status Device::SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty() || argv.front().empty()) return Status::Fail("SpawnDetached: no program given");
    // posix_spawnp takes non-const pointers, so they point into a copy. owned must not change
    // until the call is done.
    std::vector<std::string> owned = argv;
    std::vector<char*> args;
    for (std::string& arg : owned) args.push_back(arg.data());
    // The argument list ends at a null pointer.
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The child should not read the game's terminal nor inherit its blocked or ignored signals.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    sigset_t signals;
    sigemptyset(&signals);
    // The attribute copies the set while it is empty, so the child starts with no signal blocked.
    // The same variable is then filled for the next call.
    posix_spawnattr_setsigmask(&attributes, &signals);
    // Ignored signals stay ignored across exec, so these are put back to their default action.
    for (int sig : {SIGPIPE, SIGCHLD, SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&signals, sig);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;  // a Ctrl+C meant for the game leaves the browser alone
#endif
    // The mask and default set stored above take effect only through these flags.
    posix_spawnattr_setflags(&attributes, flags);

    pid_t pid = 0;
    // Searches PATH for the program and returns the error number itself, so errno is not
    // consulted.
    const int error = posix_spawnp(&pid, args.front(), &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        return Status::Fail("could not start " + argv.front() + ": " + std::generic_category().message(error));
    }

    // Waiting here would stall the frame; a detached waiter reaps the child whenever it ends.
    // ECHILD (someone else reaped it, or SIGCHLD is ignored) just ends the waiter.
    try {
        // pid is captured by value because this function returns before the thread ends.
        std::thread([pid] {
            int exitStatus = 0;
            while (waitpid(pid, &exitStatus, 0) < 0 && errno == EINTR) {}
        }).detach();
    } catch (const std::system_error& e) {
        // The child is already running, so a missing waiter is logged and the result is still Ok.
        Log::Warning(std::string("SpawnDetached: no thread to reap ") + argv.front() + ": " + e.what());
    }
    // Ok means the program was started; its exit status is discarded by the waiter.
    return Status::Ok();
}

}  // namespace engine
