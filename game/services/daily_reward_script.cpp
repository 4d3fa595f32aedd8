#include "game/services/daily_reward_script.h"

#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/text.h"
#include "game/common/general_date_text.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/save_keys.h"
#include "game/common/ui_handles.h"
#include "game/services/reward_manager.h"

namespace game {
namespace {

// The local date and time of the last collection (of the first run before any), in the
// culture's general form; and the slot to be paid next.
constexpr const char* kPlayDate = "PlayDate";
constexpr const char* kNumReward = "numReward";
// A due day refills the wheel's add-time videos of the scene to one more than a first visit's.
constexpr int32_t kRefilledSpinAdLimit = 6;
constexpr float kHideGiftDelay = 1.0f;
constexpr int32_t kClick = 1;

}  // namespace

void DailyRewardScript::OnEnable() {
    ShowButtons(false);
    m_onloadDay = true;
    hasDailyReward = false;
    for (size_t i = 0; i < rewardText.size() && i < rewardNum.size(); ++i) {
        const std::string amount = std::to_string(rewardNum[i]);
        SetText(rewardText[i], amount);
        if (i < rewardTextPort.size()) SetText(rewardTextPort[i], amount);
    }
    OnCheckReward();
}

void DailyRewardScript::OnCheckReward() {
    engine::SaveStore& store = GetStore();
    const engine::Device& device = GetDevice();
    if (!store.Exists(kPlayDate)) {
        // The first day pays nothing; the first reward is due a day later.
        store.Save(kNumReward, numReward);
        store.Save(kPlayDate, GeneralDateText::Now(GetDevice().clock(), device.culture()));
        CoverFrom(0);
        return;
    }
    const int32_t saved = store.Load(kNumReward, int32_t{0});
    // A slot outside the row (a damaged or foreign save) starts it again.
    numReward = saved >= 0 && saved < kSlots ? saved : 0;
    // Slots up to the one due are uncovered.
    CoverFrom(numReward + 1);
    const std::string last = store.Load(kPlayDate, std::string());
    const std::optional<int64_t> days = GeneralDateText::WholeDaysSince(last, GetDevice().clock(), device.culture());
    if (!days) {
        // Unreadable, e.g. written under another culture: today counts as the last collection,
        // so at most one day's reward is lost and none is paid twice.
        engine::Log::Warning("daily reward: \"" + last + "\" is not a date; today counts as the last collection");
        store.Save(kPlayDate, GeneralDateText::Now(GetDevice().clock(), device.culture()));
        hasDailyReward = false;
        ShowButtons(false);
        return;
    }
    if (*days == 1) {
        ShowButtons(true);
        hasDailyReward = true;
        const engine::Scene* scene = gameObject().scene();
        const std::string limitKey = std::string(save_keys::SpinAdLimit_) + (scene ? scene->name() : std::string());
        if (store.Exists(save_keys::SpinTutorialAgain) && store.Exists(limitKey)) store.Save(limitKey, kRefilledSpinAdLimit);
        StartRoutine(HideGiftLater());
    } else if (*days > 1) {
        // A missed day starts the row again.
        numReward = 0;
        store.Save(kNumReward, numReward);
        numReward = store.Load(kNumReward, int32_t{0});
        CoverFrom(1);
        ShowButtons(true);
        hasDailyReward = true;
        StartRoutine(HideGiftLater());
    } else {
        hasDailyReward = false;
        ShowButtons(false);
    }
}

void DailyRewardScript::OnCollectReward() {
    // Paid once per due day: a second tap before the popup closes finds nothing due.
    if (!hasDailyReward) return;
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    hasDailyReward = false;
    const size_t slot = static_cast<size_t>(numReward);
    const int32_t amount = slot < rewardNum.size() ? rewardNum[slot] : 0;
    GetBus().Send(messages::OnIncrementGold, engine::Payload(static_cast<double>(amount)));
    numReward += 1;
    GetBus().Send(messages::OnGA_NormalReport, engine::Payload("CollectDailyReward:NumberReward:" + std::to_string(amount)));
    ShowGiftButtons(true);
    if (numReward == kSlots) numReward = 0;
    engine::SaveStore& store = GetStore();
    store.Save(kNumReward, numReward);
    store.Save(kPlayDate, GeneralDateText::Now(GetDevice().clock(), GetDevice().culture()));
    ShowButtons(false);
}

void DailyRewardScript::ShowButtons(bool shown) {
    SetActive(dailyRewardbtn, shown);
    SetActive(dailyRewardbtnPort, shown);
}

void DailyRewardScript::CoverFrom(int32_t firstCovered) {
    for (const auto* covers : {&coverReward, &coverRewardPort}) {
        for (size_t slot = 0; slot < covers->size(); ++slot) SetActive((*covers)[slot], static_cast<int32_t>(slot) >= firstCovered);
    }
}

// The gift's buttons follow its own readiness; shown only while it is ready.
void DailyRewardScript::ShowGiftButtons(bool shown) {
    engine::SceneObject* object = FindObject(object_paths::RewardManager);
    const auto* gift = object ? object->GetComponent<RewardManager>() : nullptr;
    if (!gift || !gift->hasReward) return;
    SetActive(gift->rewardbtn, shown);
    SetActive(gift->rewardbtnPort, shown);
}

engine::Routine DailyRewardScript::HideGiftLater() {
    // The gift shares the daily reward's place on the screen.
    co_await engine::WaitSeconds(kHideGiftDelay);
    ShowGiftButtons(false);
}

void DailyRewardScript::OnApplicationPause(bool paused) {
    if (paused) {
        m_onloadDay = false;
        return;
    }
    if (!m_onloadDay) OnCheckReward();
}

}  // namespace game
