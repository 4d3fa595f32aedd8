/*
 * Builds one scene holding both upgrade shops and drives it through a harness. BuildShopWorld lays
 * out objects under the names that the path constants and accessors look up, then joins them by
 * handles: both shops share one wallet and one generator script, and the generator cards call back
 * into the shops for their sums. ShopWorld registers that builder, subscribes the ledger, saves
 * the starting balance and only then loads the scene. Tests afterwards step time and read the
 * result through the accessors, which look each component up anew.
 */
#pragma once
// A small world for the upgrade shops: the wallet, three bare generator cards, both catalogues
// with the tables a test gives, both shops with one bare card pair per row, the buy-all and the
// easy-buy buttons, and a stand-in for the investor ledger that applies "OnDicrementAngel".
#include <memory>
#include <string>
#include <vector>

#include "../economy/generator_test_scene.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/message_names.h"
#include "game/common/save_keys.h"
#include "game/progression/angel_up_grade_script.h"
#include "game/progression/angel_upgrade_list.h"
#include "game/progression/ez_buy_upgrade_script.h"
#include "game/progression/quick_buy_manager.h"
#include "game/progression/up_grade_script.h"
#include "game/progression/upgrade_master_script.h"
#include "harness/harness.h"

namespace game_test {
using namespace game;

inline const engine::Color kAvail = engine::Color::FromHex("#3DBE5A");
inline const engine::Color kNotAvail = engine::Color::FromHex("#4A4452");
// Both paths must match the object names that BuildShopWorld gives under "Upgrades", because the
// component and card lookups are built from them.
inline constexpr const char* kCashShop = "Upgrades/CashUpgradeManager";
inline constexpr const char* kAngelShop = "Upgrades/AngelUpgradeManager";

// The number of rows in each table also sets how many card pairs that shop gets, so an empty table
// gives a shop without cards.
struct ShopSetup {
    // Serves as the registered scene name, the wallet's world name and the world part of the
    // balance key, so the three agree.
    std::string scene = "MainScene";
    CatalogueTable cash;
    CatalogueTable investor;
    double startingCash = 0.0;
    double godfathers = 0.0;  // saved under "TotalAngel_" + world before the scene loads
};

// Card i of a shop: "<list>/Card<i>" with "Icon/Icon", "Black/Text01", "Black/Text02", "BuyBtn".
inline engine::Handle<engine::SceneObject> AddShopCard(engine::SceneObject& list, size_t i) {
    engine::SceneObject& card = list.AddChild("Card" + std::to_string(i));
    card.AddChild("Icon").AddChild("Icon").AddComponent<engine::Image>();
    engine::SceneObject& black = card.AddChild("Black");
    black.AddChild("Text01").AddComponent<engine::Text>();
    black.AddChild("Text02").AddComponent<engine::Text>();
    engine::SceneObject& buy = card.AddChild("BuyBtn");
    // The buy button starts in the unavailable colour, so a card seen in kAvail was recoloured
    // after the build.
    buy.AddComponent<engine::Image>(kNotAvail);
    buy.AddComponent<engine::Button>();
    return card.GetHandle();
}

// A buy-all button: child 0 holds the price text as its child 2, child 1 the image and button.
inline engine::Handle<engine::SceneObject> AddBuyAllButton(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& b = parent.AddChild(name);
    engine::SceneObject& label = b.AddChild("Label");
    for (const char* t : {"Icon", "Title", "Price"}) label.AddChild(t).AddComponent<engine::Text>();
    engine::SceneObject& face = b.AddChild("Face");
    face.AddComponent<engine::Image>();
    // Starts locked, so a test that finds the button clickable knows that something unlocked it
    // after the build.
    face.AddComponent<engine::Button>().SetInteractable(false);
    return b.GetHandle();
}

// An easy-buy button whose parts sit under named children: the button and its own "Image" in
// "buyBTn", the multiplier text in "Name/xMultiplier" and the icon in "IconBg/Icon". Unlike the
// buy-all button, it keeps the button's default interactable state.
inline engine::Handle<engine::SceneObject> AddEasyBuyButton(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& b = parent.AddChild(name);
    engine::SceneObject& face = b.AddChild("buyBTn");
    face.AddComponent<engine::Image>();
    face.AddComponent<engine::Button>();
    face.AddChild("Image").AddComponent<engine::Image>();
    b.AddChild("Name").AddChild("xMultiplier").AddComponent<engine::Text>();
    b.AddChild("IconBg").AddChild("Icon").AddComponent<engine::Image>();
    return b.GetHandle();
}

// Runs at each load of the scene, so it only reads the setup and builds everything afresh.
// BuildWorld has to come first, since the wallet, the generators and the card row are looked up
// from what it made.
inline void BuildShopWorld(engine::Scene& scene, const ShopSetup& setup) {
    WorldSetup world;
    world.startingCash = setup.startingCash;
    world.cards = {{"Miner"}, {"ETH", 0, false}, {"Pizza", 0, false}};
    BuildWorld(scene, world);
    auto& wallet = *scene.Find("Managers/MoneyManager")->GetComponent<MoneyManager>();
    wallet.worldName = setup.scene;
    auto& generators = *scene.Find("Generators")->GetComponent<MainGeneratorScript>();
    // One icon name for each of the three generator cards above.
    generators.genIcons = {"A", "B", "C"};
    const auto walletHandle = wallet.GetHandle<MoneyManager>();
    const auto generatorsHandle = generators.GetHandle<MainGeneratorScript>();

    UpgradeTables cash;
    UpgradeTables investor;
    // Fills both catalogues in one loop; the address comparison picks the cash rows for the first
    // pass and the investor rows for the second.
    for (UpgradeTables* t : {&cash, &investor}) {
        const CatalogueTable& rows = t == &cash ? setup.cash : setup.investor;
        // All five world tables get the same rows, so whichever of them a catalogue reads, the
        // test's table is the one it finds.
        t->cashupgradeEarth = t->cashupgradeMoon = t->cashupgradeMars = t->cashupgradeJapan = t->cashupgradeChinaTown = rows;
    }
    engine::SceneObject& upgrades = scene.CreateObject("Upgrades");
    engine::SceneObject& cashObject = upgrades.AddChild("CashUpgradeManager");
    // The catalogue is added before the shop because the shop is given its handle. Both sit on the
    // same object, which is why kCashShop alone is enough to find the shop.
    auto& master = cashObject.AddComponent<UpgradeMasterScript>();
    master.mainNAme = generatorsHandle;
    master.tables = cash;
    auto& shop = cashObject.AddComponent<UpGradeScript>();
    shop.upgradeMasterList = master.GetHandle<UpgradeMasterScript>();
    shop.MoneyManagerObj = walletHandle;
    shop.mainGen = generatorsHandle;
    shop.btnIcon = "*";
    shop.availToBuy = kAvail;
    shop.notAvailToBuy = kNotAvail;
    // Row i gets one card in each layout, each under a parent of its own, and the two lists stay
    // parallel. With two rows the paths are L0/Card0, P0/Card0, L1/Card1 and P1/Card1, which
    // CashCardPath rebuilds from the index.
    for (size_t i = 0; i < setup.cash.size(); ++i) {
        shop.CashUpgradeObject.push_back(AddShopCard(cashObject.AddChild("L" + std::to_string(i)), i));
        shop.CashUpgradeObjectPort.push_back(AddShopCard(cashObject.AddChild("P" + std::to_string(i)), i));
    }

    engine::SceneObject& angelObject = upgrades.AddChild("AngelUpgradeManager");
    auto& list = angelObject.AddComponent<AngelUpgradeList>();
    list.mainNAme = generatorsHandle;
    list.tables = investor;
    auto& angel = angelObject.AddComponent<AngelUpGradeScript>();
    angel.upList = list.GetHandle<AngelUpgradeList>();
    angel.MoneyManagerObj = walletHandle;
    angel.mainGen = generatorsHandle;
    angel.btnIcon = "*";
    angel.availToBuy = kAvail;
    angel.notAvailToBuy = angel.notAvailToBuyBoarder = kNotAvail;
    angel.Text_TotalAngel.push_back(angelObject.AddChild("Balance").AddComponent<engine::Text>().GetHandle<engine::Text>());
    for (size_t i = 0; i < setup.investor.size(); ++i) {
        angel.AngelUpgradeObject.push_back(AddShopCard(angelObject.AddChild("L" + std::to_string(i)), i));
        angel.AngelUpgradeObjectPort.push_back(AddShopCard(angelObject.AddChild("P" + std::to_string(i)), i));
    }
    // One confirmation popup for each layout, holding only the text at "InvestorsYesNoBg/Text03".
    for (const char* name : {"Popup", "PopupPort"}) {
        engine::SceneObject& popup = angelObject.AddChild(name);
        popup.AddChild("InvestorsYesNoBg").AddChild("Text03").AddComponent<engine::Text>();
        angel.angelSpenTpopUp.push_back(popup.GetHandle());
    }

    auto& quick = upgrades.AddChild("QuickBuy").AddComponent<QuickBuyManager>();
    quick.mainMoney = walletHandle;
    quick.ColorAvail = kAvail;
    quick.ColorNotAvail = kNotAvail;
    for (const char* name : {"Cash", "CashPort"}) quick.quickBuyBtn.push_back(AddBuyAllButton(quick.gameObject(), name));
    for (const char* name : {"Angel", "AngelPort"}) quick.quickBuyBtn_Angle.push_back(AddBuyAllButton(quick.gameObject(), name));

    auto& easy = upgrades.AddChild("EzBuy").AddComponent<EzBuyUpgradeScript>();
    easy.mainMoney = walletHandle;
    easy.ColorAvail = easy.availToBuyBoarder = kAvail;
    easy.ColorNotAvail = easy.notAvailToBuyBoarder = kNotAvail;
    for (const char* name : {"Ez", "EzPort"}) easy.EzBuyBtn.push_back(AddEasyBuyButton(easy.gameObject(), name));

    // The cards read the shops' sums.
    const auto shopHandle = shop.GetHandle<UpGradeScript>();
    // The sums capture handles by value, not the local references, so they can check whether the
    // shop still exists when they are called.
    const auto angelHandle = angel.GetHandle<AngelUpGradeScript>();
    engine::SceneObject& row = *scene.Find("Generators/LandScape");
    // Each child of this row must carry a GeneratorScript, because the result is used directly.
    for (const auto& child : row.children()) {
        auto* card = child->GetComponent<GeneratorScript>();
        // A card asking after its shop has gone gets a sum of 0 instead of following a dead
        // reference.
        card->cashUpgradeSum = [shopHandle](int32_t p) { return shopHandle.Get() ? shopHandle.Get()->CashUpgradeSum(p) : 0.0f; };
        card->angelUpgradeSum = [angelHandle](int32_t p) { return angelHandle.Get() ? angelHandle.Get()->AngelUpgradeSum(p) : 0.0f; };
    }
}

// A harness with the shop world registered under its scene's name and loaded.
class ShopWorld {
public:
    explicit ShopWorld(ShopSetup setup) : m_setup(std::make_unique<ShopSetup>(std::move(setup))) {
        // The scene builder keeps this raw pointer. It stays valid because the setup lives on the
        // heap and is held by m_setup for the life of the world.
        const ShopSetup* s = m_setup.get();
        m_harness.Register(s->scene, [s](engine::Scene& scene) { BuildShopWorld(scene, *s); });
        // The stand-in ledger: Godfathers leave the saved balance.
        m_ledger = m_harness.engine().GetBus().Listen(std::string(messages::OnDicrementAngel), [this](const engine::Payload& p) {
            // Subtracts the payload from the saved balance: 100 saved and 30 spent leaves 70. A
            // payload that holds no double counts as 0, and the result is not clamped at zero.
            const std::string key = BalanceKey();
            m_harness.store().Save(key, m_harness.store().Load(key, 0.0) - p.AsDouble().value_or(0.0));
        });
        // Must precede the load, so that the scene starts with the balance in place. With zero
        // godfathers no key is written, and Balance falls back to 0.
        if (s->godfathers > 0.0) m_harness.store().Save(BalanceKey(), s->godfathers);
        m_harness.Load(s->scene);
    }

