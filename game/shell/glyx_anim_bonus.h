#pragma once

#include "engine/core/component.h"

namespace game {

// The floating text of a bonus: rises once by moveDis over timeMove seconds, then removes its
// object. Place the copy before it starts: the rise begins where it stands.
class GlyxAnimBonus : public engine::Component {
public:
    float moveDis = 120.0f;
    float timeMove = 1.2f;
    bool isStopped = false;

    void OnCompleteAnim();

protected:
    void Start() override;
};

}  // namespace game
