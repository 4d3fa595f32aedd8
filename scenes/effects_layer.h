#pragma once

#include "engine/core/object_template.h"
#include "engine/core/scene.h"

namespace scenes {

// The templates a world's effects are spawned from.
struct EffectTemplates {
    engine::TemplateRef sparkles;      // the milestone burst, pooled
    engine::TemplateRef coinBurst;     // the rolling coin's burst, pooled
    engine::TemplateRef floatingText;  // the rising "$" text, copied plainly
};

// The effects of a world: "Effects/LandScape" and "Effects/Portrait", canvases above every screen
// and below the loading overlay that draw nothing of their own and catch no clicks, and
// "Effects/ParticleManager", which plays the sparkles where "OnParticle" points.
EffectTemplates BuildEffectsLayer(engine::Scene& scene);

// The templates alone, for scenes and tests that spawn them.
EffectTemplates MakeEffectTemplates();

}  // namespace scenes
