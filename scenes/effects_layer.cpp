/*
 * Defines the templates for a world's visual effects and builds the canvases they belong to.
 * MakeEffectTemplates describes two particle bursts, through Burst, and a floating text.
 * BuildEffectsLayer calls it, creates one canvas per orientation with only the starting one
 * enabled, gives the sparkles to a ParticleManager and returns the whole set, so the caller can
 * hand out the other two.
 */
#include "scenes/effects_layer.h"

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/ui/particle_system.h"
#include "game/common/object_paths.h"
#include "game/common/orientation_rule.h"
#include "game/shell/glyx_anim_bonus.h"
#include "game/shell/particle_manager.h"
#include "game/shell/recycle_game_object.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;

// Above the popups (45), below the loading overlay (100).
constexpr int kEffectsSortOrder = 60;

// The lambda keeps its own copy of the settings, because it can run long after the caller's local
// struct is gone. Each object it sets up gets a RecycleGameObject next to its particle system.
engine::TemplateRef Burst(std::string name, engine::ParticleSystem::Settings settings) {
    return engine::ObjectTemplate::Make(std::move(name), [settings](engine::SceneObject& o) {
        kit::RectOf(o).Place({0.5f, 0.5f}, {}, {settings.size, settings.size});
        o.AddComponent<engine::ParticleSystem>(settings);
        o.AddComponent<game::RecycleGameObject>();
    });
}

}  // namespace

EffectTemplates MakeEffectTemplates() {
    EffectTemplates templates;
    // Fields not set here keep the defaults of Settings, such as gravity and endScale. Speed times
    // lifetime, 240 * 0.8 = 192, gives a rough idea of the burst's reach.
    engine::ParticleSystem::Settings sparkles;
    sparkles.count = 14;
    sparkles.lifetime = 0.8f;
    sparkles.speed = 240.0f;
    sparkles.size = 26.0f;
    sparkles.sprite = "\u2728";
    sparkles.color = engine::Color::FromBytes(255, 236, 140);
    templates.sparkles = Burst("MilestoneSparkles", sparkles);

    engine::ParticleSystem::Settings coins;
    coins.count = 10;
    coins.lifetime = 0.7f;
    coins.speed = 300.0f;
    // Gravity is set for the coins only. Their colour is left at its default, unlike that of the
    // sparkles.
    coins.gravity = 520.0f;
    coins.size = 30.0f;
    coins.endScale = 0.7f;
    coins.sprite = "\U0001FA99";
    templates.coinBurst = Burst("CoinBurst", coins);

    // Made without Burst, so it carries no RecycleGameObject. The "$" is only the starting text.
    templates.floatingText = engine::ObjectTemplate::Make("FloatingText", [](engine::SceneObject& o) {
        kit::RectOf(o).Place({0.5f, 0.5f}, {}, {360.0f, 56.0f});
        engine::Text& text = o.AddComponent<engine::Text>("$");
        text.SetFontSize(40.0f);
        text.SetBold(true);
        text.SetColor(kit::palette::Accent);
        text.SetWrap(engine::TextWrap::Overflow);
        auto& glyx = o.AddComponent<game::GlyxAnimBonus>();
        // A distance of 120 in a time of 1.2 averages 100 units per unit of time; change both to
        // keep the pace.
        glyx.moveDis = 120.0f;
        glyx.timeMove = 1.2f;
    });
    return templates;
}

EffectTemplates BuildEffectsLayer(engine::Scene& scene) {
    const EffectTemplates templates = MakeEffectTemplates();
    engine::SceneObject& root = scene.CreateObject(std::string(game::object_paths::Effects));
    engine::SceneObject& land = kit::MakeCanvas(root, "LandScape", engine::CanvasOrientation::Landscape, kEffectsSortOrder);
    engine::SceneObject& port = kit::MakeCanvas(root, "Portrait", engine::CanvasOrientation::Portrait, kEffectsSortOrder);
    const engine::Device& device = scene.GetEngine().GetDevice();
    const bool landscape = game::OrientationRule::AtStart(device.orientation(), device.screen()) == game::ScreenCopy::Landscape;
    // Exactly one canvas starts enabled, chosen by the same orientation rule as the ticker's.
    land.GetComponent<engine::Canvas>()->SetEnabled(landscape);
    port.GetComponent<engine::Canvas>()->SetEnabled(!landscape);
    // Attached to the root and not to a canvas, so a single manager serves both orientations.
    root.AddChild("ParticleManager").AddComponent<game::ParticleManager>().prefabs = templates.sparkles;
    return templates;
}

}  // namespace scenes
