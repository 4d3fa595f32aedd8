/*
 * Keeps one world's cash and earnings together with a gold balance, changes them in answer to bus
 * messages and draws them on screen. Enabling subscribes, loads the saved amounts and starts a
 * routine that refreshes the texts while OnStart is set. Changes to cash, earnings or gold are
 * written to the store in the same call, and amounts arriving by message pass through FiniteAmount
 * first. Cash and earnings are keyed by world name; gold is not, so worlds share it.
 */
#include "game/economy/money_manager.h"

#include <type_traits>

#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "game/common/finite_amount.h"
#include "game/common/message_names.h"
#include "game/common/money_text.h"
#include "game/common/save_keys.h"
#include "game/common/ui_handles.h"
#include "game/common/unit_table_text.h"

namespace game {
namespace {
// The unit of the cash text is drawn at its own size in each orientation; the tag stays open.
constexpr const char* kLandscapeUnitSize = "<size=18>";
constexpr const char* kPortraitUnitSize = "<size=25>";
}  // namespace

std::string MoneyManager::GetStringForValue(double value) const { return MoneyText::ForValue(value, GetDevice().culture()); }

std::string MoneyManager::GetStringForValueTemp(double value) const {
    return MoneyText::ForValueWithoutDecimals(value, GetDevice().culture());
}

// Returns nothing: it writes the cash to both orientation texts. The size tag goes between number
// and unit, so it enlarges or shrinks the unit alone.
void MoneyManager::GetMoney(double value) {
    const MoneyText::Parts parts = MoneyText::ForDisplay(value, GetDevice().culture());
    SetText(TotalMoneyText, "$" + parts.number + kLandscapeUnitSize + parts.unit);
    SetText(TotalMoneyTextPort, "$" + parts.number + kPortraitUnitSize + parts.unit);
}

// Uses this object's own unit tables, unlike GetStringForValue, which leaves the units to
// MoneyText.
std::string MoneyManager::GetStringForValueNumbers(double value) const {
    return UnitTableText::Format(value, millionsNumbers, numberCounter, moneyUnit, Decimals::Two, Decimals::None, GetDevice().culture());
}

std::string MoneyManager::GEtNumberNoDecimal(double value) const {
    return UnitTableText::Format(value, millionsNumbers, numberCounter, moneyUnit, Decimals::None, Decimals::None, GetDevice().culture());
}

void MoneyManager::OnEnable() {
    Listen(messages::OnIncrementMoney, &MoneyManager::OnIncrementMoney);
    Listen(messages::OnDicrementMoney, &MoneyManager::OnDicrementMoney);
    Listen(messages::OnIncrementGold, &MoneyManager::OnIncrementGold);
    Listen(messages::OnDicrementGold, &MoneyManager::OnDicrementGold);
    Listen(messages::OnResetTotalMoney, &MoneyManager::OnResetTotalMoney);
    Listen(messages::OnUnlockedGenerator, &MoneyManager::OnUnlockedGenerator);

    LoadOrCreate();
    // DisplayRoutine tests this before its first pass, so it has to be set before the routine
    // starts.
    OnStart = true;
    GetMoney(totalMoney);
    StartRoutine(DisplayRoutine());
}

void MoneyManager::OnDisable() { OnStart = false; }

// Values set in the scene act as starting values: a missing key is created from them, a present
// one replaces them. Afterwards all these keys exist, which OnIncrementMoney counts on when it
// tests for them.
void MoneyManager::LoadOrCreate() {
    engine::SaveStore& store = GetStore();
    auto loadOrCreate = [&store](const std::string& key, auto& field) {
        using Field = std::remove_reference_t<decltype(field)>;
        if (store.Exists(key)) {
            field = store.Load(key, Field{});
        } else {
            store.Save(key, field);
        }
    };
    // A save from before amounts were kept finite may hold "inf": it is held, and saved, finite.
    auto loadAmount = [&store](const std::string& key, double& field) {
        const double starting = field;
        if (store.Exists(key)) field = store.Load(key, starting);
        field = FiniteAmount::Held(field, starting);
        store.Save(key, field);
    };
    loadAmount(std::string(save_keys::TotalGold), TotalGold);
    loadAmount(save_keys::PerWorld(save_keys::TotalMoney_, worldName), totalMoney);
    loadAmount(save_keys::PerWorld(save_keys::TotalSeasonEarning_, worldName), seasonEarnings);
    // A new world starts with its first generator open, whatever the scene says.
    const std::string openKey = save_keys::PerWorld(save_keys::TotalGeneratorOpen_, worldName);
    // Has to come before the call below, which would otherwise save the scene's number as the new
    // world's count. A saved count is left as it is.
    if (!store.Exists(openKey)) numGeneratorUnlocked = 1;
    loadOrCreate(openKey, numGeneratorUnlocked);
    loadAmount(save_keys::PerWorld(save_keys::TotalLifeTimeEarning_, worldName), lifeTimeEarnings);
}

engine::Routine MoneyManager::DisplayRoutine() {
    while (OnStart) {
        // The cash text is rebuilt only when the amount differs from the one last drawn by this
        // loop; the gold text is rebuilt each frame.
        if (totalMoney != m_tempMoneyHold) {
            GetMoney(totalMoney);
            m_tempMoneyHold = totalMoney;
        }
        const std::string diamonds = GetStringForValueNumbers(TotalGold);
        SetText(TotalGoldText, diamonds);
        SetText(TotalGoldTextPort, diamonds);
        co_await engine::NextFrame();
    }
}

// One payment raises three amounts: cash, season earnings and lifetime earnings. A refused value
// changes none of them and sends nothing.
void MoneyManager::OnIncrementMoney(double value) {
    if (!FiniteAmount::Accept(value, messages::OnIncrementMoney)) return;
    engine::SaveStore& store = GetStore();
    totalMoney = FiniteAmount::Add(totalMoney, value);
    const std::string cashKey = save_keys::PerWorld(save_keys::TotalMoney_, worldName);
    if (store.Exists(cashKey)) store.Save(cashKey, totalMoney);
    // Earnings add to what is saved, which the fields mirror.
    const std::string seasonKey = save_keys::PerWorld(save_keys::TotalSeasonEarning_, worldName);
    if (store.Exists(seasonKey)) {
        // Adds to the stored amount rather than the field, so a change another writer made to the
        // key is kept. With 500 stored and 20 paid, both end at 520.
        seasonEarnings = FiniteAmount::Add(FiniteAmount::Held(store.Load(seasonKey, 0.0), 0.0), value);
        store.Save(seasonKey, seasonEarnings);
    }
    const std::string lifeKey = save_keys::PerWorld(save_keys::TotalLifeTimeEarning_, worldName);
    if (store.Exists(lifeKey)) {
        lifeTimeEarnings = FiniteAmount::Add(FiniteAmount::Held(store.Load(lifeKey, 0.0), 0.0), value);
        store.Save(lifeKey, lifeTimeEarnings);
    }
    // Sent last, so listeners get the season total with this payment already in it.
    GetBus().Send(messages::OnCheckInvestors, engine::Payload(seasonEarnings));
}

void MoneyManager::OnDicrementMoney(double value) {
    // No floor: the senders test affordability before they send a cost.
    if (!FiniteAmount::Accept(value, messages::OnDicrementMoney)) return;
    // Spending lowers cash only; season and lifetime earnings keep counting what was earned.
    totalMoney = FiniteAmount::Add(totalMoney, -value);
    GetStore().Save(save_keys::PerWorld(save_keys::TotalMoney_, worldName), totalMoney);
}

void MoneyManager::OnIncrementGold(double value) {
    if (!FiniteAmount::Accept(value, messages::OnIncrementGold)) return;
    TotalGold = FiniteAmount::Add(TotalGold, value);
    // Saved under a key without a world name, and before the report goes out.
    GetStore().Save(save_keys::TotalGold, TotalGold);
    ReportGold();
}

void MoneyManager::OnDicrementGold(double value) {
    if (!FiniteAmount::Accept(value, messages::OnDicrementGold)) return;
    TotalGold = FiniteAmount::Add(TotalGold, -value);
    GetStore().Save(save_keys::TotalGold, TotalGold);
    ReportGold();
}

// Clears cash and season earnings for this world. Lifetime earnings, gold and the count of open
// generators stay.
void MoneyManager::OnResetTotalMoney() {
    totalMoney = 0.0;
    seasonEarnings = 0.0;
    GetStore().Save(save_keys::PerWorld(save_keys::TotalMoney_, worldName), totalMoney);
    GetStore().Save(save_keys::PerWorld(save_keys::TotalSeasonEarning_, worldName), seasonEarnings);
}

void MoneyManager::OnUnlockedGenerator() { ++numGeneratorUnlocked; }

void MoneyManager::TempMoney() {
    engine::SaveStore& store = GetStore();
    // Multiplies by ten, so 250 becomes 2500. The product can overflow (1e308 * 10 is infinite in
    // a double), so it goes through Held together with the old amount.
    totalMoney = FiniteAmount::Held(totalMoney * 10.0, totalMoney);
    store.Save(save_keys::PerWorld(save_keys::TotalMoney_, worldName), totalMoney);
    const std::string seasonKey = save_keys::PerWorld(save_keys::TotalSeasonEarning_, worldName);
    // Season and lifetime amounts are taken from the store, as in OnIncrementMoney, while cash
    // above comes from the field. No investor check is sent here.
    seasonEarnings = FiniteAmount::Held(store.Load(seasonKey, 0.0) * 10.0, 0.0);
    store.Save(seasonKey, seasonEarnings);
    const std::string lifeKey = save_keys::PerWorld(save_keys::TotalLifeTimeEarning_, worldName);
    lifeTimeEarnings = FiniteAmount::Held(store.Load(lifeKey, 0.0) * 10.0, 0.0);
    store.Save(lifeKey, lifeTimeEarnings);
}

// Adds a fixed 100 and saves it without sending the gold report; DisplayRoutine shows it on its
// next pass.
void MoneyManager::TempAddGold() {
    TotalGold = FiniteAmount::Add(TotalGold, 100.0);
    GetStore().Save(save_keys::TotalGold, TotalGold);
}

void MoneyManager::ReportGold() {
    // Nothing listens to this report yet; it goes out all the same.
    const engine::Device& device = GetDevice();
    // Carries the new balance, not the change, after the device model.
    GetBus().Send(messages::OnGA_Report,
                  engine::Payload("Gold:" + device.deviceModel() + "-" + engine::FormatNumber(TotalGold, "G", device.culture())));
}

}  // namespace game
