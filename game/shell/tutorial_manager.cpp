/*
 * Leads the player through the tutorial steps and asks which progress to keep when the cloud holds
 * a record too. Start registers the message handlers, restores the step flags and hides the
 * bubbles; after that, messages drive the flow. OnShowTutorial opens one step at a time, guarded
 * by m_tutorialShowing, and OnCloseTutorial marks it done and saves tutorialStats. The restore
 * question has its own path: keeping the local progress, by choice or for lack of a cloud record,
 * saves a key that lets OnShowEvent start the event check.
 */
#include "game/shell/tutorial_manager.h"

#include <algorithm>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/device/culture.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "game/common/general_date_text.h"
#include "game/common/message_names.h"
#include "game/common/money_text.h"
#include "game/common/object_paths.h"
#include "game/common/save_keys.h"
#include "game/common/scene_names.h"
#include "game/common/ui_handles.h"
#include "game/economy/money_manager.h"
#include "game/services/firebase_data_base_script.h"
#include "game/services/sign_in_on_click.h"

namespace game {
namespace {

constexpr float kFirstStepDelay = 1.0f;
constexpr float kSkipShowDelay = 3.0f;
constexpr float kSkipCloseDelay = 6.0f;
constexpr float kPerfectClosingDelay = 2.0f;
constexpr float kPerfectCloseDelay = 5.0f;
constexpr int32_t kBuyModeStep = 8;
constexpr int32_t kSpinStep = 9;
constexpr int32_t kBoostStep = 10;
// Reaching any of these reveals the hidden buttons at start.
constexpr int32_t kRevealSteps[] = {9, 8, 10, 11};

// Depth first: a child's own text wins over texts deeper in its branch, and that branch over the
// next sibling. A text on the root itself is not considered.
engine::Text* FirstTextBelow(engine::SceneObject& root) {
    for (const auto& child : root.children()) {
        if (child->isDestroyed()) continue;
        if (auto* text = child->GetComponent<engine::Text>()) return text;
        if (engine::Text* text = FirstTextBelow(*child)) return text;
    }
    return nullptr;
}

// The restore popup's parts, by position in each copy.
constexpr size_t kRestoreBody = 1;
// Positions among the children, so reordering the popup in the scene would put values into the
// wrong texts.
constexpr size_t kLocalCard = 1;
constexpr size_t kCloudCard = 2;
constexpr size_t kDiamondsText = 3;
constexpr size_t kCashText = 4;
constexpr size_t kDateText = 5;
constexpr const char* kChoiceButton = "okaybtn";

// Gives null when the popup, its body or the card is missing; FillCard and BindChoice both accept
// that.
engine::SceneObject* RestoreCard(const engine::Handle<engine::SceneObject>& copy, size_t card) {
    engine::SceneObject* popup = copy.Get();
    engine::SceneObject* body = popup ? popup->Child(kRestoreBody) : nullptr;
    return body ? body->Child(card) : nullptr;
}

struct CardTexts {
    std::string diamonds, cash, date;
};

void FillCard(engine::SceneObject* card, const CardTexts& texts) {
    if (!card) return;
    SetText(card->Child(kDiamondsText), texts.diamonds);
    SetText(card->Child(kCashText), texts.cash);
    SetText(card->Child(kDateText), texts.date);
}

void BindChoice(engine::SceneObject* card, std::function<void()> choice) {
    engine::SceneObject* object = card ? card->Child(std::string_view(kChoiceButton)) : nullptr;
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::Warning("restore question: a popup card has no \"okaybtn\"; that choice cannot be made");
        return;
    }
    button->onClick().AddListener(std::move(choice));
}

engine::SceneObject* TalkBubble(const std::vector<engine::Handle<engine::SceneObject>>& copies, size_t step) {
    return step < copies.size() ? copies[step].Get() : nullptr;
}

}  // namespace

