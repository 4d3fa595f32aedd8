#pragma once
#include "engine/core/component.h"

namespace game {

// Display settings applied once when the component is created. The desktop engine has only a
// frame rate to set; vertical sync, anti-aliasing, shadows and screen sleep have no
// counterpart, so qualityLevel (which picks the shadow settings) changes nothing here.
class JwQualitySettings : public engine::Component {
public:
    static constexpr int kTargetFrameRate = 30;
    int qualityLevel = 0;

protected:
    void Awake() override;
};

}  // namespace game
