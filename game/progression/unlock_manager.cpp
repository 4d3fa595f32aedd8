/*
 * Turns two bus messages into on-screen announcements and copies the world's saved milestone count
 * into the counter texts. A small popup runs through a tween, the Hold routine and the fade in
 * Update, which ends by switching both copies off. The big screen ends by its button or by the
 * AutoClose routine, and both ways go through Close, which tells the bus that the reward is over.
 * Landscape and portrait copies are driven together, and audioFlag is shared by both kinds of
 * announcement.
 */
#include "game/progression/unlock_manager.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/save/save_store.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/common/message_names.h"
#include "game/common/save_keys.h"
#include "game/common/ui_handles.h"
#include "game/economy/main_generator_script.h"
#include "game/economy/money_manager.h"
#include "game/progression/milestone_messages.h"
#include "game/progression/unlock_gold_script.h"
#include "game/progression/unlock_sript.h"

namespace game {
namespace {

namespace mm = milestone_messages;

constexpr int kClick = 1;
constexpr int kPopupSound = 3;
constexpr int kRewardSound = 4;
// An undisturbed small popup lasts about 5.5 seconds: 0.5 sliding, 1 holding, 2 fading and 2 fully
// transparent before it is switched off.
constexpr float kSlideSeconds = 0.5f;
constexpr float kHoldSeconds = 1.0f;
constexpr float kAutoCloseSeconds = 2.0f;
constexpr const char* kSubTitle = "Unlock these achievements for bonuses & surprises!";

// Whole numbers only, so "3" selects an icon and "3x" or "" select none.
std::optional<size_t> ParseIndex(const std::string& text) {
    size_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it can't use and still reports success, so "3x" is
    // caught only by comparing the stop position with the end. A number too large for size_t comes
    // back as an error.
    if (error != std::errc() || at != end || text.empty()) return std::nullopt;
    return value;
}

// A missing object or one without a RectTransform yields the zero position, so a slide still has
// both of its ends.
engine::Vec2 PositionOf(const engine::Handle<engine::SceneObject>& object) {
    const engine::SceneObject* o = object.Get();
    const auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->anchoredPosition() : engine::Vec2{};
}

// The part is picked by its position among the children of "CongratsBigBg", so reordering them in
// the scene changes which part is shown.
engine::SceneObject* PartOf(const engine::Handle<engine::SceneObject>& screen, size_t child) {
    engine::SceneObject* o = screen.Get();
    engine::SceneObject* bg = o ? o->Child("CongratsBigBg") : nullptr;
    return bg ? bg->Child(child) : nullptr;
}

}  // namespace

std::string UnlockManager::World() const {
    const MoneyManager* wallet = moneymanager.Get();
    return wallet ? wallet->worldName : std::string();
}

void UnlockManager::OnEnable() {
    OnStartGame = true;
    audioFlag = false;
    if (const MainGeneratorScript* generators = mainGen.Get()) {
        // The landscape icon list sets the number of rounds. The other lists are checked one by
        // one and may be shorter, but entries past the end of mainbtnIcon are left untouched.
        for (size_t i = 0; i < mainbtnIcon.size(); ++i) {
            const std::string icon = i < generators->genIcons.size() ? generators->genIcons[i] : "";
            const std::string name = i < generators->genNamesString.size() ? generators->genNamesString[i] : "";
            for (const auto* icons : {&mainbtnIcon, &mainbtnIcon_Portrait}) {
                if (i < icons->size()) {
                    if (engine::Image* image = (*icons)[i].Get()) image->SetSprite(icon);
                }
            }
            for (const auto* names : {&mainbtnName, &mainbtnName_Portrait}) {
                if (i < names->size()) SetText((*names)[i], name);
            }
        }
    }
    numAllUnlocks = 0;
    for (const auto& tracker : allUnlock) {
        // Only the landscape blocks are added, because the portrait ones are second copies of the
        // same milestones. Three trackers of 20 blocks and a gold list of 10 give 70.
        if (const UnlockSript* t = tracker.Get()) numAllUnlocks += static_cast<int32_t>(t->nameblocks.size());
    }
    if (const UnlockGoldScript* gold = goldunlock.Get()) numAllUnlocks += static_cast<int32_t>(gold->nameblocks.size());

    for (const auto* popup : {&objPopup, &objPopupPort, &objGoldPopup, &objGoldPopupPort}) SetActive(*popup, false);
    startFade = false;
    // A counter text always holds at least "0/", so an empty m_counter can't match it and the next
    // call is sure to write the labels. numAllUnlocks must be summed by then.
    m_counter.clear();
    WriteCounter();
    SetText(textGallerySub, kSubTitle);
    SetText(textGallerySubPort, kSubTitle);

    Listen(mm::OnShowPopupUnlocked, &UnlockManager::OnShowPopupUnlocked);
    Listen(mm::OnShowGoldPopupReward, &UnlockManager::OnShowGoldPopupReward);
    Listen(mm::OnUpdateGallerySub, &UnlockManager::OnUpdateGallerySub);
    Listen(messages::OnResetTotalMoney, &UnlockManager::OnResetTotalMoney);
    Listen(mm::OnShowPopupSetIcon, [](const engine::Payload&) {});
}

void UnlockManager::OnDisable() { OnStartGame = false; }

void UnlockManager::Update() {
    if (!OnStartGame) return;
    WriteCounter();
    if (!startFade) return;
    // Half speed: after 1 second timeFade is 0.5 and alpha 0.5, after 2 seconds alpha is 0, and
    // only past 4 seconds does the code below run. Until then the popup is active but transparent,
    // and audioFlag keeps further popups silent.
    timeFade += GetTime().deltaTime() * 0.5f;
    if (timeFade <= 2.0f) {
        SetPopupAlpha(1.0f - std::min(timeFade, 1.0f));
        return;
    }
    startFade = false;
    audioFlag = false;
    SetPopupAlpha(1.0f);
    SetActive(objPopup, false);
    SetActive(objPopupPort, false);
    timeFade = 0.0f;
}

void UnlockManager::WriteCounter() {
    const std::string key = save_keys::PerWorld(save_keys::TotalUnlocks_, World());
    const engine::SaveStore& store = GetStore();
    std::string counter = "0/" + std::to_string(numAllUnlocks);
    // Without a saved count the text reads "0/Y" and totalUnlocks keeps its former value.
    if (store.Exists(key)) {
        totalUnlocks = store.Load(key, int32_t{0});
        counter = std::to_string(totalUnlocks) + "/" + std::to_string(numAllUnlocks);
    }
    // This runs each frame, so the labels are touched only when the text has changed.
    if (counter == m_counter) return;
    m_counter = counter;
    for (const auto* text : {&textTotalUnlocked, &textTotalUnlockedPort, &textTotalUnlockedGallery, &textTotalUnlockedGalleryPort}) {
        SetText(*text, counter);
    }
}

void UnlockManager::SetPopupAlpha(float alpha) {
    for (const auto* popup : {&objPopup, &objPopupPort}) {
        engine::SceneObject* o = popup->Get();
        auto* group = o ? o->GetComponent<engine::CanvasGroup>() : nullptr;
        if (group) group->SetAlpha(alpha);
    }
}

// The list holds title, text and the icon's index as a decimal string, in the order the generator
// tracker sends them. Missing entries become empty, and an index that doesn't parse or lies past
// the icon list hides the icon.
void UnlockManager::OnShowPopupUnlocked(const std::vector<std::string>& popup) {
    const std::string title = !popup.empty() ? popup[0] : "";
    const std::string text = popup.size() > 1 ? popup[1] : "";
    std::string icon;
    bool hasIcon = false;
    if (const MainGeneratorScript* generators = mainGen.Get(); generators && popup.size() > 2) {
        const std::optional<size_t> index = ParseIndex(popup[2]);
        if (index && *index < generators->genIcons.size()) {
            icon = generators->genIcons[*index];
            hasIcon = true;
        }
    }

    // A popup may arrive while the last one is fading, so the fade is halted and the copies made
    // opaque again before they are reused.
    startFade = false;
    timeFade = 0.0f;
    SetPopupAlpha(1.0f);
    engine::TweenManager& tweens = GetTweens();
    // Each pair is the start of the slide and its resting place, in the same order as the copies
    // below: landscape, then portrait.
    const std::pair<const engine::Handle<engine::SceneObject>*, const engine::Handle<engine::SceneObject>*> slides[] = {
        {&refLandBot, &refLand}, {&refPortBot, &refPort}};
    const engine::Handle<engine::SceneObject>* copies[] = {&objPopup, &objPopupPort};
    for (size_t c = 0; c < 2; ++c) {
        engine::SceneObject* copy = copies[c]->Get();
        if (!copy) continue;
        copy->SetActive(true);
        SetText(copy->Child("Title"), title);
        SetText(copy->Child("Text"), text);
        if (engine::SceneObject* iconObject = copy->Find("CircleIcon/Icon")) {
            iconObject->SetActive(hasIcon);
            if (auto* image = iconObject->GetComponent<engine::Image>()) image->SetSprite(icon);
        }
        // The old slide must go before the position is set, or it would keep moving the copy along
        // its former path.
        tweens.KillTweensOf(*copy);
        if (auto* rect = copy->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(PositionOf(*slides[c].first));
        // The tween can outlive this component, so the callback holds a handle and looks it up
        // again when the slide ends.
        tweens.Move(*copy, PositionOf(*slides[c].second), kSlideSeconds).OnComplete([self = GetHandle<UnlockManager>()] {
            UnlockManager* manager = self.Get();
            if (!manager || !manager->isActiveAndEnabled()) return;
            // Both copies finish their own slide and each calls this. Stopping the earlier routine
            // leaves a single Hold running.
            manager->StopRoutine(manager->m_hold);
            manager->m_hold = manager->StartRoutine(manager->Hold());
        });
    }
    // Several milestones granted at once make one sound, since the flag is cleared only when a
    // fade ends, the big screen closes or the component is enabled.
    if (!audioFlag) {
        audioFlag = true;
        GetBus().Send(messages::PopButton, engine::Payload(kPopupSound));
    }
}

engine::Routine UnlockManager::Hold() {
    co_await engine::WaitSeconds{kHoldSeconds};
    startFade = true;
}

void UnlockManager::OnShowGoldPopupReward(const std::vector<std::string>& reward) {
    const std::string title = !reward.empty() ? reward[0] : "";
    const std::string value = reward.size() > 1 ? reward[1] : "";
    const std::string kind = reward.size() > 2 ? reward[2] : "";
    hasPopupShow = true;
    if (!audioFlag) {
        audioFlag = true;
        GetBus().Send(messages::PopButton, engine::Payload(kRewardSound));
    }
    // A timer left from the previous reward would otherwise close this one too early.
    StopRoutine(m_autoClose);
    for (const auto* screen : {&objGoldPopup, &objGoldPopupPort}) {
        SetActive(*screen, true);
        // The same screen serves all kinds of reward, so parts shown for an earlier one are hidden
        // before the new ones are chosen.
        for (size_t part = 4; part <= 9; ++part) {
            if (engine::SceneObject* o = PartOf(*screen, part)) o->SetActive(false);
        }
        const auto show = [&](size_t part, const std::string* text) {
            engine::SceneObject* o = PartOf(*screen, part);
            if (!o) return;
            o->SetActive(true);
            if (text) SetText(o, *text);
        };
        // Diamonds use parts 4, 7, 8 and 9 with a plus sign before the amount, so "50" is shown as
        // "+50". The two doubling rewards use parts 5 and 6 and show the value as it came.
        if (kind == mm::Gold) {
            const std::string amount = "+" + value;
            show(4, nullptr);
            show(7, &amount);
            show(8, &title);
            show(9, nullptr);
        } else if (kind == mm::DoubleSpeed || kind == mm::ProfitDouble) {
            show(5, &title);
            show(6, &value);
        }
    }
    if (kind == mm::Gold) {
        popupFlag = true;
    } else if (kind == mm::DoubleSpeed || kind == mm::ProfitDouble) {
        engine::Log::Info("Open big Reward");
        popupFlag = false;
        m_autoClose = StartRoutine(AutoClose());
    }
}

engine::Routine UnlockManager::AutoClose() {
    co_await engine::WaitSeconds{kAutoCloseSeconds};
    engine::Log::Info(std::string("flag ") + (popupFlag ? "True" : "False"));
    hasPopupShow = false;
    if (!popupFlag) Close();
}

// Both callers clear hasPopupShow before they come here. The message goes out last, so a listener
// that opens the next reward in response doesn't have its screen hidden by this call.
void UnlockManager::Close() {
    audioFlag = false;
    SetActive(objGoldPopup, false);
    SetActive(objGoldPopupPort, false);
    GetBus().Send(mm::OnDoneAnimationReward, engine::Payload(0));
}

void UnlockManager::OnCloseGoldRewardScreen() {
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    GetBus().Send(messages::OnTapGA_Report, engine::Payload("OnCollectDiamondReward"));
    popupFlag = false;
    hasPopupShow = false;
    // A screen closed by hand is not closed again by its timer.
    StopRoutine(m_autoClose);
    Close();
}

void UnlockManager::OnUpdateGallerySub(const std::string& sub) {
    // Only the landscape text gets the word "Level"; the portrait text shows the string as sent.
    SetText(textGallerySub, "Level " + sub);
    SetText(textGallerySubPort, sub);
}

// The labels aren't written here; WriteCounter picks up the stored zero on the next Update.
void UnlockManager::OnResetTotalMoney() {
    totalUnlocks = 0;
    GetStore().Save(save_keys::PerWorld(save_keys::TotalUnlocks_, World()), int32_t{0});
}

}  // namespace game
