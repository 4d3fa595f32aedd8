#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What the hosted services' readiness check reports.
enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
const char* DependencyStatusName(DependencyStatus status);  // "Available", "UnavailableOther" ...

struct HostedUser {
    std::string id;
    std::string name;
};

enum class HostedSignIn { Succeeded, Cancelled, Faulted };

// The platform's game services (who the local player is) and the hosted services' readiness and
// authentication, as the start-up sign-in asks for them. Every answer comes in Poll, once; an
// answer may never come (the game times its requests out). Server authorisation codes are
// one-time secrets: never logged, never stored.
class HostedServices {
public:
    using StatusDone = std::function<void(DependencyStatus)>;
    using AuthenticateDone = std::function<void(bool success)>;
    using SignInDone = std::function<void(HostedSignIn outcome, const HostedUser& user)>;

    virtual ~HostedServices() = default;

    // Checks (and where it can, fixes) what the hosted services need on this device.
    virtual void CheckAndFixDependencies(StatusDone done) = 0;

    // Game services: configure for a server authorisation code, switch the debug log on, initialise
    // and activate them.
    virtual void ActivateGameServices() = 0;
    virtual bool IsPlayerAuthenticated() const = 0;
    virtual void AuthenticatePlayer(AuthenticateDone done) = 0;
    // A fresh one-time code for the hosted authentication; empty when none can be had.
    virtual std::string ServerAuthCode() = 0;

    // Hosted authentication.
    virtual std::optional<HostedUser> CurrentUser() const = 0;
    virtual void SignInWithServerAuthCode(const std::string& code, SignInDone done) = 0;
    // The signed-in user's id token for the hosted database: a secret, never logged or stored.
    // Empty when the account has none (a local profile has no account server behind it).
    virtual std::string IdToken() const { return {}; }

    // Runs the answers that are due; once a frame, on the main thread.
    void Poll();

protected:
    void Later(std::function<void()> answer) { m_due.push_back(std::move(answer)); }

private:
    std::vector<std::function<void()>> m_due;
};

}  // namespace engine
