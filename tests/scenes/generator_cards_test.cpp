// The generator cards of "MainScene", built from the authored table, played through the harness.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_traversal.h"
#include "game/economy/generator_script.h"
#include "game/economy/main_generator_script.h"
#include "game/economy/money_manager.h"
#include "game/worlds/event_welcome_script.h"
#include "harness/harness.h"
#include "scenes/generator_cards.h"
#include "scenes/register_scenes.h"

namespace scenes_test {

namespace {

// The landscape cash text. The tests read it even after clicks on the portrait copy, because both
// copies belong to one card and one wallet.
constexpr const char* kCash = "CanvasLandscape/TopBar/Cash/Row/Value";
// The order is part of the check: position i here is the card's child index, its num_generator and
// its index in genIcons. The strings also serve as object names inside the paths, so they must
// match the scene letter for letter.
const std::vector<std::string> kCodes{"Miner",  "ETH", "DodgeCoin",      "BTCCash",    "LiteCoin",
                                      "Ripple", "NEO", "SmartContracts", "BlockChain", "ICO"};

// gtest makes a new fixture for each test, so no test sees another's scene, clock or saves through
// h. The harness starts with the scenes registered but none loaded. A test calls Load itself,
// which leaves room to set the device or the store first.
struct MainSceneTest : ::testing::Test {
    harness::Harness h{RegisterAllScenes};

    // Fetches by position, not by name, so that the order of the row can be compared with kCodes.
    // Nothing is checked on the way: the scene must be loaded and i must be below the row's child
    // count.
    game::GeneratorScript& Card(size_t i) { return *h.Find("Generators/LandScape")->Child(i)->GetComponent<game::GeneratorScript>(); }
    std::string Land(const std::string& code, const std::string& path) { return "Generators/LandScape/" + code + "/" + path; }
    // Adds "Port" to the card's own name only; the caller writes the suffix of the element.
    // Port("Miner", "buyBtnPort") gives
    // "Generators/Portrait/ScrollPort/ContentPort/MinerPort/buyBtnPort", while a child such as
    // Icon_Anim has the same name in both copies.
    std::string Port(const std::string& code, const std::string& path) {
        return "Generators/Portrait/ScrollPort/ContentPort/" + code + "Port/" + path;
    }
};

TEST_F(MainSceneTest, TenCardsInCatalogueOrderEachWithBothCopies) {
    h.Load("MainScene");
    const engine::SceneObject* row = h.Find("Generators/LandScape");
    ASSERT_NE(row, nullptr);
    // Fatal rather than EXPECT, because the loop below takes one child for every entry of kCodes.
    ASSERT_EQ(row->childCount(), kCodes.size());
    const auto* catalogue = &h.Component<game::MainGeneratorScript>("Generators");
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->genNames_Code, kCodes);
    // Compares addresses: the catalogue must point at the first card of this row itself, not at
    // one that merely looks the same.
    EXPECT_EQ(catalogue->gen.Get(), &Card(0));
    EXPECT_EQ(catalogue->totalMultiplier.size(), 2u);

