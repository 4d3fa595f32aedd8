#pragma once

#include "engine/core/scene.h"

namespace scenes {

// Puts the small animations on a built world, by the names its builders give: a shake on every
// Shop and Boost menu icon, a bounce now and then on every card icon ("Icon_Anim"), a pulse on
// the offline popup's Collect buttons and fixed colours on the cards' lock icons. Objects that a
// world does not have are skipped.
void AttachSmallAnimations(engine::Scene& scene);

}  // namespace scenes
