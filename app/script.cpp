/*
 * Parses a script's text into a list of typed commands, checking each line's form before anything
 * runs. Parse takes one line at a time, strips comments, splits off the command word and lets one
 * branch per command fill a ScriptCommand or set an error text. Numbers and message payloads go
 * through the helpers above it, which insist on consuming their whole text. The first bad line
 * ends parsing with its line number, so a caller gets a complete script or none.
 */
#include "app/script.h"

#include "engine/net/json.h"
#include "engine/platform/scripted_hosted_services.h"
#include "engine/platform/scripted_store.h"
#include "engine/platform/video_outcome.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace app {
namespace {

// Dropping carriage returns as well lets files with CRLF line ends parse the same way.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The first word and what follows it, trimmed.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view s) {
    // Fields are peeled off by calling this again on the second half: "answer URL body.json" gives
    // "answer" and "URL body.json", then "URL" and "body.json".
    s = Trim(s);
    const size_t space = s.find_first_of(" \t");
    if (space == std::string_view::npos) return {s, {}};
    return {s.substr(0, space), Trim(s.substr(space + 1))};
}

// The whole text must be a number: "12x" fails because parsing stops before the end, and a value
// too large for T fails through ec.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    // from_chars does not accept a leading plus. A minus after it is still read, so "+-60" gives
    // -60.
    if (text.front() == '+') text.remove_prefix(1);
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Beyond these the conversions the runner makes (to frame counts, to clock ticks) would overflow,
// and no test needs them: a wait of about eleven days, a clock move of about thirty years.
constexpr double kLongestWaitSeconds = 1e6;
constexpr double kLongestClockMoveSeconds = 1e9;

// Shared by the two refusals in ParsePayload, for a missing colon and for an unknown kind.
constexpr const char* kPayloadKinds = "int:N, float:X, double:X, doubles:[X,...], strings:[\"S\",...] or string:S";

// "[1,0.5,inf]": numbers hold no comma, and inf and nan are written as the watch lines print them.
bool ParseDoubles(std::string_view value, std::vector<double>& out) {
    // The length test stops a lone "[" from serving as both brackets.
    if (value.size() < 2 || value.front() != '[' || value.back() != ']') return false;
    value = Trim(value.substr(1, value.size() - 2));
    // "[1,2.5]" arrives here as "1,2.5": the first pass stores 1 and keeps "2.5", the second finds
    // no comma, stores 2.5 and stops. "[]" skips the loop and is a valid empty list.
    while (!value.empty()) {
        const size_t comma = value.find(',');
        double v = 0.0;
        if (!ParseNumber(Trim(value.substr(0, comma)), v)) return false;
        out.push_back(v);
        if (comma == std::string_view::npos) break;
        value = value.substr(comma + 1);
        // Refuses a trailing comma: after "1," nothing is left, and the loop would otherwise end
        // as if the list were complete.
        if (Trim(value).empty()) return false;
    }
    return true;
}

// ["1","196 Quattuordecillion"]: a JSON array of strings, as the watch lines print it.
bool ParseStrings(std::string_view value, std::vector<std::string>& out) {
    auto parsed = engine::ParseJson(value, "strings");
    if (!parsed.ok() || !parsed->is_array()) return false;
    for (const auto& element : *parsed) {
        // One element of another type refuses the whole array; numbers are not converted to text.
        if (!element.is_string()) return false;
        out.push_back(element.get<std::string>());
    }
    return true;
}

