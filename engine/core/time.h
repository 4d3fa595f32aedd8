#pragma once
#include <cstdint>

namespace engine {

// The engine's game time: advanced by Engine::Tick, frozen while the app is in the background.
class Time {
public:
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    float deltaTime() const { return m_deltaTime; }
    float time() const { return static_cast<float>(m_time); }
    double timeAsDouble() const { return m_time; }
    uint64_t frameCount() const { return m_frameCount; }

    // Called by the engine at the start of every frame; returns the delta it applied.
    float BeginFrame(float dt) {
        if (!(dt >= 0.0f)) dt = 0.0f;
        if (dt > kMaximumDeltaTime) dt = kMaximumDeltaTime;
        m_deltaTime = dt;
        m_time += static_cast<double>(dt);
        ++m_frameCount;
        return dt;
    }

private:
    float m_deltaTime = 0.0f;
    double m_time = 0.0;
    uint64_t m_frameCount = 0;
};

}  // namespace engine
