#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace game {

// The prototype price calculator's formatter: the scene-table search over tables of its own,
// always with two decimals. By default threshold i is 10^(6+3i) - 1, divisor i is 10^(6+3i)
// and name i the lower-case short-scale name ("million" ... "centillion"); a scene may
// replace them.
class MoneyUnitHandler : public engine::Component {
public:
    MoneyUnitHandler();

    std::vector<double> millionsNumbers;
    std::vector<double> numberCounter;
    std::vector<std::string> moneyUnit;

    std::string GetStringForValue(double value) const;
};

}  // namespace game
