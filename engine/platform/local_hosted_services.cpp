/*
 * Plays the account server on the machine itself: each request is decided when it is made, and its
 * answer is queued with Later for Poll. The calls build on each other: activation, player
 * authentication, a server code, then sign-in with that code. Skipping one makes the later ones
 * fail or return an empty code.
 */
#include "engine/platform/local_hosted_services.h"

#include <random>

#include "engine/core/log.h"
#include "engine/platform/cloud_profile.h"

namespace engine {

void LocalHostedServices::CheckAndFixDependencies(StatusDone done) {
    Later([done = std::move(done)] { done(DependencyStatus::Available); });
}

void LocalHostedServices::AuthenticatePlayer(AuthenticateDone done) {
    const bool success = m_active;
    if (success) m_authenticated = true;
    Later([done = std::move(done), success] { done(success); });
}

std::string LocalHostedServices::ServerAuthCode() {
    if (!m_authenticated) return {};
    std::random_device device;
    std::string code = "local-";
    for (int i = 0; i < 4; ++i) code += std::to_string(device());
    m_issued.insert(code);
    return code;
}

void LocalHostedServices::SignInWithServerAuthCode(const std::string& code, SignInDone done) {
    // Erasing both checks the code and uses it up, so a sign-in that fails further down needs a
    // fresh code.
    const bool known = m_issued.erase(code) > 0;
    if (!known || m_folder.empty()) {
        Later([done = std::move(done)] { done(HostedSignIn::Faulted, HostedUser{}); });
        return;
    }
    Result<CloudProfile> profile = CloudProfile::LoadOrCreate(m_folder);
    if (!profile) {
        Log::Warning("sign-in: " + profile.message());
        Later([done = std::move(done)] { done(HostedSignIn::Faulted, HostedUser{}); });
        return;
    }
    HostedUser user{profile->id, profile->name};
    Later([this, done = std::move(done), user] {
        // Set before done runs, so the handler already finds the new user in CurrentUser.
        m_user = user;
        done(HostedSignIn::Succeeded, user);
    });
}

}  // namespace engine
