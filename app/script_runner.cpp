/*
 * Runs a parsed script against a live engine and prints what the script asks to see. The caller
 * drives it: Continue executes commands until one needs frames, quits, fails or the list ends, and
 * the returned Step says which; after running the requested frames the caller calls Continue
 * again. m_next holds the position between calls, and a message in m_error makes a failure
 * permanent. Execute handles one command, passing UI presses at a screen position to Tap and
 * hierarchy dumps to PrintTree. Commands for ads, store, HTTP, sign-in and the cloud act on the
 * engine's Platform and fail when it is absent.
 */
#include "app/script_runner.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/input_router.h"
#include "app/steerable_clock.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/net/scripted_http.h"
#include "engine/platform/platform.h"
#include "engine/platform/scripted_analytics.h"
#include "engine/platform/scripted_hosted_services.h"
#include "engine/platform/scripted_store.h"
#include "engine/platform/video_outcome.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_traversal.h"
#include "game/common/object_paths.h"
#include "game/services/sign_in_on_click.h"
#include "game/worlds/time_online_manager_event.h"

namespace app {
namespace {

// Keeps every printed value on one line.
std::string OneLine(const std::string& text) {
    // A line feed becomes a backslash and an n, and carriage returns are dropped, so output can be
    // read line by line.
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c != '\r') out += c;
    }
    return out;
}

// Escapes quotes and backslashes, so a text of a"b prints as "a\"b" and the closing quote can be
// told from one inside the text.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : OneLine(text)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

const char* Bool(bool b) { return b ? "true" : "false"; }

// What `click` finds: an enabled component whose own flag and canvas groups allow it.
template <typename Control>
bool Pressable(const Control& control) {
    // Used for the tree printout only; the click command relies on what the control's own Click
    // returns.
    return control.enabled() && control.IsInteractable();
}

}  // namespace

ScriptRunner::ScriptRunner(Script script, ScriptHost& host, std::ostream& out) : m_script(std::move(script)), m_host(host), m_out(out) {}

// Returns false so that a handler can record its message and stop in one return statement.
bool ScriptRunner::Fail(const ScriptCommand& command, const std::string& message) {
    m_error = "line " + std::to_string(command.line) + ": " + message;
    return false;
}

ScriptRunner::Step ScriptRunner::Continue() {
    // Once a command has failed, further calls report the failure again and execute nothing.
    if (!m_error.empty()) return {State::Failed, 0};
    const auto& commands = m_script.commands();
    while (m_next < commands.size()) {
        // The position moves on before the command runs, so the call that follows a wait starts
        // with the next command instead of repeating the wait.
        const ScriptCommand& command = commands[m_next++];
        Step step{State::Finished, 0};
        if (!Execute(command, step)) {
            // Pushes out what was printed before the failure, so it is not held back while the
            // caller reports the error.
            m_out.flush();
            return {State::Failed, 0};
        }
        if (step.state == State::Quit) {
            // Skips the rest of the script: a call after a quit finds no commands left and returns
            // Finished.
            m_next = commands.size();
            return step;
        }
        // A request for zero frames does not pause, so "frames 0" and "wait 0" go straight on to
        // the next command.
        if (step.state == State::NeedsFrames && step.frames > 0) return step;
    }
    return {State::Finished, 0};
}

