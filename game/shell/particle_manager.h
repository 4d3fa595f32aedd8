#pragma once

#include "engine/bus/payload.h"
#include "engine/core/component.h"
#include "engine/core/object_template.h"

namespace game {

// Plays the milestone burst where "OnParticle" points, through the burst's pool. It listens from
// creation until it is first disabled, and then forgets the scene's pools.
class ParticleManager : public engine::Component {
public:
    engine::TemplateRef prefabs;

    void OnParticle(engine::Position position);

protected:
    void Awake() override;
    void OnDisable() override;
};

}  // namespace game
