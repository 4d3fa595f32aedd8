/*
 * Reads the argument list in one pass from left to right and builds an Outcome from it. Each turn
 * splits off a value written after '=', picks the branch for the flag's name, checks the value's
 * form and stores it in the options. The first bad flag or value ends the pass with an error
 * message; help and version end it too, with their own actions. A flag given twice keeps its last
 * value. Paths are not checked for existence here.
 */
#include "app/command_line.h"

#include <charconv>

namespace app {
namespace {

// from_chars stops at the first character that does not fit, so "12x" reads 12 and leaves ptr at
// the x; comparing ptr with end refuses it. Leading spaces, a plus sign, and a minus for an
// unsigned T fail too, and a number too large for T comes back as an error in ec.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// An http or https address with a host; the probe and the database speak nothing else.
bool IsWebAddress(const std::string& url) {
    std::string scheme;
    const size_t colon = url.find("://");
    if (colon == std::string::npos) return false;
    // Schemes ignore case, so a copy is lowered for the comparison; the address itself keeps its
    // spelling.
    for (char c : url.substr(0, colon)) scheme.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    if (scheme != "http" && scheme != "https") return false;
    const std::string rest = url.substr(colon + 3);
    // Without a path, query or fragment hostEnd is npos and the whole rest is the host. A port
    // stays part of it: "box:8080/ping" gives "box:8080".
    const size_t hostEnd = rest.find_first_of("/?#");
    const std::string host = rest.substr(0, hostEnd);
    // A leading colon is a port with no host before it, and '@' would put a user name in front of
    // the host.
    if (host.empty() || host.front() == ':' || host.find('@') != std::string::npos) return false;
    for (char c : url) {
        // The cast keeps bytes above 0x7f, negative where char is signed, from counting as control
        // characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

}  // namespace

CommandLine::Outcome CommandLine::Parse(const std::vector<std::string>& args) {
    Outcome outcome;
    AppOptions& o = outcome.options;
    // Returns a copy of the outcome with the options read so far still in it, so action must be
    // checked before they are used.
    auto fail = [&outcome](std::string message) {
        outcome.action = Action::Error;
        outcome.error = std::move(message);
        return outcome;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Flags that take a value accept "--flag value" and "--flag=value".
        std::string inlineValue;
        bool hasInline = false;
        std::string name = flag;
        // Splits at the first '=' only, so "--scene=a=b" gives the name --scene and the value a=b.
        // An argument without a leading "--" is left whole.
        if (const size_t eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = flag.substr(0, eq);
            inlineValue = flag.substr(eq + 1);
            hasInline = true;
        }
        // Taking the next argument advances i, so the loop does not read it again as a flag; call
        // this at most once per flag. "--scene=" succeeds with an empty string, which is why many
        // branches also test v.empty().
        auto value = [&](std::string& out) {
            if (hasInline) {
                out = inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        // Refuses "--headless=yes"; a separate word after the flag is left for the next turn of
        // the loop.
        auto noValue = [&]() { return !hasInline; };
        std::string v;
        if (name == "--help" || name == "-h") {
            if (!noValue()) return fail(name + " takes no value");
            // Arguments after this one are not read, but a bad one before it has already returned
            // an error.
            outcome.action = Action::Help;
            return outcome;
        } else if (name == "--version") {
            if (!noValue()) return fail(name + " takes no value");
            outcome.action = Action::Version;
            return outcome;
        } else if (name == "--portrait") {
            if (!noValue()) return fail(name + " takes no value");
            o.orientation = StartOrientation::Portrait;
        } else if (name == "--headless") {
            if (!noValue()) return fail(name + " takes no value");
            o.mode = WindowMode::Headless;
        } else if (name == "--deal-url") {
            if (!value(v) || v.empty()) return fail("--deal-url needs an address");
            if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0 && v.rfind("file:", 0) != 0) {
                return fail("--deal-url needs an http, https or file: address, got '" + v + "'");
            }
            o.dealUrl = v;
        } else if (name == "--event-url") {
            if (!value(v) || v.empty()) return fail("--event-url needs an address");
            if (!IsWebAddress(v) && v.rfind("file:", 0) != 0)
                return fail("--event-url needs an http, https or file: address, got '" + v + "'");
            o.eventUrl = v;
        } else if (name == "--time-url") {
            if (!value(v) || v.empty()) return fail("--time-url needs an address");
            if (!IsWebAddress(v) && v != "device:time")
                return fail("--time-url needs an http or https address or device:time, got '" + v + "'");
            o.timeUrl = v;
        } else if (name == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (name == "--cloud-dir") {
            if (!value(v) || v.empty()) return fail("--cloud-dir needs a folder");
            o.cloudDir = v;
        } else if (name == "--database-url") {
            if (!value(v) || v.empty()) return fail("--database-url needs an http or https address");
            if (!IsWebAddress(v)) return fail("--database-url: '" + v + "' is not an http or https address");
            o.databaseUrl = v;
        } else if (name == "--scene") {
            if (!value(v) || v.empty()) return fail("--scene needs a scene name");
            o.scene = v;
        } else if (name == "--frames") {
            // Signed, so "-5" parses and is then refused by the range test. 0 passes and, as
            // frames is optional, stays distinct from the flag being absent.
            int64_t n = 0;
            if (!value(v)) return fail("--frames needs a number of frames");
            if (!ParseNumber(v, n) || n < 0) return fail("--frames: '" + v + "' is not a whole number of frames");
            o.frames = n;
        } else if (name == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            // The comparison is case-sensitive, so shot.PNG is refused, and so is a file called
            // just .png, which has no extension.
            if (std::filesystem::path(v).extension() != ".png") return fail("--screenshot: '" + v + "' is not a .png file");
            o.screenshot = v;
        } else if (name == "--script") {
            if (!value(v) || v.empty()) return fail("--script needs a file name");
            o.script = v;
        } else if (name == "--seed") {
            uint64_t n = 0;
            if (!value(v)) return fail("--seed needs a number");
            if (!ParseNumber(v, n)) return fail("--seed: '" + v + "' is not a whole number");
            o.seed = n;
        } else if (name == "--renderer") {
            if (!value(v)) return fail("--renderer needs auto, software or accelerated");
            const auto choice = ParseRendererChoice(v);
            if (!choice) return fail("--renderer: '" + v + "' is not auto, software or accelerated");
            o.renderer = *choice;
        } else if (name == "--clock") {
            engine::SystemTime t;
            if (!value(v)) return fail("--clock needs a time such as 2026-01-05T10:00:00Z");
            if (!engine::ParseIsoTime(v, t)) return fail("--clock: '" + v + "' is not a time such as 2026-01-05T10:00:00Z");
            o.clock = t;
        } else if (name == "--probe-url") {
            if (!value(v) || v.empty()) return fail("--probe-url needs an http or https address");
            if (!IsWebAddress(v)) return fail("--probe-url: '" + v + "' is not an http or https address");
            o.probeUrl = v;
        } else {
            // Bare words end up here as well. The message quotes flag, not name, to show the
            // argument as it was typed.
            return fail("unknown option '" + flag + "' (see --help)");
        }
    }
    return outcome;
}

// Written by hand, so a flag or default changed in Parse or AppOptions has to be changed here too.
std::string CommandLine::Usage() {
    return "usage: idle-empire [options]\n"
           "  --data-dir DIR         where the save lives (default: the user's data folder)\n"
           "  --cloud-dir DIR        the folder that stands for the cloud (default: idle-empire-cloud beside\n"
           "                         the user's data folder; script and headless runs: in memory)\n"
           "  --database-url URL     the hosted database's http or https address (default: the cloud folder)\n"
           "  --deal-url URL         the weekend-deal document (default: file:deals/weekend_deal.json)\n"
           "  --event-url URL        the event schedule (default: file:events/crypto_event_json.json)\n"
           "  --time-url URL         the time service, http, https or device:time (default: device:time,\n"
           "                         this computer's clock)\n"
           "  --portrait             start in a 720x1280 window\n"
           "  --scene NAME           start in this scene instead of the first one\n"
           "  --headless             no window; frames are stepped at the target rate without sleeping\n"
           "  --frames N             quit after N frames (after the script, if one runs)\n"
           "  --screenshot FILE.png  render the screen to FILE.png when the run ends\n"
           "  --script FILE          run the commands in FILE (one a line, # comments)\n"
           "  --seed N               seed the random source\n"
           "  --clock ISO-TIME       start the device clock there; only a script moves it\n"
           "  --renderer KIND        auto (default), software or accelerated: how the window is drawn;\n"
           "                         auto avoids a GL that draws on the CPU\n"
           "  --probe-url URL        the http or https address the connectivity check asks\n"
           "  --help                 show this and quit\n"
           "  --version              show the version and quit\n";
}

std::string CommandLine::Version() {
#ifdef IDLE_VERSION
    // IDLE_VERSION has to expand to something that can be appended to a string, such as a quoted
    // literal.
    return std::string("idle-empire ") + IDLE_VERSION;
#else
    return "idle-empire";
#endif
}

}  // namespace app
