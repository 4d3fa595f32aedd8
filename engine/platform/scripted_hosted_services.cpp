/*
 * Plays the part of the sign-in services from a script. SetNext stores what should go wrong, and
 * the call it concerns uses it up once. Most answers go through Later instead of being given
 * inside the call, and some scripts give no answer at all.
 */
#include "engine/platform/scripted_hosted_services.h"

#include <utility>

namespace engine {

std::optional<SignInScript> ParseSignInScript(std::string_view word) {
    if (word == "ok") return SignInScript::Ok;
    if (word == "not-ready") return SignInScript::NotReady;
    if (word == "offline") return SignInScript::Offline;
    if (word == "refused") return SignInScript::Refused;
    if (word == "empty-code") return SignInScript::EmptyCode;
    if (word == "cancelled") return SignInScript::Cancelled;
    if (word == "faulted") return SignInScript::Faulted;
    if (word == "has-user") return SignInScript::HasUser;
    if (word == "silent") return SignInScript::Silent;
    return std::nullopt;
}

std::optional<ReadinessScript> ParseReadinessScript(std::string_view word) {
    if (word == "ready") return ReadinessScript::Ready;
    if (word == "unavailable") return ReadinessScript::Unavailable;
    if (word == "never") return ReadinessScript::Never;
    return std::nullopt;
}

void ScriptedHostedServices::SetNext(SignInScript next) {
    // The hosted authentication already knows the player: no code is exchanged.
    if (next == SignInScript::HasUser) m_user = HostedUser{kUserId, kUserName};
    else if (next == SignInScript::NotReady) m_readiness = ReadinessScript::Unavailable;
    else m_next = next;
}

// Uses up the script only if it is the one asked for, so a Faulted script passes
// AuthenticatePlayer untouched and waits for the sign-in.
bool ScriptedHostedServices::Take(SignInScript which) {
    if (m_next != which) return false;
    m_next.reset();
    return true;
}

void ScriptedHostedServices::CheckAndFixDependencies(StatusDone done) {
    ++m_readinessChecks;
    // Goes back to Ready as it is read, so an unavailable or missing answer affects one check and
    // the next succeeds.
    const ReadinessScript answer = std::exchange(m_readiness, ReadinessScript::Ready);
    if (answer == ReadinessScript::Never) return;
    const DependencyStatus status = answer == ReadinessScript::Ready ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
    Later([done = std::move(done), status] { done(status); });
}

void ScriptedHostedServices::AuthenticatePlayer(AuthenticateDone done) {
    ++m_authenticateCalls;
    // The call is counted but `done` is never called, as with a service that hangs.
    if (Take(SignInScript::Silent)) return;
    const bool success = !Take(SignInScript::Refused);
    if (success) m_authenticated = true;
    Later([done = std::move(done), success] { done(success); });
}

std::string ScriptedHostedServices::ServerAuthCode() {
    // Take stands first so that the script is used up even when codes are empty anyway.
    if (Take(SignInScript::EmptyCode) || m_codesEmpty) return {};
    return m_authenticated ? "scripted-code" : "";
}

std::optional<HostedUser> ScriptedHostedServices::CurrentUser() const { return m_user; }

void ScriptedHostedServices::SignInWithServerAuthCode(const std::string& code, SignInDone done) {
    ++m_signInCalls;
    HostedSignIn outcome = HostedSignIn::Succeeded;
    // An empty code faults without any script.
    if (Take(SignInScript::Cancelled)) outcome = HostedSignIn::Cancelled;
    else if (Take(SignInScript::Faulted) || code.empty()) outcome = HostedSignIn::Faulted;
    const HostedUser user{kUserId, kUserName};
    Later([this, done = std::move(done), outcome, user] {
        // The user is set when the answer is given, not when it is asked for, and before `done`,
        // which can then already read CurrentUser.
        if (outcome == HostedSignIn::Succeeded) m_user = user;
        done(outcome, outcome == HostedSignIn::Succeeded ? user : HostedUser{});
    });
}

}  // namespace engine
