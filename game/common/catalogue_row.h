#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One upgrade of a world's catalogue, as the shops sell it.
struct CatalogueRow {
    double price = 0.0;       // cash, or Godfathers in the investor catalogue
    double targetCode = 0.0;  // 2p = generator p, 20 = every generator, 22 = bonus per Godfather, 30 + p = levels of p
    double amount = 0.0;      // profit multiplier, percentage points, or levels

    bool operator==(const CatalogueRow&) const = default;
};

// The rows of one catalogue in the order the shop offers them.
using CatalogueTable = std::vector<CatalogueRow>;

// The names the shops compare a row's target with.
namespace catalogue_targets {
inline constexpr std::string_view All = "All";
inline constexpr std::string_view Investor = "Investor";
inline constexpr std::string_view LevelSuffix = "_Level";
}  // namespace catalogue_targets

// Whether the codes 30 to 39 (free levels) name a target: only the investor catalogue sells them.
enum class LevelTargets { Ignored, Named };

// The target name of a row's code: the generator's code for an even code 0 to 18, "All" for 20,
// "Investor" for 22, the generator's code + "_Level" for 30 to 39 when level targets are named.
// Codes are compared exactly; any other code, or one naming a position the world lacks, gives "".
std::string CatalogueTargetName(double code, const std::vector<std::string>& genCodes, LevelTargets levels);

}  // namespace game
