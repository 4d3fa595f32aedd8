#pragma once
#include "engine/core/component.h"

namespace engine {

class Platform;

// Polls the platform it belongs to once a frame (see Platform::AttachTo).
class PlatformPump : public Component, public UpdatesEachFrame {
public:
    explicit PlatformPump(Platform* platform) : m_platform(platform) {}
    Platform* platform() const { return m_platform; }
    void Release() { m_platform = nullptr; }

protected:
    void Update() override;

private:
    Platform* m_platform = nullptr;
};

}  // namespace engine
