#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Button;
}

namespace game {

class SpinnerDG;

// Binds one more button to the spin wheel: a press calls the wheel's Spin().
class UIDG : public engine::Component {
public:
    engine::Handle<engine::Button> spinButton;
    engine::Handle<SpinnerDG> spinner;

protected:
    void Awake() override;
};

}  // namespace game
