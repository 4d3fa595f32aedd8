// One pass of each upgrade shop's affordability check looks at the shown cards only (at most
// ten), so it costs the same with a 502-row table as with a 10-row one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/main_generator_script.h"
#include "game/economy/money_manager.h"
#include "game/progression/angel_up_grade_script.h"
#include "game/progression/angel_upgrade_list.h"
#include "game/progression/up_grade_script.h"
#include "game/progression/upgrade_master_script.h"

namespace {

// Times the affordability checks of the cash and the angel shop at two table sizes. BuildShops
// wires a wallet, ten generators, both catalogues and both shops together through handles. The
// benchmark ticks until the shops have dealt their cards, then calls CheckPass on each directly.
// No frame runs inside the timed loop, so the rest of the engine adds nothing to the figure.
constexpr float kFrame = 1.0f / 60.0f;

// Builds the smallest card with an icon, two texts and a buy button. The child names and nesting,
// such as Icon within Icon, are part of the card's shape, so keep them in step with the shops'
// scripts.
engine::Handle<engine::SceneObject> AddCard(engine::SceneObject& parent, size_t i) {
    engine::SceneObject& card = parent.AddChild("Card" + std::to_string(i));
    card.AddChild("Icon").AddChild("Icon").AddComponent<engine::Image>();
    engine::SceneObject& black = card.AddChild("Black");
    black.AddChild("Text01").AddComponent<engine::Text>();
    black.AddChild("Text02").AddComponent<engine::Text>();
    engine::SceneObject& buy = card.AddChild("BuyBtn");
    buy.AddComponent<engine::Image>();
    buy.AddComponent<engine::Button>();
    return card.GetHandle();
}

// A world whose shops sell `rows` rows each (ten generators), with half of the shown cards affordable.
void BuildShops(engine::Scene& scene, size_t rows) {
    auto& wallet = scene.CreateObject("Managers").AddChild("MoneyManager").AddComponent<game::MoneyManager>();
    // Matches the name the scene is registered under and the ending of the TotalAngel key saved
    // below.
    wallet.worldName = "MainScene";
    // The rows' first numbers run 1, 2, 3 and so on, so among the first ten 5.5 covers 1 to 5 and
    // falls short of 6 to 10.
    wallet.totalMoney = 5.5;
    auto& generators = scene.CreateObject("Generators").AddComponent<game::MainGeneratorScript>();
    // The three lists are filled in step, so one index stands for the same generator in each.
    for (int p = 0; p < 10; ++p) {
        generators.genNames_Code.push_back("G" + std::to_string(p));
        generators.genNamesString.push_back("Business " + std::to_string(p));
        generators.genIcons.push_back("X");
    }
    game::UpgradeTables tables;
    for (size_t i = 0; i < rows; ++i)
        tables.cashupgradeEarth.push_back({1.0 + static_cast<double>(i), 2.0 * static_cast<double>(i % 10), 3});
    engine::SceneObject& upgrades = scene.CreateObject("Upgrades");
    // The benchmark finds this object and AngelUpgradeManager by path, so a rename here must be
    // made there as well.
    engine::SceneObject& cashObject = upgrades.AddChild("CashUpgradeManager");
    auto& master = cashObject.AddComponent<game::UpgradeMasterScript>();
    master.mainNAme = generators.GetHandle<game::MainGeneratorScript>();
    master.tables = tables;
    auto& shop = cashObject.AddComponent<game::UpGradeScript>();
    shop.upgradeMasterList = master.GetHandle<game::UpgradeMasterScript>();
    shop.MoneyManagerObj = wallet.GetHandle<game::MoneyManager>();
    shop.mainGen = generators.GetHandle<game::MainGeneratorScript>();
    engine::SceneObject& angelObject = upgrades.AddChild("AngelUpgradeManager");
    auto& list = angelObject.AddComponent<game::AngelUpgradeList>();
    list.mainNAme = generators.GetHandle<game::MainGeneratorScript>();
    list.tables = tables;
    auto& angel = angelObject.AddComponent<game::AngelUpGradeScript>();
    angel.upList = list.GetHandle<game::AngelUpgradeList>();
    angel.MoneyManagerObj = wallet.GetHandle<game::MoneyManager>();
    angel.mainGen = generators.GetHandle<game::MainGeneratorScript>();
    // Every row gets four cards, two for each shop, so 502 rows make 2,008. Names repeat under one
    // parent, as both lists have a Card0, so cards are reached through the handles and not by
    // name.
    for (size_t i = 0; i < rows; ++i) {
        shop.CashUpgradeObject.push_back(AddCard(cashObject, i));
        shop.CashUpgradeObjectPort.push_back(AddCard(cashObject, i));
        angel.AngelUpgradeObject.push_back(AddCard(angelObject, i));
        angel.AngelUpgradeObjectPort.push_back(AddCard(angelObject, i));
    }
}

void BM_UpgradeCheckPass(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    const size_t rows = static_cast<size_t>(state.range(0));
    engine::EngineOptions options;
    options.clock = std::make_unique<engine::ManualClock>(std::chrono::system_clock::now());
    auto engine = std::make_unique<engine::Engine>(std::move(options));
    engine->GetScenes().Register("MainScene", [rows](engine::Scene& s) { BuildShops(s, rows); });
    engine->GetScenes().LoadScene("MainScene");
    // Ninety frames of 1/60 s are 1.5 s of game time.
    for (int i = 0; i < 90; ++i) engine->Tick(kFrame);  // both catalogues ready, both shops set up
    // The angel balance goes through the save store, unlike the cash, which is set on the wallet;
    // it has to be there before the first timed pass.
    engine->GetStore().Save("TotalAngel_MainScene", 5.5);
    auto* shop = engine->FindObject("Upgrades/CashUpgradeManager")->GetComponent<game::UpGradeScript>();
    auto* angel = engine->FindObject("Upgrades/AngelUpgradeManager")->GetComponent<game::AngelUpGradeScript>();
    // The two table sizes compare fairly only if both shops hold exactly ten cards to check, so
    // any other count ends the run with an error.
    if (shop->shownCount != 10 || angel->ArrayTocheck.size() != 10) {
        state.SkipWithError("the shops did not deal ten cards");
        return;
    }
    // One iteration is a pass of both shops, so the reported time is their sum. The raw pointers
    // stay good because no tick or scene change happens in the loop.
    for (auto _ : state) {
        shop->CheckPass();
        angel->CheckPass();
    }
}
// The argument is the row count read through state.range(0); a clear gap between the 10 and 502
// results would mean that a pass depends on table size.
BENCHMARK(BM_UpgradeCheckPass)->Arg(10)->Arg(502)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
