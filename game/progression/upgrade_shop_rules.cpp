/*
 * Holds the rules for a shop's save keys, its bought flags and the lookup of generator codes.
 * Loading may also write to the save, so that the stored list matches the card count afterwards.
 */
#include "game/progression/upgrade_shop_rules.h"

#include "engine/save/save_store.h"
#include "game/common/save_keys.h"
#include "game/economy/money_manager.h"

namespace game::upgrade_shop {

std::string WorldKey(const engine::Handle<MoneyManager>& wallet, std::string_view prefix) {
    const MoneyManager* w = wallet.Get();
    return save_keys::PerWorld(prefix, w ? w->worldName : std::string());
}

std::vector<bool> LoadBoughtFlags(engine::SaveStore& store, const std::string& key, size_t cards) {
    if (!store.Exists(key)) {
        std::vector<bool> flags(cards, false);
        store.Save(key, flags);
        return flags;
    }
    std::vector<bool> flags = store.Load(key, std::vector<bool>{});
    if (flags.size() != cards) {
        // With 3 flags saved and 5 cards, two false flags are appended and the first three keep
        // their values.
        flags.resize(cards, false);
        store.Save(key, flags);
    }
    return flags;
}

int GeneratorPosition(const MainGeneratorScript* generators, const std::string& code) {
    if (!generators || code.empty()) return -1;
    const auto& codes = generators->genNames_Code;
    // Stopping at kGenerators keeps every position found usable as an index into Sums.
    for (size_t p = 0; p < codes.size() && p < kGenerators; ++p) {
        if (codes[p] == code) return static_cast<int>(p);
    }
    return -1;
}

}  // namespace game::upgrade_shop