void TutorialManager::Start() {
    // Added once, here: enabling the component again does not bring them back.
    Listen(messages::OnShowTutorial, &TutorialManager::OnShowTutorial);
    Listen(messages::OnCloseTutorial, &TutorialManager::OnCloseTutorial);
    Listen(messages::OnCloseTutorialTemp, &TutorialManager::OnCloseTutorialTemp);
    Listen(messages::OnUpdateTextTutorial, &TutorialManager::OnUpdateTextTutorial);
    Listen(messages::OnCloseSkipSideTutorial, &TutorialManager::OnCloseSkipSideTutorial);
    Listen(messages::OnShowRestorDataPopup, &TutorialManager::OnShowRestorDataPopup);

    SetActive(tutorialPanel, false);
    SetActive(tutorialPanelPort, false);
    // The parallel lists may differ in length, so each is checked on its own: a step without a
    // message or a portrait bubble still gets its landscape bubble hidden.
    for (size_t i = 0; i < tutorialObj.size(); ++i) {
        if (i < tutorialTextMessage.size()) {
            if (i < textLandScape.size()) SetText(textLandScape[i], tutorialTextMessage[i]);
            if (i < textPortrait.size()) SetText(textPortrait[i], tutorialTextMessage[i]);
        }
        SetActive(tutorialObj[i], false);
        if (i < tutorialObjPort.size()) SetActive(tutorialObjPort[i], false);
    }
    for (const auto& blocker : forcenotTap) SetActive(blocker, false);
    // The buttons hold a handle instead of this, because a tap may come after the component is
    // gone; the handle then gives null and nothing happens.
    const engine::Handle<TutorialManager> self = GetHandle<TutorialManager>();
    for (const auto& popup : RestorGameSavePop) {
        BindChoice(RestoreCard(popup, kLocalCard), [self] {
            if (TutorialManager* t = self.Get()) t->OnUseLocalData();
        });
        BindChoice(RestoreCard(popup, kCloudCard), [self] {
            if (TutorialManager* t = self.Get()) t->OnUseCloudData();
        });
        SetActive(popup, false);
    }

    engine::SaveStore& store = GetStore();
    if (store.Exists(save_keys::TotalTutorial)) {
        // A restored copy may hold fewer flags than there are steps: the missing ones are not done.
        const size_t length = std::max(kSteps, tutorialStats.size());
        // length is taken before this line replaces the list. If it is 12 and the store holds 10
        // flags, two false ones are added.
        tutorialStats = store.Load(save_keys::TotalTutorial, std::vector<bool>{});
        if (tutorialStats.size() < length) tutorialStats.resize(length, false);
    } else {
        // Saving the flags creates the key, so the next start takes the branch above and does not
        // announce step 0 again.
        store.Save(save_keys::TotalTutorial, tutorialStats);
        GetBus().Send(messages::OnShowTutorial, engine::Payload(0), kFirstStepDelay);
    }

    for (const auto& button : hidebuttons) SetActive(button, false);
    // Read back from the store without padding, so it may be shorter than tutorialStats; the
    // lambda checks the range for that reason.
    const std::vector<bool> saved = store.Load(save_keys::TotalTutorial, std::vector<bool>{});
    const bool reached = std::any_of(std::begin(kRevealSteps), std::end(kRevealSteps), [&saved](int32_t step) {
        return static_cast<size_t>(step) < saved.size() && saved[static_cast<size_t>(step)];
    });
    // Runs after the buttons were hidden; a saved flag for any step from 8 to 11 brings them back.
    if (reached) OnShowHiddenButtons();
    OnShowEvent();
}

// In the main scene this has three outcomes: not being ready lets the event check run and leaves
// the question open, a cloud record opens the popup, and a confirmed lack of one keeps the local
// progress without asking.
void TutorialManager::OnShowRestorDataPopup() {
    engine::Log::Info("On To Show Restore Popup");
    engine::SceneObject* tracker = FindObject(object_paths::TimeTracker);
    if (!tracker || !InMainScene()) return;
    const auto* signIn = tracker->GetComponent<SignInOnClick>();
    const auto* cloud = tracker->GetComponent<FirebaseDataBaseScript>();
    // Until the node's first value has come, "no record" is not known: wait as if signed out,
    // or an upload would overwrite the record the player might want back. A record this run
    // could not stage from the cloud is not offered either.
    const bool signedIn = signIn && signIn->isConnected && cloud && cloud->nodeAnswered();
    if (!signedIn || (cloud->hasExistingData && !cloud->stagedFromCloud())) {
        GetBus().Send(messages::OnCheckEventCall, engine::Payload(0));
        return;
    }
    if (cloud->hasExistingData) {
        engine::Log::Info("Has hasExistingData");
        ShowRestorePopup(*cloud);
        return;
    }
    engine::Log::Info("To Load Local Data");
    GetStore().Save(save_keys::OnShowRestorDataPopup, int32_t{1});
    KeepLocalProgress();
}

