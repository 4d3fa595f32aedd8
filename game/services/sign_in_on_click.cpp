/*
 * Takes the player from a network probe through game-services authentication to the hosted
 * sign-in, and then lets the splash load the next scene. The steps are chained by callbacks, each
 * of which captures a handle and gives up if the component is gone when the answer arrives.
 * Success, failure, offline and silence all end in OnStartLoadScene, whose latch lets the first
 * request through and ignores the later ones. Failures also arm a countdown that Update runs, so
 * sign-in is tried again without holding up the entry.
 */
#include "game/services/sign_in_on_click.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "game/common/object_paths.h"
#include "game/services/firebase_data_base_script.h"
#include "game/shell/splash_script.h"

namespace game {

engine::HostedServices* SignInOnClick::Hosted() const {
    engine::Platform* platform = engine::Platform::Of(GetEngine());
    return platform ? &platform->hosted() : nullptr;
}

// Keeps the configured wait, because Update counts TimeToLoginAgain itself down and needs the full
// value back for the next retry.
void SignInOnClick::OnEnable() { TimeToLoginAgainTemp = TimeToLoginAgain; }

void SignInOnClick::checkInternetConnection() {
    engine::Platform* platform = engine::Platform::Of(GetEngine());
    // m_probing is not cleared again, so one component probes once. Without a platform there is
    // nothing to probe and the game is entered straight away.
    if (!platform || m_probing) {
        if (!platform) OnStartLoadScene();
        return;
    }
    m_probing = true;
    auto self = GetHandle<SignInOnClick>();
    platform->probe().Check([self](bool online, const std::string& error) {
        SignInOnClick* me = self.Get();
        if (!me) return;
        if (!online) {
            engine::Log::Info("sign-in: offline (" + error + ")");
            me->OnStartLoadScene();
            return;
        }
        // The timeout starts before the sign-in, so it also covers a sign-in that stops early
        // because the hosted services are absent.
        me->StartRoutine(me->AnswerTimeout());
        me->OnStartLoginAccount();
    });
}

void SignInOnClick::OnStartLoginAccount() {
    engine::HostedServices* hosted = Hosted();
    if (!hosted) return;
    gPlayLogin = false;
    firebaseLogin = false;
    engine::Log::Info("Device");
    hosted->ActivateGameServices();
    engine::Log::Info("SignInOnClick: Play Games Configuration initialized");
    if (hosted->IsPlayerAuthenticated()) {
        engine::Log::Info("Already Login");
        StartRoutine(DelayCheck());
    } else {
        SignInWithPlayGames();
    }
}

engine::Routine SignInOnClick::DelayCheck() {
    co_await engine::WaitSeconds{kAlreadyLoggedInDelaySeconds};
    engine::HostedServices* hosted = Hosted();
    if (!hosted) co_return;
    const std::string code = hosted->ServerAuthCode();
    gPlayLogin = true;
    OnLoginFirebase(code);
}

void SignInOnClick::SignInWithPlayGames() {
    engine::HostedServices* hosted = Hosted();
    if (!hosted) return;
    auto self = GetHandle<SignInOnClick>();
    hosted->AuthenticatePlayer([self](bool success) {
        SignInOnClick* me = self.Get();
        engine::HostedServices* services = me ? me->Hosted() : nullptr;
        if (!services) return;
        if (!success) {
            me->OnStartLoadScene();
            return;
        }
        const std::string code = services->ServerAuthCode();
        me->gPlayLogin = true;
        if (!code.empty()) {
            me->OnLoginFirebase(code);
            return;
        }
        // The retry is armed before the attempt counter is tested, so once immediate restarts are
        // used up the countdown in Update still brings another try.
        me->ArmRetry();
        if (me->numLoginAttemp <= kMostReinitialisations) {
            me->OnStartLoginAccount();
            ++me->numLoginAttemp;
        }
    });
}

void SignInOnClick::OnLoginFirebase(const std::string& authCode) {
    engine::HostedServices* hosted = Hosted();
    if (!hosted) return;
    // A user the hosted service already knows needs no auth code; the sign-in completes here
    // without a request.
    if (const auto user = hosted->CurrentUser()) {
        OnSignedIn(*user);
        OnStartLoadScene();
        return;
    }
    auto self = GetHandle<SignInOnClick>();
    hosted->SignInWithServerAuthCode(authCode, [self](engine::HostedSignIn outcome, const engine::HostedUser& user) {
        SignInOnClick* me = self.Get();
        if (!me) return;
        switch (outcome) {
            case engine::HostedSignIn::Cancelled:
                engine::Log::Info("sign-in: the hosted sign-in was cancelled");
                me->OnStartLoadScene();
                me->ArmRetry();
                break;
            case engine::HostedSignIn::Faulted:
                engine::Log::Info("sign-in: the hosted sign-in failed");
                me->ArmRetry();
                me->OnStartLoadScene();
                break;
            case engine::HostedSignIn::Succeeded:
                me->OnSignedIn(user);
                me->OnStartLoadScene();
                break;
        }
    });
}

void SignInOnClick::OnSignedIn(const engine::HostedUser& user) {
    // Read before the flag is set: a repeated success refreshes the id and name but does not start
    // the cloud copy again.
    const bool first = !firebaseLogin;
    firebaseLogin = true;
    isConnected = true;
    FirebaseUID = user.id;
    DisableName = user.name;
    if (!first) return;
    if (auto* cloud = gameObject().GetComponent<FirebaseDataBaseScript>()) cloud->StartFirebaseDataBase();
}

void SignInOnClick::Update() {
    if (!OnStartTime) return;
    TimeToLoginAgain -= GetTime().deltaTime();
    if (TimeToLoginAgain >= 0.0f) return;
    // Disarmed before the new attempt, so that a failure can arm the next round. If the game
    // services already accepted the player, only the hosted half is repeated with a new code;
    // otherwise the whole sequence restarts.
    OnStartTime = false;
    TimeToLoginAgain = TimeToLoginAgainTemp;
    if (gPlayLogin && !firebaseLogin) {
        engine::HostedServices* hosted = Hosted();
        const std::string code = hosted ? hosted->ServerAuthCode() : std::string();
        if (!code.empty()) OnLoginFirebase(code);
        else ArmRetry();
    } else if (!gPlayLogin && !firebaseLogin) {
        OnStartLoginAccount();
    }
}

void SignInOnClick::OnStartLoadScene() {
    if (OnGotoScene) return;
    OnGotoScene = true;
    StartRoutine(OnDelayEnterScene());
}

engine::Routine SignInOnClick::OnDelayEnterScene() {
    co_await engine::WaitSeconds{kEnterDelaySeconds};
    if (flagSign) co_return;
    engine::SceneObject* camera = FindObject(object_paths::MainCamera);
    SplashScript* splash = camera ? camera->GetComponent<SplashScript>() : nullptr;
    // flagSign stays false on this path, so StateLine keeps reading entered=no.
    if (!splash) {
        engine::Log::Warning("start-up: no splash on \"Main Camera\" to enter the game from");
        co_return;
    }
    splash->OnStartLoadNextScene();
    flagSign = true;
}

engine::Routine SignInOnClick::AnswerTimeout() {
    co_await engine::WaitSeconds{kAnswerTimeoutSeconds};
    // OnGotoScene is set as soon as entry is requested, so an outcome still inside the enter delay
    // also silences this timeout.
    if (OnGotoScene) co_return;
    engine::Log::Warning("sign-in: no answer from the game services or the hosted sign-in; entering without sign-in");
    OnStartLoadScene();
}

std::string SignInOnClick::StateLine() const {
    auto word = [](bool b) { return b ? "yes" : "no"; };
    return std::string("signed-in=") + word(isConnected) + " retry=" + word(OnStartTime) + " entered=" + word(flagSign);
}

}  // namespace game
