#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "game/common/catalogue_row.h"
#include "game/economy/main_generator_script.h"

namespace engine {
class SaveStore;
}

namespace game {

class MoneyManager;

// What the cash and the Godfather shops do alike.
namespace upgrade_shop {

inline constexpr size_t kGenerators = 10;
using Sums = std::array<float, kGenerators>;

// prefix + the wallet's world ("UpgradeList_" + "MainScene").
std::string WorldKey(const engine::Handle<MoneyManager>& wallet, std::string_view prefix);

// The bought flags saved under `key`, one per card. A list saved for another number of cards (a
// restored or older save) is fitted: missing cards are not bought, extra flags name no card, and
// it is saved back at the card count. Without a saved list, a new one of false flags is saved.
std::vector<bool> LoadBoughtFlags(engine::SaveStore& store, const std::string& key, size_t cards);

// The position of a generator's code in the world's list (the first match), or -1.
int GeneratorPosition(const MainGeneratorScript* generators, const std::string& code);

// The sums rebuilt from the bought rows: an "All" row adds its amount, as a 32-bit float, to every
// position the world has; a generator's row to its own position; other rows add nothing.
template <class Amount>
Sums BoughtSums(const MainGeneratorScript* generators, const std::vector<bool>& bought, const std::vector<std::string>& targets,
                const std::vector<Amount>& amounts, size_t rows) {
    Sums sums{};
    const size_t positions = generators ? std::min(generators->genNames_Code.size(), kGenerators) : 0;
    for (size_t i = 0; i < rows; ++i) {
        if (!bought[i]) continue;
        const float amount = static_cast<float>(amounts[i]);
        if (targets[i] == catalogue_targets::All) {
            for (size_t p = 0; p < positions; ++p) sums[p] += amount;
        } else if (const int p = GeneratorPosition(generators, targets[i]); p >= 0) {
            sums[static_cast<size_t>(p)] += amount;
        }
    }
    return sums;
}

}  // namespace upgrade_shop
}  // namespace game