void TutorialManager::ShowRestorePopup(const FirebaseDataBaseScript& cloud) {
    const engine::Culture& culture = GetDevice().culture();
    const engine::SaveStore& store = GetStore();
    engine::SceneObject* wallet = FindObject(object_paths::MoneyManager);
    const MoneyManager* money = wallet ? wallet->GetComponent<MoneyManager>() : nullptr;
    const auto number = [&culture](double value) { return engine::FormatNumber(value, "G", culture); };
    const auto cash = [&](double value) { return "$" + (money ? money->GetStringForValue(value) : MoneyText::ForValue(value, culture)); };

    // Diamonds come from the store, cash from the live wallet; a missing key or wallet counts as
    // 0.
    const double localDiamonds = store.Exists(save_keys::TotalGold) ? store.Load(save_keys::TotalGold, 0.0) : 0.0;
    const double cloudDiamonds = cloud.FirebaseDataChips();
    const double localCash = money ? money->totalMoney : 0.0;
    const std::string cloudCash = cash(cloud.FirebaseDataCash());
    engine::Log::Info(number(cloudDiamonds) + " Chips ");
    engine::Log::Info(cloudCash + " Cash ");

    const CardTexts local{"= " + number(localDiamonds), cash(localCash), GeneralDateText::Now(GetDevice().clock(), culture)};
    // The cloud card's date is the record's own save time, not this device's.
    const CardTexts remote{"= " + number(cloudDiamonds), cloudCash, cloud.CloudDateSave()};
    for (const auto& popup : RestorGameSavePop) {
        SetActive(popup, true);
        FillCard(RestoreCard(popup, kLocalCard), local);
        FillCard(RestoreCard(popup, kCloudCard), remote);
    }
}

void TutorialManager::CloseRestorePopup() {
    OnShowHiddenButtons();
    for (const auto& popup : RestorGameSavePop) SetActive(popup, false);
}

void TutorialManager::OnUseLocalData() {
    GetBus().Send(messages::OnGA_Report_New, engine::Payload(std::vector<std::string>{"RestoreData", "UseLocalData"}));
    KeepLocalProgress();
}

void TutorialManager::OnUseCloudData() {
    GetBus().Send(messages::OnGA_Report_New, engine::Payload(std::vector<std::string>{"RestoreData", "UseCloudData"}));
    // The popup closes first, which also reveals the hidden buttons; unlike the local choice, no
    // settled key is saved here.
    CloseRestorePopup();
    // The restore settles the question and restarts the game; the event check waits for that start.
    GetBus().Send(messages::OnLoadFirebaseDatabase, engine::Payload(0));
}

// Shared by the player's local choice and the case without a cloud record. The order matters at
// the end: the key must be saved before OnShowEvent, which sends the event check only if the key
// exists.
void TutorialManager::KeepLocalProgress() {
    CloseRestorePopup();
    engine::Log::Info("OnLocalDataLoad");
    engine::SceneObject* tracker = FindObject(object_paths::TimeTracker);
    // Without the tracker or its cloud component the upload is left out, but the question still
    // counts as settled.
    if (auto* cloud = tracker ? tracker->GetComponent<FirebaseDataBaseScript>() : nullptr) cloud->OnSaveDataBase();
    GetStore().Save(save_keys::OnShowRestorDataPopup, int32_t{1});
    OnShowEvent();
}

// The event check waits until the restore question is settled, which the saved key stands for.
void TutorialManager::OnShowEvent() {
    if (InMainScene() && GetStore().Exists(save_keys::OnShowRestorDataPopup)) GetBus().Send(messages::OnCheckEventCall, engine::Payload(0));
}

bool TutorialManager::InMainScene() const { return GetScenes().activeSceneName() == scene_names::MainScene; }

