#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace game {

// The bridge to the engine's own analytics: each "OnSendAnalytics_Orvask" {a, b} heard while
// enabled becomes one custom event "a - b", without parameters.
class OrvaskAnalyticsTracker : public engine::Component {
public:
    void OnSendAnalytics_Orvask(const std::vector<std::string>& report);

protected:
    void OnEnable() override;
};

}  // namespace game
