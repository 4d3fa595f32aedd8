#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class HostedServices;
struct HostedUser;
}  // namespace engine

namespace game {

// The start-up sign-in on the persistent "TimeTracker": after the readiness check it probes the
// network, signs the player in through the game services and the hosted authentication, starts
// the cloud copy on success, retries a failed hosted sign-in in the background, and lets the
// studio splash go on exactly once, whatever the outcome. Nothing of it is saved.
class SignInOnClick : public engine::Component, public engine::UpdatesEachFrame {
public:
    // An answer that never comes would hold the splash for ever: this long after a good probe
    // with no outcome, the game is entered without sign-in (a late success still signs in).
    static constexpr float kAnswerTimeoutSeconds = 20.0f;
    static constexpr float kEnterDelaySeconds = 3.0f;
    static constexpr float kAlreadyLoggedInDelaySeconds = 0.5f;
    static constexpr int kMostReinitialisations = 2;

    std::string FirebaseUID;
    std::string DisableName;
    bool isConnected = false;
    bool gPlayLogin = false;
    bool firebaseLogin = false;
    float TimeToLoginAgain = 10.0f;
    float TimeToLoginAgainTemp = 10.0f;
    bool OnStartTime = false;
    int numLoginAttemp = 0;
    bool OnGotoScene = false;
    bool flagSign = false;

    // Runs the connectivity probe and starts the road; the readiness check calls it.
    void checkInternetConnection();
    // Authenticates the local player with the game services.
    void SignInWithPlayGames();
    // The single entry into the game, 3 s after the first call.
    void OnStartLoadScene();
    // "signed-in=… retry=… entered=…" for script mode.
    std::string StateLine() const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::HostedServices* Hosted() const;
    void OnStartLoginAccount();
    void OnLoginFirebase(const std::string& authCode);
    void OnSignedIn(const engine::HostedUser& user);
    void ArmRetry() { OnStartTime = true; }
    engine::Routine DelayCheck();
    engine::Routine OnDelayEnterScene();
    engine::Routine AnswerTimeout();

    bool m_probing = false;
};

}  // namespace game
