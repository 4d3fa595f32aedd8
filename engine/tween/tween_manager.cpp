/*
 * Owns the running tweens and builds the drivers that connect them to UI components. The factory
 * methods wrap a start value, a target and a component handle in a driver and pass it to Add,
 * which returns a handle. Tick then advances the list in creation order and runs completion
 * callbacks. Killing or completing a tween only marks it dead; the list shrinks solely at the end
 * of Tick, so callbacks may add, kill or complete tweens while it is being walked.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// This form gives exactly a at k = 0 and b at k = 1, where a + (b - a) * k could miss b by
// rounding. k is not clamped, so an overshooting ease goes past the target: from 100 to 200 at k =
// 1.1 gives 210.
float Lerp(float a, float b, float k) { return a * (1.0f - k) + b * k; }

// A driver for one value of an object's RectTransform, read with `get` and written with `set`.
template <class T, class Get, class Set>
Tween::Driver RectDriver(RectTransform& rt, T target, Get get, Set set) {
    // The driver holds a handle instead of the reference, since the component may be destroyed
    // before the tween ends. The lambda is mutable because `from` is filled in at Begin and read
    // again by each later Apply.
    return [handle = rt.GetHandle<RectTransform>(), target, get, set, from = T{}](Tween::Stage stage, float k) mutable {
        RectTransform* r = handle.Get();
        // False makes the tween report Lost, which ends it without its completion callback.
        if (!r) return false;
        if (stage == Tween::Stage::Begin) {
            from = get(*r);
        } else {
            set(*r, from, target, k);
        }
        return true;
    };
}

// On null the callers add a tween with an empty driver. It still runs for its duration and
// completes, so a sequence chained on its callback carries on.
RectTransform* RectOf(SceneObject& object, const char* what) {
    RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt) Log::Warning(std::string("tween ") + what + ": '" + object.Path() + "' has no RectTransform");
    return rt;
}

}  // namespace

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenHandle TweenManager::Add(SceneObject* target, float duration, Tween::Driver driver) {
    // Ids count up from 1, which leaves 0 free to mean no tween. Each Tween has its own
    // allocation, so its address stays put when the vector grows.
    auto tween = std::make_unique<Tween>(m_nextId++, duration, std::move(driver));
    if (target) tween->SetTarget(*target);
    const uint64_t id = tween->id();
    m_tweens.push_back(std::move(tween));
    return TweenHandle(*this, id);
}

void TweenManager::Tick(float dt) {
    // A callback that calls Tick again gets no second step; a nested pass would erase entries from
    // under the loop below.
    if (m_ticking) return;
    m_ticking = true;
    // Tweens added by a callback below wait for the next frame.
    const size_t count = m_tweens.size();
    // Walks by index because a callback can append to m_tweens, and the reallocation would
    // invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        Tween* tween = m_tweens[i].get();
        if (!tween->alive()) continue;
        if (tween->TargetLost()) {
            tween->MarkDead();
            continue;
        }
        const Tween::Step step = tween->Advance(dt);
        if (step == Tween::Step::Running) continue;
        // Marked before the callback runs, so inside it the tween's own handle is already inactive
        // and a Complete on it cannot fire the callback twice.
        tween->MarkDead();
        if (step == Tween::Step::Completed && tween->onComplete()) {
            const auto callback = tween->onComplete();
            callback();
        }
    }
    m_ticking = false;
    // Removes the tweens that ended in this pass together with those killed since the last one.
    std::erase_if(m_tweens, [](const auto& t) { return !t->alive(); });
}

size_t TweenManager::activeCount() const {
    return static_cast<size_t>(std::count_if(m_tweens.begin(), m_tweens.end(), [](const auto& t) { return t->alive(); }));
}

Tween* TweenManager::Find(uint64_t id) {
    if (id == 0) return nullptr;
    // Searches from the newest, so setters chained right after creation find their tween at once.
    // A dead tween may still be in the list and must be reported as null.
    for (auto it = m_tweens.rbegin(); it != m_tweens.rend(); ++it) {
        if ((*it)->id() == id) return (*it)->alive() ? it->get() : nullptr;
    }
    return nullptr;
}

void TweenManager::Complete(uint64_t id) {
    Tween* tween = Find(id);
    if (!tween) return;
    if (tween->TargetLost()) {
        tween->MarkDead();
        return;
    }
    // Finish ignores any delay left and captures the start value first if the tween had not begun.
    // The callback then runs before Complete returns, not in the next Tick.
    const Tween::Step step = tween->Finish();
    tween->MarkDead();
    if (step == Tween::Step::Completed && tween->onComplete()) {
        // The callback is copied because it may call Tick, which erases this dead tween together
        // with the function stored in it. For the same reason `tween` is not used afterwards.
        const auto callback = tween->onComplete();
        callback();
    }
}

void TweenManager::KillTweensOf(const SceneObject& object) {
    for (auto& t : m_tweens) {
        // Matches by target handle, so a Value or DelayedCall tween is reached only if SetTarget
        // was called on it.
        if (t->HasTarget(object)) t->MarkDead();
    }
}

void TweenManager::KillAll() {
    for (auto& t : m_tweens) t->MarkDead();
}

size_t TweenManager::CountOf(const SceneObject& object) const {
    // Dead tweens stay in the list until the next sweep, so they have to be filtered out here.
    return static_cast<size_t>(
        std::count_if(m_tweens.begin(), m_tweens.end(), [&object](const auto& t) { return t->alive() && t->HasTarget(object); }));
}

TweenHandle TweenManager::Move(SceneObject& object, Vec2 target, float duration) {
    RectTransform* rt = RectOf(object, "Move");
    if (!rt) return Add(&object, duration, {});
    return Add(&object, duration,
               RectDriver(
                   *rt, target, [](const RectTransform& r) { return r.anchoredPosition(); },
                   [](RectTransform& r, Vec2 from, Vec2 to, float k) { r.SetAnchoredPosition(Vec2::Lerp(from, to, k)); }));
}

TweenHandle TweenManager::MoveX(SceneObject& object, float x, float duration) {
    RectTransform* rt = RectOf(object, "MoveX");
    if (!rt) return Add(&object, duration, {});
    // Only x is written, so a MoveY can run alongside.
    return Add(&object, duration,
               RectDriver(
                   *rt, x, [](const RectTransform& r) { return r.anchoredPosition().x; },
                   [](RectTransform& r, float from, float to, float k) {
                       r.SetAnchoredPosition({Lerp(from, to, k), r.anchoredPosition().y});
                   }));
}

TweenHandle TweenManager::MoveY(SceneObject& object, float y, float duration) {
    RectTransform* rt = RectOf(object, "MoveY");
    if (!rt) return Add(&object, duration, {});
    return Add(&object, duration,
               RectDriver(
                   *rt, y, [](const RectTransform& r) { return r.anchoredPosition().y; },
                   [](RectTransform& r, float from, float to, float k) {
                       // Reads x back at each step, so a MoveX running at the same time keeps its
                       // progress.
                       r.SetAnchoredPosition({r.anchoredPosition().x, Lerp(from, to, k)});
                   }));
}

TweenHandle TweenManager::Scale(SceneObject& object, Vec2 target, float duration) {
    RectTransform* rt = RectOf(object, "Scale");
    if (!rt) return Add(&object, duration, {});
    return Add(&object, duration,
               RectDriver(
                   *rt, target, [](const RectTransform& r) { return r.localScale(); },
                   [](RectTransform& r, Vec2 from, Vec2 to, float k) { r.SetLocalScale(Vec2::Lerp(from, to, k)); }));
}

TweenHandle TweenManager::Scale(SceneObject& object, float target, float duration) { return Scale(object, Vec2{target, target}, duration); }

// The angle is interpolated as a plain number: from 350 to 10 it passes 180 halfway, the long way
// round. A target of 370 gives the 20 degree turn forward.
TweenHandle TweenManager::RotateZ(SceneObject& object, float degrees, float duration) {
    RectTransform* rt = RectOf(object, "RotateZ");
    if (!rt) return Add(&object, duration, {});
    return Add(&object, duration,
               RectDriver(
                   *rt, degrees, [](const RectTransform& r) { return r.localRotationZ(); },
                   [](RectTransform& r, float from, float to, float k) { r.SetLocalRotationZ(Lerp(from, to, k)); }));
}

TweenHandle TweenManager::Fade(SceneObject& object, float alpha, float duration) {
    // A CanvasGroup takes over completely: the object's own Image and Text colours are then left
    // alone.
    if (auto* group = object.GetComponent<CanvasGroup>()) {
        return Add(&object, duration, [handle = group->GetHandle<CanvasGroup>(), alpha, from = 0.0f](Tween::Stage stage, float k) mutable {
            CanvasGroup* g = handle.Get();
            if (!g) return false;
            if (stage == Tween::Stage::Begin) from = g->alpha();
            else g->SetAlpha(Lerp(from, alpha, k));
            return true;
        });
    }
    auto* image = object.GetComponent<Image>();
    auto* text = object.GetComponent<Text>();
    if (!image && !text) {
        Log::Warning("tween Fade: '" + object.Path() + "' has no CanvasGroup, Image or Text");
        return Add(&object, duration, {});
    }
    Handle<Image> imageHandle = image ? image->GetHandle<Image>() : Handle<Image>();
    Handle<Text> textHandle = text ? text->GetHandle<Text>() : Handle<Text>();
    return Add(&object, duration, [imageHandle, textHandle, alpha, fromImage = 0.0f, fromText = 0.0f](Tween::Stage stage, float k) mutable {
        Image* i = imageHandle.Get();
        Text* t = textHandle.Get();
        // The fade goes on while either component is left and is lost only when both are gone.
        if (!i && !t) return false;
        if (stage == Tween::Stage::Begin) {
            // Each component keeps its own start alpha. Fading to 0 with the image at 1 and the
            // text at 0.5, k = 0.5 gives 0.5 and 0.25.
            if (i) fromImage = i->color().a;
            if (t) fromText = t->color().a;
            return true;
        }
        // Builds on the current colour, not one saved at Begin, so a colour set by other code
        // during the fade carries through.
        if (i) i->SetColor(i->color().WithAlpha(Lerp(fromImage, alpha, k)));
        if (t) t->SetColor(t->color().WithAlpha(Lerp(fromText, alpha, k)));
        return true;
    });
}

TweenHandle TweenManager::Tint(SceneObject& object, Color target, float duration) {
    // Unlike Fade, this drives a single component: with an Image present the Text keeps its
    // colour.
    if (auto* image = object.GetComponent<Image>()) {
        return Add(&object, duration, [handle = image->GetHandle<Image>(), target, from = Color{}](Tween::Stage stage, float k) mutable {
            Image* i = handle.Get();
            if (!i) return false;
            if (stage == Tween::Stage::Begin) from = i->color();
            else i->SetColor(Color::Lerp(from, target, k));
            return true;
        });
    }
    if (auto* text = object.GetComponent<Text>()) {
        return Add(&object, duration, [handle = text->GetHandle<Text>(), target, from = Color{}](Tween::Stage stage, float k) mutable {
            Text* t = handle.Get();
            if (!t) return false;
            if (stage == Tween::Stage::Begin) from = t->color();
            else t->SetColor(Color::Lerp(from, target, k));
            return true;
        });
    }
    Log::Warning("tween Tint: '" + object.Path() + "' has no Image or Text");
    return Add(&object, duration, {});
}

TweenHandle TweenManager::Value(float from, float to, float duration, std::function<void(float)> setter) {
    // Has no target, so it runs until it ends or is killed. Begin does nothing because the start
    // value is given, and the setter is first called in a Tick after the delay. From 0 to 10 with
    // the default OutQuad, half the time gives k = 0.75 and the setter gets 7.5.
    return Add(nullptr, duration, [from, to, setter = std::move(setter)](Tween::Stage stage, float k) {
        if (stage == Tween::Stage::Apply && setter) setter(Lerp(from, to, k));
        return true;
    });
}

TweenHandle TweenManager::DelayedCall(float delay, std::function<void()> callback) {
    // A zero-length tween completes in the Tick in which its delay runs out: a delay of 0.5 with
    // steps of 0.2 fires in the third. A delay of 0 still waits for a Tick and does not call back
    // from here.
    return Add(nullptr, 0.0f, {}).SetDelay(delay).OnComplete(std::move(callback));
}

}  // namespace engine