// A step must exist in all three lists, which the callers index unchecked afterwards.
// tutorialObjPort is not among them, so OnShowTutorial checks it separately.
bool TutorialManager::KnownStep(int32_t step, const char* what) const {
    const bool known = step >= 0 && static_cast<size_t>(step) < tutorialObj.size() && static_cast<size_t>(step) < tutorialStats.size() &&
                       static_cast<size_t>(step) < tutorialName.size();
    if (!known) engine::Log::Warning(std::string("tutorial: ") + what + " of step " + std::to_string(step) + " ignored: no such step");
    return known;
}

bool TutorialManager::StepDone(int32_t step) const {
    return step >= 0 && static_cast<size_t>(step) < tutorialStats.size() && tutorialStats[static_cast<size_t>(step)];
}

// A request is dropped, not queued, while another step shows; the sender has to ask again after
// the close.
void TutorialManager::OnShowTutorial(int32_t step) {
    if (!InMainScene() || m_tutorialShowing) return;
    if (!KnownStep(step, "show") || StepDone(step)) return;
    const size_t a = static_cast<size_t>(step);
    engine::MessageBus& bus = GetBus();
    bus.Send(messages::OnTapGA_Report, engine::Payload("OnShowTutorial_" + tutorialName[a]));
    m_tutorialShowing = true;
    SetActive(tutorialObj[a], true);
    if (a < tutorialObjPort.size()) SetActive(tutorialObjPort[a], true);
    // Steps 1 and 2 each switch on one entry of forcenotTap, at position step - 1: step 2 uses
    // entry 1.
    if (step == 1 && !forcenotTap.empty()) SetActive(forcenotTap[0], true);
    if (step == 2 && forcenotTap.size() > 1) SetActive(forcenotTap[1], true);
    if (step == kBuyModeStep) bus.Send(messages::OnShowMultiplierBtn, engine::Payload(0));
    if (step == kSpinStep) bus.Send(messages::OnStartSpinBtn, engine::Payload(0));
    if (step == kTalkStep) SetTalkChildren(1, false);
    SetActive(tutorialPanel, true);
    SetActive(tutorialPanelPort, true);
}

void TutorialManager::HideBubbles() {
    for (const auto& bubble : tutorialObj) SetActive(bubble, false);
    for (const auto& bubble : tutorialObjPort) SetActive(bubble, false);
}

// Needs a showing step, but not the same one: closing step 4 while step 3 shows hides that bubble
// and marks 4 as done.
void TutorialManager::OnCloseTutorial(int32_t step) {
    if (!InMainScene() || !m_tutorialShowing) return;
    if (!KnownStep(step, "close") || StepDone(step)) return;
    const size_t p = static_cast<size_t>(step);
    // Whatever bubble shows goes, also when it is another step's.
    HideBubbles();
    for (const auto& blocker : forcenotTap) SetActive(blocker, false);
    tutorialStats[p] = true;
    // Saved before the reports go out, with the whole list, so flags changed only in memory are
    // written here too.
    GetStore().Save(save_keys::TotalTutorial, tutorialStats);
    m_tutorialShowing = false;
    engine::MessageBus& bus = GetBus();
    bus.Send(messages::OnGA_Report_New, engine::Payload(std::vector<std::string>{"Tutorial", "Tutorial_" + tutorialName[p] + "_Done"}));
    bus.Send(messages::OnTapGA_Report, engine::Payload("OnCloseTutorial_" + tutorialName[p]));
    if (step == kTalkStep) OnShowHiddenButtons();
}

// Frees the screen for another step without marking this one done, so it can be shown again later.
void TutorialManager::OnCloseTutorialTemp() {
    HideBubbles();
    m_tutorialShowing = false;
}

void TutorialManager::SetTalk(const char* text) {
    for (const auto* copies : {&tutorialObj, &tutorialObjPort}) {
        engine::SceneObject* bubble = TalkBubble(*copies, kTalkStep);
        engine::SceneObject* speech = bubble ? bubble->Child("SpeechBubble") : nullptr;
        if (engine::Text* t = speech ? FirstTextBelow(*speech) : nullptr) t->SetText(text);
    }
}

