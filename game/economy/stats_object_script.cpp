/*
 * Fills the stats screen by polling: a routine started on enabling wakes every few seconds,
 * compares the wealth title with the one last seen and rewrites the rows from the save store. The
 * wallet supplies the world name for the keys, the lifetime earnings for the title and the number
 * formatting.
 */
#include "game/economy/stats_object_script.h"

#include "engine/save/save_store.h"
#include "game/common/message_names.h"
#include "game/common/ui_handles.h"
#include "game/economy/money_manager.h"
#include "game/economy/wealth_titles.h"

namespace game {
namespace {

constexpr int kStatsBadge = 5;
constexpr float kRefreshSeconds = 3.0f;

}  // namespace

StatsObjectScript::StatsObjectScript() {
    const auto& thresholds = WealthTitles::Thresholds();
    m_millionsNumbers.assign(thresholds.begin(), thresholds.end());
    for (const std::string_view title : WealthTitles::Titles()) m_moneyUnit.emplace_back(title);
}

// Titles are matched to thresholds by index, so a list of another length would pair them wrongly;
// on refusal the old list stays.
bool StatsObjectScript::SetWealthTitles(std::vector<std::string> titles) {
    if (titles.size() != WealthTitles::kCount) return false;
    m_moneyUnit = std::move(titles);
    return true;
}

std::string StatsObjectScript::GetStringForProfileName(double value) const {
    return WealthTitles::TitleOf(value, m_millionsNumbers, m_moneyUnit);
}

// For example, row 0 in a world named "Moon" reads "TotalMoney_Moon". Without a wallet the key
// ends in the bare "_".
std::string StatsObjectScript::RowKey(size_t row) const {
    const MoneyManager* wallet = getMoneyUnit.Get();
    const std::string base = row < namedata.size() ? namedata[row] : std::string();
    return base + "_" + (wallet ? wallet->worldName : std::string());
}

double StatsObjectScript::LifeTimeEarnings() const {
    const MoneyManager* wallet = getMoneyUnit.Get();
    return wallet ? wallet->lifeTimeEarnings : 0.0;
}

void StatsObjectScript::OnEnable() {
    // The title at enabling is the one already earned; only a change seen while running lights the badge.
    m_profileName = GetStringForProfileName(LifeTimeEarnings());
    StartRoutine(Refresh());
}

engine::Routine StatsObjectScript::Refresh() {
    while (true) {
        // The wait comes before the work, so the first refresh is 1.5 seconds after enabling and
        // the later ones about 3 seconds apart.
        co_await engine::WaitSeconds{m_timeRefresh};
        m_timeRefresh = kRefreshSeconds;
        RefreshOnce();
        co_await engine::NextFrame{};
    }
}

void StatsObjectScript::RefreshOnce() {
    const std::string title = GetStringForProfileName(LifeTimeEarnings());
    SetText(TextProfileMoneyName, title);
    SetText(TextProfileMoneyNamePort, title);
    if (title != m_profileName) {
        GetBus().Send(messages::OnTriggerMenuNotifyOn, engine::Payload(kStatsBadge));
        // Remembering the new title makes each change light the badge once instead of at every
        // refresh.
        m_profileName = title;
    }
    for (size_t row = 0; row < statsObj.size(); ++row) {
        FillRow(row, statsObj[row]);
        // The landscape list sets the number of rows; a shorter portrait list just leaves its
        // missing rows out.
        if (row < statsObjPort.size()) FillRow(row, statsObjPort[row]);
    }
}

void StatsObjectScript::FillRow(size_t row, const engine::Handle<engine::SceneObject>& handle) {
    engine::SceneObject* object = handle.Get();
    if (!object) return;
    SetText(object->Find("Text"), row < nameString.size() ? nameString[row] : std::string());
    const MoneyManager* wallet = getMoneyUnit.Get();
    const std::string kind = row < numType.size() ? numType[row] : std::string();
    const engine::SaveStore& store = GetStore();
    const std::string key = RowKey(row);
    const bool saved = store.Exists(key);
    std::string value;
    if (kind == "money") {
        // Both the entry and the wallet are needed, since the wallet does the formatting;
        // otherwise the row shows zero.
        value = saved && wallet ? "$" + wallet->GetStringForValue(store.Load(key, 0.0)) : "$0";
    } else if (kind == "number") {
        value = saved ? std::to_string(store.Load(key, int32_t{0})) : "0";
    } else if (kind == "double") {
        value = saved && wallet ? wallet->GetStringForValueNumbers(store.Load(key, 0.0)) : "0";
    } else {
        // An unknown or missing kind leaves the value text as it was, though the label is already
        // written.
        return;
    }
    SetText(object->Find("Black/Text"), value);
}

}  // namespace game
