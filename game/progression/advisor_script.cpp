/*
 * Works out which purchases the player can afford, shows them as advice and carries the accepted
 * one out over the message bus. OnShowTip computes five candidates, keeps them in m_advice and
 * fills either the single popup or one row per candidate. OnShowAdvisor then reveals whichever
 * fits, and OnUpgrade or OnUpgradeMultipler passes the stored choice to Carry. A cost of 0 stands
 * for no advice throughout. The Compute methods only read the saves, cards and wallet, so the
 * periodic OnCheckCanAdvise can run them without disturbing a tip on screen.
 */
#include "game/progression/advisor_script.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/device/culture.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/save_keys.h"
#include "game/common/ui_handles.h"
#include "game/economy/generator_messages.h"
#include "game/economy/generator_script.h"
#include "game/economy/main_generator_script.h"
#include "game/economy/manager_btn_script.h"
#include "game/economy/money_manager.h"
#include "game/progression/adviser_checker.h"
#include "game/progression/gold_up_grade_script.h"
#include "game/progression/unlock_sript.h"
#include "game/services/ad_manager_script.h"

namespace game {
namespace {

namespace rules = advisor_rules;
constexpr double kOfflinePrice = 10.0;
constexpr double kGoldBoost = 5.0;
// Numbers that Click sends with PopButton: the ordinary click, and the one Carry uses when the
// diamonds no longer suffice.
constexpr int kClick = 1;
constexpr int kRefused = 2;

void ShowAll(const std::vector<engine::Handle<engine::SceneObject>>& copies, bool shown) {
    for (const auto& copy : copies) SetActive(copy, shown);
}

// Depth first: the object's own text wins, then the first one found among its children in order.
// Null in gives null out, so a path that finds nothing can be passed straight in.
engine::Text* TextIn(engine::SceneObject* object) {
    if (!object) return nullptr;
    if (auto* text = object->GetComponent<engine::Text>()) return text;
    for (const auto& child : object->children()) {
        if (auto* text = TextIn(child.get())) return text;
    }
    return nullptr;
}

void SetTextAt(engine::SceneObject* root, std::string_view path, const std::string& value) {
    if (engine::Text* text = TextIn(root ? root->Find(path) : nullptr)) text->SetText(value);
}

}  // namespace

void AdvisorScript::OnEnable() {
    // The codes index nearly everything below: position i also picks the card, the tracker and the
    // manager price. With no codes the three cash kinds find nothing.
    if (const MainGeneratorScript* generators = mainGen.Get()) {
        nameGen = generators->genNames_Code;
        nameGenString = generators->genNamesString;
    }
    ShowAll(landScapeAdvisor, false);
    ShowAll(NoAdVisorAvailble, false);
    if (ActiveMultiplerAdvise) {
        ShowAll(multiplierAdvise, false);
        const engine::Handle<AdvisorScript> self = GetHandle<AdvisorScript>();
        for (const auto* rows : {&adviseOkaybtn, &adviseOkaybtn_Port}) {
            for (size_t i = 0; i < rows->size(); ++i) {
                SetActive((*rows)[i], false);
                engine::SceneObject* row = (*rows)[i].Get();
                engine::SceneObject* hire = row ? row->Find("HireBtn") : nullptr;
                auto* button = hire ? hire->GetComponent<engine::Button>() : nullptr;
                if (!button) continue;
                // Row i carries word i, which OnUpgradeMultipler later matches back to
                // m_advice[i]. The bound keeps a sixth row from reading past the five words.
                const std::string word = i < 5 ? kWords[i] : "";
                // This runs on every enable, so without clearing first one click would carry the
                // advice several times.
                button->onClick().RemoveAllListeners();
                // The listener holds a handle instead of `this`, so a click after the advisor is
                // gone does nothing.
                button->onClick().AddListener([self, word] {
                    if (AdvisorScript* advisor = self.Get()) advisor->OnUpgradeMultipler(word);
                });
            }
        }
    }
    Listen(messages::OnShowAdvisor, &AdvisorScript::OnShowAdvisor);
    Listen(messages::OnAdUpdate, &AdvisorScript::OnAdUpdate);
}

// ---- What the world offers -------------------------------------------------------------------

GeneratorScript* AdvisorScript::CardAt(size_t i) const {
    // The row is looked up again on each call while the handle is empty, because a const method
    // doesn't store it. Its children must stand in the order of nameGen, or a card would be judged
    // under another one's code.
    engine::SceneObject* row = generatorRow.Get();
    if (!row) row = FindObject(object_paths::GeneratorsLandScape);
    engine::SceneObject* child = row ? row->Child(i) : nullptr;
    return child ? child->GetComponent<GeneratorScript>() : nullptr;
}

const ManagerBtnScript* AdvisorScript::Managers() const {
    if (const ManagerBtnScript* m = hireManager.Get()) return m;
    engine::SceneObject* object = FindObject(object_paths::HireManager);
    return object ? object->GetComponent<ManagerBtnScript>() : nullptr;
}

size_t AdvisorScript::Generators() const { return nameGen.size(); }

// A missing wallet reads as 0, so nothing with a price above 0 is affordable.
double AdvisorScript::Cash() const {
    const MoneyManager* wallet = MoneyManager_.Get();
    return wallet ? wallet->totalMoney : 0.0;
}

double AdvisorScript::Diamonds() const {
    const MoneyManager* wallet = MoneyManager_.Get();
    return wallet ? wallet->TotalGold : 0.0;
}

// Looks for the unlocked card with the fewest levels to its next milestone, among those whose
// whole way there is affordable. Price does not rank them: a card 3 levels away beats a cheaper
// one 7 away, and a tie keeps the earlier card.
AdvisorScript::Advice AdvisorScript::ComputeUpgrade() const {
    const engine::SaveStore& store = GetStore();
    const double cash = Cash();
    Advice best;
    int32_t fewest = 0;
    int32_t bestTarget = 0;
    bool found = false;
    size_t winner = 0;
    for (size_t i = 0; i < Generators(); ++i) {
        const std::string& code = nameGen[i];
        const GeneratorScript* card = CardAt(i);
        const UnlockSript* tracker = i < genUnlocks_Levels.size() ? genUnlocks_Levels[i].Get() : nullptr;
        if (!card || !tracker || !store.Exists(save_keys::GeneratorFile(code)) || tracker->OnDoneUnlock) continue;
        const int32_t k = store.Load(save_keys::GeneratorEntry(code, save_keys::tags::Unlocked), int32_t{0});
        // An index past its list names no milestone: no candidate.
        if (k < 0 || static_cast<size_t>(k) >= tracker->numLevels.size()) continue;
        const int32_t level = card->levelItem;
        const int32_t target = tracker->numLevels[static_cast<size_t>(k)];
        // upgradeAmount serves as the price at level 0. From level 24 to a target of 25 the sum
        // has one term, upgradeAmount * (1 + percentIncrease)^24.
        const double cost = target > level ? rules::LevelCost(card->upgradeAmount, card->percentIncrease, level, target) : 0.0;
        // Cards at level 0 belong to ComputeUnlock, so one card is not offered under both kinds.
        if (level <= 0 || cash - cost < 0.0) continue;
        if (!found || target - level < fewest) {
            found = true;
            fewest = target - level;
            bestTarget = target;
            winner = i;
            best.cost = cost;
        }
    }
    if (!found) return {};
    const UnlockSript* tracker = genUnlocks_Levels[winner].Get();
    // The display names may be fewer than the codes; the code then stands in for the name.
    const std::string name = winner < nameGenString.size() ? nameGenString[winner] : nameGen[winner];
    const std::string reward = tracker ? tracker->OnGetReward() : "";
    const MoneyManager* wallet = MoneyManager_.Get();
    best.target = nameGen[winner];
    // The meaning of number depends on the kind: levels to buy here, 1 for an unlock, the card's
    // index for a hire and the list row for chips. Carry sends it on accordingly.
    best.number = fewest;
    best.text = "Upgrade your " + name + " to Level " + std::to_string(bestTarget) + " and you get " + reward;
    best.button = "UPGRADE";
    best.row = {"Upgrade " + name + " to Level " + std::to_string(bestTarget),
                "$" + (wallet ? wallet->GetStringForValue(best.cost) : std::string()), reward};
    return best;
}

AdvisorScript::Advice AdvisorScript::ComputeUnlock() const {
    const engine::SaveStore& store = GetStore();
    const double cash = Cash();
    Advice best;
    bool found = false;
    size_t winner = 0;
    for (size_t i = 0; i < Generators(); ++i) {
        const GeneratorScript* card = CardAt(i);
        if (!card || !store.Exists(save_keys::GeneratorFile(nameGen[i])) || card->levelItem != 0) continue;
        const double price = card->upgradeAmount;
        // Keeps the cheapest affordable card. Since an equal price is skipped too, the first of
        // two equals stays.
        if (cash < price || (found && price >= best.cost)) continue;
        found = true;
        winner = i;
        best.cost = price;
    }
    if (!found) return {};
    const std::string name = winner < nameGenString.size() ? nameGenString[winner] : nameGen[winner];
    const MoneyManager* wallet = MoneyManager_.Get();
    best.target = nameGen[winner];
    best.number = 1.0;
    best.text = "Unlock " + name + " and earn more";
    best.button = "UPGRADE";
    best.row = {best.text, "$" + (wallet ? wallet->GetStringForValue(best.cost) : std::string()), ""};
    return best;
}

AdvisorScript::Advice AdvisorScript::ComputeHireManager() const {
    const engine::SaveStore& store = GetStore();
    const ManagerBtnScript* managers = Managers();
    if (!managers) return {};
    const double cash = Cash();
    Advice best;
    bool found = false;
    size_t winner = 0;
    // Manager prices run parallel to the codes, so the shorter list ends the search.
    for (size_t i = 0; i < Generators() && i < managers->AmountManager.size(); ++i) {
        const GeneratorScript* card = CardAt(i);
        // Only a card that is already unlocked and has no manager yet qualifies.
        if (!card || !store.Exists(save_keys::GeneratorFile(nameGen[i])) || card->levelItem <= 0 || card->hasManagerGen) continue;
        const double price = managers->AmountManager[i];
        if (cash < price || (found && price >= best.cost)) continue;
        found = true;
        winner = i;
        best.cost = price;
    }
    if (!found) return {};
    const std::string name = winner < nameGenString.size() ? nameGenString[winner] : nameGen[winner];
    const std::string manager = winner < managers->nameManagerString.size() ? managers->nameManagerString[winner] : "";
    const MoneyManager* wallet = MoneyManager_.Get();
    best.target = nameGen[winner];
    best.number = static_cast<double>(winner);
    best.text = "Hire " + manager + " to manage " + name;
    best.button = "HIRE";
    best.row = {name, "$" + (wallet ? wallet->GetStringForValue(best.cost) : std::string()), "Hire " + manager};
    return best;
}

AdvisorScript::Advice AdvisorScript::ComputeOffline() const {
    // Having the price is the whole test here. Target and number stay at their defaults, because
    // Carry needs neither for this kind.
    if (Diamonds() < kOfflinePrice) return {};
    Advice a;
    a.cost = kOfflinePrice;
    a.text = "Would you like to increase your offline multiplier to x5 for 10 Diamond?";
    a.button = "10 Diamond";
    a.row = {"Increase your offline multiplier to x5", "10 Diamond", ""};
    return a;
}

AdvisorScript::Advice AdvisorScript::ComputeChips() const {
    const GoldUpGradeScript* list = GoldUpgrade.Get();
    if (!list) return {};
    const double diamonds = Diamonds();
    // A row needs an entry in all four lists. Bounding by the shortest makes the winner a valid
    // index in each of them below.
    const size_t rows = std::min(
        {list->nameString.size(), list->upgradeCost.size(), list->nameUpgradeString.size(), list->nameUpgradeStringDiscript.size()});
    Advice best;
    bool found = false;
    size_t winner = 0;
    for (size_t i = 0; i < rows; ++i) {
        const std::string& word = list->nameString[i];
        // Only these two sorts of row are advised; any other is passed over, however cheap.
        if (word != GoldUpGradeScript::kMultiplier && word != GoldUpGradeScript::kTimeWarp) continue;
        const double price = list->upgradeCost[i];
        if (diamonds < price || (found && price >= best.cost)) continue;
        found = true;
        winner = i;
        best.cost = price;
    }
    if (!found) return {};
    const std::string price = engine::FormatNumber(best.cost, "G", GetDevice().culture()) + " Diamond";
    best.number = static_cast<double>(winner);
    best.text = "Upgrade " + list->nameUpgradeString[winner] + ", " + list->nameUpgradeStringDiscript[winner];
    best.button = price;
    best.row = {list->nameUpgradeString[winner], price, list->nameUpgradeStringDiscript[winner]};
    return best;
}

std::array<AdvisorScript::Advice, 5> AdvisorScript::ComputeAll() const {
    // The order is fixed by its users: index k goes with kWords[k], row k and advisor_rules kind k
    // + 1. Reordering would show one advice and carry out another.
    return {ComputeUpgrade(), ComputeUnlock(), ComputeHireManager(), ComputeOffline(), ComputeChips()};
}

bool AdvisorScript::OnCheckCanAdvise() const {
    const auto all = ComputeAll();
    return std::any_of(all.begin(), all.end(), [](const Advice& a) { return a.cost != 0.0; });
}

// ---- The tip ---------------------------------------------------------------------------------

void AdvisorScript::Click(int clip) { GetBus().Send(messages::PopButton, engine::Payload(clip)); }

// Takes the kind counted from 1, unlike ShowRow, so None must not reach it: the index would be -1.
// Besides the texts it stores the three fields that OnUpgrade carries out later.
void AdvisorScript::Present(int kind, const Advice& advice) {
    typeUpgrade = kWords[kind - 1];
    genStringToUpgrade = advice.target;
    numberOfUpgrade = advice.number;
    for (const auto& text : textMessage) SetText(text, advice.text);
    for (const auto& popup : landScapeAdvisor) SetTextAt(popup.Get(), "Advisor/okaybtn", advice.button);
}

// Counts kinds from 0 and fills the landscape and portrait copies alike. A null advice hides the
// row, which clears what an earlier tip left there.
void AdvisorScript::ShowRow(size_t kind, const Advice* advice) {
    for (const auto* rows : {&adviseOkaybtn, &adviseOkaybtn_Port}) {
        if (kind >= rows->size()) continue;
        SetActive((*rows)[kind], advice != nullptr);
        if (!advice) continue;
        engine::SceneObject* row = (*rows)[kind].Get();
        SetTextAt(row, "Black/Text01", advice->row[0]);
        SetTextAt(row, "Black/Text02", advice->row[1]);
        SetTextAt(row, "Black/Text03", advice->row[2]);
        SetTextAt(row, "HireBtn", advice->button);
    }
}

void AdvisorScript::OnShowTip() {
    Click(kClick);
    AdviserChecker* blink = checker.Get();
    if (!blink && gameObject().GetComponent<AdviserChecker>()) blink = gameObject().GetComponent<AdviserChecker>();
    // Opening the tip stops the blinking, but only until the checker's next test finds advice
    // again.
    if (blink) blink->hasAdvise = false;
    numAdvice = 0;
    // The rows' clicks read this stored set, so what gets carried out is what was shown, even if
    // the cash has changed meanwhile.
    m_advice = ComputeAll();
    if (!ActiveMultiplerAdvise) {
        const std::array<double, 5> costs{m_advice[0].cost, m_advice[1].cost, m_advice[2].cost, m_advice[3].cost, m_advice[4].cost};
        const int kind = rules::ChoosePopupKind(costs);
        if (kind == rules::None) {
            // Returns before the tip is shown; the fields from the last Present stay as they were.
            ShowAll(NoAdVisorAvailble, true);
            return;
        }
        Present(kind, m_advice[static_cast<size_t>(kind - 1)]);
    } else {
        int last = 0;
        for (size_t k = 0; k < m_advice.size(); ++k) {
            const bool has = m_advice[k].cost != 0.0;
            ShowRow(k, has ? &m_advice[k] : nullptr);
            if (has) {
                ++numAdvice;
                // Kept counted from 1, so 0 can mean that no kind had a cost. If kinds 2 and 5
                // have one, numAdvice is 2 and Present gets 5.
                last = static_cast<int>(k) + 1;
            }
        }
        if (last == 0) {
            ShowAll(NoAdVisorAvailble, true);
            return;
        }
        Present(last, m_advice[static_cast<size_t>(last - 1)]);
    }
    // Sets the watch button first, so the tip doesn't appear with the ad state of an earlier
    // showing.
    OnAdUpdate();
    ShowAll(tipPop, true);
}

// Runs from OnShowTip and from the bus, so the button follows the ads while the tip is open. It
// expects "okaybtn" under the first child of each popup and skips a popup without it. With no ad
// manager found, ads count as unavailable.
void AdvisorScript::OnAdUpdate() {
    const AdManagerScript* ads = adManager.Get();
    if (!ads) {
        engine::SceneObject* object = FindObject(object_paths::AdManager);
        ads = object ? object->GetComponent<AdManagerScript>() : nullptr;
    }
    const bool available = ads && ads->ifHasAdsAvailable;
    for (const auto& popup : tipPop) {
        engine::SceneObject* root = popup.Get();
        engine::SceneObject* first = root ? root->Child(0) : nullptr;
        engine::SceneObject* watch = first ? first->Find("okaybtn") : nullptr;
        if (!watch) continue;
        if (auto* button = watch->GetComponent<engine::Button>()) button->SetInteractable(available);
        if (engine::Text* text = TextIn(watch)) text->SetText(available ? "Watch" : "No Ads Available");
    }
}

void AdvisorScript::OnShowAdvisor() {
    // A single advice goes to the plain popup even in rows mode, which works because OnShowTip has
    // already filled that popup through Present.
    if (ActiveMultiplerAdvise && numAdvice >= 2) {
        ShowAll(multiplierAdvise, true);
    } else {
        ShowAll(landScapeAdvisor, true);
    }
}

// Turns a kind's word into its bus message. The first two go to the one card named by target; the
// others ignore target. Each branch that sends something ends in OnCloseAdviser.
void AdvisorScript::Carry(const std::string& word, const std::string& target, double number) {
    engine::MessageBus& bus = GetBus();
    if (word == kWords[0]) {
        bus.Send(generator_messages::ForCode(generator_messages::OnAdvisorUpgrade, target), engine::Payload(number));
    } else if (word == kWords[1]) {
        bus.Send(generator_messages::ForCode(generator_messages::OnAdvisorUnlock, target), engine::Payload(1.0));
    } else if (word == kWords[2]) {
        bus.Send(messages::OnHiremanagerFromAdvisor, engine::Payload(static_cast<int>(number)));
    } else if (word == kWords[3]) {
        // The diamonds may have gone since the tip: the wallet would go below 0.
        if (Diamonds() < kOfflinePrice) {
            Click(kRefused);
            // Leaves the popup open, since the closing call below is not reached.
            return;
        }
        bus.Send(messages::OnBoostWithGold, engine::Payload(kGoldBoost));
        bus.Send(messages::OnDicrementGold, engine::Payload(kOfflinePrice));
    } else if (word == kWords[4]) {
        bus.Send(messages::OnUpgradeAdviser, engine::Payload(static_cast<int>(number)));
    } else {
        return;
    }
    OnCloseAdviser();
}

void AdvisorScript::OnUpgrade() { Carry(typeUpgrade, genStringToUpgrade, numberOfUpgrade); }

void AdvisorScript::OnUpgradeMultipler(const std::string& word) {
    Click(kClick);
    for (size_t k = 0; k < 5; ++k) {
        // Uses the advice from the last OnShowTip; a word that matches no kind does nothing beyond
        // the click.
        if (word == kWords[k]) Carry(word, m_advice[k].target, m_advice[k].number);
    }
}

void AdvisorScript::OnCloseAdviser() {
    Click(kClick);
    ShowAll(landScapeAdvisor, false);
    if (ActiveMultiplerAdvise) ShowAll(multiplierAdvise, false);
}

void AdvisorScript::OnCloseNoAdviserAvailable() {
    Click(kClick);
    ShowAll(NoAdVisorAvailble, false);
}

// Hides the tip alone. The stored advice survives, so OnShowAdvisor can still open the popup or
// rows filled for it.
void AdvisorScript::OnCloseTipPopup() { ShowAll(tipPop, false); }

}  // namespace game
