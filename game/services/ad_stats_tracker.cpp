/*
 * Sends the game's analytics events and decides, by the platform's dependency check, how the start
 * goes on. Handlers that take a list of texts check its length, add details such as user, room or
 * date, and pass the event to Log, which drops it when there is no platform. The dependency check
 * and its timeout share m_answered, so only the first of them acts. OnCheck100Mil reads the
 * wallet, keeps its progress in the save store and reports at most one cash milestone per call.
 */
#include "game/services/ad_stats_tracker.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/platform/platform.h"
#include "engine/save/save_store.h"
#include "game/common/general_date_text.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/save_keys.h"
#include "game/common/scene_names.h"
#include "game/economy/money_manager.h"
#include "game/services/ad_messages.h"
#include "game/services/sign_in_on_click.h"
#include "game/services/time_tracker_script.h"

namespace game {
namespace {

constexpr std::string_view kDatePattern = "yyyy_MM_dd_hh_mm_ss_tt";
// An exponent of ten, not of a thousand: the first open-ended target is 10^8, or 100 million, the
// next step after the fixed 50 million.
constexpr int kFirstBigExponent = 8;
constexpr double kFirstMilestone = 100000.0;
constexpr double kSecondMilestone = 50000000.0;

// 1000^k for every named power, each the double nearest the exact value.
const std::array<double, MoneyText::kPowerCount>& Powers() {
    // Built once, on first use. An entry whose exponent passes 308 would be infinite, which is
    // greater than any finite value, so MilestoneText steps over it.
    static const std::array<double, MoneyText::kPowerCount> powers = [] {
        std::array<double, MoneyText::kPowerCount> out{};
        for (size_t k = 0; k < out.size(); ++k) out[k] = AdStatsTracker::TenToThe(static_cast<int>(3 * k));
        return out;
    }();
    return powers;
}

// Guards the indexing in the handlers. Extra texts are accepted and ignored; the warning gives the
// counts and not the texts, which may hold purchase data.
bool HasTexts(const std::vector<std::string>& payload, size_t count, std::string_view type) {
    if (payload.size() >= count) return true;
    engine::Log::Warning("analytics: \"" + std::string(type) + "\" needs " + std::to_string(count) + " texts, got " +
                         std::to_string(payload.size()));
    return false;
}

}  // namespace

double AdStatsTracker::TenToThe(int n) {
    // The largest double is about 1.8e308, so 1e308 is the last power of ten that fits.
    // OnCheck100Mil relies on the infinite result to stop raising its target.
    if (n > 308) return HUGE_VAL;
    if (n < -400) return 0.0;
    // strtod rounds correctly, where repeated multiplication drifts.
    return std::strtod(("1e" + std::to_string(n)).c_str(), nullptr);
}

std::string AdStatsTracker::MilestoneText(double value, const engine::Culture& culture) {
    // Infinite and NaN have no power; the search below would never end on them.
    if (!std::isfinite(value) || value <= 99.0) return engine::FormatNumber(value, "n0", culture);
    const auto& powers = Powers();
    // Starts at the greatest power and goes down to the first one not above the value. 100000
    // stops at 1000, giving "100" and the text at index 1; 50000000 stops at 1000000, giving "50"
    // and the text at index 2.
    size_t k = powers.size() - 1;
    while (k > 0 && powers[k] > value) --k;
    return engine::FormatNumber(value / powers[k], "n0", culture) + std::string(prefix1()[k]);
}

std::string AdStatsTracker::GetStringForValue(double value) const { return MilestoneText(value, GetDevice().culture()); }

void AdStatsTracker::OnEnable() {
    Listen(messages::OnGA_Report_New, &AdStatsTracker::OnGA_Report);
    Listen(messages::OnGA_BusinessEvent, &AdStatsTracker::OnGA_BusinessEvent);
    Listen(messages::OnFirebaseReport, &AdStatsTracker::OnFirebaseReport);
    Listen(messages::OnFirebaseReportResetReport, &AdStatsTracker::OnFirebaseReportResetReport);
    Listen(messages::OnGA_Report_Iap, &AdStatsTracker::OnGA_Report_Iap);
    Listen(ad_messages::OstravelRewardShow, &AdStatsTracker::OstravelRewardShow);
    Listen(ad_messages::AdLovinRewardShow, &AdStatsTracker::AdLovinRewardShow);
    Listen(ad_messages::VungleRewardShow, &AdStatsTracker::VungleRewardShow);
    // Once per run: the object lives as long as the app.
    if (!m_started) {
        m_started = true;
        StartReadinessCheck();
    }
}

void AdStatsTracker::StartReadinessCheck() {
    engine::Platform* platform = engine::Platform::Of(GetEngine());
    if (!platform) {
        NotReady("NoPlatform");
        return;
    }
    // Started before the check, so that a check that never answers still lets the start go on.
    StartRoutine(ReadinessTimeout(platform->settings().readinessTimeoutSeconds));
    auto self = GetHandle<AdStatsTracker>();
    platform->hosted().CheckAndFixDependencies([self](engine::DependencyStatus status) {
        AdStatsTracker* me = self.Get();
        // The object may be gone, or the timeout may have acted already; a late result must not
        // set off a second way on.
        if (!me || me->m_answered) return;
        me->m_answered = true;
        if (status == engine::DependencyStatus::Available) me->StartRoutine(me->OnDelayGoScene());
        else me->NotReady(engine::DependencyStatusName(status));
    });
}

// Sets m_answered itself, because the timeout and the missing platform arrive here with it still
// false, and a check that answers later must then be ignored. OnStartLoadScene takes the place of
// the connection check that follows a good answer.
void AdStatsTracker::NotReady(const char* status) {
    m_answered = true;
    engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") + status);
    if (auto* signIn = gameObject().GetComponent<SignInOnClick>()) signIn->OnStartLoadScene();
}

engine::Routine AdStatsTracker::OnDelayGoScene() {
    co_await engine::WaitSeconds{kProbeDelaySeconds};
    if (auto* signIn = gameObject().GetComponent<SignInOnClick>()) signIn->checkInternetConnection();
}

engine::Routine AdStatsTracker::ReadinessTimeout(float seconds) {
    co_await engine::WaitSeconds{seconds};
    // The routine is not stopped when the answer comes; the flag makes it end without effect.
    if (!m_answered) NotReady("TimedOut");
}

// Names two scenes only; the empty text for the others also tells OnCheck100Mil not to look for a
// wallet.
std::string AdStatsTracker::RoomName() const {
    const std::string& scene = GetScenes().activeSceneName();
    if (scene == scene_names::MainScene) return "New York";
    if (scene == scene_names::LasVegas) return std::string(scene_names::LasVegas);
    return "";
}

std::string AdStatsTracker::DateText() const {
    return GeneralDateText::Format(GetDevice().clock().LocalNow(), kDatePattern, GetDevice().culture());
}

// Looked up at each event, so the event carries the id of that moment; empty when the object has
// no sign-in component.
std::string AdStatsTracker::UserId() const {
    const auto* signIn = gameObject().GetComponent<SignInOnClick>();
    return signIn ? signIn->FirebaseUID : std::string();
}

std::string AdStatsTracker::UserName() const {
    const auto* signIn = gameObject().GetComponent<SignInOnClick>();
    return signIn ? signIn->DisableName : std::string();
}

void AdStatsTracker::Log(const std::string& name, engine::AnalyticsParameters parameters) {
    if (engine::Platform* platform = engine::Platform::Of(GetEngine())) platform->analytics().LogEvent(name, std::move(parameters));
}

// The second text becomes a parameter's name, not its value: {"FinishWatchingAds", "FreeReward"}
// is logged as the event FinishWatchingAds with FreeReward = 1.0 and the room.
void AdStatsTracker::OnGA_Report(const std::vector<std::string>& report) {
    if (!HasTexts(report, 2, messages::OnGA_Report_New)) return;
    Log(report[0], {{report[1], 1.0}, {"RoomName", RoomName()}});
}

// The seven texts are taken by position, so a sender must keep this order. The amount stays a
// text, while Count is a number.
void AdStatsTracker::OnGA_BusinessEvent(const std::vector<std::string>& purchase) {
    if (!HasTexts(purchase, 7, messages::OnGA_BusinessEvent)) return;
    // The receipt and signature go to the analytics only, never to the log.
    Log(engine::IAnalytics::kEventAddPaymentInfo, {{"user_id", UserId()},
                                                   {"user_name", UserName()},
                                                   {"user_date", DateText()},
                                                   {"currency", purchase[0]},
                                                   {"amount", purchase[1]},
                                                   {"itemType", purchase[2]},
                                                   {"itemId", purchase[3]},
                                                   {"cartType", purchase[4]},
                                                   {"receipt", purchase[5]},
                                                   {"signature", purchase[6]},
                                                   {"Count", 1.0}});
}

void AdStatsTracker::OnFirebaseReport() {
    // Without a tracker the event still goes out, with a time of 0.
    const auto* tracker = gameObject().GetComponent<TimeTrackerScript>();
    Log("App_Time_Spent", {{"user_id", UserId()},
                           {"user_name", UserName()},
                           {"Date_played", DateText()},
                           {"Time_Spent", tracker ? tracker->TimeSpentInApp : 0.0}});
}

void AdStatsTracker::OnFirebaseReportResetReport(const std::vector<std::string>& report) {
    if (!HasTexts(report, 2, messages::OnFirebaseReportResetReport)) return;
    const double resets = engine::ParseNumber(report[0], engine::Culture::Invariant()).value_or(0.0);
    Log(report[0], {{"Total Reset", resets}, {"Cash Amount", report[1]}, {"Date", DateText()}});
}

void AdStatsTracker::OnGA_Report_Iap(const std::vector<std::string>& report) {
    if (!HasTexts(report, 2, messages::OnGA_Report_Iap)) return;
    engine::Log::Info(report[0] + " " + report[1]);
    Log(report[0],
        {{report[1], 1.0}, {"user_id", UserId()}, {"RoomName", RoomName()}, {"user_name", UserName()}, {"user_date", DateText()}});
}

// Goes out as a bus message, not through Log; the network is named by the message that announced
// its show, such as "OstravelRewardShow".
void AdStatsTracker::AdShown(std::string_view network) {
    GetBus().Send(messages::OnSendAnalytics_Orvask, engine::Payload(std::vector<std::string>{"Ads", std::string(network)}));
}

void AdStatsTracker::OstravelRewardShow() { AdShown(ad_messages::OstravelRewardShow); }
void AdStatsTracker::AdLovinRewardShow() { AdShown(ad_messages::AdLovinRewardShow); }
void AdStatsTracker::VungleRewardShow() { AdShown(ad_messages::VungleRewardShow); }

// Milestones come in order: 100 thousand, 50 million, then 10^8, 10^11, 10^14 and so on. A call
// tests only the next one, so a wallet of 60 million reports 100 thousand on the first call and 50
// million on the second. Progress is keyed by scene and reset count, so a new reset count begins
// again at 100 thousand.
void AdStatsTracker::OnCheck100Mil() {
    engine::SaveStore& store = GetStore();
    const std::string scene = GetScenes().activeSceneName();
    const std::string room = RoomName();
    double cash = 0.0;
    int32_t resets = 0;
    // Without a room or a wallet the cash stays 0, which is below every milestone, so nothing is
    // reported.
    if (!room.empty()) {
        engine::SceneObject* object = GetEngine().FindObject(object_paths::MoneyManager);
        if (const auto* wallet = object ? object->GetComponent<MoneyManager>() : nullptr) {
            cash = wallet->totalMoney;
            resets = store.Load(std::string(save_keys::TotalReset) + wallet->worldName, int32_t{0});
        }
    }
    const std::string suffix = "_" + std::to_string(resets);
    const std::string reachKey = scene + " CashReach" + suffix;
    int32_t n = kFirstBigExponent;
    // The exponent is stored on the first call for this scene and reset count; later calls read it
    // as last raised.
    if (store.Exists(reachKey)) n = store.Load(reachKey, n);
    else store.Save(reachKey, n);

    const std::string firstKey = scene + "_Got100k" + suffix;
    const std::string secondKey = scene + "_Got50mill" + suffix;
    std::string reached;
    // The key's existence marks the milestone as reported; the number saved under it is not read
    // in this method.
    if (!store.Exists(firstKey)) {
        if (cash >= kFirstMilestone) {
            store.Save(firstKey, n);
            reached = GetStringForValue(kFirstMilestone);
        }
    } else if (!store.Exists(secondKey)) {
        if (cash >= kSecondMilestone) {
            store.Save(secondKey, n);
            reached = GetStringForValue(kSecondMilestone);
        }
    } else if (const double target = TenToThe(n); std::isfinite(target)) {
        // Past the double's range there is nothing left to reach, and the exponent stays.
        const std::string name = GetStringForValue(target);
        const std::string marker = scene + " Got" + name + suffix;
        // With n = 8 and 120 million in the wallet, 100 million is reported and n becomes 11, so
        // the next target is 100 billion. The marker holds the target's text and keeps the same
        // target from being reported twice.
        if (cash >= target && !store.Exists(marker)) {
            store.Save(reachKey, n + 3);
            store.Save(marker, n + 3);
            reached = name;
        }
    }
    // Filled only in branches that also saved the milestone, so the event below is not repeated on
    // the next call.
    if (reached.empty()) return;
    Log("User_Cash_Achievements", {{"user_id", UserId()},
                                   {"user_name", UserName()},
                                   {"Date_played", DateText()},
                                   {"Room_Name", room},
                                   {"User_Reach_" + reached, 1.0},
                                   {"Count", 1.0}});
}

}  // namespace game
