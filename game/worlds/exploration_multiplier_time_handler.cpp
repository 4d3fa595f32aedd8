/*
 * Runs a timed profit multiplier that goes on losing seconds while the game is closed. A reward
 * message or the save store supplies the multiplier and its seconds; Apply broadcasts the value
 * and fills the badges, and Update counts down until End resets everything to 0. Leaving stores
 * the seconds together with a stamp, and CatchUp later takes the time since that stamp off them.
 * OnStartTime gates the frame countdown, the storing of seconds and the catch-up after a pause.
 */
#include "game/worlds/exploration_multiplier_time_handler.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/device/culture.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "game/common/countdown_text.h"
#include "game/common/message_names.h"
#include "game/common/ui_handles.h"
#include "game/worlds/exploration_clock.h"

namespace game {
namespace {

constexpr const char* kMultiplierKey = "ExplorerMultiplier";
// Holds the seconds left, while kStampKey holds the moment of the last stamp; CatchUp needs both
// to work out what remains.
constexpr const char* kSecondsKey = "ExplorerMultiplierSetTime";
constexpr const char* kStampKey = "ExplorerMultiplierTimeLeftOffline";
constexpr size_t kBadgeChild = 1;

}  // namespace

void ExplorationMultiplierTimeHandler::OnEnable() {
    m_badges.clear();
    for (const auto& handle : btnMultiplier) {
        engine::SceneObject* button = handle.Get();
        engine::SceneObject* badge = button ? button->Child(kBadgeChild) : nullptr;
        if (!badge) continue;
        // A badge that lacks one of the texts is still kept, with an empty handle there, so it is
        // shown and hidden with the others.
        Badge b{badge->GetHandle(), {}, {}};
        if (engine::SceneObject* t = badge->Find("MultiplierText")) {
            if (auto* text = t->GetComponent<engine::Text>()) b.multiplier = text->GetHandle<engine::Text>();
        }
        if (engine::SceneObject* t = badge->Find("Timer")) {
            if (auto* text = t->GetComponent<engine::Text>()) b.timer = text->GetHandle<engine::Text>();
        }
        m_badges.push_back(b);
    }
    OnStartTime = false;
    // Taken before the stored seconds overwrite timeShowup, because End goes back to this value.
    timeShowupTemp = timeShowup;
    ShowBadges(false);
    Listen(messages::OnStartMultiplierExploration, &ExplorationMultiplierTimeHandler::OnStartMultiplierExploration);
    engine::SaveStore& store = GetStore();
    // Loaded before CatchUp, which broadcasts this value through Apply when seconds are left.
    if (store.Exists(kMultiplierKey)) numExplorationMultiplier = store.Load(kMultiplierKey, 0.0);
    if (store.Exists(kSecondsKey)) {
        timeShowup = store.Load(kSecondsKey, 0.0f);
        CatchUp();
    }
}

void ExplorationMultiplierTimeHandler::OnDisable() { Store(); }

void ExplorationMultiplierTimeHandler::OnApplicationPause(bool paused) {
    if (paused) {
        Store();
        return;
    }
    if (!OnStartTime) return;
    // CatchUp switches this back on only if the multiplier has outlasted the pause.
    OnStartTime = false;
    CatchUp();
}

void ExplorationMultiplierTimeHandler::OnApplicationQuit() { Store(); }

void ExplorationMultiplierTimeHandler::Store() {
    engine::SaveStore& store = GetStore();
    exploration::Stamp(store, kStampKey, GetDevice().clock());
    // While nothing runs the stored seconds stay as they are, so the 0 written by End is not
    // replaced by the reset timeShowup.
    if (OnStartTime) store.Save(kSecondsKey, timeShowup);
}

void ExplorationMultiplierTimeHandler::OnStartMultiplierExploration(const std::vector<double>& reward) {
    if (reward.size() < 2) {
        engine::Log::Warning("exploration multiplier: a reward needs {seconds, multiplier}, got " + std::to_string(reward.size()) +
                             " numbers");
        return;
    }
    timeShowup = static_cast<float>(reward[0]);
    const double multiplier = reward[1];
    engine::SaveStore& store = GetStore();
    store.Save(kMultiplierKey, multiplier);
    // Stored at once, so an app that ends without going to the background keeps it.
    store.Save(kSecondsKey, timeShowup);
    exploration::Stamp(store, kStampKey, GetDevice().clock());
    OnStartTime = true;
    numExplorationMultiplier = multiplier;
    // No running countdown floors to -1, so ShowTimer redraws even when the new one starts on the
    // second last shown.
    m_shownSecond = -1;
    Apply();
}

void ExplorationMultiplierTimeHandler::Apply() {
    // A 0 is broadcast too, which is how End tells the listeners that the multiplier is gone; only
    // the badge work below is skipped for it.
    GetBus().Send(messages::OnSetExplorationMultiplier, engine::Payload(numExplorationMultiplier), kBroadcastDelay);
    if (numExplorationMultiplier == 0.0) return;
    ShowBadges(true);
    const std::string text = "x" + engine::FormatNumber(numExplorationMultiplier, "G", GetDevice().culture());
    for (const Badge& badge : m_badges) SetText(badge.multiplier, text);
    ShowTimer();
}

void ExplorationMultiplierTimeHandler::End() {
    OnStartTime = false;
    timeShowup = timeShowupTemp;
    engine::SaveStore& store = GetStore();
    store.Save(kSecondsKey, 0.0f);
    // Zeroed before Apply, so that Apply sends 0 and returns without showing the badges.
    numExplorationMultiplier = 0.0;
    store.Save(kMultiplierKey, 0.0);
    Apply();
    ShowBadges(false);
}

void ExplorationMultiplierTimeHandler::CatchUp() {
    engine::SaveStore& store = GetStore();
    if (!store.Exists(kSecondsKey)) return;
    const engine::Clock& clock = GetDevice().clock();
    const double elapsed = exploration::SecondsAway(store, kStampKey, clock);
    const double stored = store.Load(kSecondsKey, 0.0f);
    // With 600 seconds stored, 200 away leave 400 and 700 away end it; exactly 600 leaves 0, which
    // a later Update ends.
    if (elapsed > stored) {
        End();
    } else {
        timeShowup = static_cast<float>(stored - elapsed);
        OnStartTime = true;
        m_shownSecond = -1;
        Apply();
    }
    exploration::Stamp(store, kStampKey, clock);
}

void ExplorationMultiplierTimeHandler::Update() {
    if (!OnStartTime) return;
    timeShowup -= GetTime().deltaTime();
    if (timeShowup < 0.0f) {
        End();
        // End has put timeShowup back to its idle value, which must not reach the timer text.
        return;
    }
    ShowTimer();
}

void ExplorationMultiplierTimeHandler::ShowTimer() {
    // The text shows whole seconds: it is rebuilt only when they change.
    const long second = std::lround(std::floor(timeShowup));
    if (second == m_shownSecond) return;
    m_shownSecond = second;
    const std::string text = CountdownText::TotalHours(timeShowup);
    for (const Badge& badge : m_badges) SetText(badge.timer, text);
}

void ExplorationMultiplierTimeHandler::ShowBadges(bool shown) {
    for (const Badge& badge : m_badges) SetActive(badge.object, shown);
}

}  // namespace game