void TutorialManager::SetTalkChildren(size_t child, bool shown) {
    for (const auto* copies : {&tutorialObj, &tutorialObjPort}) {
        engine::SceneObject* bubble = TalkBubble(*copies, kTalkStep);
        if (engine::SceneObject* c = bubble ? bubble->Child(child) : nullptr) c->SetActive(shown);
    }
}

// Moves the talk through stages 0, 1 and 2 and saves the stage, until its step is done. Stage 1
// drives itself on: stage 2 follows after 2 s and the close after 5 s, which leaves the closing
// text up for 3 s.
void TutorialManager::OnUpdateTextTutorial(int32_t stage) {
    if (StepDone(kTalkStep)) return;
    engine::SaveStore& store = GetStore();
    switch (stage) {
        case 0:
            store.Save(save_keys::SpinTutorialAgain, 0);
            SetTalk(kTalkSpinAgain);
            SetTalkChildren(1, true);
            break;
        case 1:
            SetTalkChildren(1, false);
            SetTalkChildren(0, false);
            store.Save(save_keys::SpinTutorialAgain, 1);
            SetTalk(kTalkPerfect);
            GetBus().Send(messages::OnUpdateTextTutorial, engine::Payload(2), kPerfectClosingDelay);
            GetBus().Send(messages::OnCloseTutorial, engine::Payload(kTalkStep), kPerfectCloseDelay);
            break;
        case 2:
            store.Save(save_keys::SpinTutorialAgain, 2);
            SetTalkChildren(1, false);
            SetTalkChildren(0, false);
            SetTalk(kTalkClosing);
            break;
        default: engine::Log::Warning("tutorial: talk stage " + std::to_string(stage) + " ignored: the talk has stages 0, 1 and 2"); break;
    }
}

// Jumps to the last stage and closes without the 2 s and 5 s waits of stage 1. The text message
// goes first, because it is ignored once the close has marked the talk done.
void TutorialManager::OnCloseSkipSideTutorial() {
    GetBus().Send(messages::OnUpdateTextTutorial, engine::Payload(2));
    GetBus().Send(messages::OnCloseTutorial, engine::Payload(kTalkStep));
}

void TutorialManager::OnTutorialShowEvent(int32_t num) { GetBus().Send(messages::OnShowTutorial, engine::Payload(num)); }

void TutorialManager::OnCloseTutorialUsingChar(int32_t num) {
    if (!InMainScene()) return;
    if (!KnownStep(num, "character tap")) return;
    engine::MessageBus& bus = GetBus();
    // The boost step takes the talk with it. The flag changes in memory here; the close of step 10
    // then saves the list.
    if (num == kBoostStep && static_cast<size_t>(kTalkStep) < tutorialStats.size()) tutorialStats[kTalkStep] = true;
    bus.Send(messages::OnCloseTutorial, engine::Payload(num));
    // Steps 5 and 6 lead straight on, to 6 and 7. The close is sent first, because the next step
    // is dropped while one still shows.
    if (num == 5 || num == 6) bus.Send(messages::OnShowTutorial, engine::Payload(num + 1));
}

// Skips the talk or the boost step; other numbers do nothing.
void TutorialManager::OnCloseTutoriaSkip(int32_t num) {
    engine::MessageBus& bus = GetBus();
    if (num == kTalkStep) {
        // The final text is set now, the bubble shows after 3 s and closes after 6 s. The show has
        // to come before the close, which does nothing while no step is showing.
        bus.Send(messages::OnUpdateTextTutorial, engine::Payload(2));
        bus.Send(messages::OnShowTutorial, engine::Payload(kTalkStep), kSkipShowDelay);
        bus.Send(messages::OnCloseTutorial, engine::Payload(kTalkStep), kSkipCloseDelay);
        OnShowHiddenButtons();
    } else if (num == kBoostStep) {
        if (static_cast<size_t>(kTalkStep) < tutorialStats.size()) tutorialStats[kTalkStep] = true;
        bus.Send(messages::OnCloseTutorial, engine::Payload(kBoostStep));
        OnShowHiddenButtons();
    }
}

void TutorialManager::OnShowHiddenButtons() {
    for (const auto& button : hidebuttons) SetActive(button, true);
}

}  // namespace game
