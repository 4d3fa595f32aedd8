#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"

namespace game {

class MoneyManager;

// The stats screen of a world: six rows of saved totals and the wealth title of the lifetime
// earnings. It polls the save store while enabled and lights the stats badge of the menu
// ("OnTriggerMenuNotifyOn" 5) when the title changes. It writes nothing.
class StatsObjectScript : public engine::Component {
public:
    engine::Handle<MoneyManager> getMoneyUnit;
    engine::Handle<engine::Text> TextProfileMoneyName, TextProfileMoneyNamePort;
    // The rows: labels, base keys (the entry read is base + "_" + world) and kinds ("money",
    // "double" or "number").
    std::vector<std::string> nameString{"Cash On Hand",      "Season Earnings", "Life Time Earnings",
                                        "Total Programmers", "Total Sacrifice", "Total Unlocked"};
    std::vector<std::string> namedata{"TotalMoney", "TotalSeasonEarning",  "TotalLifeTimeEarning",
                                      "TotalAngel", "TotalAngelSacrifice", "TotalUnlocks"};
    std::vector<std::string> numType{"money", "money", "money", "double", "double", "number"};
    // One object per row and orientation: a child "Text" for the label and "Black/Text" for the value.
    std::vector<engine::Handle<engine::SceneObject>> statsObj, statsObjPort;

    StatsObjectScript();

    // The wealth title text of a lifetime-earnings value: a leading blank and the title, or
    // "Hundredaire".
    std::string GetStringForProfileName(double value) const;
    // A scene's own spelling of the 101 titles; a list of any other length is refused.
    bool SetWealthTitles(std::vector<std::string> titles);
    // The save entry a row reads.
    std::string RowKey(size_t row) const;

protected:
    void OnEnable() override;

private:
    engine::Routine Refresh();
    void RefreshOnce();
    void FillRow(size_t row, const engine::Handle<engine::SceneObject>& object);
    double LifeTimeEarnings() const;

    float m_timeRefresh = 1.5f;  // 3 from the first refresh on, also after a later enabling
    std::string m_profileName;   // the title last seen
    std::vector<double> m_millionsNumbers;
    std::vector<std::string> m_moneyUnit;
};

}  // namespace game
