#pragma once

#include <vector>

#include "engine/core/component.h"

namespace game {

class IRecyle;

// The poolable part of a template: an object carrying it is handed out and given back by its
// pool instead of being made and destroyed.
class RecycleGameObject : public engine::Component, public engine::UpdatesEachFrame {
public:
    // Activates the object, then tells its recycled parts.
    void Restart();
    // Deactivates the object (back to its pool), then tells its recycled parts.
    void Shutdown();
    void ClearRecycle();

    std::vector<IRecyle*> recycleComponents;

protected:
    void Awake() override;
    // Gives the object back once its burst has stopped or its floating text has risen.
    void Update() override;
};

}  // namespace game