// Splits at the first colon only, so "string:a:b" carries "a:b". On failure error holds the reason
// and out is left as it was.
bool ParsePayload(std::string_view text, engine::Payload& out, std::string& error) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        error = "payload '" + std::string(text) + "' is not " + kPayloadKinds;
        return false;
    }
    const std::string_view kind = text.substr(0, colon);
    const std::string_view value = text.substr(colon + 1);
    // The value is taken as written, including an empty one or spaces right after the colon; only
    // blanks at the end of the line have already been trimmed.
    if (kind == "string") {
        out = engine::Payload(std::string(value));
        return true;
    }
    if (kind == "int") {
        int v = 0;
        if (!ParseNumber(value, v)) {
            error = "'" + std::string(value) + "' is not an int";
            return false;
        }
        out = engine::Payload(v);
        return true;
    }
    if (kind == "float" || kind == "double") {
        // inf and nan are accepted: they are what a watch line prints for them.
        double v = 0.0;
        // A float is read as a double first, so that 1e39 can be recognised as past the float
        // maximum of about 3.4e38 before it is narrowed.
        if (!ParseNumber(value, v)) {
            error = "'" + std::string(value) + "' is not a number";
            return false;
        }
        // inf and nan as written stay; a finite number past the float range is refused, not made infinite.
        if (kind == "float" && std::isfinite(v) && std::abs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
            error = "'" + std::string(value) + "' is outside the float range";
            return false;
        }
        out = kind == "float" ? engine::Payload(static_cast<float>(v)) : engine::Payload(v);
        return true;
    }
    if (kind == "doubles") {
        std::vector<double> values;
        if (!ParseDoubles(value, values)) {
            error = "'" + std::string(value) + "' is not a list of numbers such as [1,2.5]";
            return false;
        }
        out = engine::Payload(std::move(values));
        return true;
    }
    if (kind == "strings") {
        std::vector<std::string> values;
        if (!ParseStrings(value, values)) {
            error = "'" + std::string(value) + "' is not a JSON array of strings such as [\"a\",\"b\"]";
            return false;
        }
        out = engine::Payload(std::move(values));
        return true;
    }
    error = "payload '" + std::string(text) + "' is not " + kPayloadKinds;
    return false;
}

}  // namespace

