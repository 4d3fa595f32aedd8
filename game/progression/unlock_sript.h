#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/color.h"
#include "engine/ui/text.h"

namespace game {

class MainGeneratorScript;
class MoneyManager;
class UnlockMasterScripts;

// The level milestones of one generator: on each level report of its card it grants every
// milestone reached (its own speed doubled, or a profit factor for the generator the row names),
// saves the index of the next one in the card's record and counts them for the world. It also
// fills the generator's gallery page and tells the advisor what the next milestone gives.
class UnlockSript : public engine::Component {
public:
    // Set by the scene.
    engine::Handle<UnlockMasterScripts> masterScript;
    engine::Handle<MoneyManager> moneymanager;
    engine::Handle<MainGeneratorScript> mainGen;
    int32_t num_generator = 0;
    // Gallery blocks, one per row: children 0 (reached) and 1 (open), a text "Text", the images
    // "SmallCircle", "SmallCircle/Icon", "Active/BigCircle" and "Deactivate/BigCircle".
    std::vector<engine::Handle<engine::SceneObject>> nameblocks, nameblocksPorts;
    engine::Handle<engine::Text> labelMain, labelMainPort;
    engine::Handle<engine::Text> textNumMultiplier, textNumMultiplierPort;
    engine::Color IconColor_Active = engine::Color::FromBytes(242, 194, 48);
    engine::Color IconColor_Deactive = engine::Color::FromBytes(90, 80, 104);
    engine::Handle<engine::SceneObject> mainUnlockBtn, mainUnlockBtn_Port;

    // Filled when enabled.
    std::string nameString;          // the generator's code
    std::string nameGenerator;       // its display name
    std::vector<int32_t> numLevels;  // every row's level; milestone i is row i
    std::vector<int32_t> numLevelDoubleSpeed;
    std::vector<int32_t> LevelProfitMultiplier;
    std::vector<double> numProfitMultiplierAdd;
    std::vector<std::string> nameProfitToGive;
    bool OnDoneUnlock = false;  // every milestone is reached
    int32_t numLevelUnlocked = 0;

    // The reward word of the next milestone ("Profit 2x", "Profit Double" or "").
    std::string OnGetReward(int32_t NumLevel = 0) const;
    // Fills the gallery page from the saved level.
    void CheckGalleryUnlock();
    // A gallery block's tap.
    void UnlockBtns(int32_t numBtn);
    // Writes a fixed test state for one generator of the second world; bound to no button.
    void OnSimulateGen();

    // Bus handlers.
    void OnCheckLevel();
    void OnResetTotalMoney();

protected:
    void OnEnable() override;

private:
    void Grant(size_t milestone);
    void ShowButtons(bool shown);
    std::string World() const;
    int32_t SavedIndex() const;

    bool m_blocksWired = false;
};

}  // namespace game
