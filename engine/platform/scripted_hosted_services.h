#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/hosted_services.h"

namespace engine {

// How the next sign-in attempt goes; later attempts succeed. Offline is the probe's, which the
// platform scripts; Silent leaves the game services' authentication unanswered.
enum class SignInScript { Ok, NotReady, Offline, Refused, EmptyCode, Cancelled, Faulted, HasUser, Silent };
// "ok", "not-ready", "offline", "refused", "empty-code", "cancelled", "faulted", "has-user", "silent".
std::optional<SignInScript> ParseSignInScript(std::string_view word);

// The next answer of the readiness check: ready, not ready, or none at all.
enum class ReadinessScript { Ready, Unavailable, Never };
// "ready", "unavailable", "never".
std::optional<ReadinessScript> ParseReadinessScript(std::string_view word);

// Hosted services for tests and script mode: ready, and signing in as "scripted-uid".
class ScriptedHostedServices : public HostedServices {
public:
    static constexpr const char* kUserId = "scripted-uid";
    static constexpr const char* kUserName = "Scripted Boss";

    // NotReady sets the next readiness answer (as SetNextReadiness(Unavailable)).
    void SetNext(SignInScript next);
    void SetNextReadiness(ReadinessScript next) { m_readiness = next; }
    int readinessChecks() const { return m_readinessChecks; }
    // Every code empty from now on (the game services never hand one out).
    void SetCodesEmpty(bool empty) { m_codesEmpty = empty; }
    int authenticateCalls() const { return m_authenticateCalls; }
    int signInCalls() const { return m_signInCalls; }
    int activations() const { return m_activations; }

    void CheckAndFixDependencies(StatusDone done) override;
    void ActivateGameServices() override { ++m_activations; }
    bool IsPlayerAuthenticated() const override { return m_authenticated; }
    void AuthenticatePlayer(AuthenticateDone done) override;
    std::string ServerAuthCode() override;
    std::optional<HostedUser> CurrentUser() const override;
    void SignInWithServerAuthCode(const std::string& code, SignInDone done) override;

private:
    bool Take(SignInScript which);

    std::optional<SignInScript> m_next;
    ReadinessScript m_readiness = ReadinessScript::Ready;
    int m_readinessChecks = 0;
    std::optional<HostedUser> m_user;
    int m_authenticateCalls = 0;
    int m_signInCalls = 0;
    int m_activations = 0;
    bool m_authenticated = false;
    bool m_codesEmpty = false;
};

}  // namespace engine
