/*
 * Drives a mission from choice to payout on one or more copies of the same screen. ResolveParts
 * turns the scene objects into handles, and later steps write their texts and views through
 * m_panels and m_warnings. StartMission stores the kind and the times, Update counts them down,
 * and EndMission opens the way for OnCollectExploration to pay and return to the intro. The
 * counting, storing and resuming are done by the shared exploration clock, which works directly on
 * this component's fields through Mission(). After a restart or a pause, CatchUp takes the time
 * away into account before Update goes on.
 */
#include "game/worlds/exploration_script.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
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
#include "game/common/ui_handles.h"
#include "game/economy/money_manager.h"
#include "game/services/ad_manager_script.h"

namespace game {
namespace {

namespace keys = save_keys;

constexpr const char* kTitle = "Quenlix Exploration";
constexpr const char* kAdName = "BoostExploration";
constexpr const char* kReport = "FINDINGQUENLIX:";
constexpr int32_t kClick = 1;
constexpr size_t kIntroChild = 2;
constexpr size_t kMissionChild = 3;
constexpr size_t kListChild = 4;
// In the order of kKinds: index 0 is the rare card and 1 the common one, which is also how the
// reward arrays and Panel::cards are indexed.
constexpr const char* kCardPaths[] = {"Expedition/Scroll/ItemContainer/RareItem", "Expedition/Scroll/ItemContainer/CommonItem"};

template <class T>
engine::Handle<T> PartAt(engine::SceneObject* root, std::string_view path) {
    // An empty path means the root itself. A null root, an unknown path or a missing component
    // ends in an empty handle, so callers can pass on the result of a failed lookup.
    engine::SceneObject* object = root ? (path.empty() ? root : root->Find(path)) : nullptr;
    T* part = object ? object->GetComponent<T>() : nullptr;
    return part ? part->template GetHandle<T>() : engine::Handle<T>();
}

engine::Handle<engine::Text> LabelOf(engine::SceneObject* button) {
    engine::Text* label = button ? button->GetComponentInChildren<engine::Text>(true) : nullptr;
    return label ? label->GetHandle<engine::Text>() : engine::Handle<engine::Text>();
}

// The "AmountReward" texts of the reward items of a "Body", its children from 1 on.
std::vector<engine::Handle<engine::Text>> AmountsOf(engine::SceneObject* body) {
    std::vector<engine::Handle<engine::Text>> out;
    for (size_t i = 1; body && i < body->childCount(); ++i) {
        auto amount = PartAt<engine::Text>(body->Child(i), "AmountReward");
        // Items without the text are left out, so labels are matched by position in this list and
        // not by child index.
        if (amount.Get()) out.push_back(amount);
    }
    return out;
}

// Item m gets entry m - 1; the labels and the items each bound the other.
void FillAmounts(const std::vector<engine::Handle<engine::Text>>& amounts, const std::vector<std::string>& labels) {
    for (size_t m = 0; m < amounts.size() && m < labels.size(); ++m) SetText(amounts[m], labels[m]);
}

std::string Countdown(float seconds) { return CountdownText::TotalHours(seconds); }

}  // namespace

// ---- Parts and wiring ----------------------------------------------------------------------

void ExplorationScript::ResolveParts() {
    // Built anew on each enable; the listeners from WireButtons hold their own reference to the
    // component and don't depend on these lists.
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
        p.amounts = AmountsOf(mission ? mission->Find("Body") : nullptr);
        p.button = PartAt<engine::Button>(mission, "Body/Bottom/StartBtn");
        p.buttonLabel = LabelOf(mission ? mission->Find("Body/Bottom/StartBtn") : nullptr);
        p.boostTime = PartAt<engine::Text>(mission, "Body/Bottom/BoostTime");
        for (size_t c = 0; c < p.cards.size(); ++c) {
            engine::SceneObject* card = list ? list->Find(kCardPaths[c]) : nullptr;
            Card& k = p.cards[c];
            // The entry stays in place with empty handles, so the other card keeps its index.
            if (!card) continue;
            k.root = card->GetHandle();
            k.header = PartAt<engine::Image>(card, "Header");
            k.title = PartAt<engine::Text>(card, "Header/Title");
            k.duration = PartAt<engine::Text>(card, "Header/BgTime/Text01");
            k.amounts = AmountsOf(card->Find("Body"));
            k.start = PartAt<engine::Button>(card, "Body/Bottom/StartBtn");
            k.startLabel = LabelOf(card->Find("Body/Bottom/StartBtn"));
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
}

void ExplorationScript::WireButtons() {
    // Once: the buttons outlive a disable, and a second set of listeners would act twice.
    if (m_wired) return;
    m_wired = true;
    // The listeners capture a handle and not `this`, so a press that comes after the component is
    // gone finds nothing and does nothing.
    const auto self = GetHandle<ExplorationScript>();
    const auto bind = [self](const engine::Handle<engine::Button>& button, void (ExplorationScript::*action)()) {
        if (engine::Button* b = button.Get()) {
            b->onClick().AddListener([self, action] {
                if (ExplorationScript* s = self.Get()) (s->*action)();
            });
        }
    };
    // Needs the lists from ResolveParts, so OnEnable has to call that first.
    for (const Panel& p : m_panels) {
        bind(p.exit, &ExplorationScript::OnCloseExplorationPopup);
        bind(p.introStart, &ExplorationScript::OnSelectExploration);
        // One button serves both the boost and the collect; the handler decides by the mission's
        // state.
        bind(p.button, &ExplorationScript::OnCollectExploration);
        bind(p.cards[0].start, &ExplorationScript::OnStartRareExploration);
        bind(p.cards[1].start, &ExplorationScript::OnStartCommonExploration);
    }
    for (const Warning& w : m_warnings) bind(w.ok, &ExplorationScript::OnCloseBoostWarning);
}

// ---- Lifecycle -----------------------------------------------------------------------------

void ExplorationScript::OnEnable() {
    ResolveParts();
    // Read once per enable, so RareDay keeps its answer if midnight passes while the screen stays
    // enabled.
    dayToday = std::string(LocalDate::Today(GetDevice().clock()).DayName());
    OnStartTime = false;
    OnCanBoostExploration = false;
    // Neither this flag nor isEndExploration is loaded from the store. For a mission that ended
    // earlier, CatchUp finds the end again from the stored times and sets both.
    OnCompleteExploration = false;
    isEndExploration = false;
    // Puts the panels into the intro state first; a stored mission then switches them to the
    // mission view below.
    PrepareList();
    OnActiveScreen = false;
    engine::SaveStore& store = GetStore();
    const std::string saved = store.Load(keys::ActiveExploration, std::string());
    if (!saved.empty()) {
        stringActiveExploration = saved;
        // Comes before CatchUp because it labels the button "Boost" and prints a cooldown; if the
        // mission turns out to be over, EndMission has to have the last word with "Collect".
        if (Entry()) ShowMissionView();
        if (store.Exists(keys::ExplorationSetTime)) CatchUp();
    }
    // The entry buttons stay hidden until the OnShowExplorationBtn message turns them on.
    for (const auto& button : btnMultiplier) SetActive(button, false);
    for (const Warning& w : m_warnings) SetActive(w.root, false);
    WireButtons();
    Listen(messages::OnDoneWatchingBoost, &ExplorationScript::OnDoneWatchingBoost);
    Listen(messages::OnShowExplorationBtn, &ExplorationScript::OnShowExplorationBtn);
}

void ExplorationScript::OnDisable() { StoreLeaving(); }

void ExplorationScript::OnApplicationPause(bool paused) {
    if (paused) {
        StoreLeaving();
        return;
    }
    // A mission that has ended, or none at all, has no seconds to catch up on.
    if (!OnStartTime) return;
    // Cleared first, so the mission counts as running again only if ResumeMission finds time left.
    OnStartTime = false;
    CatchUp();
}

void ExplorationScript::OnApplicationQuit() { StoreLeaving(); }

void ExplorationScript::StoreLeaving() { exploration::StoreLeaving(GetStore(), GetDevice().clock(), Mission()); }

exploration::MissionState ExplorationScript::Mission() {
    // The order must match the fields of MissionState: the bools and floats would bind to the
    // wrong members without a type error. As these are references, the clock functions change this
    // component directly.
    return {OnStartTime, timeShowup, timeShowupTemp, OnCompleteExploration, OnCanBoostExploration, timeBoostTemp};
}

std::optional<size_t> ExplorationScript::Entry() const {
    for (size_t e = 0; e < 2; ++e) {
        if (stringActiveExploration == kKinds[e]) return e;
    }
    return std::nullopt;
}

// ---- The list and the mission view ---------------------------------------------------------

void ExplorationScript::PrepareList() {
    const std::array<float, 3>& draws = kCommonSeconds;
    // Picks 21600, 28800 or 32400 seconds, which is 6, 8 or 9 hours. Only the common entry is
    // replaced. A mission already started has copied its length into timeShowup and
    // timeShowupTemp, so a new draw doesn't touch it.
    timeExplorSet1[1] = draws[static_cast<size_t>(GetDevice().random().Range(0, static_cast<int>(draws.size())))];
    for (Panel& p : m_panels) {
        SetActive(p.intro, true);
        SetActive(p.mission, false);
        SetActive(p.list, false);
        for (size_t c = 0; c < p.cards.size(); ++c) {
            Card& card = p.cards[c];
            // Turns the rare card on as well, whatever the day; HideRareCards has to run
            // afterwards to take it away again.
            SetActive(card.root, true);
            SetText(card.duration, Countdown(timeExplorSet1[c]));
            SetText(card.startLabel, "Start");
            FillAmounts(card.amounts, c == 0 ? RareNameReward_Set1 : CommonNameReward_Set1);
        }
        SetText(p.countdown, Countdown(timeShowup));
    }
}

void ExplorationScript::ShowMissionView() {
    // The callers come here only with one of the two known kinds, so the fallback to the common
    // card is just a guard for the index below.
    const size_t from = Entry().value_or(1);
    for (Panel& p : m_panels) {
        SetActive(p.intro, false);
        SetActive(p.list, false);
        SetActive(p.mission, true);
        const Card& card = p.cards[from];
        // The colour and title are copied from the chosen card, so the mission view looks like the
        // card that was pressed.
        if (const engine::Image* header = card.header.Get()) SetColor(p.header, header->color());
        if (const engine::Text* title = card.title.Get()) SetText(p.title, title->text());
        FillAmounts(p.amounts, from == 0 ? RareNameReward_Set1 : CommonNameReward_Set1);
        SetText(p.buttonLabel, "Boost");
    }
    // Update does not count until this is set, so no frame runs before a mission view has been
    // prepared.
    OnSetupUI = true;
    // Prints timeBoostTemp as it is now, so StartMission sets that first. On enable the value may
    // still be an old one, and CatchUp writes over the text when a stored cooldown runs on or is
    // over.
    SetCooldownTexts("Time to Boost\n" + Countdown(timeBoostTemp));
}

void ExplorationScript::SetCooldownTexts(const std::string& text) {
    for (const Panel& p : m_panels) SetText(p.boostTime, text);
}

// ---- Start, boost and countdown ------------------------------------------------------------

void ExplorationScript::OnStartRareExploration() { StartMission(0); }

void ExplorationScript::OnStartCommonExploration() { StartMission(1); }

void ExplorationScript::StartMission(size_t kind) {
    // A running mission, or one that ended and was not collected, can't be replaced, since its
    // reward would be lost.
    if (OnStartTime || OnCompleteExploration) return;
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    stringActiveExploration = kKinds[kind];
    engine::SaveStore& store = GetStore();
    store.Save(keys::ActiveExploration, stringActiveExploration);
    // The seconds left and the full length start out equal; only timeShowup is counted down.
    timeShowupTemp = timeShowup = timeExplorSet1[kind];
    timeBoostTemp = timeBoost;
    ShowMissionView();
    OnStartTime = true;
    // The first boost waits a whole cooldown.
    OnCanBoostExploration = false;
    // Forces both texts to be redrawn on the next frames, even if the new values match the seconds
    // last shown.
    m_shownSecond = m_shownCooldown = -1;
    // Stored at once, so an app that ends without going to the background resumes it.
    exploration::StoreMission(store, GetDevice().clock(), timeShowup, timeBoostTemp);
    GetBus().Send(messages::OnStartAnimWalk, engine::Payload(0));
    Report("Start:" + stringActiveExploration + " Exploration");
}

void ExplorationScript::OnCollectExploration() {
    if (OnStartTime) {
        if (OnCanBoostExploration) {
            engine::Log::Info("Watch Ads Exploration Boost");
            engine::SceneObject* object = FindObject(object_paths::AdManager);
            // Nothing is shortened here. The boost is applied when the OnDoneWatchingBoost message
            // arrives.
            if (auto* ads = object ? object->GetComponent<AdManagerScript>() : nullptr) ads->OnWatchAd(kAdName);
            return;
        }
        ShowWarning("Boost will be available in \n" + Countdown(timeBoostTemp), "OKAY");
        return;
    }
    // Only an ended mission pays; a second press finds it collected.
    if (!OnCompleteExploration || !isEndExploration) return;
    // Both flags are cleared before anything is paid, so a repeated call stops at the check above.
    isEndExploration = false;
    OnCompleteExploration = false;
    if (const std::optional<size_t> e = Entry()) {
        GetBus().Send(messages::OnIncrementGold, engine::Payload(chipSet_1[*e]));
        // Limits the days to 0 to 1000000 and drops the fraction before the cast, which would be
        // undefined for a value outside int32_t: 2.9 becomes 2, -1 becomes 0 and 5e9 becomes
        // 1000000.
        OnTimeWarp(static_cast<int32_t>(std::trunc(std::clamp(moneySet_1[*e], 0.0, 1e6))));
        // Seconds first, then the multiplier, which is the order ExplorationMultiplierTimeHandler
        // reads them in.
        GetBus().Send(messages::OnStartMultiplierExploration,
                      engine::Payload(std::vector<double>{static_cast<double>(timeMultiplierSet1[*e]), MultiplierSet1[*e]}));
    }
    // Sent before stringActiveExploration is cleared, because the text names the mission.
    Report("Collect:" + stringActiveExploration + " Exploration");
    PrepareList();
    GetStore().Save(keys::ActiveExploration, "");
    stringActiveExploration.clear();
    // PrepareList has just turned both cards on, so the rare one is hidden again unless today is
    // one of its days.
    HideRareCards();
}

void ExplorationScript::OnDoneWatchingBoost() {
    // Cuts two hours: 9000 seconds become 1800, while 5000 stop at 0. The end itself is left to
    // Update, so it goes through EndMission like any other.
    timeShowup = std::max(timeShowup - kBoostCut, 0.0f);
    OnCanBoostExploration = false;
    timeBoostTemp = timeBoost;
    m_shownSecond = m_shownCooldown = -1;
    // Stored at once, so a restart finds the shortened time and the new cooldown instead of the
    // values from before the boost.
    if (OnStartTime) exploration::StoreMission(GetStore(), GetDevice().clock(), timeShowup, timeBoostTemp);
}

void ExplorationScript::Update() {
    if (!OnStartTime || !OnSetupUI) return;
    // Changes timeShowup, the cooldown and the flags through the references; the code below only
    // shows the result.
    const exploration::MissionFrame frame = exploration::CountDownMission(GetStore(), Mission(), GetTime().deltaTime());
    if (frame.ended) {
        EndMission();
        // EndMission has written the final texts, and the lines below would replace them.
        return;
    }
    // The text shows whole seconds, so it is rebuilt once a second and not each frame: 59.9 and
    // 59.1 both count as 59.
    const long second = std::lround(std::floor(timeShowup));
    if (second != m_shownSecond) {
        m_shownSecond = second;
        const std::string text = Countdown(timeShowup);
        for (const Panel& p : m_panels) SetText(p.countdown, text);
    }
    if (frame.cooldownOver) {
        SetCooldownTexts("");
        // Makes sure the first value of the next cooldown is drawn, whatever second was shown
        // last.
        m_shownCooldown = -1;
        return;
    }
    if (OnCanBoostExploration) return;
    const long cooldown = std::lround(std::floor(timeBoostTemp));
    // Cooldown texts rest while the screen is closed, although the mission's countdown above goes
    // on.
    if (!OnActiveScreen || cooldown == m_shownCooldown) return;
    m_shownCooldown = cooldown;
    const std::string left = Countdown(timeBoostTemp);
    SetCooldownTexts("Time to Boost\n" + left);
    // The warnings are rewritten along with the panels, so a boost warning left open counts down
    // too.
    for (const Warning& w : m_warnings) {
        SetText(w.title, kTitle);
        SetText(w.okLabel, "OKAY");
        SetText(w.message, "Boost will be available in \n" + left);
    }
}

void ExplorationScript::CatchUp() {
    engine::SaveStore& store = GetStore();
    // ResumeMission may only be called when a stored time exists, and OnApplicationPause comes
    // here without checking.
    if (!store.Exists(keys::ExplorationSetTime)) return;
    m_shownSecond = m_shownCooldown = -1;
    const exploration::MissionResume resumed = exploration::ResumeMission(store, GetDevice().clock(), Mission());
    if (resumed.ended) EndMission();
    if (resumed.cooldown == exploration::CooldownResumed::Over) SetCooldownTexts("Boost Now!");
    if (resumed.cooldown == exploration::CooldownResumed::Running) SetCooldownTexts("Time to Boost\n" + Countdown(timeBoostTemp));
}

// ---- End, collect and the time warp --------------------------------------------------------

void ExplorationScript::EndMission() {
    // Paying needs this as well as OnCompleteExploration, which the clock functions have set by
    // the time this is called.
    isEndExploration = true;
    GetBus().Send(messages::OnStopAnimation, engine::Payload(0));
    Report("End:" + stringActiveExploration + " Exploration");
    timeBoostTemp = 0.0f;
    // The store gets the same 0 as the field, so a restart doesn't bring back a cooldown for a
    // mission that is over.
    GetStore().Save(keys::ExplorationSetTimeBoost, 0.0f);
    for (const Panel& p : m_panels) {
        SetText(p.buttonLabel, "Collect");
        SetText(p.boostTime, "");
        // A fixed text, because timeShowup may already be back at the full length when a mission
        // is found to be over.
        SetText(p.countdown, "00:00:00");
    }
}

void ExplorationScript::OnTimeWarp(int32_t days) {
    // WarpCash takes hours, so 2 days are passed as 48.
    const double cash = exploration::WarpCash(generatorsObj, static_cast<double>(days) * 24.0);
    GetBus().Send(messages::OnIncrementMoney, engine::Payload(cash));
    const MoneyManager* wallet = nullptr;
    if (engine::SceneObject* o = FindObject(object_paths::MoneyManager)) wallet = o->GetComponent<MoneyManager>();
    // The wallet only provides the number format. Without it the cash has already been sent above
    // and the message falls back to a plain grouped number.
    const std::string text = wallet ? wallet->GEtNumberNoDecimal(cash) : engine::FormatNumber(cash, "n0", GetDevice().culture());
    ShowWarning("You Just got (" + text + ") From " + std::to_string(days) + " Days Time-Warp", "GREAT!");
}

void ExplorationScript::ShowWarning(const std::string& message, const std::string& button) {
    for (const Warning& w : m_warnings) {
        SetActive(w.root, true);
        SetText(w.title, kTitle);
        SetText(w.okLabel, button);
        SetText(w.message, message);
    }
}

void ExplorationScript::OnCloseBoostWarning() {
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    for (const Warning& w : m_warnings) SetActive(w.root, false);
}

// ---- Screen and entry buttons --------------------------------------------------------------

void ExplorationScript::OnShowExplorationPopup() {
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    OnActiveScreen = true;
    // The cooldown text stood still while the screen was closed, so the next Update has to write
    // it again.
    m_shownCooldown = -1;
    ShowPanels(true);
    SetCamera(false);
    if (OnStartTime) GetBus().Send(messages::OnStartAnimWalk, engine::Payload(0));
}

void ExplorationScript::OnCloseExplorationPopup() {
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    OnActiveScreen = false;
    // Only the animation stops; the mission keeps running with the panels hidden.
    if (OnStartTime) GetBus().Send(messages::OnStopAnimation, engine::Payload(0));
    ShowPanels(false);
    SetCamera(true);
}

void ExplorationScript::OnSelectExploration() {
    for (const Panel& p : m_panels) {
        SetActive(p.intro, false);
        SetActive(p.list, true);
    }
}

void ExplorationScript::OnShowExplorationBtn() {
    for (const auto& button : btnMultiplier) SetActive(button, true);
    engine::Log::Info("Day Today " + dayToday);
    // The cards may still both be on from PrepareList, so the rare one is dealt with before the
    // player can open the screen from these buttons.
    HideRareCards();
}

void ExplorationScript::HideRareCards() {
    // This only ever hides. On a rare day the card stays as PrepareList left it, which is on.
    if (RareDay()) return;
    for (const Panel& p : m_panels) SetActive(p.cards[0].root, false);
}

void ExplorationScript::ShowPanels(bool shown) {
    for (const Panel& p : m_panels) SetActive(p.root, shown);
}

void ExplorationScript::SetCamera(bool orthographic) {
    if (engine::Camera* camera = MainCamera.Get()) camera->SetOrthographic(orthographic);
}

// Callers pass the step and the mission, so "Start:Rare Exploration" goes out as
// "FINDINGQUENLIX:Start:Rare Exploration".
void ExplorationScript::Report(const std::string& text) { GetBus().Send(messages::OnGA_Report, engine::Payload(kReport + text)); }

}  // namespace game