// Returns true when the command is done and false after Fail. A command that needs frames or quits
// overwrites step; the others leave it at Finished, which tells Continue to carry on.
bool ScriptRunner::Execute(const ScriptCommand& c, Step& step) {
    using Kind = ScriptCommand::Kind;
    engine::Engine& engine = m_host.GetEngine();
    switch (c.kind) {
        case Kind::Frames: step = {State::NeedsFrames, c.count}; return true;
        case Kind::Wait: {
            // Whole frames at the target rate until at least that much game time has passed.
            const int fps = std::max(1, engine.targetFrameRate());
            // At 30 frames a second, 1.01 seconds is 30.3 and rounds up to 31 frames. The small
            // subtraction keeps a product that rounding has pushed just above a whole number from
            // costing an extra frame.
            step = {State::NeedsFrames, static_cast<int64_t>(std::ceil(c.seconds * fps - 1e-9))};
            return true;
        }
        case Kind::ClockAdvance:
        case Kind::ClockSet: {
            SteerableClock* clock = m_host.ScriptClock();
            // A host may have no movable clock, in which case both clock commands fail instead of
            // being ignored.
            if (!clock) return Fail(c, "the device clock cannot be moved");
            if (c.kind == Kind::ClockAdvance) clock->Advance(std::chrono::duration<double>(c.seconds));
            else clock->Set(c.time);
            return true;
        }
        case Kind::Pause: engine.Pause(true); return true;
        case Kind::Resume: engine.Pause(false); return true;
        case Kind::Quit: step = {State::Quit, 0}; return true;
        case Kind::Orientation:
            // Parse admits only the two words, so anything other than portrait means landscape.
            m_host.SetOrientation(c.argument == "portrait" ? StartOrientation::Portrait : StartOrientation::Landscape);
            return true;
        case Kind::Click: {
            engine::SceneObject* object = engine.FindObject(c.argument);
            if (!object) return Fail(c, "no object at '" + c.argument + "'");
            // Calls the control's Click directly, without the hit test that Tap goes through, so
            // it does not ask whether something covers the button. An object with both a button
            // and a toggle is treated as a button.
            if (auto* button = object->GetComponent<engine::Button>()) {
                // Tested before Click so that an inactive object gets its own message instead of
                // "not interactable".
                if (!object->activeInHierarchy()) return Fail(c, "button '" + c.argument + "' is not active");
                if (!button->Click()) return Fail(c, "button '" + c.argument + "' is not interactable");
                return true;
            }
            if (auto* toggle = object->GetComponent<engine::Toggle>()) {
                if (!object->activeInHierarchy()) return Fail(c, "toggle '" + c.argument + "' is not active");
                if (!toggle->Click()) return Fail(c, "toggle '" + c.argument + "' is not interactable");
                return true;
            }
            return Fail(c, "no button at '" + c.argument + "'");
        }
        case Kind::Tap: return Tap(c);
        case Kind::Escape:
            // As the key: closes what a player could close, and does nothing otherwise.
            (void)engine::PressCancel(engine);
            return true;
        case Kind::Send: engine.GetBus().Send(c.argument, c.payload); return true;
        case Kind::Print: {
            engine::SceneObject* object = engine.FindObject(c.argument);
            if (!object) return Fail(c, "no object at '" + c.argument + "'");
            const auto* text = object->GetComponent<engine::Text>();
            if (!text) return Fail(c, "no text at '" + c.argument + "'");
            m_out << c.argument << " = " << OneLine(text->PlainText()) << '\n';
            return true;
        }
        case Kind::Active: {
            engine::SceneObject* object = engine.FindObject(c.argument);
            if (!object) return Fail(c, "no object at '" + c.argument + "'");
            m_out << c.argument << " = " << Bool(object->activeInHierarchy()) << '\n';
            return true;
        }
        case Kind::Save: {
            const auto value = engine.GetStore().Raw(c.argument);
            // A missing key prints as <missing>, which keeps it distinct from a stored empty
            // value.
            m_out << c.argument << " = " << (value ? OneLine(engine::SaveStore::ToText(*value)) : std::string("<missing>")) << '\n';
            return true;
        }
        case Kind::Scene: {
            const std::string& name = engine.GetScenes().activeSceneName();
            m_out << (name.empty() ? "<none>" : name) << '\n';
            return true;
        }
        case Kind::Watch:
            m_watched.insert(c.argument);
            // One observer serves all watched types. A later watch only adds to the set; a second
            // subscription would print each delivery twice.
            if (!m_watch.active()) {
                m_watch = engine.GetBus().Observe(
                    [this](engine::MessageBus::Event event, std::string_view type, const engine::Payload& payload, float, uint64_t) {
                        // Other bus events for the same message are passed over, so a line stands
                        // for a delivery.
                        if (event == engine::MessageBus::Event::Delivered && m_watched.contains(type)) {
                            m_out << type << ' ' << payload.ToString() << '\n';
                        }
                    });
            }
            return true;
        case Kind::Tree: {
            if (!c.argument.empty()) {
                engine::SceneObject* object = engine.FindObject(c.argument);
                if (!object) return Fail(c, "no object at '" + c.argument + "'");
                PrintTree(*object);
                return true;
            }
            // Without a path the active scene's roots come first, then those of the persistent
            // scene; with no active scene only the latter are printed.
            if (engine::Scene* scene = engine.activeScene()) {
                for (const auto& root : scene->roots()) PrintTree(*root);
            }
            for (const auto& root : engine.persistentScene().roots()) PrintTree(*root);
            return true;
        }
        case Kind::Screenshot: {
            engine::Status saved = m_host.SaveScreenshot(c.argument);
            // The host's own message is passed on, with the script line put in front of it.
            if (!saved) return Fail(c, saved.message());
            return true;
        }
        case Kind::Ads: {
            engine::Platform* platform = engine::Platform::Of(engine);
            if (!platform) return Fail(c, "no ad service");
            // The outcome is dereferenced without a test because Parse has already refused words
            // that ParseVideoOutcome does not know.
            if (!platform->ScriptNextVideo(*engine::ParseVideoOutcome(c.argument))) return Fail(c, "the ad networks are not scripted");
            return true;
        }
        case Kind::Store: {
            engine::Platform* platform = engine::Platform::Of(engine);
            // A missing platform and a platform without a scripted store both leave null here and
            // share one message.
            engine::ScriptedStore* store = platform ? platform->scriptedStore() : nullptr;
            if (!store) return Fail(c, "the store is not scripted");
            // These two words are handled before the last branch, because they are not outcomes
            // and would leave nothing to dereference there.
            if (c.argument == "unavailable") store->SetUnavailable(true);
            else if (c.argument == "release") {
                // Releasing with nothing held is an error, so a script notices that the purchase
                // it expected never started.
                if (!store->Release()) return Fail(c, "no purchase is held");
            } else store->SetNextOutcome(*engine::ParseStoreOutcome(c.argument));
            return true;
        }
        case Kind::Http: {
            engine::Platform* platform = engine::Platform::Of(engine);
            engine::ScriptedHttp* http = platform ? platform->scriptedHttp() : nullptr;
            if (!http) return Fail(c, "HTTP is not scripted");
            if (c.action == "requests") {
                for (const engine::HttpRequest& r : http->TakeRequests())
                    m_out << engine::HttpMethodName(r.method) << ' ' << OneLine(r.url) << '\n';
            } else if (c.action == "answer") {
                // Opened in binary so that the body is served byte for byte. A relative name is
                // looked up from the process's working directory.
                std::ifstream in(c.file, std::ios::binary);
                if (!in) return Fail(c, "http answer: cannot read '" + c.file + "'");
                std::ostringstream body;
                body << in.rdbuf();
                http->Answer(c.argument, body.str(), c.status);
            } else if (c.action == "fail") {
                http->Fail(c.argument, "scripted failure");
            } else if (c.action == "hold") {
                http->Hold(c.argument);
            } else {
                http->Release(c.argument);
            }
            return true;
        }
        case Kind::Analytics: {
            engine::Platform* platform = engine::Platform::Of(engine);
            if (!platform) return Fail(c, "no platform services");
            if (c.argument == "print") {
                engine::ScriptedAnalytics* analytics = platform->scriptedAnalytics();
                if (!analytics) return Fail(c, "analytics are not scripted");
                const std::vector<engine::AnalyticsEvent> events = analytics->TakeNew();
                // The count comes first, so a reader knows how many event lines follow, and zero
                // events still print a line.
                m_out << "analytics " << events.size() << '\n';
                for (const engine::AnalyticsEvent& event : events) m_out << engine::AnalyticsLine(event) << '\n';
                return true;
            }
            if (!platform->ScriptNextReadiness(c.argument)) return Fail(c, "the hosted services are not scripted");
            return true;
        }
        case Kind::Apps: {
            // Every later query answers so; an id the device refuses is still refused first.
            const std::string answer = c.argument;
            // The device keeps this function after the command has returned, so it captures its
            // own copy of the word instead of a reference to the local.
            engine.GetDevice().SetAppQuery([answer](const std::string&) -> engine::Result<bool> {
                if (answer == "error") return engine::Result<bool>::Fail("the package query failed (scripted)");
                return answer == "installed";
            });
            return true;
        }
        case Kind::SignIn: {
            engine::Platform* platform = engine::Platform::Of(engine);
            if (!platform) return Fail(c, "no platform services");
            if (c.argument == "state") {
                // The state is read from a component on a persistent object, so this form fails
                // when that object or its component does not exist.
                engine::SceneObject* tracker = engine.FindPersistent(game::object_paths::TimeTracker);
                const game::SignInOnClick* signIn = tracker ? tracker->GetComponent<game::SignInOnClick>() : nullptr;
                if (!signIn) return Fail(c, "no sign-in on \"TimeTracker\"");
                m_out << "signin " << signIn->StateLine() << '\n';
                return true;
            }
            if (!platform->ScriptNextSignIn(c.argument)) return Fail(c, "sign-in is not scripted");
            return true;
        }
        case Kind::Cloud: {
            engine::Platform* platform = engine::Platform::Of(engine);
            if (!platform) return Fail(c, "no platform services");
            engine::HostedDatabase& database = platform->database();
            // The node of the player signed in, or of the scripted player before anyone is.
            const std::optional<engine::HostedUser> user = platform->hosted().CurrentUser();
            // Gives "users/ID/android", where ID is the current user's or the scripted default.
            // print and put build the same path, so a signed-in user changes which record both of
            // them address.
            const std::string node = "users/" + (user ? user->id : std::string(engine::ScriptedHostedServices::kUserId)) + "/android";
            if (c.action == "print") {
                const engine::HostedDatabase::Value value = database.Peek(node);
                m_out << "cloud " << (value ? OneLine(*value) : std::string("<missing>")) << '\n';
            } else if (c.action == "put") {
                std::ifstream in(c.file, std::ios::binary);
                if (!in) return Fail(c, "cloud put: cannot read '" + c.file + "'");
                std::ostringstream body;
                body << in.rdbuf();
                // The database refuses text that is not JSON, and the message names the file since
                // its content is at fault.
                if (!database.Put(node, body.str())) return Fail(c, "cloud put: '" + c.file + "' is not a JSON value");
            } else if (c.action == "hold") {
                database.Hold();
            } else {
                // The last branch is release, as print, put and hold are handled above and Parse
                // admits no other action.
                database.Release();
            }
            return true;
        }
        case Kind::Events: {
            const game::TimeOnlineManagerEvent* clock = game::TimeOnlineManagerEvent::Of(engine);
            if (!clock) return Fail(c, "no event clock on \"GameTimer\"");
            // Flags print as 1 or 0 in the summary line; one line per event follows it.
            const auto flag = [](bool b) { return b ? '1' : '0'; };
            m_out << "events loaded=" << flag(clock->isLoaded) << " active=" << flag(clock->hasActiveEvent)
                  << " upcoming=" << clock->UpcomingEvent << " refreshing=" << flag(clock->isSuccessRefresh)
                  << " count=" << clock->EventCount() << '\n';
            for (int i = 0; i < clock->EventCount(); ++i) {
                // The order decides: an event that is switched off prints "off" whatever its timer
                // says, and one that is on but neither starting nor ending counts as ended.
                const char* state = !clock->IsSwitchedOn(i) ? "off"
                                    : clock->IsStarting(i)  ? "upcoming"
                                    : clock->IsEnding(i)    ? "running"
                                                            : "ended";
                const std::string timer = clock->TimerText(i);
                // An empty timer prints as a dash, so the column does not vanish and shift the
                // name after it.
                m_out << "event " << i << ' ' << clock->KeyAt(i) << ' ' << state << ' ' << (timer.empty() ? "-" : timer) << ' '
                      << clock->EventNameCode[static_cast<size_t>(i)] << '\n';
            }
            return true;
        }
        case Kind::Links: {
            const std::vector<std::string> links = engine.GetDevice().TakeOpenedLinks();
            // Printed even when it is zero, so a script can show that no link was opened.
            m_out << "links " << links.size() << '\n';
            for (const std::string& link : links) m_out << "link " << OneLine(link) << '\n';
            return true;
        }
        case Kind::Notifications: {
            engine::Platform* platform = engine::Platform::Of(engine);
            if (!platform) return Fail(c, "no platform services");
            const std::vector<engine::PendingNotification> pending = platform->notifications().Pending();
            // There is no early return; with nothing pending the loop below simply does not run.
            if (pending.empty()) m_out << "no notifications\n";
            const engine::SystemTime now = engine.GetDevice().clock().UtcNow();
            // Titles and messages are free text, so they are quoted to show where one ends and the
            // other begins.
            const auto quoted = [](const std::string& text) {
                std::string out = "\"";
                for (const char ch : OneLine(text)) {
                    if (ch == '"' || ch == '\\') out += '\\';
                    out += ch;
                }
                return out + "\"";
            };
            for (const engine::PendingNotification& entry : pending) {
                // The time left is measured against the device clock, so moving that clock in a
                // script changes the figure. It is rounded to the nearest second: 90.4 prints 90,
                // and a notification already past due prints a negative number.
                const double left = std::chrono::duration<double>(entry.due - now).count();
                m_out << "notification " << entry.notification.id << " in " << static_cast<long long>(std::llround(left)) << " s "
                      << quoted(entry.notification.title) << ' ' << quoted(entry.notification.message) << '\n';
            }
            return true;
        }
        case Kind::Sounds: {
            const std::vector<std::string> sounds = engine.GetAudio().TakeStarted();
            m_out << "sounds " << sounds.size() << '\n';
            for (const std::string& sound : sounds) m_out << sound << '\n';
            return true;
        }
    }
    // Each case above returns, so this is reached only by a kind that has no case of its own.
    return Fail(c, "unknown command");
}

