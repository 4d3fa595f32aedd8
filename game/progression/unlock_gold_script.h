#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/bus/payload.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/color.h"
#include "engine/ui/text.h"

namespace game {

class MainGeneratorScript;
class MoneyManager;
class UnlockMasterScripts;

// The milestones every generator of the world reaches together (the all-businesses list): every
// half second it looks at the saved levels, and when all ten reach the next row it grants that
// row, doubling every speed or every profit, or paying diamonds once per world, with the big
// reward screen. It also runs the all-businesses gallery page.
class UnlockGoldScript : public engine::Component {
public:
    // Set by the scene.
    engine::Handle<UnlockMasterScripts> masterScript;
    engine::Handle<MoneyManager> moneymanager;
    engine::Handle<MainGeneratorScript> mainGen;
    std::vector<int32_t> numLevelGoldReward;  // rows' levels that pay diamonds
    std::vector<int32_t> numGoldReward;       // entry k is paid as the world's k-th diamond reward
    std::string iconSprite;
    std::vector<engine::Handle<engine::SceneObject>> nameblocks, nameblocksPort;
    engine::Handle<engine::Text> labelMain, labelMainPort;
    engine::Handle<engine::Text> textNumMultiplier, textNumMultiplierPort;
    engine::Color IconColor_Active = engine::Color::FromBytes(242, 194, 48);
    engine::Color IconColor_Deactive = engine::Color::FromBytes(90, 80, 104);
    engine::Handle<engine::SceneObject> mainUnlockBtn, mainUnlockBtn_Port;

    // Filled when enabled, and from the save store.
    std::vector<std::string> nameString;
    std::vector<int32_t> numLevels;
    std::vector<int32_t> numLevelDoubleSpeed;
    std::vector<int32_t> LevelProfitMultiplier;
    std::vector<bool> GoldRewardTrigger;
    int32_t totalUnlocks = 0;  // rows granted, the index of the next one
    int32_t totalUnlocks_doubleSpeed = 0;
    int32_t totalUnlocks_Multiplier = 0;
    int32_t totalUnlocks_GoldReward = 0;
    int32_t numLevelUnlocked = 0;
    bool OnStartGame = false;

    void CheckGalleryUnlock();
    void UnlockBtns(int32_t numBtn);

    // Bus handlers.
    // {the row's level, the row's index}.
    void OnGoldCheckLevel(engine::IntPair row);
    void OnGoldUnlockReset();
    void OnResetTotalMoney();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Poll();
    bool RewardScreenUp() const;
    void RefreshLabel();
    void ShowButtons(bool shown);
    std::string Key(std::string_view prefix) const;
    int32_t LoadOrCreate(std::string_view prefix);

    bool m_blocksWired = false;
};

}  // namespace game
