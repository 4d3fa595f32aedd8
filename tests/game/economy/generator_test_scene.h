/*
 * Builds a playable economy scene in code and gives tests short ways to reach into it. A
 * WorldSetup goes to CardWorld, which registers a builder with the harness. On each load that
 * builder creates the clock, then the wallet, then the catalogue and its cards. Every card gets a
 * landscape and a portrait copy of its elements, whose names differ by the suffix "Port", and its
 * buttons call the card's own methods. Tests then find elements by path, send messages on the bus
 * and count what was sent. The setup is kept for the life of the CardWorld, so a restart builds
 * the same world on the existing save.
 */
#pragma once
// A small world for card tests: the clock, a wallet and a row of bare generator cards with
// every text, bar, button and cover in both copies (no layout).
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/generator_script.h"
#include "game/economy/main_generator_script.h"
#include "game/economy/money_manager.h"
#include "game/economy/timer_singleton.h"
#include "harness/harness.h"
#include "scenes/generator_cards.h"

namespace game_test {
using namespace game;

// The wallet's save key ends in this name, as in "TotalMoney_TestWorld", so tests that read the
// store depend on it.
inline constexpr const char* kWorld = "TestWorld";
inline constexpr const char* kScene = "CardTest";

struct CardSetup {
    std::string code;
    int32_t level = 1;
    bool unlocked = true;
    double baseProfit = 1.0;
    double growthRate = 0.1;
    double basePrice = 100.0;
    float cycleSeconds = 3.0f;
};

struct WorldSetup {
    double startingCash = 0.0;
    // The order matters: a card's position here is its index in the catalogue.
    std::vector<CardSetup> cards;
};

// "Generators/LandScape/<code>/<field>" of a card's element.
inline std::string CardPath(const std::string& code, const std::string& field) { return "Generators/LandScape/" + code + "/" + field; }

// The catalogue must already hold the names and icon for `index`, and the code doubles as the
// object's name, which CardPath relies on. Two cards with the same code would share one path.
inline void AddCard(engine::SceneObject& row, MainGeneratorScript& catalogue, MoneyManager& wallet, int index, const CardSetup& c) {
    engine::SceneObject& root = row.AddChild(c.code);
    auto& card = root.AddComponent<GeneratorScript>();
    card.mainGen = catalogue.GetHandle<MainGeneratorScript>();
    card.getMoneyUnit = wallet.GetHandle<MoneyManager>();
    AuthoredGenerator authored;
    authored.code = c.code;
    authored.level = c.level;
    authored.unlocked = c.unlocked;
    authored.baseProfit = c.baseProfit;
    authored.growthRate = c.growthRate;
    authored.basePrice = c.basePrice;
    authored.cycleSeconds = c.cycleSeconds;
    authored.colors.available = engine::Color::FromHex("#F2C230");
    authored.colors.idle = engine::Color::FromHex("#964B00");
    authored.colors.running = engine::Color::FromHex("#F0A000");
    authored.colors.ready = engine::Color::FromHex("#3DBE5A");
    authored.colors.disabled = card.OnDisableCardColor;
    // This hands over the authored values in one go, so `authored` has to be complete by now.
    scenes::SetAuthoredValues(card, authored, index);

    // The first pass builds the landscape copy under the plain names, the second the portrait copy
    // with "Port" added, such as lockObj and lockObjPort.
    for (const std::string suffix : {"", "Port"}) {
        const bool port = !suffix.empty();
        auto text = [&](const std::string& name) {
            return root.AddChild(name + suffix).AddComponent<engine::Text>().GetHandle<engine::Text>();
        };
        auto image = [&](const std::string& name) {
            return root.AddChild(name + suffix).AddComponent<engine::Image>().GetHandle<engine::Image>();
        };
        auto& anim = root.AddChild("fillBarAnim" + suffix);
        auto& lock = root.AddChild("lockObj" + suffix);
        lock.AddComponent<engine::Image>();
        auto& lockButton = lock.AddComponent<engine::Button>();
        auto& up = root.AddChild("upBtn" + suffix);
        up.AddComponent<engine::Image>();
        auto& upButton = up.AddComponent<engine::Button>();
        auto& buy = root.AddChild("buyBtn" + suffix);
        auto& buyButton = buy.AddComponent<engine::Button>();
        buy.AddChild("Icon_Anim").AddComponent<engine::Image>();
        // Takes both fields of a pair and fills the one for this pass. The value is worked out
        // once per call, so an argument like text("levelText") adds a single child each time.
        auto bind = [&](auto& field, auto& portField, auto value) { (port ? portField : field) = value; };
        bind(card.fillBarAnim, card.fillBarAnimPort, anim.GetHandle());
        bind(card.fillbar, card.fillbarPort, image("fillbar"));
        bind(card.lockObj, card.lockObjPort, lock.GetHandle());
        bind(card.fillLevel, card.fillLevelPort, image("fillLevel"));
        bind(card.upBtn, card.upBtnPort, up.GetHandle());
        bind(card.buyBtn, card.buyBtnPort, buyButton.GetHandle<engine::Button>());
        bind(card.IconnBg, card.IconnBgPort, image("IconnBg"));
        bind(card.textMultiplier, card.textMultiplierPort, text("textMultiplier"));
        bind(card.textTime, card.textTimePort, text("textTime"));
        bind(card.startAmountText, card.startAmountTextPort, text("startAmountText"));
        bind(card.itemAmountText, card.itemAmountTextPort, text("itemAmountText"));
        bind(card.levelText, card.levelTextPort, text("levelText"));
        bind(card.upTextAmount, card.upTextAmountPort, text("upTextAmount"));
        // The child's name differs from the field's here: tests must ask for card_name or
        // card_namePort.
        bind(card.card_nameLand, card.card_nameLandPort, text("card_name"));
        bind(card.gen_titleNameLand, card.gen_titleNamePort, text("gen_title"));
        // The listeners hold a copy of the handle and not a reference to the card. Once the card
        // is gone, Get returns null and the click does nothing.
        const auto handle = card.GetHandle<GeneratorScript>();
        lockButton.onClick().AddListener([handle] {
            if (auto* g = handle.Get()) g->OnUnlockItem();
        });
        upButton.onClick().AddListener([handle] {
            if (auto* g = handle.Get()) g->OnUpgradeEarningCyle();
        });
        buyButton.onClick().AddListener([handle] {
            if (auto* g = handle.Get()) g->OnBuy();
        });
    }
}

// The wallet comes before the cards, as in every world scene.
inline void BuildWorld(engine::Scene& scene, const WorldSetup& setup) {
    scene.CreateObject("GameTimer").AddComponent<TimerSingleton>();
    auto& wallet = scene.CreateObject("Managers").AddChild("MoneyManager").AddComponent<MoneyManager>();
    wallet.worldName = kWorld;
    wallet.totalMoney = setup.startingCash;
    auto& generators = scene.CreateObject("Generators");
    auto& catalogue = generators.AddComponent<MainGeneratorScript>();
    auto& row = generators.AddChild("LandScape");
    for (size_t i = 0; i < setup.cards.size(); ++i) {
        // The three lists run in parallel and are filled before AddCard, so entry i belongs to the
        // card with index i. The name shown is built from the code: "Miner" becomes "Miner Inc."
        catalogue.genNames_Code.push_back(setup.cards[i].code);
        catalogue.genNamesString.push_back(setup.cards[i].code + " Inc.");
        catalogue.genIcons.push_back("X");
        AddCard(row, catalogue, wallet, static_cast<int>(i), setup.cards[i]);
    }
}

// A harness with the test world registered and loaded.
class CardWorld {
public:
    explicit CardWorld(WorldSetup setup) : m_setup(std::move(setup)) {
        // The builder keeps a pointer to this object and reads m_setup at every load, so a
        // CardWorld must stay where it was made and not be copied or moved.
        m_harness.Register(kScene, [this](engine::Scene& scene) { BuildWorld(scene, m_setup); });
        m_harness.Load(kScene);
    }

