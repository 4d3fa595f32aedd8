/*
 * Hangs animation components on objects it finds by name, so it must run after the world's
 * builders: what is added later is missed. ForEachNamed does the searching, while Shake and Bounce
 * each pair an Animator state with a script. A second run on the same scene would add the
 * components again.
 */
#include "scenes/small_animations.h"

#include <functional>
#include <string_view>

#include "engine/tween/animator.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "game/common/object_paths.h"
#include "game/shell/small_animations.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;

// Visits the object before its children and goes on below a match, so nested matches count too.
// `fn` must not add or remove siblings, as the parent's list is being walked.
void ForEachNamed(engine::SceneObject& object, std::string_view name, const std::function<void(engine::SceneObject&)>& fn) {
    if (object.name() == name) fn(object);
    for (const auto& child : object.children()) ForEachNamed(*child, name, fn);
}

void ForEachNamed(engine::Scene& scene, std::string_view name, const std::function<void(engine::SceneObject&)>& fn) {
    for (const auto& root : scene.roots()) ForEachNamed(*root, name, fn);
}

void Shake(engine::SceneObject& icon) {
    icon.AddComponent<engine::Animator>().AddState("Shake", [](engine::SceneObject& o, engine::TweenManager& tweens) {
        return tweens.RotateZ(o, -10.0f, 0.12f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
    });
    icon.AddComponent<game::ShakingScript>();
}

void Bounce(engine::SceneObject& icon) {
    icon.AddComponent<engine::Animator>().AddState("Anim", [](engine::SceneObject& o, engine::TweenManager& tweens) {
        // Two yoyo loops are one trip out to 1.15 and back, 0.36 seconds in all; an odd count
        // would leave the icon enlarged.
        return tweens.Scale(o, 1.15f, 0.18f).SetEase(engine::Ease::OutQuad).SetLoops(2, engine::LoopType::Yoyo);
    });
    icon.AddComponent<game::IconAnimScript>();
}

}  // namespace

void AttachSmallAnimations(engine::Scene& scene) {
    for (std::string_view entry : {"Shop", "Boost"}) {
        ForEachNamed(scene, entry, [](engine::SceneObject& button) {
            if (engine::SceneObject* icon = button.Find("Content/Icon")) Shake(*icon);
        });
    }
    if (engine::SceneObject* cards = scene.Find(game::object_paths::Generators)) {
        ForEachNamed(*cards, "Icon_Anim", Bounce);
        auto& colours = cards->AddComponent<game::ColorEditScript>();
        ForEachNamed(*cards, "LockIcon", [&colours](engine::SceneObject& lock) {
            // One entry in each list per lock, so a lock and its colour share an index.
            colours.GameObj.push_back(lock.GetHandle());
            colours.GameObjColor.push_back(engine::Color::FromBytes(255, 248, 225));
        });
    }
    ForEachNamed(scene, "CollectBtn", [](engine::SceneObject& button) {
        auto& pulse = button.AddComponent<game::ColorPulse>();
        pulse.origColor = kit::palette::BarFill;
        pulse.blinkColor = engine::Color::FromBytes(150, 240, 150);
    });
}

}  // namespace scenes