engine::Result<Script> Script::Parse(std::string_view source) {
    using Kind = ScriptCommand::Kind;
    Script script;
    int lineNumber = 0;
    size_t pos = 0;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (source.starts_with("\xEF\xBB\xBF")) pos = 3;
    // The comparison includes the end, so a source of length 0 still yields one blank line and an
    // empty script. For "quit\n" the first pass ends at 4 and the second reads the blank line at
    // 5.
    while (pos <= source.size()) {
        // find returns npos on a last line without a newline, and the minimum turns that into the
        // end of the source.
        const size_t end = std::min(source.find('\n', pos), source.size());
        std::string_view line = source.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
            // A '#' inside a string payload is text, not a comment.
            const size_t payloadStart = line.find("string:");
            // "send Msg int:1 # note" is cut at the hash, while "send Msg string:a#b" is kept
            // whole. A comment therefore cannot follow a string payload on the same line.
            if (payloadStart == std::string_view::npos || hash < payloadStart) line = line.substr(0, hash);
        }
        line = Trim(line);
        if (line.empty()) {
            if (end == source.size()) break;
            continue;
        }
        auto fail = [lineNumber](const std::string& message) {
            return engine::Result<Script>::Fail("line " + std::to_string(lineNumber) + ": " + message);
        };
        const auto [word, rest] = SplitWord(line);
        const std::string name(word);
        ScriptCommand c;
        // Kept in the command so that a failure while running can name the same line.
        c.line = lineNumber;
        auto needsNothing = [&]() { return rest.empty(); };
        // Stores everything after the command word, inner spaces included, so object paths may
        // contain spaces. An empty return means success.
        auto needsArgument = [&](const char* what) -> std::string {
            if (rest.empty()) return name + " needs " + what;
            c.argument = std::string(rest);
            return {};
        };
        std::string error;
        if (name == "frames") {
            c.kind = Kind::Frames;
            // Parsing to an integer refuses "2.5", since it stops at the point. Zero is accepted.
            if (!ParseNumber(rest, c.count) || c.count < 0)
                error = "frames needs a whole number of frames, got '" + std::string(rest) + "'";
        } else if (name == "wait") {
            c.kind = Kind::Wait;
            // Written as a negated comparison because nan compares false with everything and would
            // slip past a plain "less than zero" test. Infinity passes it and is caught by
            // isfinite.
            if (!ParseNumber(rest, c.seconds) || !(c.seconds >= 0.0) || !std::isfinite(c.seconds)) {
                error = "wait needs seconds, got '" + std::string(rest) + "'";
            } else if (c.seconds > kLongestWaitSeconds) {
                error = "wait " + std::string(rest) + " is longer than the longest wait, 1000000 seconds";
            }
        } else if (name == "clock") {
            const auto [sub, value] = SplitWord(rest);
            // The plus sign is what selects this form, so "clock 60" falls through to the error at
            // the end. ParseNumber drops the sign itself.
            if (!sub.empty() && sub.front() == '+') {
                c.kind = Kind::ClockAdvance;
                if (!value.empty() || !ParseNumber(sub, c.seconds) || !std::isfinite(c.seconds)) {
                    error = "clock +SECONDS needs a number, got '" + std::string(rest) + "'";
                } else if (std::abs(c.seconds) > kLongestClockMoveSeconds) {
                    error = "clock " + std::string(rest) + " moves the clock further than 1000000000 seconds";
                }
            } else if (sub == "set") {
                c.kind = Kind::ClockSet;
                if (!engine::ParseIsoTime(value, c.time))
                    error = "clock set needs a time such as 2026-01-05T10:00:00Z, got '" + std::string(value) + "'";
            } else {
                error = "clock needs +SECONDS or set ISO-TIME";
            }
        } else if (name == "pause" || name == "resume" || name == "quit" || name == "scene" || name == "links" || name == "sounds" ||
                   name == "escape" || name == "notifications" || name == "events") {
            // Scene is the fallback of this chain: a name added to the condition above without its
            // own arm here would be parsed as scene.
            c.kind = name == "pause"           ? Kind::Pause
                     : name == "resume"        ? Kind::Resume
                     : name == "quit"          ? Kind::Quit
                     : name == "links"         ? Kind::Links
                     : name == "notifications" ? Kind::Notifications
                     : name == "sounds"        ? Kind::Sounds
                     : name == "escape"        ? Kind::Escape
                     : name == "events"        ? Kind::Events
                                               : Kind::Scene;
            if (!needsNothing()) error = name + " takes nothing after it";
        } else if (name == "orientation") {
            c.kind = Kind::Orientation;
            c.argument = std::string(rest);
            if (rest != "landscape" && rest != "portrait")
                error = "orientation needs landscape or portrait, got '" + std::string(rest) + "'";
        } else if (name == "click" || name == "tap" || name == "print" || name == "active") {
            c.kind = name == "click" ? Kind::Click : name == "tap" ? Kind::Tap : name == "print" ? Kind::Print : Kind::Active;
            error = needsArgument("an object path");
        } else if (name == "save") {
            c.kind = Kind::Save;
            error = needsArgument("a key");
        } else if (name == "watch") {
            c.kind = Kind::Watch;
            error = needsArgument("a message type");
        } else if (name == "tree") {
            c.kind = Kind::Tree;
            // The path is optional here; when it is empty the runner prints every root.
            c.argument = std::string(rest);
        } else if (name == "screenshot") {
            c.kind = Kind::Screenshot;
            error = needsArgument("a file name");
            if (error.empty() && !c.argument.ends_with(".png")) error = "screenshot needs a .png file, got '" + c.argument + "'";
        } else if (name == "send") {
            c.kind = Kind::Send;
            const auto [type, payload] = SplitWord(rest);
            if (type.empty()) error = "send needs a message type";
            c.argument = std::string(type);
            // The return value can be ignored because a failure leaves its message in error, which
            // is tested after all branches. With no payload text, c.payload stays
            // default-constructed.
            if (error.empty() && !payload.empty()) ParsePayload(payload, c.payload, error);
        } else if (name == "ads") {
            c.kind = Kind::Ads;
            c.argument = std::string(rest);
            // Only the spelling is checked here and the word is kept as text. The runner parses it
            // again and dereferences the result untested, so a word accepted here must also parse
            // there.
            if (!engine::ParseVideoOutcome(rest)) error = "ads needs complete, fail, skip or never, got '" + std::string(rest) + "'";
        } else if (name == "store") {
            c.kind = Kind::Store;
            c.argument = std::string(rest);
            // The last two words are not purchase outcomes, so they are allowed separately, and
            // the runner handles them before it parses an outcome.
            if (!engine::ParseStoreOutcome(rest) && rest != "release" && rest != "unavailable") {
                error = "store needs approve, cancel, fail, hold, release or unavailable, got '" + std::string(rest) + "'";
            }
        } else if (name == "signin") {
            c.kind = Kind::SignIn;
            c.argument = std::string(rest);
            // "state" asks for a printout rather than setting up an answer, so it is accepted
            // beside the words of ParseSignInScript.
            if (!engine::ParseSignInScript(rest) && rest != "state") {
                error = "signin needs ok, not-ready, offline, refused, empty-code, cancelled, faulted, has-user, silent or state, got '" +
                        std::string(rest) + "'";
            }
        } else if (name == "analytics") {
            c.kind = Kind::Analytics;
            c.argument = std::string(rest);
            // "print" is the query form here, as "state" is for signin.
            if (!engine::ParseReadinessScript(rest) && rest != "print") {
                error = "analytics needs ready, unavailable, never or print, got '" + std::string(rest) + "'";
            }
        } else if (name == "apps") {
            c.kind = Kind::Apps;
            c.argument = std::string(rest);
            if (rest != "installed" && rest != "absent" && rest != "error") {
                error = "apps needs installed, absent or error, got '" + std::string(rest) + "'";
            }
        } else if (name == "cloud") {
            c.kind = Kind::Cloud;
            const auto [action, file] = SplitWord(rest);
            c.action = std::string(action);
            c.file = std::string(file);
            if (action != "print" && action != "put" && action != "hold" && action != "release") {
                error = "cloud needs print, put FILE, hold or release, got '" + std::string(action) + "'";
            } else if ((action == "put") == file.empty()) {
                error = action == "put" ? "cloud put needs a file" : "cloud " + c.action + " takes nothing after it";
            }
        } else if (name == "http") {
            c.kind = Kind::Http;
            const auto [action, args] = SplitWord(rest);
            // For "http answer URL body.json 404", args is "URL body.json 404", url is "URL" and
            // more is "body.json 404", which the answer branch splits once more.
            const auto [url, more] = SplitWord(args);
            c.action = std::string(action);
            c.argument = std::string(url);
            if (action == "requests") {
                if (!args.empty()) error = "http requests takes nothing after it";
            } else if (action != "answer" && action != "fail" && action != "hold" && action != "release") {
                error = "http needs answer, fail, hold, release or requests, got '" + std::string(action) + "'";
            } else if (url.empty()) {
                error = "http " + c.action + " needs an address";
            } else if (action == "answer") {
                const auto [file, status] = SplitWord(more);
                c.file = std::string(file);
                if (file.empty()) error = "http answer needs an address and a file";
                else if (!status.empty() && (!ParseNumber(status, c.status) || c.status < 100 || c.status > 599)) {
                    error = "http answer needs a status from 100 to 599, got '" + std::string(status) + "'";
                }
            } else if (!more.empty()) {
                error = "http " + c.action + " takes only an address";
            }
        } else {
            error = "unknown command '" + name + "'";
        }
        // Every branch reports through error, so this is the one place where a bad line stops the
        // parse and gets its number.
        if (!error.empty()) return fail(error);
        script.m_commands.push_back(std::move(c));
        if (end == source.size()) break;
    }
    return script;
}

}  // namespace app
