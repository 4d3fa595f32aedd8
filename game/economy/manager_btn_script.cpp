/*
 * Runs a hiring screen with two lists of rows, managers paid in cash and accountants paid in
 * investors, each with a landscape object and perhaps a portrait copy. Enabling loads the saved
 * tallies, names the rows, binds their buttons once and starts two routines: one fills the rows
 * after a delay, the other keeps recolouring them by what the balances allow. A purchase tests the
 * balance, then announces cost and hire on the bus without writing wallet, ledger or card.
 * Ownership is read back from the card or, for two special codes, the save store.
 */
#include "game/economy/manager_btn_script.h"

#include "engine/core/log.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/message_names.h"
#include "game/common/save_keys.h"
#include "game/common/ui_handles.h"
#include "game/economy/generator_messages.h"
#include "game/economy/generator_script.h"
#include "game/economy/main_generator_script.h"
#include "game/economy/money_manager.h"
#include "game/progression/investor_manager.h"

namespace game {
namespace {

constexpr const char* kTotalManagers = "TotalManagers_";
constexpr const char* kTotalManagersAngel = "TotalManagersAngel_";
constexpr const char* kQuickBuyUnlock = "OnShowQuickBuyUpgrades_";
constexpr const char* kEzBuyUnlock = "OnShowEzBuyUpgrades_";

constexpr std::string_view kOnHiremanagerFromAdvisor = "OnHiremanagerFromAdvisor";

constexpr int kManagersDot = 1;
constexpr int kClickSound = 1;
constexpr int kRefusedSound = 2;
constexpr int kTutorialManagers = 3;
constexpr int kTutorialBuyMode = 8;
constexpr size_t kAccountantIcons = 10;      // accountant row k's icon is entry k + 10
constexpr size_t kSpecialAllIcon = 10;       // "Investor" and "All"
constexpr size_t kSpecialQuickBuyIcon = 12;  // "QuickBuy"
constexpr float kSetupDelay = 1.0f;          // the cards have loaded their records by then
// The poll waits this long once and then kPollSeconds before each pass, so the first pass comes
// about 2 s after enabling (1.5 + 0.5), when set-up at 1 s has filled the rows.
constexpr float kPollStartDelay = 1.5f;
constexpr float kPollSeconds = 0.5f;
constexpr engine::Color kLabelGrey{0.5f, 0.5f, 0.5f, 1.0f};

// Gives null when either the child path or the component is missing, so a row built without one of
// its parts is skipped rather than dereferenced.
template <class T>
T* ComponentAt(engine::SceneObject& root, const char* path) {
    engine::SceneObject* object = root.Find(path);
    return object ? object->GetComponent<T>() : nullptr;
}

// The scene's lists may differ in length; an index past the end gives null and the caller puts an
// empty string in its place.
template <class V>
const typename V::value_type* At(const V& list, size_t index) {
    return index < list.size() ? &list[index] : nullptr;
}

}  // namespace

std::vector<std::string> ManagerBtnScript::DefaultAccountantNames() {
    return {"Ronald McDollar",  "Colonel Sandbags", "Wendy Thomasson", "Jack N. Box",    "Cpt Janeway Krunch",
            "Tony the Tigress", "P.J. Fries",       "Gus Pollos",      "Chef Boyardeez", "Gladys Caroline"};
}

std::vector<double> ManagerBtnScript::DefaultAccountantPrices() { return {10.0, 100.0, 1000.0, 9999.0, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10}; }

const std::string& ManagerBtnScript::World() const {
    // The method returns a reference, so the fallback name has to outlive the call.
    static const std::string none;
    const MoneyManager* wallet = MoneyManagerObj.Get();
    return wallet ? wallet->worldName : none;
}

bool ManagerBtnScript::EventWorld() const {
    const MoneyManager* wallet = MoneyManagerObj.Get();
    return wallet && wallet->sEventRoom;
}

// Counts display names, not card objects; CardCount counts the objects in the scene, and the two
// need not agree.
size_t ManagerBtnScript::GeneratorCount() const {
    const MainGeneratorScript* catalogue = mainGen.Get();
    return catalogue ? catalogue->genNamesString.size() : 0;
}

size_t ManagerBtnScript::CardCount() const {
    const MainGeneratorScript* catalogue = mainGen.Get();
    engine::SceneObject* cards = catalogue ? catalogue->gameObject().Child(size_t{0}) : nullptr;
    return cards ? cards->childCount() : 0;
}

// The cards are the children of the catalogue object's first child, in order. Null comes back if a
// link in that chain or the card's component is missing, so callers test the result.
GeneratorScript* ManagerBtnScript::Card(size_t index) const {
    const MainGeneratorScript* catalogue = mainGen.Get();
    engine::SceneObject* cards = catalogue ? catalogue->gameObject().Child(size_t{0}) : nullptr;
    engine::SceneObject* card = cards ? cards->Child(index) : nullptr;
    return card ? card->GetComponent<GeneratorScript>() : nullptr;
}

GeneratorScript* ManagerBtnScript::AccountantCard(size_t row) const {
    const size_t n = GeneratorCount();
    // The test comes first because n - 1 - row is unsigned and would wrap. With 10 names, row 0
    // gives card 9, row 9 gives card 0 and row 10 gives none.
    return row < n ? Card(n - 1 - row) : nullptr;
}

bool ManagerBtnScript::IsSpecial(size_t row) const {
    const std::string* code = At(nameStringAngel, row);
    return code && (*code == kQuickBuy || *code == kEzBuy);
}

// Call this only for a row inside nameStringAngel that IsSpecial accepts: the index is not
// checked, and a code other than QuickBuy gets the EzBuy key.
std::string ManagerBtnScript::UnlockKey(size_t row) const {
    const std::string& code = nameStringAngel[row];
    return save_keys::PerWorld(code == kQuickBuy ? kQuickBuyUnlock : kEzBuyUnlock, World());
}

// Special rows have no card to ask, so the mere existence of their key marks them as bought. For
// other rows the card's own flag decides, and a missing card reads as not owned.
bool ManagerBtnScript::AccountantOwned(size_t row) const {
    if (IsSpecial(row)) return GetStore().Exists(UnlockKey(row));
    const GeneratorScript* card = AccountantCard(row);
    return card && card->hasAccountantGen;
}

// A missing key is created with 0, so afterwards the field and the store agree and a value set in
// the scene does not survive.
void ManagerBtnScript::LoadCount(const std::string& key, int32_t& count) {
    engine::SaveStore& store = GetStore();
    if (store.Exists(key)) {
        count = store.Load(key, int32_t{0});
    } else {
        count = 0;
        store.Save(key, count);
    }
}

void ManagerBtnScript::OnEnable() {
    const MainGeneratorScript* catalogue = mainGen.Get();
    const std::vector<std::string> codes = catalogue ? catalogue->genNames_Code : std::vector<std::string>{};
    const std::vector<std::string> names = catalogue ? catalogue->genNamesString : std::vector<std::string>{};
    const size_t n = names.size();
    nameString = codes;

    // Rows past the cards keep the scene's own descriptions.
    const std::vector<std::string> sceneDescriptions = nameManagerStringDiscriptAngel;
    const size_t angelRows = ManagerObjAngel.size();
    // This wipes the member list, which is why the scene's texts were copied first. With 8 names
    // and 11 rows, entries 0 to 7 start empty and 8 to 10 get the scene's text back.
    nameManagerStringDiscriptAngel.assign(std::max<size_t>(10, angelRows), std::string());
    for (size_t k = n; k < sceneDescriptions.size() && k < nameManagerStringDiscriptAngel.size(); ++k) {
        nameManagerStringDiscriptAngel[k] = sceneDescriptions[k];
    }

    LoadCount(save_keys::PerWorld(kTotalManagers, World()), numManager);
    LoadCount(save_keys::PerWorld(kTotalManagersAngel, World()), numManagerAngel);

    // Only ever grows the list, so writing entry k below stays in range and longer scene lists
    // keep their tail.
    nameManagerStringDiscript.resize(std::max(nameManagerStringDiscript.size(), ManagerObj.size()));
    for (size_t k = 0; k < ManagerObj.size(); ++k) {
        // Enabling can happen more than once while the button listeners stay attached; binding
        // again would make one tap call the purchase twice.
        if (!m_bound) {
            BindRow(ManagerObj[k], false, static_cast<int>(k));
            if (k < ManagerObjPort.size()) BindRow(ManagerObjPort[k], false, static_cast<int>(k));
        }
        if (k < n) nameManagerStringDiscript[k] = "Manage " + names[k];
    }
    nameStringAngel.resize(std::max(nameStringAngel.size(), angelRows));
    for (size_t k = 0; k < angelRows; ++k) {
        if (!m_bound) {
            BindRow(ManagerObjAngel[k], true, static_cast<int>(k));
            if (k < ManagerObjPortAngel.size()) BindRow(ManagerObjPortAngel[k], true, static_cast<int>(k));
        }
        // Codes and names are separate lists, so the mirrored index is tested against the codes as
        // well; a row that fails keeps the code it had.
        if (k < n && n - 1 - k < codes.size()) {
            const size_t g = n - 1 - k;
            nameStringAngel[k] = codes[g];
            nameManagerStringDiscriptAngel[k] = names[g] + " 10% Cheaper";
        }
    }
    m_bound = true;

    // Must be set before the poll first wakes, because its loop runs only while this is true.
    hasStart = true;
    StartRoutine(OnSetupManager());
    StartRoutine(CheckBuyManager());

    Listen(messages::OnResetTotalMoney, &ManagerBtnScript::OnResetTotalMoney);
    // The advisor's offer carries a manager row index and goes through the same checks and payment
    // as a tap on the row.
    Listen(kOnHiremanagerFromAdvisor, &ManagerBtnScript::OnBuyManager);
}

void ManagerBtnScript::OnDisable() { hasStart = false; }

void ManagerBtnScript::BindRow(const engine::Handle<engine::SceneObject>& row, bool accountant, int index) {
    engine::SceneObject* object = row.Get();
    engine::Button* button = object ? ComponentAt<engine::Button>(*object, "HireBtn") : nullptr;
    if (!button) return;
    // The listener keeps a handle and resolves it on each tap, so a button that outlives this
    // component does nothing instead of using a dangling pointer.
    const auto self = GetHandle<ManagerBtnScript>();
    button->onClick().AddListener([self, accountant, index] {
        ManagerBtnScript* screen = self.Get();
        if (!screen) return;
        if (accountant) {
            screen->OnBuyManageraAngel(index);
        } else {
            screen->OnBuyManager(index);
        }
    });
}

void ManagerBtnScript::ShowRow(const engine::Handle<engine::SceneObject>& landscape, const engine::Handle<engine::SceneObject>& portrait,
                               bool shown) {
    SetActive(landscape, shown);
    SetActive(portrait, shown);
}

// The child paths are a contract with the scene's row layout. A missing child is skipped, but an
// empty string is still written and replaces the text that was there.
void ManagerBtnScript::FillRow(const engine::Handle<engine::SceneObject>& row, const std::string& icon, const std::string& name,
                               const std::string& price, const std::string& description) {
    engine::SceneObject* object = row.Get();
    if (!object) return;
    if (auto* image = ComponentAt<engine::Image>(*object, "Icon/Icon")) image->SetSprite(icon);
    if (auto* text = ComponentAt<engine::Text>(*object, "Black/Text01")) text->SetText(name);
    if (auto* text = ComponentAt<engine::Text>(*object, "Black/Text02")) text->SetText(price);
    if (auto* text = ComponentAt<engine::Text>(*object, "Black/Text03")) text->SetText(description);
}

// Started on enabling and again after a reset. The wait lets the cards settle first, since row
// visibility comes from their hired flags.
engine::Routine ManagerBtnScript::OnSetupManager() {
    co_await engine::WaitSeconds{kSetupDelay};
    const MoneyManager* wallet = MoneyManagerObj.Get();
    const std::string none;
    for (size_t k = 0; k < ManagerObj.size() && k < CardCount(); ++k) {
        const GeneratorScript* card = Card(k);
        // When the portrait list is shorter, an empty handle stands in and FillRow returns without
        // drawing.
        const engine::Handle<engine::SceneObject> portrait =
            k < ManagerObjPort.size() ? ManagerObjPort[k] : engine::Handle<engine::SceneObject>();
        // A row with no card component stays visible; only a card that reports a manager hides it.
        ShowRow(ManagerObj[k], portrait, !(card && card->hasManagerGen));
        const std::string price = wallet && k < AmountManager.size() ? "$" + wallet->GetStringForValue(AmountManager[k]) : none;
        const std::string* icon = At(mangerIcon, k);
        const std::string* name = At(nameManagerString, k);
        const std::string* description = At(nameManagerStringDiscript, k);
        FillRow(ManagerObj[k], icon ? *icon : none, name ? *name : none, price, description ? *description : none);
        FillRow(portrait, icon ? *icon : none, name ? *name : none, price, description ? *description : none);
    }
    for (size_t k = 0; k < ManagerObjAngel.size(); ++k) {
        const engine::Handle<engine::SceneObject> portrait =
            k < ManagerObjPortAngel.size() ? ManagerObjPortAngel[k] : engine::Handle<engine::SceneObject>();
        // A special row whose unlock is already saved is not offered a second time.
        ShowRow(ManagerObjAngel[k], portrait, !AccountantOwned(k) && !EventWorld());
        // In range because OnEnable grew nameStringAngel to at least the number of accountant
        // rows.
        const std::string& code = nameStringAngel[k];
        // Row 3 normally takes icon 13 (3 + 10). "Investor" and "All" take 10 and "QuickBuy" takes
        // 12 wherever they stand, while "EzBuy" follows the normal rule, so row 11 would take 21.
        const size_t iconIndex = code == "Investor" || code == "All" ? kSpecialAllIcon
                                 : code == kQuickBuy                 ? kSpecialQuickBuyIcon
                                                                     : k + kAccountantIcons;
        const std::string* icon = At(mangerIcon, iconIndex);
        const std::string* name = At(nameManagerStringAngel, k);
        const std::string price =
            wallet && k < AmountManagerAngel3.size() ? wallet->GetStringForValueNumbers(AmountManagerAngel3[k]) + " Godfather" : none;
        const std::string* description = At(nameManagerStringDiscriptAngel, k);
        FillRow(ManagerObjAngel[k], icon ? *icon : none, name ? *name : none, price, description ? *description : none);
        FillRow(portrait, icon ? *icon : none, name ? *name : none, price, description ? *description : none);
    }
}

bool ManagerBtnScript::Colour(const engine::Handle<engine::SceneObject>& row, Affordable affordable) {
    engine::SceneObject* object = row.Get();
    if (!object) return false;
    auto* image = ComponentAt<engine::Image>(*object, "HireBtn");
    // The button's present colour serves as the memory of the last pass, so this must be read
    // before SetColor below. A row reports the turn once and not again until it has been greyed;
    // hidden rows never report. It relies on availColor and notavailColor being different.
    const bool turned = affordable == Affordable::Yes && object->activeSelf() && image && image->color() == notavailColor;
    if (image) image->SetColor(affordable == Affordable::Yes ? availColor : notavailColor);
    if (auto* label = ComponentAt<engine::Text>(*object, "HireBtn/Text01")) {
        label->SetColor(affordable == Affordable::Yes ? engine::Color::White() : kLabelGrey);
    }
    return turned;
}

// Each pass tests both balances afresh, recolours the rows and keeps the menu dot in step. A pass
// comes every half second plus one frame.
engine::Routine ManagerBtnScript::CheckBuyManager() {
    co_await engine::WaitSeconds{kPollStartDelay};
    while (hasStart) {
        co_await engine::WaitSeconds{kPollSeconds};
        const MoneyManager* wallet = MoneyManagerObj.Get();
        const double cash = wallet ? wallet->totalMoney : 0.0;
        bool anything = false;
        for (size_t k = 0; k < ManagerObj.size(); ++k) {
            const GeneratorScript* card = Card(k);
            // A hired manager counts as not affordable, so it neither lights the dot nor asks for
            // the tutorial.
            const bool affordable = k < AmountManager.size() && cash >= AmountManager[k] && !(card && card->hasManagerGen);
            const auto state = affordable ? Affordable::Yes : Affordable::No;
            // Only the landscape copy's result is used; taking the portrait's as well would send
            // the notification twice for one row.
            const bool turned = Colour(ManagerObj[k], state);
            if (k < ManagerObjPort.size()) Colour(ManagerObjPort[k], state);
            if (turned) GetBus().Send(messages::OnTriggerMenuNotifyOn, engine::Payload(kManagersDot));
            if (affordable) {
                // While tutorialbool is false this goes out for each affordable manager on each
                // pass, so receivers must expect repeats.
                if (!tutorialbool) OnShowTutorial();
                anything = true;
            }
        }
        // Event worlds hide the accountant rows, so these are not coloured there and cannot hold
        // the dot on.
        if (!EventWorld()) {
            const InvestorManager* ledger = investorManagerObj.Get();
            const double balance = ledger ? ledger->TotalAngel : 0.0;
            for (size_t k = 0; k < ManagerObjAngel.size(); ++k) {
                const bool affordable = k < AmountManagerAngel3.size() && balance >= AmountManagerAngel3[k] && !AccountantOwned(k);
                const auto state = affordable ? Affordable::Yes : Affordable::No;
                const bool turned = Colour(ManagerObjAngel[k], state);
                if (k < ManagerObjPortAngel.size()) Colour(ManagerObjPortAngel[k], state);
                if (turned) GetBus().Send(messages::OnTriggerMenuNotifyOn, engine::Payload(kManagersDot));
                anything = anything || affordable;
            }
        }
        // Turning on is sent only at the moment a row becomes affordable, but turning off is
        // repeated on each pass that finds nothing to buy.
        if (!anything) GetBus().Send(messages::OnTriggerMenuNotifyOff, engine::Payload(kManagersDot));
        co_await engine::NextFrame{};
    }
}

void ManagerBtnScript::OnShowTutorial() { GetBus().Send(messages::OnShowTutorial, engine::Payload(kTutorialManagers)); }

void ManagerBtnScript::OnBuyManager(int numbtn) {
    // Both lists are indexed further down, the price list for the cost and nameString for the
    // message to the card, so the row must lie within both.
    if (numbtn < 0 || static_cast<size_t>(numbtn) >= AmountManager.size() || static_cast<size_t>(numbtn) >= nameString.size()) {
        engine::Log::Warning("no manager row " + std::to_string(numbtn));
        return;
    }
    const size_t k = static_cast<size_t>(numbtn);
    const MoneyManager* wallet = MoneyManagerObj.Get();
    const GeneratorScript* card = Card(k);
    // A manager already at work (an advisor's late offer, a second tap) is not paid again.
    const bool hired = card && card->hasManagerGen;
    // The wallet applies a cost without a floor, so this is the test that keeps cash from going
    // negative. An exact match passes: 1000 in cash against a price of 1000 leaves 0. Written as a
    // negated >=, it also refuses a NaN result.
    if (!wallet || hired || !(wallet->totalMoney - AmountManager[k] >= 0.0)) {
        GetBus().Send(messages::PopButton, engine::Payload(kRefusedSound));
        return;
    }
    engine::MessageBus& bus = GetBus();
    bus.Send(messages::OnGA_NormalReport, engine::Payload("OnBuyManager_" + std::to_string(k)));
    bus.Send(messages::PopButton, engine::Payload(kClickSound));
    // Hidden at once, without waiting for set-up, which runs only on enabling and after a reset.
    if (k < ManagerObj.size()) {
        ShowRow(ManagerObj[k], k < ManagerObjPort.size() ? ManagerObjPort[k] : engine::Handle<engine::SceneObject>(), false);
    }
    if (k == 0) bus.Send(messages::OnShowTutorial, engine::Payload(kTutorialBuyMode));
    numManager += 1;
    GetStore().Save(save_keys::PerWorld(kTotalManagers, World()), numManager);
    bus.Send(messages::OnDicrementMoney, engine::Payload(AmountManager[k]));
    // Addresses the card by its code. This relies on the catalogue's codes and the card objects
    // standing in the same order, since ownership was tested on Card(k).
    bus.Send(generator_messages::ForCode(generator_messages::OnHireManager, nameString[k]), engine::Payload("HireManager"));
}

void ManagerBtnScript::OnBuyManageraAngel(int numbtn) {
    if (numbtn < 0 || static_cast<size_t>(numbtn) >= AmountManagerAngel3.size() || static_cast<size_t>(numbtn) >= nameStringAngel.size()) {
        engine::Log::Warning("no accountant row " + std::to_string(numbtn));
        return;
    }
    const size_t k = static_cast<size_t>(numbtn);
    const InvestorManager* ledger = investorManagerObj.Get();
    // Refuses without a ledger, for a row already owned, or when the price exceeds the balance. As
    // with cash, spending the last investor is allowed.
    if (!ledger || AccountantOwned(k) || !(ledger->TotalAngel - AmountManagerAngel3[k] >= 0.0)) {
        GetBus().Send(messages::PopButton, engine::Payload(kRefusedSound));
        return;
    }
    engine::MessageBus& bus = GetBus();
    bus.Send(messages::OnGA_NormalReport, engine::Payload("OnBuyAccountant_" + std::to_string(k)));
    bus.Send(messages::PopButton, engine::Payload(kClickSound));
    if (k < ManagerObjAngel.size()) {
        ShowRow(ManagerObjAngel[k], k < ManagerObjPortAngel.size() ? ManagerObjPortAngel[k] : engine::Handle<engine::SceneObject>(), false);
    }
    numManagerAngel += 1;
    GetStore().Save(save_keys::PerWorld(kTotalManagersAngel, World()), numManagerAngel);
    bus.Send(messages::OnDicrementAngel, engine::Payload(AmountManagerAngel3[k]));
    // Special codes unlock a feature rather than serve a card, so they end in their own message
    // and return before the hire message.
    const std::string& code = nameStringAngel[k];
    if (code == kQuickBuy || code == kEzBuy) {
        // The unlock is saved here too, so it holds before any buy-all or easy-buy button exists.
        GetStore().Save(UnlockKey(k), int32_t{1});
        bus.Send(code == kQuickBuy ? messages::OnShowQuickBuyUpgrades : messages::OnShowEzBuyUpgrades, engine::Payload(0));
        return;
    }
    bus.Send(generator_messages::ForCode(generator_messages::OnHireAccountant, code), engine::Payload("HireManager"));
}

void ManagerBtnScript::OnResetTotalMoney() {
    // Only the tallies are cleared here. They are saved straight away so that LoadCount does not
    // bring the old numbers back at the next enabling.
    numManager = 0;
    numManagerAngel = 0;
    engine::SaveStore& store = GetStore();
    store.Save(save_keys::PerWorld(kTotalManagers, World()), numManager);
    store.Save(save_keys::PerWorld(kTotalManagersAngel, World()), numManagerAngel);
    // The cards drop their managers and accountants in the same reset; the rows show again
    // once set-up looks a second later.
    StartRoutine(OnSetupManager());
}

}  // namespace game
