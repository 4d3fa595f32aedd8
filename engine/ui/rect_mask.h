#pragma once

#include "engine/core/component.h"

namespace engine {

// Cuts what its object's children draw (and where they catch clicks) to the object's rect, as a
// scroll view does, without scrolling anything.
class RectMask : public Component {};

}  // namespace engine
