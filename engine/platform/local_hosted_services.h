#pragma once
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "engine/platform/hosted_services.h"

namespace engine {

// What a desktop player meets: the services are ready at once, the game services know the local
// login, and the hosted account is the profile in the cloud folder, made at the first sign-in.
// A server code is accepted once, and only one this object issued.
class LocalHostedServices : public HostedServices {
public:
    explicit LocalHostedServices(std::filesystem::path cloudFolder = {}) : m_folder(std::move(cloudFolder)) {}
    void SetCloudFolder(std::filesystem::path folder) { m_folder = std::move(folder); }

    void CheckAndFixDependencies(StatusDone done) override;
    void ActivateGameServices() override { m_active = true; }
    bool IsPlayerAuthenticated() const override { return m_authenticated; }
    void AuthenticatePlayer(AuthenticateDone done) override;
    std::string ServerAuthCode() override;
    std::optional<HostedUser> CurrentUser() const override { return m_user; }
    void SignInWithServerAuthCode(const std::string& code, SignInDone done) override;

private:
    std::filesystem::path m_folder;
    std::set<std::string> m_issued;
    std::optional<HostedUser> m_user;
    bool m_active = false;
    bool m_authenticated = false;
};

}  // namespace engine
