/*
 * Grants the milestones that need all ten generators at a level, one row of numLevels at a time.
 * Poll compares the saved generator levels with the next row and, when all have reached it, sends
 * OnGoldCheckLevel on the bus. The handler of that message advances the counters, announces speed,
 * profit or diamond rewards and refreshes the label. The saved per-world GoldUnlock_ count ties
 * this together: it is both the number of rows granted and the index of the next one, and the
 * gallery reads it too.
 */
#include "game/progression/unlock_gold_script.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/save_keys.h"
#include "game/common/ui_handles.h"
#include "game/economy/generator_messages.h"
#include "game/economy/main_generator_script.h"
#include "game/economy/money_manager.h"
#include "game/progression/milestone_gallery.h"
#include "game/progression/milestone_messages.h"
#include "game/progression/unlock_manager.h"
#include "game/progression/unlock_master_scripts.h"

namespace game {
namespace {

namespace gm = generator_messages;
namespace mm = milestone_messages;
using namespace milestone_gallery;

constexpr int kClick = 1;
// Poll grants a row only when exactly this many codes pass, so a shorter nameString, or an empty
// one, never grants anything.
constexpr size_t kGenerators = 10;
constexpr float kPollSeconds = 0.5f;

}  // namespace

std::string UnlockGoldScript::Key(std::string_view prefix) const {
    const MoneyManager* wallet = moneymanager.Get();
    return save_keys::PerWorld(prefix, wallet ? wallet->worldName : std::string());
}

// A missing counter is written as 0 first, so the key exists in the store from then on.
int32_t UnlockGoldScript::LoadOrCreate(std::string_view prefix) {
    engine::SaveStore& store = GetStore();
    const std::string key = Key(prefix);
    if (!store.Exists(key)) store.Save(key, int32_t{0});
    return store.Load(key, int32_t{0});
}

void UnlockGoldScript::OnEnable() {
    nameString.clear();
    if (const MainGeneratorScript* generators = mainGen.Get()) nameString = generators->genNames_Code;
    Listen(mm::OnGoldCheckLevel, &UnlockGoldScript::OnGoldCheckLevel);
    Listen(messages::OnGoldUnlockReset, &UnlockGoldScript::OnGoldUnlockReset);
    Listen(messages::OnResetTotalMoney, &UnlockGoldScript::OnResetTotalMoney);
    Listen(mm::OnDoneAnimationReward, [](const engine::Payload&) {});

    GoldRewardTrigger.assign(numGoldReward.size(), false);
    if (const UnlockMasterScripts* master = masterScript.Get()) {
        // Generators are numbered 0 to 9; 10 asks for the lists that apply to all of them
        // together.
        numLevels = master->getlevel_Unlock(10);
        numLevelDoubleSpeed = master->getLevelDoubleSpeed(10);
        LevelProfitMultiplier = master->getLevelProfitAdd(10);
    }
    totalUnlocks_doubleSpeed = LoadOrCreate(save_keys::GoldUnlock_DoubleSpeed_);
    totalUnlocks_Multiplier = LoadOrCreate(save_keys::GoldUnlock_Multiplier_);
    totalUnlocks_GoldReward = LoadOrCreate(save_keys::GoldUnlock_GoldReward_);
    // Only the number of paid rewards is saved, so the flags are rebuilt from it: a count of 2
    // marks entries 0 and 1. This relies on rewards being paid in table order. The size check
    // keeps a count larger than the table in bounds.
    for (size_t i = 0; i < GoldRewardTrigger.size() && static_cast<int32_t>(i) < totalUnlocks_GoldReward; ++i) {
        GoldRewardTrigger[i] = true;
    }
    totalUnlocks = LoadOrCreate(save_keys::GoldUnlock_);
    // Done once every row is granted, a restored count past the end included.
    if (totalUnlocks >= static_cast<int32_t>(numLevels.size())) ShowButtons(false);

    // Listeners add up, so wiring again on a second enable would make one tap act twice. The
    // listener holds a handle and not `this`, so a tap that comes after the tracker is gone does
    // nothing.
    if (!m_blocksWired) {
        m_blocksWired = true;
        WireBlocks(nameblocks, nameblocksPort, iconSprite, [self = GetHandle<UnlockGoldScript>()](int32_t j) {
            if (UnlockGoldScript* tracker = self.Get()) tracker->UnlockBtns(j);
        });
    }
    // Must be set before the routine starts, because Poll's loop runs only while it is true.
    OnStartGame = true;
    RefreshLabel();
    StartRoutine(Poll());
}

void UnlockGoldScript::OnDisable() { OnStartGame = false; }

// A missing manager object or component counts as no popup, so grants go on without it.
bool UnlockGoldScript::RewardScreenUp() const {
    const engine::SceneObject* object = FindObject(object_paths::UnlockManager);
    const UnlockManager* manager = object ? object->GetComponent<UnlockManager>() : nullptr;
    return manager && manager->hasPopupShow;
}

// Each pass can grant one row at most. If three rows are already met, they are granted over three
// or more passes, with a pass skipped while a reward popup is up.
engine::Routine UnlockGoldScript::Poll() {
    while (OnStartGame) {
        co_await engine::WaitSeconds{kPollSeconds};
        const engine::SaveStore& store = GetStore();
        const auto rows = static_cast<int32_t>(numLevels.size());
        size_t passed = 0;
        int32_t c = 0;
        for (const std::string& code : nameString) {
            const std::string levelKey = save_keys::GeneratorEntry(code, save_keys::tags::Level);
            // A generator with no saved file or level can't have reached the row, so the pass ends
            // here short of ten.
            if (!store.Exists(save_keys::GeneratorFile(code)) || !store.Exists(levelKey)) break;
            const int32_t level = store.Load(levelKey, int32_t{0});
            // The count is taken from the store, and totalUnlocks follows it, so the handler's
            // increment starts from the saved value.
            c = store.Load(Key(save_keys::GoldUnlock_), int32_t{0});
            totalUnlocks = c;
            // Every row, the last one included, can be granted; a count at or past the end is done.
            if (c < 0 || c >= rows || level < numLevels[static_cast<size_t>(c)]) break;
            ++passed;
        }
        // Ten passes also prove that `c` was checked against the table, which makes the index
        // below valid. A grant held back by a popup isn't lost, as nothing was counted and a later
        // pass finds the row again.
        if (passed == kGenerators && !RewardScreenUp()) {
            GetBus().Send(mm::OnGoldCheckLevel, engine::Payload(engine::IntPair{numLevels[static_cast<size_t>(c)], c}));
        }
        co_await engine::NextFrame{};
    }
}

// The new row count is saved before any reward is sent, so that the next poll looks at the
// following row. One level may appear in several reward lists; each match is then granted and
// announced separately.
void UnlockGoldScript::OnGoldCheckLevel(engine::IntPair row) {
    const int32_t level = row.first;
    engine::SaveStore& store = GetStore();
    engine::MessageBus& bus = GetBus();
    const std::string title = "All Level " + std::to_string(level);
    ++totalUnlocks;
    const std::string total = Key(save_keys::TotalUnlocks_);
    store.Save(total, store.Load(total, int32_t{0}) + 1);
    store.Save(Key(save_keys::GoldUnlock_), totalUnlocks);

    // The counter stops at the number of speed levels. With two such levels, a third match is
    // ignored until OnGoldUnlockReset sets the counter back to 0.
    if (totalUnlocks_doubleSpeed < static_cast<int32_t>(numLevelDoubleSpeed.size()) && Has(numLevelDoubleSpeed, level)) {
        store.Save(Key(save_keys::GoldUnlock_DoubleSpeed_), ++totalUnlocks_doubleSpeed);
        for (const std::string& code : nameString) bus.Send(gm::ForCode(gm::On_UpdateSpeed, code), engine::Payload(0));
        bus.Send(mm::OnShowGoldPopupReward,
                 engine::Payload(std::vector<std::string>{title, "Profit Speed Doubled", std::string(mm::DoubleSpeed)}));
    }
    if (totalUnlocks_Multiplier < static_cast<int32_t>(LevelProfitMultiplier.size()) && Has(LevelProfitMultiplier, level)) {
        store.Save(Key(save_keys::GoldUnlock_Multiplier_), ++totalUnlocks_Multiplier);
        for (const std::string& code : nameString) {
            bus.Send(gm::ForCode(gm::On_UnlockedMultiplier_, code), engine::Payload(2.0));
        }
        bus.Send(mm::OnShowGoldPopupReward, engine::Payload(std::vector<std::string>{title, "Profit x2", std::string(mm::ProfitDouble)}));
    }
    if (totalUnlocks_GoldReward < static_cast<int32_t>(numLevelGoldReward.size()) &&
        totalUnlocks_GoldReward < static_cast<int32_t>(numGoldReward.size())) {
        // FirstOf finds the first entry with this level, and its trigger flag blocks a second
        // payment, so a level listed twice in numLevelGoldReward pays once.
        const std::optional<size_t> i = FirstOf(numLevelGoldReward, level);
        if (i && *i < GoldRewardTrigger.size() && !GoldRewardTrigger[*i]) {
            GoldRewardTrigger[*i] = true;
            // Paid by how many rewards were paid before, not by the row's place.
            const int32_t amount = numGoldReward[static_cast<size_t>(totalUnlocks_GoldReward)];
            bus.Send(messages::OnIncrementGold, engine::Payload(static_cast<double>(amount)));
            // Raised only after `amount` was read with the old count, and before the title below
            // is chosen, where a count of 1 therefore means the first reward ever paid in this
            // world.
            store.Save(Key(save_keys::GoldUnlock_GoldReward_), ++totalUnlocks_GoldReward);
            bus.Send(mm::OnShowGoldPopupReward,
                     engine::Payload(std::vector<std::string>{totalUnlocks_GoldReward == 1 ? "OPEN ALL BUSINESS" : title,
                                                              std::to_string(amount), std::string(mm::Gold)}));
        }
    }
    ShowButtons(totalUnlocks < static_cast<int32_t>(numLevels.size()));
    RefreshLabel();
}

// Shows the next row to reach, and leaves the texts alone once there is none. Diamonds are written
// last and so replace "2x" when a level gives both.
void UnlockGoldScript::RefreshLabel() {
    if (totalUnlocks < 0 || totalUnlocks >= static_cast<int32_t>(numLevels.size())) return;
    const int32_t level = numLevels[static_cast<size_t>(totalUnlocks)];
    SetText(labelMain, std::to_string(level));
    SetText(labelMainPort, std::to_string(level));
    if (Has(numLevelDoubleSpeed, level) || Has(LevelProfitMultiplier, level)) {
        SetText(textNumMultiplier, "2x");
        SetText(textNumMultiplierPort, "2x");
    }
    if (const auto i = FirstOf(numLevelGoldReward, level); i && *i < numGoldReward.size()) {
        const std::string diamonds = std::to_string(numGoldReward[*i]) + " Diamonds";
        SetText(textNumMultiplier, diamonds);
        SetText(textNumMultiplierPort, diamonds);
    }
}

void UnlockGoldScript::ShowButtons(bool shown) {
    SetActive(mainUnlockBtn, shown);
    SetActive(mainUnlockBtn_Port, shown);
}

// Only the speed and profit counters restart, in memory and in the save. The row count and the
// diamond count are kept, so rows already granted are not granted again and their diamonds are not
// paid twice.
void UnlockGoldScript::OnGoldUnlockReset() {
    totalUnlocks_doubleSpeed = 0;
    totalUnlocks_Multiplier = 0;
    GetStore().Save(Key(save_keys::GoldUnlock_DoubleSpeed_), int32_t{0});
    GetStore().Save(Key(save_keys::GoldUnlock_Multiplier_), int32_t{0});
    ShowButtons(true);
    RefreshLabel();
}

void UnlockGoldScript::OnResetTotalMoney() {
    // The buttons follow the saved count rather than the member, and stay hidden if every row is
    // already granted.
    const int32_t granted = GetStore().Load(Key(save_keys::GoldUnlock_), int32_t{0});
    ShowButtons(granted < static_cast<int32_t>(numLevels.size()));
}

// Block i stands for row i, so it is reached when i is below the saved count: with 3 granted,
// blocks 0 to 2 are lit. Extra blocks, or rows with no block, are left out.
void UnlockGoldScript::CheckGalleryUnlock() {
    const int32_t granted = GetStore().Load(Key(save_keys::GoldUnlock_), int32_t{0});
    numLevelUnlocked = 0;
    for (auto* blocks : {&nameblocks, &nameblocksPort}) {
        const size_t count = std::min(blocks->size(), numLevels.size());
        for (size_t i = 0; i < count; ++i) {
            engine::SceneObject* block = (*blocks)[i].Get();
            if (!block) continue;
            const bool reached = static_cast<int32_t>(i) < granted;
            // Counted on the landscape copy only, since the portrait blocks show the same rows and
            // would double the number.
            if (reached && blocks == &nameblocks) ++numLevelUnlocked;
            ShowBlock(*block, numLevels[i], reached, reached ? IconColor_Active : IconColor_Deactive, "Active/BigCircle");
        }
    }
    if (granted < static_cast<int32_t>(numLevels.size())) RefreshLabel();
}

// Describes the tapped row in the gallery's sub-title. The later checks overwrite the earlier
// ones, so diamonds win over "Profit 2x", and that over "Profit Double". Level 100 with a reward
// of 50 reads "100 - All Business 50 Diamonds".
void UnlockGoldScript::UnlockBtns(int32_t numBtn) {
    if (numBtn < 0 || numBtn >= static_cast<int32_t>(numLevels.size())) return;
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    const int32_t level = numLevels[static_cast<size_t>(numBtn)];
    std::string word;
    if (Has(numLevelDoubleSpeed, level)) word = "Profit Double";
    if (Has(LevelProfitMultiplier, level)) word = "Profit 2x";
    if (const auto j = FirstOf(numLevelGoldReward, level); j && *j < numGoldReward.size()) {
        word = std::to_string(numGoldReward[*j]) + " Diamonds";
    }
    GetBus().Send(mm::OnUpdateGallerySub, engine::Payload(std::to_string(level) + " - All Business " + word));
}

}  // namespace game
