#pragma once

#include <vector>

#include "engine/bus/payload.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object_template.h"

namespace game {

class RecycleGameObject;

// The pool of one template: every instance it made, free while its own object is inactive.
class ObjectPool : public engine::Component {
public:
    // Hands out the free instance made last, placed at the position, or a new one.
    RecycleGameObject* NextObject(engine::Position position);
    // A new instance under the pool, placed at the position.
    RecycleGameObject* CreateInstance(engine::Position position);
    // Takes a copy built elsewhere as the pool's next instance, keeping where it is on screen.
    void Adopt(RecycleGameObject& instance);

    engine::TemplateRef prefab;
    std::vector<engine::Handle<RecycleGameObject>> poolInstances;

protected:
    void OnDisable() override { poolInstances.clear(); }
};

}  // namespace game