    harness::Harness& h() { return m_harness; }
    // The reference belongs to the scene loaded now; ask again after Restart instead of keeping
    // it.
    UpGradeScript& Cash() { return m_harness.Component<UpGradeScript>(kCashShop); }
    AngelUpGradeScript& Angel() { return m_harness.Component<AngelUpGradeScript>(kAngelShop); }
    MoneyManager& Wallet() { return m_harness.Component<MoneyManager>("Managers/MoneyManager"); }
    GeneratorScript& Card(const std::string& code) { return m_harness.Component<GeneratorScript>("Generators/LandScape/" + code); }
    std::string BalanceKey() const { return save_keys::PerWorld("TotalAngel_", m_setup->scene); }
    double Balance() { return m_harness.store().Load(BalanceKey(), 0.0); }
    // Writes the saved figure directly, without going through the ledger's message.
    void SetBalance(double godfathers) { m_harness.store().Save(BalanceKey(), godfathers); }
    // Both catalogues ready and the shops set up (the cash one about 1 s after the load).
    void StepToSetup() { m_harness.StepSeconds(1.1f); }
    // One more pass of both checks.
    void StepPass() { m_harness.StepSeconds(1.05f); }
    // Looks at the "L" card only; for the "P" twin, pass CashCardPath with port set to the
    // harness.
    bool CashCardShown(size_t i) {
        return m_harness.Active(std::string(kCashShop) + "/L" + std::to_string(i) + "/Card" + std::to_string(i));
    }
    bool AngelCardShown(size_t i) {
        return m_harness.Active(std::string(kAngelShop) + "/L" + std::to_string(i) + "/Card" + std::to_string(i));
    }
    std::string CashCardPath(size_t i, bool port = false) {
        return std::string(kCashShop) + (port ? "/P" : "/L") + std::to_string(i) + "/Card" + std::to_string(i);
    }
    std::string AngelCardPath(size_t i) { return std::string(kAngelShop) + "/L" + std::to_string(i) + "/Card" + std::to_string(i); }
    // Restarts the harness and loads the scene again. The ledger is subscribed anew on the engine
    // in use after the restart, before the load, so no spending message from the new scene is
    // missed. The starting godfathers are not saved again, so this does not reset the balance to
    // the setup's value.
    void Restart() {
        m_harness.Restart();
        m_ledger = m_harness.engine().GetBus().Listen(std::string(messages::OnDicrementAngel), [this](const engine::Payload& p) {
            const std::string key = BalanceKey();
            m_harness.store().Save(key, m_harness.store().Load(key, 0.0) - p.AsDouble().value_or(0.0));
        });
        m_harness.Load(m_setup->scene);
    }

private:
    // Declared first so that it is destroyed last: the harness holds a builder that points into
    // it.
    std::unique_ptr<ShopSetup> m_setup;
    harness::Harness m_harness;
    // Declared after the harness so that the subscription ends before the engine whose bus it
    // listens on.
    engine::Subscription m_ledger;
};

}  // namespace game_test
