/*
 * Runs a world's timed earnings boost and works out what its managed generator cards earned while
 * the player was away. Enabling loads the saved factors, starts the offline routine and sets the
 * boost up from the store; Update then counts adTimerHolder down and ends the boost. The
 * countdown, the labels and the handlers share adMultiplierStatus, and factor changes leave as bus
 * messages through SendFactor. Save keys are built from the wallet's world name, so the wallet
 * handle has to be set before enabling.
 */
#include "game/economy/time_manager.h"

#include <cmath>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/save_keys.h"
#include "game/common/scene_names.h"
#include "game/common/time_stamp.h"
#include "game/common/ui_handles.h"
#include "game/common/whole_number.h"
#include "game/economy/ad_boost_rules.h"
#include "game/economy/custom_notification.h"
#include "game/economy/generator_script.h"
#include "game/economy/main_generator_script.h"
#include "game/economy/money_manager.h"
#include "game/economy/timer_singleton.h"

namespace game {
namespace {

constexpr const char* kAdMultiplierTime = "AdMultiplierTime_";
constexpr const char* kAdMultiplierStamp = "AdMultiplierStamp_";
constexpr const char* kAdLimitPerDay = "AdLimitPerDay_";
constexpr const char* kHasDate = "HasDate_";
constexpr const char* kPermanentAdMultiplier = "permanentAdMultiplier_";
constexpr const char* kBoostGoldMultiplier = "BoostGoldMultiplier";  // no "_" before the world

// Messages of the boost's own conversation with the ad controller, the diamond shop, the event
// clock and the notifications.
constexpr std::string_view kOnBoostWithGold = messages::OnBoostWithGold;
constexpr std::string_view kOnRefreshEventStatus = messages::OnRefreshEventStatus;

constexpr float kFactorDelay = 0.5f;
constexpr float kEventStatusDelay = 1.0f;
constexpr float kNotificationDelay = 1.0f;
constexpr const char* kStoppedCountdown = "00:00:00";
constexpr const char* kReminderText = "Boss! Ads multiplier is out of juice. Kick it back and earn double!";

// Offline earnings: a run waits a second (the boost's factor, sent half a second after setup,
// has reached the cards by then), pays nothing under a minute away, and offers a reward only
// above the single-precision 0.9. A card's share is a tenth of its profit per cycle, also in
// single precision (0.10000000149011612 as a double).
constexpr float kOfflineWait = 1.0f;
constexpr float kOfferDelay = 0.5f;
constexpr int32_t kMinimumSecondsAway = 60;
constexpr double kCardShare = static_cast<double>(0.1f);
constexpr double kSmallestOffer = static_cast<double>(0.9f);

// A wall-clock time on the device, without the zone mark the UTC form carries.
std::string LocalTimeText(engine::SystemTime local) {
    std::string text = engine::FormatIsoTime(local);
    if (!text.empty() && text.back() == 'Z') text.pop_back();
    return text;
}

}  // namespace

// Returns a reference, so the case without a wallet needs a string that outlives the call; hence
// the static empty one.
const std::string& TimeManager::World() const {
    static const std::string none;
    const MoneyManager* wallet = MoneyManagerObj.Get();
    return wallet ? wallet->worldName : none;
}

std::string TimeManager::Key(const char* prefix) const { return save_keys::PerWorld(prefix, World()); }

void TimeManager::OnEnable() {
    GetBus().Send(kOnRefreshEventStatus, engine::Payload(0), kEventStatusDelay);
    m_watchingAds = false;
    if (const MainGeneratorScript* catalogue = mainGen.Get()) nameGenerators = catalogue->genNames_Code;
    Listen(messages::OnStartAdMultiplierTime, &TimeManager::OnStartAdMultiplierTime);
    Listen(messages::OnUseAdsLimit, &TimeManager::OnUseAdsLimit);
    Listen(messages::OnWatchingAds, &TimeManager::OnWatchingAds);
    Listen(kOnBoostWithGold, &TimeManager::OnBoostWithGold);
    // The boost, its limit and the gold boost outlive a prestige reset: heard, and left alone.
    Listen(messages::OnResetAllGenerator, [](const engine::Payload&) {});
    // Marks the boost as already set up, so a resume that no pause came before does not set it up
    // a second time.
    m_adplier = true;

    engine::SaveStore& store = GetStore();
    const std::string permanentKey = Key(kPermanentAdMultiplier);
    // On a world's first run the scene's value is written to the store; from then on the stored
    // value replaces the scene's. The gold factor below follows the same rule.
    if (store.Exists(permanentKey)) {
        permanentAdMultiplier = store.Load(permanentKey, permanentAdMultiplier);
    } else {
        store.Save(permanentKey, permanentAdMultiplier);
    }
    const std::string goldKey = Key(kBoostGoldMultiplier);
    if (store.Exists(goldKey)) {
        BoostGoldMultiplier = store.Load(goldKey, BoostGoldMultiplier);
    } else {
        store.Save(goldKey, BoostGoldMultiplier);
    }
    // Started before the boost is set up, yet it reads no card until its one-second wait is over,
    // by which time SetupBoost has run and its factor message is due.
    StartOfflineEarnings();
    SetupBoost();
    GetBus().Send(kOnRefreshEventStatus, engine::Payload(0), kEventStatusDelay);
}

void TimeManager::OnDisable() {
    // A stopped boost writes nothing here, whereas pausing and quitting save the time in either
    // state.
    if (adMultiplierStatus) SaveTimeLeft();
    WriteLeavingStamp();
}

void TimeManager::WriteLeavingStamp() {
    // Travel has already named the target as the active scene, so this stamp is filed under
    // the world being entered: it arrives having been away a moment, not since its last visit.
    engine::SceneObject* gameTimer = FindObject(object_paths::GameTimer);
    const TimerSingleton* timer = gameTimer ? gameTimer->GetComponent<TimerSingleton>() : nullptr;
    // The timer object names the scene the stamp is filed under, so without it no stamp is
    // written.
    if (!timer) return;
    GetStore().Save(save_keys::SceneStamp(timer->ActiveScene), TimeStamp::Now(GetDevice().clock()));
}

// Time and stamp belong together: the next setup takes the time since the stamp off the saved
// amount. Saving a new time beside an old stamp would take the same absence off twice.
void TimeManager::SaveTimeLeft() {
    engine::SaveStore& store = GetStore();
    store.Save(Key(kAdMultiplierTime), adTimerHolder);
    store.Save(Key(kAdMultiplierStamp), TimeStamp::Now(GetDevice().clock()));
}

// Pausing saves the boost and clears m_adplier; resuming sets the boost up again from the store,
// which takes off the time spent away, and then looks for offline earnings.
void TimeManager::OnApplicationPause(bool paused) {
    if (paused) {
        m_adplier = false;
        SaveTimeLeft();
        return;
    }
    // Coming back from an ad is not an absence: the flag is used up, the countdown goes on from
    // the value in memory and no offline reward is worked out.
    if (m_watchingAds) {
        m_watchingAds = false;
        return;
    }
    if (!m_adplier) {
        m_adplier = true;
        SetupBoost();
        StartOfflineEarnings();
    }
}

void TimeManager::OnApplicationQuit() {
    SaveTimeLeft();
    // Only a running boost asks for the reminder, which carries the time still left.
    if (adMultiplierStatus) {
        GetBus().Send(messages::OnSetCustomNotification, engine::Payload::Struct(CustomNotification{kReminderText, adTimerHolder}),
                      kNotificationDelay);
    }
}

// The order matters: SetupTimeLeft decides adMultiplierStatus, which the labels and the offer text
// then read, and SetupDailyLimit fills in the count shown as videos left.
void TimeManager::SetupBoost() {
    SetupDailyLimit();
    SetupTimeLeft();
    RefreshLabels();
    const engine::Culture& culture = GetDevice().culture();
    const std::string offer = AdBoostRules::OfferText(adMultiplierStatus, BoostGoldMultiplier, culture);
    SetText(onPopupMessage, offer);
    SetText(onPopupMessagePort, offer);
    const std::string left = AdBoostRules::VideosLeftAtSetup(adMultiplierLimit);
    SetText(onPopupAdRemaining, left);
    SetText(onPopupAdRemainingPort, left);
}

void TimeManager::SetupDailyLimit() {
    engine::SaveStore& store = GetStore();
    const std::string dayKey = Key(kHasDate);
    const std::string limitKey = Key(kAdLimitPerDay);
    // An empty optional means never saved, which differs from a saved 0, a limit that is used up.
    const std::optional<int32_t> savedDay = store.Exists(dayKey) ? std::optional<int32_t>(store.Load(dayKey, int32_t{0})) : std::nullopt;
    const std::optional<int32_t> savedLimit =
        store.Exists(limitKey) ? std::optional<int32_t>(store.Load(limitKey, int32_t{0})) : std::nullopt;
    const int32_t today = AdBoostRules::DayOfMonth(GetDevice().clock());
    const AdBoostRules::DailyLimit limit = AdBoostRules::LimitAtSetup(savedDay, savedLimit, today);
    adMultiplierLimit = limit.limit;
    // Limit and day are written together and only on a restart; in between, LimitUpdate saves the
    // limit alone and the day stays that of the last restart.
    if (limit.restarted) {
        store.Save(limitKey, adMultiplierLimit);
        store.Save(dayKey, today);
    }
    ShowButtons(adMultiplierLimit != 0);
}

// Restores the countdown in one of four ways: never saved, saved as zero, run out while away, or
// still running. The first two leave the boost off; the others send a factor and mark it running.
void TimeManager::SetupTimeLeft() {
    engine::SaveStore& store = GetStore();
    const std::string timeKey = Key(kAdMultiplierTime);
    if (!store.Exists(timeKey)) {
        adMultiplierStatus = false;
        adTimerHolder = 0.0f;
        store.Save(timeKey, adTimerHolder);
        return;
    }
    const float saved = store.Load(timeKey, 0.0f);
    // An exact comparison is enough, because a finished countdown is set to the literal zero
    // before it is saved.
    if (saved == 0.0f) {
        adMultiplierStatus = false;
        return;
    }
    // Measured from the boost's own stamp; without one nothing is taken off.
    const std::string stampKey = Key(kAdMultiplierStamp);
    const std::optional<double> away =
        store.Exists(stampKey) ? TimeStamp::SecondsSince(store.Load(stampKey, std::string()), GetDevice().clock()) : std::nullopt;
    const AdBoostRules::Resume resume = AdBoostRules::Resumed(saved, away.value_or(0.0));
    if (resume.expired) {
        engine::Log::Info("No Time Left");
        adTimerHolder = 0.0f;
        SetCountdownTexts(kStoppedCountdown, kStoppedCountdown);
        // Storing zero sends a later setup down the not-running path above instead of letting the
        // same boost expire again.
        store.Save(timeKey, adTimerHolder);
        SendFactor(BoostGoldMultiplier, kFactorDelay);
    } else {
        engine::Log::Info("Still has Time Left");
        // The reduced time is kept in memory only; the store still holds the old amount with its
        // old stamp, a matching pair, until SaveTimeLeft replaces both.
        adTimerHolder = resume.timeLeft;
        SendFactor(RunningFactor(), kFactorDelay);
    }
    // Marked running even when nothing is left: the countdown ends it in the next frame.
    adMultiplierStatus = true;
}

void TimeManager::Update() {
    if (!adMultiplierStatus) return;
    adTimerHolder -= GetTime().deltaTime();
    // With 0.01 seconds left and a frame of 0.016 the timer falls to -0.006, is set back to 0 and
    // the boost ends. A timer at exactly 0 lasts one more frame.
    if (adTimerHolder < 0.0f) {
        adTimerHolder = 0.0f;
        adMultiplierStatus = false;
        SetCountdownTexts(kStoppedCountdown, kStoppedCountdown);
        SendFactor(BoostGoldMultiplier, 0.0f);
        // Has to follow the clearing of adMultiplierStatus, or the labels would still show the
        // running factor.
        RefreshLabels();
        return;
    }
    SetCountdownTexts(AdBoostRules::Countdown(adTimerHolder), AdBoostRules::PopupCountdown(adTimerHolder));
}

// Starts the boost or lengthens a running one. The factor is sent only on a start, since a running
// boost has sent it already. The daily limit is not lowered here; that is OnUseAdsLimit's part.
void TimeManager::OnStartAdMultiplierTime() {
    if (!adMultiplierStatus) {
        adMultiplierStatus = true;
        SendFactor(RunningFactor(), kFactorDelay);
    }
    const std::string label = AdBoostRules::FactorLabel(RunningFactor(), GetDevice().culture());
    for (const auto& text : multiplierText) SetText(text, label);
    SetActive(watchbtn, false);
    SetActive(watchbtnPort, false);
    SetActive(continueBtn, false);
    SetActive(continueBtnPort, false);
    // Time adds up: with 100 seconds left and adMultiplierTimer at 300, the countdown goes on from
    // 400.
    adTimerHolder += adMultiplierTimer;
    // Also brings back one pair of the buttons hidden above, chosen by the videos left.
    LimitUpdate();
}

// Using the last video takes the limit from 1 to 0, and LimitUpdate swaps the watch buttons for
// the continue buttons. At 0 already, the -1 is raised back to 0 before it is shown or saved.
void TimeManager::OnUseAdsLimit() {
    adMultiplierLimit -= 1;
    LimitUpdate();
}

void TimeManager::OnWatchingAds() { m_watchingAds = true; }

void TimeManager::OnBoostWithGold(double value) {
    // Purchases add up rather than multiply: a factor of 3 and a value of 2 give 5. The sum is
    // saved at once, so it survives a restart.
    BoostGoldMultiplier += value;
    GetStore().Save(Key(kBoostGoldMultiplier), BoostGoldMultiplier);
    SendFactor(RunningFactor(), kFactorDelay);
    RefreshLabels();
}

// The common end of every change to the limit after setup: it keeps the count from going below
// zero, then brings buttons, texts and store into line with it.
void TimeManager::LimitUpdate() {
    if (adMultiplierLimit <= 0) adMultiplierLimit = 0;
    ShowButtons(adMultiplierLimit > 0);
    const std::string left = AdBoostRules::VideosLeft(adMultiplierLimit);
    SetText(onPopupAdRemaining, left);
    SetText(onPopupAdRemainingPort, left);
    GetStore().Save(Key(kAdLimitPerDay), adMultiplierLimit);
}

// The watch and continue buttons are opposites, so one pair is on show at a time, in both
// orientations.
void TimeManager::ShowButtons(bool videosLeft) {
    SetActive(watchbtn, videosLeft);
    SetActive(watchbtnPort, videosLeft);
    SetActive(continueBtn, !videosLeft);
    SetActive(continueBtnPort, !videosLeft);
}

// Picks the text by adMultiplierStatus, so callers must settle that flag first.
void TimeManager::RefreshLabels() {
    const engine::Culture& culture = GetDevice().culture();
    const std::string label =
        adMultiplierStatus ? AdBoostRules::FactorLabel(RunningFactor(), culture) : AdBoostRules::IdleLabel(BoostGoldMultiplier, culture);
    for (const auto& text : multiplierText) SetText(text, label);
}

void TimeManager::SetCountdownTexts(const std::string& main, const std::string& popup) {
    SetText(onGameTextTimer, main);
    SetText(onGameTextTimerPort, main);
    SetText(onPopupTextTimer, popup);
    SetText(onPopupTextTimerPort, popup);
}

void TimeManager::SendFactor(double factor, float delay) { GetBus().Send(messages::OnSetAdMultiplier, engine::Payload(factor), delay); }

void TimeManager::StartOfflineEarnings() { StartRoutine(OfflineRewards()); }

// Adds up a tenth of the cycle profit of the cards that earn unattended. A card counts if its save
// file exists, its manager is saved as hired and its object in the scene is active. Profits of 50
// and 30 give a rate of about 8.
double TimeManager::ManagedRate() {
    const engine::SaveStore& store = GetStore();
    engine::SceneObject* cards = FindObject(object_paths::GeneratorsLandScape);
    double rate = 0.0;
    for (size_t i = 0; i < nameGenerators.size(); ++i) {
        const std::string& code = nameGenerators[i];
        if (!store.Exists(save_keys::GeneratorFile(code))) continue;
        if (!store.Load(save_keys::GeneratorEntry(code, save_keys::tags::HasManager), false)) continue;
        // The card is found by position, so the children must stand in the same order as
        // nameGenerators; skipped codes still use up their index.
        engine::SceneObject* object = cards ? cards->Child(i) : nullptr;
        const GeneratorScript* card = object ? object->GetComponent<GeneratorScript>() : nullptr;
        if (!card || !card->isActiveGen) continue;
        // A card without a cycle of positive length, or with no finite profit, has nothing
        // to value the time away by; counting it would send an endless amount to the wallet.
        if (!(card->tempTime > 0.0f) || !std::isfinite(card->earningsPerCycle)) continue;
        rate += card->earningsPerCycle * kCardShare;
    }
    return rate;
}

// Values the time since the scene's stamp and offers it as a reward. Every path that makes no
// offer, be it a missing timer or stamp, too short a spell or too small an amount, falls through
// to the rating check at the end.
engine::Routine TimeManager::OfflineRewards() {
    engine::Log::Info("calculate Rewards");
    co_await engine::WaitSeconds{kOfflineWait};

    engine::SceneObject* gameTimer = FindObject(object_paths::GameTimer);
    const TimerSingleton* timer = gameTimer ? gameTimer->GetComponent<TimerSingleton>() : nullptr;
    engine::SceneObject* generators = FindObject(object_paths::Generators);
    // Looked up again after the wait, so the codes come from the catalogue now in the scene; if
    // none is found, the list taken on enabling is kept.
    if (const MainGeneratorScript* catalogue = generators ? generators->GetComponent<MainGeneratorScript>() : nullptr) {
        mainGen = catalogue->GetHandle<MainGeneratorScript>();
        nameGenerators = catalogue->genNames_Code;
    }
    const engine::SaveStore& store = GetStore();
    const std::string stampKey = save_keys::SceneStamp(timer ? timer->ActiveScene : std::string());
    if (timer && store.Exists(stampKey)) {
        numOfflineErn = ManagedRate();
        const engine::Clock& clock = GetDevice().clock();
        const std::string stamp = store.Load(stampKey, std::string());
        const std::optional<double> away = TimeStamp::SecondsSince(stamp, clock);
        // A stamp that does not parse counts as none.
        if (away) {
            // To the nearest whole second, halves to the even neighbour.
            const int32_t seconds = TruncateToInt32(std::nearbyint(*away));
            const std::optional<engine::SystemTime> left = TimeStamp::LocalTimeOf(stamp, clock);
            engine::Log::Info(LocalTimeText(clock.LocalNow()) + " " + (left ? LocalTimeText(*left) : stamp));
            engine::Log::Info(std::to_string(seconds) + " offline time Seconds " + timer->ActiveScene);
            // The second test guards the division below against a zero or negative offlineSeconds.
            if (seconds >= kMinimumSecondsAway && offlineSeconds > 0.0) {
                // The rate is paid once per offlineSeconds away: 600 seconds, with offlineSeconds
                // at 60 and a rate of 8, give 80.
                m_rewardGet = static_cast<double>(seconds) / offlineSeconds * numOfflineErn;
                // No cap: a long spell away pays in full.
                if (m_rewardGet > kSmallestOffer && std::isfinite(m_rewardGet)) {
                    // The list is read by position: the amount first, then the seconds away.
                    GetBus().Send(messages::OnCheckReward, engine::Payload(std::vector<double>{m_rewardGet, static_cast<double>(seconds)}),
                                  kOfferDelay);
                    // Leaving here keeps the rating prompt from appearing together with a reward
                    // offer.
                    co_return;
                }
            }
        }
    }
    const engine::Scene* scene = gameObject().scene();
    // The callback may be unset, so it is tested before the call; scenes other than the main one
    // never ask.
    if (scene && scene->name() == scene_names::MainScene && OnCheckIfHasRateReview) OnCheckIfHasRateReview();
}

}  // namespace game
