/*
 * Forwards the frame update to its platform until Release clears the pointer.
 */
#include "engine/platform/platform_pump.h"

#include "engine/platform/platform.h"

namespace engine {

void PlatformPump::Update() {
    if (m_platform) m_platform->Poll();
}

}  // namespace engine