    harness::Harness& h() { return m_harness; }
    // The reference belongs to the scene that is loaded now. After Restart or another Load the
    // card has to be looked up again.
    GeneratorScript& Card(const std::string& code) { return m_harness.Component<GeneratorScript>("Generators/LandScape/" + code); }
    MoneyManager& Wallet() { return m_harness.Component<MoneyManager>("Managers/MoneyManager"); }
    engine::MessageBus& Bus() { return m_harness.engine().GetBus(); }
    std::string Text(const std::string& code, const std::string& field) { return m_harness.Text(CardPath(code, field)); }
    engine::Button& ButtonAt(const std::string& code, const std::string& field) {
        return m_harness.Component<engine::Button>(CardPath(code, field));
    }
    // Counts payout messages, not the money in them.
    size_t Payouts() { return m_harness.bus().Count("OnIncrementMoney"); }
    // Quits, keeps the app closed for a while and loads the world again on the same save.
    void Restart(double secondsClosed = 0.0) {
        m_harness.Restart();
        // The clock moves after the quit and before the load, so the cards find the time already
        // passed when they are set up.
        m_harness.AdvanceClock(secondsClosed);
        m_harness.Load(kScene);
    }

private:
    // Declared before the harness so that it is destroyed after it; the builder held by the
    // harness refers to it.
    WorldSetup m_setup;
    harness::Harness m_harness;
};

}  // namespace game_test
