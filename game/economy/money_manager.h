#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/bus/message_bus.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace game {

// The wallet of one world scene, on "Managers/MoneyManager": cash, season and lifetime
// earnings of the world and the diamonds shared by all worlds. Every change arrives over the
// bus and is saved at once; it also draws the cash and diamond texts and owns the number
// formatters every screen uses.
class MoneyManager : public engine::Component {
public:
    // Set by the world scene, never by code; every per-world save key ends with it.
    std::string worldName;
    engine::Handle<engine::Text> TotalMoneyText;
    engine::Handle<engine::Text> TotalMoneyTextPort;
    engine::Handle<engine::Text> TotalGoldText;
    engine::Handle<engine::Text> TotalGoldTextPort;
    // The scene's values are the starting amounts of a world played for the first time.
    double totalMoney = 0.0;
    double TotalGold = 0.0;
    int32_t numGeneratorUnlocked = 1;
    double seasonEarnings = 0.0;
    double lifeTimeEarnings = 0.0;
    // The scene tables of GetStringForValueNumbers and GEtNumberNoDecimal (at least 100 each).
    std::vector<double> millionsNumbers;
    std::vector<double> numberCounter;
    std::vector<std::string> moneyUnit;
    // True while enabled; the display routine runs while it is.
    bool OnStart = false;
    // Set in an event world's scene; read by the managers screen.
    bool sEventRoom = false;

    // Money texts (no "$"): two decimals unless they read .00; above 999999 a named power.
    std::string GetStringForValue(double value) const;
    // The same without decimals up to 999999 (investor counts).
    std::string GetStringForValueTemp(double value) const;
    // Writes both cash texts: "$" + number + a size tag + the unit.
    void GetMoney(double value);
    // Scene-table texts: two decimals with a unit, whole without (diamonds, investors).
    std::string GetStringForValueNumbers(double value) const;
    std::string GetStringFormat(double value) const { return GetStringForValueNumbers(value); }
    // Scene-table text without decimals (cash of time warps).
    std::string GEtNumberNoDecimal(double value) const;

    // Bus handlers; each amount is a boxed double.
    void OnIncrementMoney(double value);
    void OnDicrementMoney(double value);
    void OnIncrementGold(double value);
    void OnDicrementGold(double value);
    void OnResetTotalMoney();
    void OnUnlockedGenerator();

    // Test controls for test buttons; nothing calls them.
    void TempMoney();
    void TempAddGold();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine DisplayRoutine();
    void LoadOrCreate();
    void ReportGold();

    double m_tempMoneyHold = 0.0;  // the cash last drawn
};

}  // namespace game