// Presses a control as a pointer would, where click calls it directly. The checks run from the
// object itself outwards to its canvas, its clip area and what lies over it, so the message names
// the first obstacle found.
bool ScriptRunner::Tap(const ScriptCommand& c) {
    engine::Engine& engine = m_host.GetEngine();
    engine::SceneObject* object = engine.FindObject(c.argument);
    if (!object) return Fail(c, "no object at '" + c.argument + "'");
    // Held as the common base type so that button and toggle share the checks below and can be
    // compared with what the hit test reaches. The button wins if both exist.
    const engine::Component* control = object->GetComponent<engine::Button>();
    if (!control) control = object->GetComponent<engine::Toggle>();
    if (!control) return Fail(c, "no button at '" + c.argument + "'");
    if (!object->activeInHierarchy()) return Fail(c, "button '" + c.argument + "' is not active");
    if (!control->enabled()) return Fail(c, "button '" + c.argument + "' is not interactable");
    const auto element = engine::UiTraversal::Find(engine, *object);
    if (!element || !element->canvas) return Fail(c, "button '" + c.argument + "' is not on a shown canvas");
    // The press lands on the centre, so a control that is partly visible is still refused when its
    // centre lies outside the clip rectangle.
    if (!element->clip.Contains(element->rect.Center())) return Fail(c, "button '" + c.argument + "' is scrolled out of view");

    // A press at the button's centre in window pixels, through the mouse's own hit test.
    const engine::ScreenSize screen = engine.GetDevice().screen();
    const engine::Vec2 viewport{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    const engine::Canvas::Fit fit = element->canvas->FitTo(viewport);
    const engine::Vec2 centre = element->RotatedCenter();
    // Converts canvas units to window pixels: with a scale of 0.5 and an offset of (0, 100), a
    // centre at (400, 300) is pressed at (200, 250).
    const engine::Vec2 point{centre.x * fit.scale + fit.offset.x, centre.y * fit.scale + fit.offset.y};
    // A router made for this one tap carries over no press from an earlier command. It needs the
    // viewport before Find, since the point is in window pixels.
    InputRouter router(engine);
    router.SetViewport(viewport);
    const InputRouter::Target target = router.Find(point);
    const engine::Component* reached = target.button ? static_cast<const engine::Component*>(target.button) : target.toggle;
    // Compares the component, not the object, so a different control on top counts as covering.
    // Something that is not a control can cover it too: reached is then null while target.object
    // names what is in the way.
    if (reached != control) {
        if (!target.object) return Fail(c, "nothing to press at the centre of '" + c.argument + "'");
        return Fail(c, "button '" + c.argument + "' is covered by '" + target.object->Path() + "'");
    }
    if (!target.clickable) return Fail(c, "button '" + c.argument + "' is not interactable");
    // Down and up at the same point make one press; a false result from PointerUp means that
    // nothing took it.
    router.PointerDown(point);
    if (!router.PointerUp(point)) return Fail(c, "button '" + c.argument + "' did not take the press");
    return true;
}

void ScriptRunner::PrintTree(const engine::SceneObject& object) {
    // Skips the children too, so nothing below a destroyed object is printed.
    if (object.isDestroyed()) return;
    // This is the object's own flag, unlike the active command, which also takes the parents into
    // account. A child under an inactive parent can therefore print active=true here.
    m_out << object.Path() << " active=" << Bool(object.activeSelf());
    if (const auto* button = object.GetComponent<engine::Button>()) m_out << " interactable=" << Bool(Pressable(*button));
    if (const auto* toggle = object.GetComponent<engine::Toggle>())
        m_out << " on=" << Bool(toggle->isOn()) << " interactable=" << Bool(Pressable(*toggle));
    if (const auto* text = object.GetComponent<engine::Text>()) m_out << " text=" << Quoted(text->PlainText());
    m_out << '\n';
    // Each parent is printed before its children, and full paths stand in for indentation.
    for (const auto& child : object.children()) PrintTree(*child);
}

}  // namespace app
