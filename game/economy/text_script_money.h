#pragma once
#include "engine/core/component.h"

namespace game {

// A leftover holder of a cash amount kept for scenes that carry it; it has no behaviour and
// nothing reads it.
class TextScriptMoney : public engine::Component {
public:
    double totalMoney = 0.0;
};

}  // namespace game
