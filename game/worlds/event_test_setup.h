#pragma once

#include "engine/core/component.h"

namespace game {

// A marker an event scene may carry while it is being set up; it has no behaviour.
class EventTestSetup : public engine::Component {};

}  // namespace game
