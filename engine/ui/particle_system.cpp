/*
 * Plays a burst with a fixed pool of child objects: Awake creates them, Play resets and launches
 * them, Update moves them until the lifetime runs out, and Stop hides them. Particles are reused
 * between bursts, so a changed count or size in the settings needs another Awake, while speed,
 * colour, gravity and lifetime are read as the burst starts or runs.
 */
#include "engine/ui/particle_system.h"

#include <cmath>
#include <numbers>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void ParticleSystem::Awake() {
    m_particles.clear();
    for (int i = 0; i < settings.count; ++i) {
        SceneObject& child = gameObject().AddChild("Particle" + std::to_string(i));
        auto& rect = child.AddComponent<RectTransform>();
        rect.Place({0.5f, 0.5f}, {}, {settings.size, settings.size});
        rect.SetPivot({0.5f, 0.5f});
        auto& image = child.AddComponent<Image>(settings.color, settings.sprite);
        // Particles must not catch clicks meant for controls beneath them.
        image.SetRaycastTarget(false);
        // Stores plain pointers without ownership; the children must live as long as these entries
        // are used.
        m_particles.push_back({&rect, &image, {}});
    }
}

void ParticleSystem::Play() {
    Random& random = GetDevice().random();
    const float turn = 2.0f * std::numbers::pi_v<float>;
    const size_t n = m_particles.size();
    for (size_t i = 0; i < n; ++i) {
        // Evenly spread with a little jitter, so no burst comes out lopsided.
        const float angle = turn * (static_cast<float>(i) + random.Range(0.0f, 0.8f)) / static_cast<float>(n);
        const float speed = settings.speed * random.Range(0.6f, 1.0f);
        Particle& p = m_particles[i];
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.rect->SetAnchoredPosition({});
        p.rect->SetLocalScale({1.0f, 1.0f});
        p.image->SetColor(settings.color);
    }
    m_age = 0.0f;
    m_playing = true;
    Show(true);
}

void ParticleSystem::Stop() {
    m_playing = false;
    Show(false);
}

void ParticleSystem::Update() {
    if (!m_playing) return;
    const float dt = GetTime().deltaTime();
    m_age += dt;
    // Checked before the division below, so a zero lifetime stops the burst and k stays under 1.
    if (m_age >= settings.lifetime) {
        Stop();
        return;
    }
    const float k = m_age / settings.lifetime;
    // Drag scales each step rather than the stored velocity, so gravity builds up undiminished;
    // halfway through, steps are 0.55 of full length.
    const float drag = 1.0f - 0.9f * k;  // slows as it spreads
    const float scale = 1.0f + (settings.endScale - 1.0f) * k;
    for (Particle& p : m_particles) {
        p.velocity.y += settings.gravity * dt;
        const Vec2 at = p.rect->anchoredPosition();
        p.rect->SetAnchoredPosition({at.x + p.velocity.x * drag * dt, at.y + p.velocity.y * drag * dt});
        p.rect->SetLocalScale({scale, scale});
        p.image->SetColor(settings.color.WithAlpha(settings.color.a * (1.0f - k)));
    }
}

void ParticleSystem::Show(bool shown) {
    for (Particle& p : m_particles) p.rect->gameObject().SetActive(shown);
}

}  // namespace engine
