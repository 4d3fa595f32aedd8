/*
 * Builds default tables of thresholds, divisors and unit names for the powers of a thousand from a
 * million up, and formats a value by handing them to the shared table search. The tables are
 * parallel: entry i of each describes the same power, so a change to one must keep the others in
 * step.
 */
#include "game/economy/money_unit_handler.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <string_view>

#include "engine/device/device.h"
#include "game/common/money_text.h"
#include "game/common/unit_table_text.h"

namespace game {
namespace {

// Where this table's spelling differs from the lower-cased money-text names.
std::string UnitName(std::string_view powerName) {
    static const std::map<std::string, std::string, std::less<>> kSpelling = {
        {"tresvigintillion", "trevigintillion"},
        {"septquadragintillion", "septenquadragintillion"},
        {"septquinquagintillion", "septenquinquagintillion"},
        {"septsexagintillion", "septensexagintillion"},
        {"septseptuagintillion", "septenseptuagintillion"},
        {"septoctogintillion", "septenoctogintillion"},
        {"septnonagintillion", "septennonagintillion"},
        {"onctononagintillion", "octononagintillion"},
    };
    std::string lower(powerName);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The keys above are lower case, so the search has to follow the lowering; a name without an
    // entry keeps its lowered form.
    const auto it = kSpelling.find(lower);
    return it == kSpelling.end() ? lower : it->second;
}

}  // namespace

MoneyUnitHandler::MoneyUnitHandler() {
    for (size_t i = 0; i < UnitTableText::kEntries; ++i) {
        // Parsing the literal, "1e6" for i = 0 and "1e9" for i = 1, avoids the rounding error that
        // repeated multiplication would gather.
        const std::string literal = "1e" + std::to_string(6 + 3 * i);
        const double power = std::strtod(literal.c_str(), nullptr);
        // From 10^18 on the double cannot hold the power less one, so the threshold is the power.
        millionsNumbers.push_back(power - 1.0);
        numberCounter.push_back(power);
        // The shared name list runs two entries ahead of these tables: i = 0, the power 10^6,
        // takes name 2.
        moneyUnit.push_back(UnitName(MoneyText::PowerNames()[i + 2]));
    }
}

std::string MoneyUnitHandler::GetStringForValue(double value) const {
    return UnitTableText::Format(value, millionsNumbers, numberCounter, moneyUnit, Decimals::Two, Decimals::Two, GetDevice().culture());
}

}  // namespace game
