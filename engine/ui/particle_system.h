#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/color.h"
#include "engine/ui/vec2.h"

namespace engine {

class Image;
class RectTransform;

// A small burst: sprites flung out from the object's centre, slowing and fading as they go. It
// plays each time it is enabled (its object activated) and stops by itself after `lifetime`.
class ParticleSystem : public Component, public UpdatesEachFrame {
public:
    struct Settings {
        int count = 12;
        float lifetime = 0.8f;  // seconds a burst plays
        float speed = 260.0f;   // start speed, canvas units per second (each particle 60..100 %)
        float gravity = 0.0f;   // pulls down (y-down) in units per second squared
        float size = 22.0f;
        float endScale = 0.4f;  // size at the end of the burst, as a share of the start
        Color color = Color::White();
        std::string sprite = "circle";  // an Image sprite: a shape or an emoji
    };

    ParticleSystem() = default;
    explicit ParticleSystem(Settings authored) : settings(std::move(authored)) {}

    Settings settings;

    bool isPlaying() const { return m_playing; }
    void Play();
    void Stop();

protected:
    void Awake() override;
    void OnEnable() override { Play(); }
    void OnDisable() override { m_playing = false; }
    void Update() override;

private:
    struct Particle {
        RectTransform* rect = nullptr;
        Image* image = nullptr;
        Vec2 velocity;
    };

    void Show(bool shown);

    std::vector<Particle> m_particles;
    float m_age = 0.0f;
    bool m_playing = false;
};

}  // namespace engine