    for (size_t i = 0; i < kCodes.size(); ++i) {
        const std::string& code = kCodes[i];
        game::GeneratorScript& card = Card(i);
        EXPECT_EQ(card.gameObject().name(), code);
        EXPECT_EQ(card.num_generator, static_cast<int>(i));
        EXPECT_EQ(card.nameString, code);
        // Every element the card writes exists in both copies, the portrait one named "...Port".
        const std::vector<std::pair<const engine::SceneObject*, const engine::SceneObject*>> pairs{
            {card.fillBarAnim.Get(), card.fillBarAnimPort.Get()},
            {card.fillbar.Get() ? &card.fillbar->gameObject() : nullptr,
             card.fillbarPort.Get() ? &card.fillbarPort->gameObject() : nullptr},
            {card.lockObj.Get(), card.lockObjPort.Get()},
            {card.fillLevel.Get() ? &card.fillLevel->gameObject() : nullptr,
             card.fillLevelPort.Get() ? &card.fillLevelPort->gameObject() : nullptr},
            {card.upBtn.Get(), card.upBtnPort.Get()},
            {card.buyBtn.Get() ? &card.buyBtn->gameObject() : nullptr, card.buyBtnPort.Get() ? &card.buyBtnPort->gameObject() : nullptr},
            {card.IconnBg.Get() ? &card.IconnBg->gameObject() : nullptr,
             card.IconnBgPort.Get() ? &card.IconnBgPort->gameObject() : nullptr},
        };
        // A component reference that was not wired became a null object above instead of being
        // dereferenced, so it fails here with the card's code in the message. The fatal checks
        // must come before the calls to Path().
        for (const auto& [land, port] : pairs) {
            ASSERT_NE(land, nullptr) << code;
            ASSERT_NE(port, nullptr) << code;
            // rfind with start 0 can match only at the very beginning, so a result of 0 means
            // "starts with". This catches an element wired to a neighbouring card or to the other
            // orientation: for ETH, "Generators/LandScape/ETH/lockObj" passes and
            // "Generators/LandScape/NEO/lockObj" does not.
            EXPECT_EQ(land->Path().rfind("Generators/LandScape/" + code + "/", 0), 0u) << land->Path();
            EXPECT_EQ(port->Path().rfind("Generators/Portrait/ScrollPort/ContentPort/" + code + "Port/", 0), 0u) << port->Path();
        }
        const std::vector<std::pair<engine::Text*, engine::Text*>> texts{{card.textMultiplier.Get(), card.textMultiplierPort.Get()},
                                                                         {card.textTime.Get(), card.textTimePort.Get()},
                                                                         {card.startAmountText.Get(), card.startAmountTextPort.Get()},
                                                                         {card.itemAmountText.Get(), card.itemAmountTextPort.Get()},
                                                                         {card.levelText.Get(), card.levelTextPort.Get()},
                                                                         {card.upTextAmount.Get(), card.upTextAmountPort.Get()},
                                                                         {card.card_nameLand.Get(), card.card_nameLandPort.Get()},
                                                                         {card.gen_titleNameLand.Get(), card.gen_titleNamePort.Get()}};
        for (const auto& [land, port] : texts) {
            ASSERT_NE(land, nullptr) << code;
            ASSERT_NE(port, nullptr) << code;
            // The texts follow a stricter naming rule than the pairs above: the portrait name is
            // exactly the landscape name plus "Port". Renaming one copy without the other breaks
            // this.
            EXPECT_EQ(port->gameObject().name(), land->gameObject().name() + "Port");
            // No frame has run since Load, so the two copies must already agree as built, before
            // any update could bring them in line.
            EXPECT_EQ(port->text(), land->text()) << land->gameObject().Path();
        }
        // Ties the icon to the card's position: genIcons has to keep the order of kCodes, or a
        // card shows its neighbour's picture.
        EXPECT_EQ(h.Component<engine::Image>(Land(code, "buyBtn/Icon_Anim")).sprite(), catalogue->genIcons[i]);
        EXPECT_EQ(h.Component<engine::Image>(Port(code, "buyBtnPort/Icon_Anim")).sprite(), catalogue->genIcons[i]);
    }
    // The first card is open and idle, the others wait behind their covers with their prices.
    EXPECT_TRUE(Card(0).isActiveGen);
    EXPECT_FALSE(h.Active(Land("Miner", "lockObj")));
    EXPECT_EQ(h.Text(Land("Miner", "buyBtn/levelText")), "1");
    for (size_t i = 1; i < kCodes.size(); ++i) {
        EXPECT_FALSE(Card(i).isActiveGen) << kCodes[i];
        EXPECT_TRUE(h.Active(Land(kCodes[i], "lockObj"))) << kCodes[i];
        EXPECT_TRUE(h.Active(Port(kCodes[i], "lockObjPort"))) << kCodes[i];
    }
    // The prices are read after two frames, unlike the checks above, which hold straight after
    // Load.
    h.Step(2);
    EXPECT_EQ(h.Text(Land("ETH", "lockObj/startAmountText")), "$60");
    EXPECT_EQ(h.Text(Port("ETH", "lockObjPort/startAmountTextPort")), "$60");
}

TEST_F(MainSceneTest, LandscapeIsTwoColumnsOfFiveAndPortraitOneScrollingColumn) {
    h.Load("MainScene");
    h.Step();
    // A set keeps one entry per distinct value, so ten cards in a grid leave two x values and five
    // y values. The floats are compared exactly: a card off by a fraction of a unit would count as
    // another column or row.
    std::set<float> columns, rows, portraitColumns;
    for (size_t i = 0; i < kCodes.size(); ++i) {
        const engine::Rect r = engine::RectTransform::WorldRectOf(Card(i).gameObject());
        columns.insert(r.x);
        rows.insert(r.y);
        // Here y grows downwards: r.y is the top edge, at or below 96, and Bottom() has to stay
        // within the 720 of the screen's height.
        EXPECT_GE(r.y, 96.0f) << "below the top bar";
        EXPECT_LE(r.Bottom(), 720.0f);
        EXPECT_LE(r.Right(), 1280.0f);
        portraitColumns.insert(engine::RectTransform::WorldRectOf(*h.Find("Generators/Portrait/ScrollPort/ContentPort")->Child(i)).x);
    }
    EXPECT_EQ(columns.size(), 2u);
    EXPECT_EQ(rows.size(), 5u);
    EXPECT_EQ(portraitColumns.size(), 1u);
    auto* scroll = &h.Component<engine::ScrollView>("Generators/Portrait/ScrollPort");
    // A maximum offset above zero means the column is taller than its view, so there is something
    // to scroll.
    EXPECT_GT(scroll->maxOffset().y, 0.0f);
    // The landscape device shows the landscape copy; the cards run whichever copy shows.
    EXPECT_TRUE(h.Component<engine::Canvas>("Generators/LandScape").enabled());
    EXPECT_FALSE(h.Component<engine::Canvas>("Generators/Portrait").enabled());
}

// In portrait the row under the top bar holds the boost, the ticker and the tip: the offers' side
// buttons (here the next event's) sit above the bottom bar instead, clear of all three.
TEST(SideButtons, PortraitEventButtonKeepsClearOfTheTickerRowAndTheBottomBar) {
    harness::Harness h{RegisterAllScenes};
    // The device is turned before Load so that the scene comes up in portrait. The size is set
    // too, since the limits further down are positions on a screen 720 wide and 1280 high.
    h.engine().GetDevice().SetOrientation(engine::Orientation::Portrait);
    h.engine().GetDevice().SetScreen({720, 1280});
    h.Load("MainScene");
    h.StepSeconds(1.0f);
    auto& welcome = h.Component<game::EventWelcomeScript>("BusinessManager");
    engine::SceneObject* side = nullptr;
    // The script holds one button per copy, in an order this test does not rely on. The portrait
    // one is recognised by its path, and entries without a root are skipped.
    for (const auto& copy : welcome.eventBtn) {
        engine::SceneObject* root = copy.root.Get();
        if (root && root->Path().find("Portrait") != std::string::npos) side = root;
    }
    ASSERT_NE(side, nullptr);
    // Switched on by hand, so the check of the layout does not depend on an event being on offer
    // at the harness's time.
    side->SetActive(true);
    // Find answers with what is drawn for the object, or with nothing if it is not drawn. That is
    // why each result is tested before its rect is read: an undrawn neighbour must not pass as "no
    // overlap".
    const auto button = engine::UiTraversal::Find(h.engine(), *side);
    ASSERT_TRUE(button) << "the side button is not drawn";
    for (const char* path : {"Ticker/Portrait/Strip", "MainScreen/Portrait/WorldViewPort/TipBtnPort"}) {
        const auto other = engine::UiTraversal::Find(h.engine(), *h.Find(path));
        ASSERT_TRUE(other) << path << " is not drawn";
        EXPECT_TRUE(button->rect.Intersect(other->rect).Empty()) << "over " << path;
    }
    // The button has to start below 900 and end by 1160, which leaves the last 120 of the 1280 to
    // the bottom bar.
    EXPECT_GT(button->rect.y, 900.0f);
    EXPECT_LE(button->rect.Bottom(), 1160.0f) << "above the bottom bar";
}

// One orientation with the badge's path and the paths it must not overlap. The rows are filled by
// position, so the order of the fields must match the initialisers below.
struct BadgeCase {
    const char* name;
    engine::Orientation orientation;
    int width, height;
    const char* badge;
    std::vector<const char*> neighbours;
};

// While a multiplier runs, its "MULTIPLIER X" badge has a place of its own beside the ticker,
// the tip button and the buy-mode button, above the first card.
TEST(MultiplierBadge, KeepsClearOfTheTickerTheTipAndTheBuyModeButtonInBothOrientations) {
    const BadgeCase cases[] = {
        {"landscape",
         engine::Orientation::LandscapeLeft,
         1280,
         720,
         "Generators/MultiplierLand/MultiplierBadge",
         {"Ticker/LandScape/Strip", "MainScreen/LandScape/WorldView/TipBtn", "MainScreen/LandScape/WorldView/MultiplierBtn",
          "Generators/LandScape/Miner", "Generators/LandScape/ETH"}},
        {"portrait",
         engine::Orientation::Portrait,
         720,
         1280,
         "Generators/Portrait/MultiplierBadgePort",
         {"Ticker/Portrait/Strip", "MainScreen/Portrait/WorldViewPort/TipBtnPort", "MainScreen/Portrait/WorldViewPort/MultiplierBtnPort",
          "Generators/Portrait/ScrollPort/ContentPort/MinerPort"}},
    };
    // Each case gets a harness of its own, because the device is set before the scene loads. A
    // fatal failure leaves the whole test, so if landscape fails that way, portrait is not tried;
    // the trace tells which case it was.
    for (const BadgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        harness::Harness h{RegisterAllScenes};
        h.engine().GetDevice().SetOrientation(c.orientation);
        h.engine().GetDevice().SetScreen({c.width, c.height});
        h.Load("MainScene");
        h.StepSeconds(1.0f);
        h.engine().GetBus().Send("OnShowMultiplierBtn", engine::Payload(0));
        // Started over the bus, without going through any button. The second number of the payload
        // is the one the badge prints: 3.0 becomes "MULTIPLIER X3".
        h.engine().GetBus().Send("OnStartMultiplierExploration", engine::Payload({14400.0, 3.0}));
        h.StepSeconds(1.5f);
        ASSERT_TRUE(h.Active(c.badge)) << "the running multiplier shows its badge";
        EXPECT_EQ(h.Text(std::string(c.badge) + "/Text"), "MULTIPLIER X3");
        const auto badge = engine::UiTraversal::Find(h.engine(), *h.Find(c.badge));
        ASSERT_TRUE(badge);
        for (const char* path : c.neighbours) {
            const auto other = engine::UiTraversal::Find(h.engine(), *h.Find(path));
            ASSERT_TRUE(other) << path << " is not drawn";
            EXPECT_TRUE(badge->rect.Intersect(other->rect).Empty()) << "over " << path;
        }
        // Clear of its neighbours is not enough: the badge must also end within the width, 1280 in
        // landscape and 720 in portrait.
        EXPECT_LE(badge->rect.Right(), static_cast<float>(c.width));
    }
}

// The whole game as a player meets it: tap the first business, wait, the cash grows.
TEST_F(MainSceneTest, TappingTheFirstCardGrowsTheCash) {
    h.Load("sabelton_SplashScreen");
    // The limit makes a splash screen that never hands over fail here instead of looping for ever.
    // The rest of the test needs MainScene, so the check is fatal.
    ASSERT_TRUE(h.StepUntil([this] { return h.SceneName() == "MainScene"; }, 2000));
    h.Step();
    // A new boss starts with empty pockets: the first dollars come from running the stand.
    EXPECT_EQ(h.Text(kCash), "$0");
    // 1.2 s is long enough for the first card's cycle to end, so every tap starts a new one and
    // adds exactly $1: after the third run the text reads "$3".
    for (int run = 1; run <= 6; ++run) {
        ASSERT_TRUE(h.Click(Land("Miner", "buyBtn")));
        h.StepSeconds(1.2f);
        EXPECT_EQ(h.Text(kCash), "$" + std::to_string(run));
    }
    EXPECT_EQ(h.Text(Land("Miner", "fillbar/itemAmountText")), "$1");
    // Buying a level with what was earned, then a cycle from the portrait copy pays twice as much.
    h.Step(2);
    // The device is still in landscape, so this copy is not the one showing. The click reaches the
    // same card all the same, and the new level is read from the landscape copy.
    ASSERT_TRUE(h.Click(Port("Miner", "upBtnPort")));
    EXPECT_EQ(h.Text(Land("Miner", "buyBtn/levelText")), "2");
    ASSERT_TRUE(h.Click(Port("Miner", "buyBtnPort")));
    h.StepSeconds(1.2f);
    // The $6 earned, less the price of the level, plus $2 for one cycle at level 2 gives $3.72, so
    // the level cost $4.28. A change to the first card's price or payout in the table changes this
    // figure.
    EXPECT_EQ(h.Text(kCash), "$3.72");
}

// Mended: the wallet is enabled before the cards, so a card that pays a cycle which ended while
// the game was closed finds it loaded and listening.
TEST_F(MainSceneTest, TheWalletIsEnabledBeforeTheCards) {
    h.Load("MainScene");
    const auto& roots = h.engine().activeScene()->roots();
    // Both start past the end. If no root is called "Managers", wallet stays there and the
    // comparison below fails.
    size_t wallet = roots.size(), cards = roots.size();
    for (size_t i = 0; i < roots.size(); ++i) {
        if (roots[i]->name() == "Managers") wallet = i;
        if (roots[i]->name() == "Generators") cards = i;
    }
    EXPECT_LT(wallet, cards);

    // A cycle was running with 0.4 s left when the game closed, a minute ago.
    h.Restart();
    // Written after Restart and before Load, so that the second load finds them. The types matter
    // as well: money is saved as a double and the time left as a float, and the reads below use
    // defaults of the same types.
    h.store().Save("TotalMoney_MainScene", 10.0);
    h.store().Save("btnName_Miner?tag=time_GenLeft", 0.4f);
    h.AdvanceClock(60.0);
    h.Load("MainScene");
    // No frame has run since Load, so the payment happens during the load itself. The minute away
    // pays for the one cycle that was running and no more: 10 + 1 = 11, in the wallet and in the
    // store.
    EXPECT_EQ(h.bus().Count("OnIncrementMoney"), 1u);
    EXPECT_DOUBLE_EQ(h.Component<game::MoneyManager>("Managers/MoneyManager").totalMoney, 11.0);
    EXPECT_DOUBLE_EQ(h.store().Load("TotalMoney_MainScene", 0.0), 11.0);
    // The default of -1 tells a missing key from a stored zero: the card must have written 0 over
    // the 0.4.
    EXPECT_EQ(h.store().Load("btnName_Miner?tag=time_GenLeft", -1.0f), 0.0f);
}

TEST_F(MainSceneTest, InPortraitThePortraitCopyShowsAndPlays) {
    h.engine().GetDevice().SetOrientation(engine::Orientation::Portrait);
    h.Load("MainScene");
    EXPECT_FALSE(h.Component<engine::Canvas>("Generators/LandScape").enabled());
    // The landscape badge has a canvas of its own beside the cards' canvas, so it must be switched
    // off separately. The portrait badge sits under Generators/Portrait and goes with it.
    EXPECT_FALSE(h.Component<engine::Canvas>("Generators/MultiplierLand").enabled());
    EXPECT_TRUE(h.Component<engine::Canvas>("Generators/Portrait").enabled());
    ASSERT_TRUE(h.Click(Port("Miner", "buyBtnPort")));
    h.StepSeconds(1.2f);
    EXPECT_EQ(h.bus().Count("OnIncrementMoney"), 1u);
}

TEST(GeneratorCards, AWorldWithoutAGeneratorTableIsLoggedAndHasNoCards) {
    std::vector<std::string> lines;
    // Collects every line that is not Info. The sink refers to a local vector, so it must be taken
    // out again before the test returns.
    auto previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
        if (level != engine::LogLevel::Info) lines.emplace_back(line);
    });
    harness::Harness h;
    h.Register("Nowhere", [](engine::Scene& scene) {
        auto& wallet = scene.CreateObject("Managers").AddChild("MoneyManager").AddComponent<game::MoneyManager>();
        // The name has to be set before the cards are built, because the builder derives the
        // table's file from it: "Nowhere" leads to generators/Nowhere.json.
        wallet.worldName = "Nowhere";
        scenes::BuildGeneratorCards(scene, wallet);
    });
    h.Load("Nowhere");
    // Put back before the first ASSERT, since a fatal failure returns at once and would leave a
    // sink writing to a vector that is gone.
    engine::Log::SetSink(previous);
    EXPECT_EQ(h.Find("Generators"), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("generators/Nowhere.json"), std::string::npos) << lines[0];
}

}  // namespace

}  // namespace scenes_test
