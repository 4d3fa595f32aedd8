/*
 * Follows one generator through its list of milestone levels and hands out the rewards it has
 * reached. The store holds the progress: the saved index points at the next milestone to grant,
 * and a per-world total counts the grants of all trackers. OnEnable resolves the generator's names
 * and loads the lists, then OnCheckLevel, called from the bus, compares the saved level with the
 * list, moves both numbers on and calls Grant for each milestone passed. Grant sends the effect
 * first and the popup message last. The gallery methods read the same lists and change no saved
 * progress.
 */
#include "game/progression/unlock_sript.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/device/culture.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/save_keys.h"
#include "game/common/ui_handles.h"
#include "game/economy/generator_messages.h"
#include "game/economy/generator_script.h"
#include "game/economy/main_generator_script.h"
#include "game/economy/money_manager.h"
#include "game/progression/milestone_gallery.h"
#include "game/progression/milestone_messages.h"
#include "game/progression/unlock_master_scripts.h"

namespace game {
namespace {

namespace gm = generator_messages;
namespace mm = milestone_messages;
namespace tags = save_keys::tags;
using namespace milestone_gallery;

constexpr int kClick = 1;

}  // namespace

std::string UnlockSript::World() const {
    const MoneyManager* wallet = moneymanager.Get();
    return wallet ? wallet->worldName : std::string();
}

// The index also equals the number of milestones granted so far, and a missing entry reads as 0.
int32_t UnlockSript::SavedIndex() const { return GetStore().Load(save_keys::GeneratorEntry(nameString, tags::Unlocked), int32_t{0}); }

void UnlockSript::OnEnable() {
    const MainGeneratorScript* generators = mainGen.Get();
    // A negative generator number is treated as 0, since the cast to size_t would otherwise make
    // it huge.
    const auto position = static_cast<size_t>(std::max(num_generator, 0));
    nameString = generators && position < generators->genNames_Code.size() ? generators->genNames_Code[position] : "";
    nameGenerator = generators && position < generators->genNamesString.size() ? generators->genNamesString[position] : "";

    // The message name is built from nameString, so the name must be resolved before this line.
    Listen(gm::CheckLevel(nameString), &UnlockSript::OnCheckLevel);
    Listen(messages::OnResetTotalMoney, &UnlockSript::OnResetTotalMoney);

    if (const UnlockMasterScripts* master = masterScript.Get()) {
        numLevels = master->getlevel_Unlock(num_generator);
        numLevelDoubleSpeed = master->getLevelDoubleSpeed(num_generator);
        LevelProfitMultiplier = master->getLevelProfitAdd(num_generator);
        numProfitMultiplierAdd = master->getProfitToAdd(num_generator);
        nameProfitToGive = master->getLevelProfitToGive(num_generator);
    }

    engine::SaveStore& store = GetStore();
    const std::string total = save_keys::PerWorld(save_keys::TotalUnlocks_, World());
    // An existing total is kept, because other trackers add to the same number.
    if (!store.Exists(total)) store.Save(total, int32_t{0});

    // An index at or past the end (a shorter list, a restored save) means every milestone is reached.
    if (SavedIndex() >= static_cast<int32_t>(numLevels.size())) {
        // An empty list also lands here, as index 0 is already at its end.
        ShowButtons(false);
        OnDoneUnlock = true;
    }

    // The component can be enabled many times, but the blocks need their click handlers once. The
    // handler keeps a handle, so a click after the tracker is gone does nothing.
    if (!m_blocksWired) {
        m_blocksWired = true;
        const std::string icon = generators && position < generators->genIcons.size() ? generators->genIcons[position] : "";
        WireBlocks(nameblocks, nameblocksPorts, icon, [self = GetHandle<UnlockSript>()](int32_t i) {
            if (UnlockSript* tracker = self.Get()) tracker->UnlockBtns(i);
        });
    }
}

void UnlockSript::OnCheckLevel() {
    engine::SaveStore& store = GetStore();
    const std::string levelKey = save_keys::GeneratorEntry(nameString, tags::Level);
    const std::string indexKey = save_keys::GeneratorEntry(nameString, tags::Unlocked);
    // A generator with no saved level or no saved index is left alone, buttons included.
    if (!store.Exists(levelKey) || !store.Exists(indexKey)) return;
    const int32_t u = store.Load(indexKey, int32_t{0});
    const int32_t level = store.Load(levelKey, int32_t{0});
    const auto n = static_cast<int32_t>(numLevels.size());
    if (u < 0) return;
    if (u >= n) {
        OnDoneUnlock = true;
        ShowButtons(false);
        return;
    }
    const std::string total = save_keys::PerWorld(save_keys::TotalUnlocks_, World());
    const auto at = [this](int32_t i) { return numLevels[static_cast<size_t>(i)]; };
    // The common case: the level has just landed on the next milestone, so one is granted and both
    // numbers rise by one.
    if (level == at(u)) {
        Grant(static_cast<size_t>(u));
        store.Save(indexKey, u + 1);
        store.Save(total, store.Load(total, int32_t{0}) + 1);
        if (u + 1 == n) OnDoneUnlock = true;
    } else if (level > at(u)) {
        // The level has jumped past the milestone, so k counts how many were passed, starting with
        // the one at u. With levels 25, 50 and 100, u at 0 and a level of 60, k ends at 2:
        // milestones 0 and 1 are granted and the index becomes 2. The count stops at the first
        // higher level, so the list must be in ascending order.
        int32_t k = 1;
        while (u + k < n && level >= at(u + k)) ++k;
        if (u + k == n) OnDoneUnlock = true;
        store.Save(total, store.Load(total, int32_t{0}) + k);
        store.Save(indexKey, u + k);
        // The new index is already stored, so a check set off by one of these grants starts behind
        // them and doesn't pay them twice.
        for (int32_t i = u; i < u + k; ++i) Grant(static_cast<size_t>(i));
    }
    ShowButtons(!OnDoneUnlock);
}

// The kind of reward is found by looking the level up in the speed and profit lists. If a level is
// in both, both effects are sent and the popup shows the profit.
void UnlockSript::Grant(size_t milestone) {
    const int32_t level = numLevels[milestone];
    engine::MessageBus& bus = GetBus();
    std::string title, text;
    size_t icon = 0;
    bool shown = false;
    if (Has(numLevelDoubleSpeed, level)) {
        // A doubling always speeds up this tracker's own generator, whatever odd code the row has.
        bus.Send(gm::ForCode(gm::On_UpdateSpeed, nameString), engine::Payload(0));
        title = nameGenerator;
        text = "Level " + std::to_string(level) + " Double Speed";
        icon = static_cast<size_t>(std::max(num_generator, 0));
        shown = true;
    }
    // The match in the level list is used as an index into the factors and names, so it is checked
    // against both lengths.
    if (const auto j = FirstOf(LevelProfitMultiplier, level); j && *j < numProfitMultiplierAdd.size() && *j < nameProfitToGive.size()) {
        const std::string& target = nameProfitToGive[*j];
        const double factor = numProfitMultiplierAdd[*j];
        bus.Send(gm::ForCode(gm::On_UnlockedMultiplier_, target), engine::Payload(factor));
        // Title and icon now describe the generator that receives the profit, which may be another
        // one than this tracker's. A target that matches no generator code, as "All" may, leaves
        // the title empty and the icon at 0.
        title.clear();
        icon = 0;
        if (const MainGeneratorScript* generators = mainGen.Get()) {
            const auto& codes = generators->genNames_Code;
            const auto found = std::find(codes.begin(), codes.end(), target);
            if (!target.empty() && found != codes.end()) {
                icon = static_cast<size_t>(found - codes.begin());
                if (icon < generators->genNamesString.size()) title = generators->genNamesString[icon];
            }
        }
        text = "Level " + std::to_string(level) + " Profit x" + engine::FormatNumber(factor, "G", GetDevice().culture());
        shown = true;
    }
    if (!shown) return;  // a diamond marker: counted, nothing else

    // The burst rises from the card's run button in the orientation that shows.
    if (engine::SceneObject* cards = FindObject(object_paths::GeneratorsLandScape)) {
        // The cards are found by position, so their order in the scene must match the generator
        // numbers. With no card or no visible button the burst is dropped, but the popup is still
        // sent.
        engine::SceneObject* cardObject = cards->Child(static_cast<size_t>(std::max(num_generator, 0)));
        const GeneratorScript* card = cardObject ? cardObject->GetComponent<GeneratorScript>() : nullptr;
        const engine::Button* from = nullptr;
        if (card) {
            for (const engine::Button* b : {card->buyBtn.Get(), card->buyBtnPort.Get()}) {
                if (b && b->gameObject().activeInHierarchy()) {
                    from = b;
                    break;
                }
            }
        }
        if (from) {
            const engine::Rect rect = engine::RectTransform::WorldRectOf(from->gameObject());
            bus.Send(messages::OnParticle, engine::Payload(engine::Position{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f, 0.0f}));
        }
    }
    // The receiver reads these strings by position: title, text, icon index.
    bus.Send(mm::OnShowPopupUnlocked, engine::Payload(std::vector<std::string>{title, text, std::to_string(icon)}));
}

void UnlockSript::ShowButtons(bool shown) {
    SetActive(mainUnlockBtn, shown);
    SetActive(mainUnlockBtn_Port, shown);
}

// Only the flag and the buttons are restored here; the saved index isn't written.
void UnlockSript::OnResetTotalMoney() {
    ShowButtons(true);
    OnDoneUnlock = false;
}

std::string UnlockSript::OnGetReward(int32_t /*NumLevel*/) const {
    const int32_t index = SavedIndex();
    // Once all milestones are granted the index equals the list's length, and there is no reward
    // to name.
    if (index < 0 || index >= static_cast<int32_t>(numLevels.size())) return "";
    const int32_t level = numLevels[static_cast<size_t>(index)];
    if (Has(LevelProfitMultiplier, level)) return "Profit 2x";
    if (Has(numLevelDoubleSpeed, level)) return "Profit Double";
    return "";
}

void UnlockSript::CheckGalleryUnlock() {
    const int32_t level = GetStore().Load(save_keys::GeneratorEntry(nameString, tags::Level), int32_t{0});
    numLevelUnlocked = 0;
    for (auto* blocks : {&nameblocks, &nameblocksPorts}) {
        // Blocks and levels can differ in number, so only the pairs that exist are drawn.
        const size_t count = std::min(blocks->size(), numLevels.size());
        for (size_t i = 0; i < count; ++i) {
            engine::SceneObject* block = (*blocks)[i].Get();
            if (!block) continue;
            const bool reached = level >= numLevels[i];
            // Portrait blocks show the same milestones, so counting them too would double the
            // number.
            if (reached && blocks == &nameblocks) ++numLevelUnlocked;
            ShowBlock(*block, numLevels[i], reached, reached ? IconColor_Active : IconColor_Deactive,
                      reached ? "Active/BigCircle" : "Deactivate/BigCircle");
        }
    }
    // With no landscape blocks the loop above counted nothing, so the levels are counted directly.
    if (nameblocks.empty()) {
        for (int32_t l : numLevels) numLevelUnlocked += level >= l ? 1 : 0;
    }
    // The number reached serves as the index of the next milestone, and this check keeps it inside
    // the list. At level 60 with levels 25, 50 and 100 it is 2, so the labels show 100.
    if (OnDoneUnlock || numLevelUnlocked >= static_cast<int32_t>(numLevels.size())) return;
    const int32_t next = numLevels[static_cast<size_t>(numLevelUnlocked)];
    if (Has(numLevelDoubleSpeed, next)) {
        SetText(textNumMultiplier, "x2");
        SetText(textNumMultiplierPort, "x2");
    }
    // This comes after the speed check, so a level in both lists shows its profit factor.
    if (const auto j = FirstOf(LevelProfitMultiplier, next); j && *j < numProfitMultiplierAdd.size()) {
        const std::string factor = "x" + engine::FormatNumber(numProfitMultiplierAdd[*j], "G", GetDevice().culture());
        SetText(textNumMultiplier, factor);
        SetText(textNumMultiplierPort, factor);
    }
    SetText(labelMain, std::to_string(next));
    SetText(labelMainPort, std::to_string(next));
}

// Blocks past the end of the level list ignore the click. Otherwise the gallery's sub-title gets
// the clicked level, the generator's name and the reward words, such as "25 - " followed by the
// name.
void UnlockSript::UnlockBtns(int32_t numBtn) {
    if (numBtn < 0 || numBtn >= static_cast<int32_t>(numLevels.size())) return;
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    GetBus().Send(mm::OnUpdateGallerySub,
                  engine::Payload(std::to_string(numLevels[static_cast<size_t>(numBtn)]) + " - " + nameGenerator + " " + OnGetReward()));
}

// Writes a fixed saved state for one generator: level 131 with no milestone granted. The next
// level check of the tracker with that code then goes through the catch-up branch and grants all
// milestones below or at 131 together, provided the first one is lower than 131. No check is sent
// from here.
void UnlockSript::OnSimulateGen() {
    engine::SaveStore& store = GetStore();
    const std::string code = "Miner_LasVegas";
    store.Save(save_keys::GeneratorEntry(code, tags::HasManager), true);
    store.Save(save_keys::GeneratorEntry(code, tags::HasAccountant), true);
    store.Save(save_keys::GeneratorEntry(code, tags::Level), int32_t{131});
    store.Save(save_keys::GeneratorEntry(code, tags::Unlocked), int32_t{0});
}

}  // namespace game
