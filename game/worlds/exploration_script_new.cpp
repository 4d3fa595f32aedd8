/*
 * Runs one timed mission from the player's choice to the payout, with the save store holding what
 * must outlive the session. Enabling the component finds the widgets, restores a stored mission
 * and catches up on the time spent away; each frame then counts down until the end, when the
 * reward is rolled and stored. Collecting pays diamonds and the multiplier through bus messages at
 * once, while the time warp waits for the last reward screen. The mission flags and times are
 * shared by almost every step: the clock functions work on them, and the button text is derived
 * from them, so a refresh has to follow a change of flags. Widgets are held as handles found by
 * path or child position, and each change is repeated over all resolved copies of the screen.
 */
#include "game/worlds/exploration_script_new.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/device/culture.h"
#include "engine/device/device.h"
#include "engine/device/random.h"
#include "engine/save/save_store.h"
#include "game/common/countdown_text.h"
#include "game/common/local_date.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/save_keys.h"
#include "game/common/scene_names.h"
#include "game/common/ui_handles.h"
#include "game/economy/money_manager.h"
#include "game/services/ad_manager_script.h"
#include "game/worlds/exploration_clock.h"

namespace game {
namespace {

namespace keys = save_keys;

// The roll stays under this key from the mission's end until the collect, so a restart in between
// finds the same reward.
constexpr const char* kRewardKey = "RewardEploration";
// The time warp of a collect not yet paid: {amount, 1 for days or 0 for hours}.
constexpr const char* kPendingWarpKey = "ExplorationPendingTimeWarp";
constexpr const char* kTitle = "Viru Zarurudevu";
constexpr const char* kRareTitle = "Demand for Protection";
constexpr const char* kCommonTitle = "Local Supply";
constexpr const char* kAdName = "BoostExploration";
constexpr float kShowButtonsDelay = 0.5f;
constexpr float kTutorialDelay = 0.5f;
constexpr int32_t kClick = 1;
// Positions of the three views directly under a panel's root. They are looked up by index, not by
// name, so the order of the children in the scene must match.
constexpr size_t kIntroChild = 2;
constexpr size_t kMissionChild = 3;
constexpr size_t kListChild = 4;
// Also the number of item rows read per card. RewardString has three entries and is indexed by the
// screen number, so raising this alone would read past its end.
constexpr size_t kRewardScreens = 3;
// A stored roll is {diamonds, multiplier, warp amount, multiplier seconds}; a record of another
// length is thrown away.
constexpr size_t kRollSize = 4;
constexpr int32_t kRareDiamondBound = 20;
// Upper arguments of the diamond roll, indexed by the common mission's number from 0 to 2.
constexpr int32_t kCommonDiamondBounds[] = {10, 10, 11};

// Looks up a component below root; an empty path means root itself. A null root, a missing object
// or a missing component all end in an empty handle, so callers can chain lookups without checks
// of their own.
template <class T>
engine::Handle<T> PartAt(engine::SceneObject* root, std::string_view path) {
    engine::SceneObject* object = root ? (path.empty() ? root : root->Find(path)) : nullptr;
    T* part = object ? object->GetComponent<T>() : nullptr;
    return part ? part->template GetHandle<T>() : engine::Handle<T>();
}

engine::Handle<engine::SceneObject> ObjectAt(engine::SceneObject* root, std::string_view path) {
    engine::SceneObject* object = root ? root->Find(path) : nullptr;
    return object ? object->GetHandle() : engine::Handle<engine::SceneObject>();
}

// The text on a button, wherever the builder put it.
engine::Handle<engine::Text> LabelOf(engine::SceneObject* button) {
    engine::Text* label = button ? button->GetComponentInChildren<engine::Text>(true) : nullptr;
    return label ? label->GetHandle<engine::Text>() : engine::Handle<engine::Text>();
}

void SetLabel(const engine::Handle<engine::Button>& button, const engine::Handle<engine::Text>& label, const std::string& text,
              bool interactable) {
    SetText(label, text);
    if (engine::Button* b = button.Get()) b->SetInteractable(interactable);
}

void SetSprite(const engine::Handle<engine::Image>& image, const std::string& sprite) {
    if (engine::Image* i = image.Get()) i->SetSprite(sprite);
}

std::string Countdown(float seconds) { return CountdownText::TotalHours(seconds); }

}  // namespace

// ---- Parts and wiring ----------------------------------------------------------------------

void ExplorationScriptNew::ResolveParts() {
    // Collects the reward rows of a card or of the mission view. A null body gives an empty list,
    // and a short one gives fewer rows: three children yield only children 1 and 2.
    const auto items = [](engine::SceneObject* body) {
        std::vector<Item> out;
        // Items are children 1 to 3; what follows them (the mission button's row) is not one.
        for (size_t i = 1; body && i < body->childCount() && i <= kRewardScreens; ++i) {
            engine::SceneObject* item = body->Child(i);
            // The values fill Item by position, so they must keep the order of its fields.
            out.push_back({ObjectAt(item, "Icon"), PartAt<engine::Image>(item, "Icon"), PartAt<engine::Text>(item, "Text"),
                           PartAt<engine::Text>(item, "AmountReward")});
        }
        return out;
    };
    // The lists are rebuilt on each enable, so they are emptied first to avoid doubled entries.
    // Handles that no longer resolve are skipped, which means an index here need not match the
    // index in explorationPanel.
    m_panels.clear();
    for (const auto& handle : explorationPanel) {
        engine::SceneObject* root = handle.Get();
        if (!root) continue;
        Panel p;
        p.root = handle;
        p.exit = PartAt<engine::Button>(root, "ExitBtn");
        engine::SceneObject* intro = root->Child(kIntroChild);
        engine::SceneObject* mission = root->Child(kMissionChild);
        engine::SceneObject* list = root->Child(kListChild);
        if (intro) p.intro = intro->GetHandle();
        if (mission) p.mission = mission->GetHandle();
        if (list) p.list = list->GetHandle();
        p.introStart = PartAt<engine::Button>(intro, "StartBtn");
        p.header = PartAt<engine::Image>(mission, "Header");
        p.title = PartAt<engine::Text>(mission, "Header/Title");
        p.countdown = PartAt<engine::Text>(mission, "Header/BgTime/Text01");
        p.items = items(mission ? mission->Find("Body") : nullptr);
        // This icon is found by path, separately from the item rows, because the mission view sets
        // its sprite directly and calls SetItems without sprites.
        p.itemIcon = PartAt<engine::Image>(mission, "Body/Item/Icon");
        p.button = PartAt<engine::Button>(mission, "Body/Bottom/StartBtn");
        p.buttonLabel = LabelOf(mission ? mission->Find("Body/Bottom/StartBtn") : nullptr);
        p.boostTime = PartAt<engine::Text>(mission, "Body/Bottom/BoostTime");
        engine::SceneObject* container = list ? list->Find("Expedition/Scroll/ItemContainer") : nullptr;
        // Child order decides what a card is: the first is the rare mission, and card c after it
        // is common mission c - 1. Reordering the children in the scene changes which mission each
        // button starts.
        for (size_t c = 0; container && c < container->childCount(); ++c) {
            engine::SceneObject* card = container->Child(c);
            Card k;
            k.root = card->GetHandle();
            k.header = PartAt<engine::Image>(card, "Header");
            k.title = PartAt<engine::Text>(card, "Header/Title");
            k.duration = PartAt<engine::Text>(card, "Header/BgTime/Text01");
            k.items = items(card->Find("Body"));
            k.start = PartAt<engine::Button>(card, "Body/Bottom/StartBtn");
            k.startLabel = LabelOf(card->Find("Body/Bottom/StartBtn"));
            p.cards.push_back(std::move(k));
        }
        m_panels.push_back(std::move(p));
    }
    m_warnings.clear();
    for (const auto& handle : explorationBoostWarning) {
        engine::SceneObject* root = handle.Get();
        if (!root) continue;
        m_warnings.push_back({handle, PartAt<engine::Text>(root, "NoBoost/Title"), PartAt<engine::Text>(root, "NoBoost/Message"),
                              LabelOf(root->Find("NoBoost/OkBtn")), PartAt<engine::Button>(root, "NoBoost/OkBtn")});
    }
    m_rewards.clear();
    for (const auto& handle : RewardPpopup) {
        engine::SceneObject* root = handle.Get();
        if (!root) continue;
        m_rewards.push_back({handle, PartAt<engine::Button>(root, "bg"), PartAt<engine::Image>(root, "bg/Icon/Icon"),
                             PartAt<engine::Text>(root, "bg/Icon/Icon/Text"), PartAt<engine::Text>(root, "bg/Footer/Text")});
    }
}

void ExplorationScriptNew::WireButtons() {
    // Once: the buttons outlive a disable, and a second set of listeners would act twice.
    if (m_wired) return;
    m_wired = true;
    const auto self = GetHandle<ExplorationScriptNew>();
    // The listener holds a handle instead of a raw this pointer, so a click that arrives when the
    // component no longer resolves does nothing. The action is copied into the listener because it
    // outlives this call.
    const auto bind = [self](const engine::Handle<engine::Button>& button, auto action) {
        if (engine::Button* b = button.Get()) {
            b->onClick().AddListener([self, action] {
                if (ExplorationScriptNew* s = self.Get()) action(*s);
            });
        }
    };
    for (const Panel& p : m_panels) {
        bind(p.exit, [](ExplorationScriptNew& s) { s.OnCloseExplorationPopup(); });
        bind(p.introStart, [](ExplorationScriptNew& s) { s.OnSelectExploration(); });
        // One button serves both boosting and collecting; the handler picks by the mission's
        // state, not by the label.
        bind(p.button, [](ExplorationScriptNew& s) { s.OnCollectExploration(); });
        for (size_t c = 0; c < p.cards.size(); ++c) {
            if (c == 0) {
                bind(p.cards[c].start, [](ExplorationScriptNew& s) { s.OnStartRareExploration(); });
            } else {
                // Captured by value, as the loop variable is gone by the time of the click. Card 1
                // gives k = 0 and so the kind "Common0"; a fifth card would give k = 3, which the
                // handler refuses.
                const auto k = static_cast<int32_t>(c - 1);
                bind(p.cards[c].start, [k](ExplorationScriptNew& s) { s.OnStartCommonExploration(k); });
            }
        }
    }
    for (const Warning& w : m_warnings) bind(w.ok, [](ExplorationScriptNew& s) { s.OnCloseBoostWarning(); });
    for (const RewardScreen& r : m_rewards) bind(r.bg, [](ExplorationScriptNew& s) { s.OnStartCollecRewards(); });
}

// ---- Lifecycle -----------------------------------------------------------------------------

void ExplorationScriptNew::OnEnable() {
    ResolveParts();
    dayToday = std::string(LocalDate::Today(GetDevice().clock()).DayName());
    OnStartTime = false;
    OnCanBoostExploration = false;
    OnCompleteExploration = false;
    isEndExploration = false;
    PrepareList();
    OnActiveScreen = false;
    engine::SaveStore& store = GetStore();
    const std::string saved = store.Load(keys::ActiveExploration, std::string());
    if (!saved.empty()) {
        stringActiveExploration = saved;
        // The mission view comes before the catch-up, which then overwrites its cooldown text with
        // the resumed one. A stored name that is not in kKinds leaves the list view in place.
        if (std::find(std::begin(kKinds), std::end(kKinds), saved) != std::end(kKinds)) ShowMissionView();
        if (store.Exists(keys::ExplorationSetTime)) CatchUp();
    }
    // The entry buttons stay hidden until the OnShowExplorationBtn message arrives.
    ShowEntryButtons(false);
    for (const Warning& w : m_warnings) SetActive(w.root, false);
    for (const RewardScreen& r : m_rewards) SetActive(r.root, false);
    WireButtons();
    Listen(messages::OnDoneWatchingBoost, &ExplorationScriptNew::OnDoneWatchingBoost);
    Listen(messages::OnShowExplorationBtn, &ExplorationScriptNew::OnShowExplorationBtn);
    Listen(messages::OnAdUpdate, &ExplorationScriptNew::OnAdUpdate);
    const engine::Scene* scene = gameObject().scene();
    // At home the starter pack decides when the entry buttons show.
    if (!scene || scene->name() != scene_names::MainScene) {
        // This component listens to the message itself, so the listeners have to be registered
        // before it is sent.
        GetBus().Send(messages::OnShowExplorationBtn, engine::Payload(0), kShowButtonsDelay);
    }
}

void ExplorationScriptNew::Start() {
    // After the cards have set themselves up: the warp is their production.
    PayPendingWarp();
}

void ExplorationScriptNew::OnDisable() { StoreLeaving(); }

// Going to the background stores the mission like a disable does. On return the running flag is
// lowered first, so CatchUp starts from the same state as in OnEnable; without a running mission
// there is nothing to catch up on.
void ExplorationScriptNew::OnApplicationPause(bool paused) {
    if (paused) {
        StoreLeaving();
        return;
    }
    if (!OnStartTime) return;
    OnStartTime = false;
    CatchUp();
}

void ExplorationScriptNew::OnApplicationQuit() { StoreLeaving(); }

// Disable, pause and quit all end here, so one exit may store the mission more than once.
void ExplorationScriptNew::StoreLeaving() { exploration::StoreLeaving(GetStore(), GetDevice().clock(), Mission()); }

// ---- The list and the mission view ---------------------------------------------------------

void ExplorationScriptNew::SetItems(std::vector<Item>& items, bool sprites) {
    for (size_t i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        if (sprites && i < IconReward.size()) SetSprite(item.iconImage, IconReward[i]);
        SetActive(item.icon, i == 0);
        SetText(item.text, i == 0 ? "" : "?");
        SetText(item.amount, i == 0 ? "Up to 20" : "");
    }
}

// Puts every panel back to the intro view and refills its cards. It runs on enable and again after
// a collect, and it must run before ShowMissionView, which copies its title from a card.
void ExplorationScriptNew::PrepareList() {
    for (Panel& p : m_panels) {
        SetActive(p.intro, true);
        SetActive(p.mission, false);
        SetActive(p.list, false);
        for (size_t c = 0; c < p.cards.size(); ++c) {
            Card& card = p.cards[c];
            SetActive(card.root, c != 0 || RareDay());
            SetText(card.startLabel, "Start");
            SetItems(card.items, true);
            if (c == 0) {
                SetText(card.title, kRareTitle);
                SetText(card.duration, Countdown(RareTimeExplore));
            } else {
                SetText(card.title, kCommonTitle);
                // Card 1 reads entry 0 of the durations. A card without an entry shows a countdown
                // of zero, and its start is refused by the same size check in
                // OnStartCommonExploration.
                const size_t k = c - 1;
                SetText(card.duration, Countdown(k < CommontimeExplore.size() ? CommontimeExplore[k] : 0.0f));
            }
        }
        SetText(p.countdown, Countdown(timeShowup));
    }
}

void ExplorationScriptNew::ShowMissionView() {
    const bool rare = stringActiveExploration == kKinds[0];
    for (Panel& p : m_panels) {
        SetActive(p.intro, false);
        SetActive(p.list, false);
        SetActive(p.mission, true);
        SetText(p.buttonLabel, "Boost");
        if (!IconReward.empty()) SetSprite(p.itemIcon, IconReward[0]);
        // The mission view borrows header colour and title from a card: card 0 for the rare
        // mission, card 1 for every common one. "Common2" therefore also takes them from card 1,
        // which is enough as the common cards share one title.
        const size_t from = rare ? 0 : 1;
        if (from < p.cards.size()) {
            const Card& card = p.cards[from];
            if (const engine::Image* header = card.header.Get()) SetColor(p.header, header->color());
            if (const engine::Text* title = card.title.Get()) {
                SetText(p.title, title->text());
                if (engine::Text* mine = p.title.Get()) mine->SetColor(title->color());
            }
        }
        SetItems(p.items, false);
    }
    // Update does nothing until this is set, so a mission counts down only once its view has been
    // prepared.
    OnSetupUI = true;
    RefreshMissionButton();
    SetCooldownTexts("Time to Boost\n" + Countdown(timeBoostTemp));
}

// Derives the button from the mission flags and the ads. A running mission with its boost open
// offers it, or says that no ads are available; during the cooldown "Boost" is disabled; an ended
// mission reads "Collect". Call it after changing any of these flags, since the button does not
// follow them by itself.
void ExplorationScriptNew::RefreshMissionButton() {
    const bool ads = AdsAvailable();
    for (const Panel& p : m_panels) {
        if (OnStartTime && OnCanBoostExploration && !OnCompleteExploration) {
            SetLabel(p.button, p.buttonLabel, ads ? "Boost" : "No Ads Available", ads);
            continue;
        }
        // Written before the check for an ended mission, so that "Collect" overrides it: a reward
        // can be collected even when no ads are available.
        if (!ads) SetLabel(p.button, p.buttonLabel, "Boost", false);
        if (OnCompleteExploration && isEndExploration) {
            SetLabel(p.button, p.buttonLabel, "Collect", true);
        } else if (!OnCanBoostExploration) {
            SetLabel(p.button, p.buttonLabel, "Boost", false);
        }
    }
}

void ExplorationScriptNew::SetCooldownTexts(const std::string& text) {
    for (const Panel& p : m_panels) SetText(p.boostTime, text);
}

// ---- Start, boost and countdown ------------------------------------------------------------

void ExplorationScriptNew::OnStartRareExploration() { StartMission(kKinds[0], RareTimeExplore, "OnStartRareExploration_Rare"); }

void ExplorationScriptNew::OnStartCommonExploration(int32_t k) {
    // The bound of 3 protects kKinds, which has only three common names after the rare one. With a
    // longer duration table, k = 3 would otherwise read kKinds[4], past its end.
    if (k < 0 || static_cast<size_t>(k) >= CommontimeExplore.size() || k >= 3) {
        engine::Log::Warning("explorations: no common mission " + std::to_string(k));
        return;
    }
    StartMission(kKinds[1 + k], CommontimeExplore[static_cast<size_t>(k)], "OnStartRareExploration_Common" + std::to_string(k));
}

void ExplorationScriptNew::StartMission(const std::string& kind, float seconds, const std::string& tapReport) {
    // A second mission would overwrite the kind and times of the first, so a start is refused
    // while one runs or while a finished one is still uncollected.
    if (OnStartTime || OnCompleteExploration) return;
    engine::MessageBus& bus = GetBus();
    bus.Send(messages::PopButton, engine::Payload(kClick));
    stringActiveExploration = kind;
    engine::SaveStore& store = GetStore();
    // The kind is stored along with the times below because OnEnable resumes the times only when
    // it also finds a kind.
    store.Save(keys::ActiveExploration, kind);
    timeShowupTemp = timeShowup = seconds;
    timeBoostTemp = timeBoost;
    ShowMissionView();
    OnStartTime = true;
    OnCanBoostExploration = true;
    // The value -1 equals no whole second of a remaining time of zero or more, so the next frame
    // is sure to write the texts.
    m_shownSecond = m_shownCooldown = -1;
    // Stored at once, so an app that ends without going to the background resumes it.
    exploration::StoreMission(store, GetDevice().clock(), timeShowup, timeBoostTemp);
    // ShowMissionView ran before the flags were raised, so it left a cooldown text and a disabled
    // button. Both are redone here, now that the boost is open.
    SetCooldownTexts("");
    RefreshMissionButton();
    bus.Send(messages::OnStartAnimWalk, engine::Payload(0));
    SendReport("CityDomination", "Start_" + kind + "_Exploration");
    SendTap(tapReport);
    bus.Send(messages::ExplorationTutorial, engine::Payload(2));
}

void ExplorationScriptNew::OnCollectExploration() {
    if (!OnStartTime) {
        // Only an ended mission pays; the button reads "Collect" only then.
        if (OnCompleteExploration && isEndExploration) {
            SendTap("OnCollectExplorationReward");
            // Lowered before any reward is sent, so a second call arriving during the payout finds
            // the condition false and pays nothing.
            isEndExploration = false;
            engine::MessageBus& bus = GetBus();
            bus.Send(messages::OnIncrementGold, engine::Payload(chipsReward));
            // The payload is {duration in seconds, factor}, in that order.
            bus.Send(messages::OnStartMultiplierExploration,
                     engine::Payload(std::vector<double>{static_cast<double>(TimeMultiplierReward), MultiplierReward}));
            engine::SaveStore& store = GetStore();
            // Without this the next mission would find the old roll and pay it again.
            store.DeleteKey(kRewardKey);
            SendReport("CityDomination", "Collect_" + stringActiveExploration + "_Exploration");
            OnCompleteExploration = false;
            PrepareList();
            store.Save(keys::ActiveExploration, "");
            HideRareCards();
            // The kind is kept apart because stringActiveExploration is cleared below, while the
            // last reward tap still needs it to choose between days and hours.
            TempRewardMission = stringActiveExploration;
            // A rare warp of 2 is stored as {2, 1}, two days; a common warp of 4 as {4, 0}, four
            // hours.
            const bool days = TempRewardMission == kKinds[0];
            // The warp is paid at the last reward screen; a leave before then pays it next time.
            store.Save(kPendingWarpKey, std::vector<double>{std::trunc(TimeWarpReward), days ? 1.0 : 0.0});
            // The call below shows screen 0 at once, without waiting for a tap.
            numReward = 0;
            OnStartCollecRewards();
            stringActiveExploration.clear();
        }
        return;
    }
    // This only asks for the video. The time is cut when the OnDoneWatchingBoost message arrives,
    // and the boost stays open until then.
    if (OnCanBoostExploration) {
        engine::Log::Info("Watch Ads Exploration Boost");
        engine::SceneObject* object = FindObject(object_paths::AdManager);
        if (auto* ads = object ? object->GetComponent<AdManagerScript>() : nullptr) ads->OnWatchAd(kAdName);
        return;
    }
    SendTap("OnBoost_Exploration");
    ShowWarning(kTitle, "Boost will be available in \n" + Countdown(timeBoostTemp), "OKAY");
}

void ExplorationScriptNew::OnDoneWatchingBoost() {
    // Takes two hours off without going below zero: 9000 seconds become 1800, and 5000 become 0.
    // The mission is not ended here; that is left to the countdown.
    timeShowup = std::max(timeShowup - kBoostCut, 0.0f);
    OnCanBoostExploration = false;
    timeBoostTemp = timeBoost;
    m_shownSecond = m_shownCooldown = -1;
    // Stored only for a running mission, so a message that arrives without one writes no mission
    // times to the store.
    if (OnStartTime) exploration::StoreMission(GetStore(), GetDevice().clock(), timeShowup, timeBoostTemp);
    RefreshMissionButton();
}

void ExplorationScriptNew::Update() {
    if (!OnStartTime || !OnSetupUI) return;
    const exploration::MissionFrame frame = exploration::CountDownMission(GetStore(), Mission(), GetTime().deltaTime());
    if (frame.ended) {
        EndMission();
        return;
    }
    // The texts show whole seconds: they are rebuilt only when those change.
    const long second = std::lround(std::floor(timeShowup));
    // For example, 3599.98 and 3599.02 both floor to 3599, so the frames between them rebuild no
    // text.
    if (second != m_shownSecond) {
        m_shownSecond = second;
        const std::string text = Countdown(timeShowup);
        for (const Panel& p : m_panels) SetText(p.countdown, text);
    }
    if (frame.cooldownOver) {
        RefreshMissionButton();
        SetCooldownTexts("");
        m_shownCooldown = -1;
        return;
    }
    // With the boost open there is no cooldown to show.
    if (OnCanBoostExploration) return;
    const long cooldown = std::lround(std::floor(timeBoostTemp));
    // Nothing is written while the screen is closed. Opening it resets m_shownCooldown to -1, so
    // the current value appears on the next frame during a cooldown.
    if (!OnActiveScreen || cooldown == m_shownCooldown) return;
    m_shownCooldown = cooldown;
    const std::string left = Countdown(timeBoostTemp);
    SetCooldownTexts("Time to Boost\n" + left);
    // The popups are updated without being shown, so one that is already open keeps counting down.
    for (const Warning& w : m_warnings) {
        SetText(w.title, kTitle);
        SetText(w.okLabel, "OKAY");
        SetText(w.message, "Boost will be available in \n" + left);
    }
}

// Hands the mission to the clock functions, which advance it through this state: Update never
// subtracts the frame time itself, yet reads timeShowup as already counted down. The values go by
// position, so swapping two of the same type would compile and mix up the times or flags.
exploration::MissionState ExplorationScriptNew::Mission() {
    return {OnStartTime, timeShowup, timeShowupTemp, OnCompleteExploration, OnCanBoostExploration, timeBoostTemp};
}

// Applies the time that passed while the game was away. The existence check is repeated here
// because the return from a pause comes without one. The button is refreshed last, once the resume
// has settled the flags.
void ExplorationScriptNew::CatchUp() {
    engine::SaveStore& store = GetStore();
    if (!store.Exists(keys::ExplorationSetTime)) return;
    m_shownSecond = m_shownCooldown = -1;
    const exploration::MissionResume resumed = exploration::ResumeMission(store, GetDevice().clock(), Mission());
    if (resumed.ended) EndMission();
    if (resumed.cooldown == exploration::CooldownResumed::Over) SetCooldownTexts("Boost Now!");
    if (resumed.cooldown == exploration::CooldownResumed::Running) SetCooldownTexts("Time to Boost\n" + Countdown(timeBoostTemp));
    RefreshMissionButton();
}

// ---- End, roll, collect and reward screens -------------------------------------------------

void ExplorationScriptNew::EndMission() {
    isEndExploration = true;
    GetBus().Send(messages::OnStopAnimation, engine::Payload(0));
    SendReport("CityDomination", "End_" + stringActiveExploration + "_Exploration");
    timeBoostTemp = 0.0f;
    GetStore().Save(keys::ExplorationSetTimeBoost, 0.0f);
    for (const Panel& p : m_panels) {
        SetText(p.buttonLabel, "Collect");
        SetText(p.boostTime, "");
        SetText(p.countdown, "00:00:00");
    }
    Roll();
    const auto number = [this](double v) { return engine::FormatNumber(v, "G", GetDevice().culture()); };
    RewardString[0] = number(chipsReward) + " Diamonds";
    // Whole hours within a day: 9000 seconds are 2.5 hours, cut to 2 and shown as "2hrs"; 3600
    // seconds show as "1hr".
    const float hours = std::trunc(std::fmod(TimeMultiplierReward / 3600.0f, 24.0f));
    RewardString[1] = "x" + number(MultiplierReward) + " in " + number(hours) + (hours < 2.0f ? "hr" : "hrs");
    if (stringActiveExploration == kKinds[0]) {
        RewardString[2] = number(TimeWarpReward) + (TimeWarpReward > 1.0 ? " Days Time-Warp" : " Day Time-Warp");
    } else {
        RewardString[2] = number(TimeWarpReward) + " hrs Time-Warp";
    }
    RefreshMissionButton();
}

// Fills the reward fields from the stored roll, or rolls and stores one first. If the end is
// handled again before the collect, the player gets the same reward instead of a new chance.
void ExplorationScriptNew::Roll() {
    engine::SaveStore& store = GetStore();
    std::vector<double> record;
    if (store.Exists(kRewardKey)) {
        record = store.Load(kRewardKey, std::vector<double>());
        if (record.size() != kRollSize) {
            engine::Log::Warning("explorations: the stored reward holds " + std::to_string(record.size()) + " numbers, not " +
                                 std::to_string(kRollSize) + "; rolled anew");
            record.clear();
        }
    }
    if (record.empty()) {
        engine::Random& random = GetDevice().random();
        // A table too short for the mission yields zero instead of reading past its end. The decay
        // is needed because decltype gives a const reference, which has no value_type.
        const auto at = [](const auto& table, size_t i) {
            return i < table.size() ? table[i] : typename std::decay_t<decltype(table)>::value_type{};
        };
        const std::string& kind = stringActiveExploration;
        double diamonds = 0.0, multiplier = 0.0, warp = 0.0, seconds = 0.0;
        if (kind == kKinds[0]) {
            diamonds = random.Range(static_cast<int>(std::trunc(RareChipsReward)), kRareDiamondBound);
            // The scene's value is cut to a whole number and is the lower end of the range: 2.5
            // becomes 2 and rolls with Range(2, 4).
            const int m = static_cast<int>(std::trunc(RareMultiplierReward));
            multiplier = random.Range(m, m + 2);
            warp = random.Range(RareTimeWarpReward, RareTimeWarpReward + 3);
            seconds = RareTimeMultiplierReward;
        } else {
            size_t k = 0;
            for (size_t c = 0; c < 3; ++c) {
                if (kind == kKinds[1 + c]) k = c;
            }
            // A kind that matches no common mission leaves k at 0, so it is checked separately
            // here and gets no diamonds.
            const bool known = std::find(std::begin(kKinds) + 1, std::end(kKinds), kind) != std::end(kKinds);
            diamonds = known ? random.Range(static_cast<int>(std::trunc(at(CommonChipsReward, k))), kCommonDiamondBounds[k]) : 0;
            multiplier = std::trunc(at(CommonMultiplierReward, k));
            warp = at(CommonTimeWarpReward, k);
            seconds = at(CommonTimeMultiplierReward, k);
        }
        record = {diamonds, multiplier, warp, seconds};
        store.Save(kRewardKey, record);
    }
    // New and stored rolls are both read back from the record, so the two cannot differ in how
    // they fill the fields.
    chipsReward = record[0];
    MultiplierReward = record[1];
    TimeWarpReward = record[2];
    TimeMultiplierReward = static_cast<float>(record[3]);
}

// Advances the reward screens by one per call, with numReward naming the next one. The collect
// shows screen 0, two taps show 1 and 2, and the third tap closes them and pays the warp.
void ExplorationScriptNew::OnStartCollecRewards() {
    auto* sound = gameObject().GetComponent<engine::AudioSource>();
    if (sound && sound->isPlaying()) sound->Stop();
    engine::Log::Info("Tap Reward");
    if (numReward >= static_cast<int32_t>(kRewardScreens)) {
        numReward = 0;
        for (const RewardScreen& r : m_rewards) SetActive(r.root, false);
        // Cut to a whole number just like the stored pending amount, so paying now or at the next
        // start gives the same warp.
        const auto amount = static_cast<int32_t>(std::trunc(TimeWarpReward));
        if (TempRewardMission == kKinds[0]) {
            OnTimeWarp(amount);
        } else {
            OnTimeWarpHours(amount);
        }
        return;
    }
    if (sound) sound->Play();
    const auto screen = static_cast<size_t>(numReward);
    for (const RewardScreen& r : m_rewards) {
        SetActive(r.root, true);
        SetText(r.iconText, "");
        if (screen < IconReward.size()) SetSprite(r.icon, IconReward[screen]);
        if (screen == 1) SetText(r.iconText, "MULTIPLIER");
        SetText(r.footer, RewardString[screen]);
    }
    numReward += 1;
}

// Pays a warp whose reward screens were left before the last tap. The key is removed by the warp
// functions, or here when the record is unusable.
void ExplorationScriptNew::PayPendingWarp() {
    engine::SaveStore& store = GetStore();
    if (!store.Exists(kPendingWarpKey)) return;
    const std::vector<double> pending = store.Load(kPendingWarpKey, std::vector<double>());
    if (pending.size() != 2 || !std::isfinite(pending[0])) {
        engine::Log::Warning("explorations: the unpaid time warp is not {amount, days}; dropped");
        store.DeleteKey(kPendingWarpKey);
        return;
    }
    // Clamped before the cast, because converting a double outside the range of int32_t is
    // undefined. A negative amount becomes 0; NaN would pass through the clamp, hence the finite
    // check above.
    const auto amount = static_cast<int32_t>(std::clamp(pending[0], 0.0, 1e6));
    if (pending[1] != 0.0) {
        OnTimeWarp(amount);
    } else {
        OnTimeWarpHours(amount);
    }
}

// Removes the pending record before the money is sent, so the next start cannot pay the same warp
// again. The production is computed in hours: 2 days count as 48.
void ExplorationScriptNew::OnTimeWarp(int32_t days) {
    GetStore().DeleteKey(kPendingWarpKey);
    const double cash = exploration::WarpCash(generatorsObj, static_cast<double>(days) * 24.0);
    GetBus().Send(messages::OnIncrementMoney, engine::Payload(cash));
    const MoneyManager* wallet = nullptr;
    if (engine::SceneObject* o = FindObject(object_paths::MoneyManager)) wallet = o->GetComponent<MoneyManager>();
    // Without a wallet object the amount is still shown, formatted for the device's culture.
    const std::string text = wallet ? wallet->GEtNumberNoDecimal(cash) : engine::FormatNumber(cash, "n0", GetDevice().culture());
    OnSetPopupTimeWarp("You Just got (" + text + ") From " + std::to_string(days) + " Days Time-Warp");
}

void ExplorationScriptNew::OnTimeWarpHours(int32_t hours) {
    GetStore().DeleteKey(kPendingWarpKey);
    const double cash = exploration::WarpCash(generatorsObj, static_cast<double>(hours));
    GetBus().Send(messages::OnIncrementMoney, engine::Payload(cash));
    // Written as a negation so that NaN is caught as well as zero and below; none of them opens a
    // popup.
    if (!(cash > 0.0)) return;
    const MoneyManager* wallet = nullptr;
    if (engine::SceneObject* o = FindObject(object_paths::MoneyManager)) wallet = o->GetComponent<MoneyManager>();
    const std::string text = wallet ? wallet->GEtNumberNoDecimal(cash) : engine::FormatNumber(cash, "n0", GetDevice().culture());
    OnSetPopupTimeWarp("You Just got (" + text + ") From " + std::to_string(hours) + " Hours Time-Warp");
}

void ExplorationScriptNew::OnSetPopupTimeWarp(const std::string& message) { ShowWarning(kTitle, message, "GREAT!"); }

// Boost notices and time-warp results share the same popups, so a new message replaces the text of
// one still open.
void ExplorationScriptNew::ShowWarning(const std::string& title, const std::string& message, const std::string& button) {
    for (const Warning& w : m_warnings) {
        SetActive(w.root, true);
        SetText(w.title, title);
        SetText(w.okLabel, button);
        SetText(w.message, message);
    }
}

void ExplorationScriptNew::OnCloseBoostWarning() {
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    for (const Warning& w : m_warnings) SetActive(w.root, false);
}

// ---- Screen and entry buttons --------------------------------------------------------------

void ExplorationScriptNew::OnShowExplorationPopup() {
    // Refreshed on opening so the button reflects the ads available at this moment.
    RefreshMissionButton();
    SendTap("OnShowExplorationPopup");
    engine::MessageBus& bus = GetBus();
    bus.Send(messages::PopButton, engine::Payload(kClick));
    OnActiveScreen = true;
    m_shownCooldown = -1;
    bus.Send(messages::ExplorationTutorialClose, engine::Payload(0));
    bus.Send(messages::ExplorationTutorial, engine::Payload(1));
    ShowPanels(true);
    if (OnStartTime) bus.Send(messages::OnStartAnimWalk, engine::Payload(0));
}

void ExplorationScriptNew::OnCloseExplorationPopup() {
    engine::MessageBus& bus = GetBus();
    bus.Send(messages::PopButton, engine::Payload(kClick));
    SendTap("OnCloseExplorationPopup");
    OnActiveScreen = false;
    // Only the walk animation stops; the countdown goes on behind the closed screen, and opening
    // it again restarts the animation.
    if (OnStartTime) bus.Send(messages::OnStopAnimation, engine::Payload(0));
    ShowPanels(false);
}

void ExplorationScriptNew::OnSelectExploration() {
    for (const Panel& p : m_panels) {
        SetActive(p.intro, false);
        SetActive(p.list, true);
    }
    GetBus().Send(messages::ExplorationTutorialClose, engine::Payload(1));
}

void ExplorationScriptNew::OnShowExplorationBtn() {
    GetBus().Send(messages::ExplorationTutorial, engine::Payload(0), kTutorialDelay);
    ShowEntryButtons(true);
    HideRareCards();
}

void ExplorationScriptNew::OnAdUpdate() { RefreshMissionButton(); }

void ExplorationScriptNew::ShowEntryButtons(bool shown) {
    for (const auto& button : btnMultiplier) SetActive(button, shown);
}

// Only ever hides: on a rare day it leaves the cards as they are, and showing them is up to
// PrepareList. The day is the one read at the last enable.
void ExplorationScriptNew::HideRareCards() {
    if (RareDay()) return;
    for (const Panel& p : m_panels) {
        if (!p.cards.empty()) SetActive(p.cards[0].root, false);
    }
}

void ExplorationScriptNew::ShowPanels(bool shown) {
    for (const Panel& p : m_panels) SetActive(p.root, shown);
}

void ExplorationScriptNew::SendReport(const std::string& event, const std::string& parameter) {
    GetBus().Send(messages::OnGA_Report_New, engine::Payload(std::vector<std::string>{event, parameter}));
}

void ExplorationScriptNew::SendTap(const std::string& tap) { GetBus().Send(messages::OnTapGA_Report, engine::Payload(tap)); }

// A missing ad manager counts as no ads, which leaves the boost disabled.
bool ExplorationScriptNew::AdsAvailable() const {
    engine::SceneObject* object = FindObject(object_paths::AdManager);
    const auto* ads = object ? object->GetComponent<AdManagerScript>() : nullptr;
    return ads && ads->ifHasAdsAvailable;
}

}  // namespace game
