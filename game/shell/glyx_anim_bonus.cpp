#include "game/shell/glyx_anim_bonus.h"

#include "engine/core/scene_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"

namespace game {

void GlyxAnimBonus::Start() {
    isStopped = false;
    const auto* rect = gameObject().GetComponent<engine::RectTransform>();
    const float y = rect ? rect->anchoredPosition().y : 0.0f;
    // y grows downwards on screen, so rising is towards smaller y.
    GetTweens().MoveY(gameObject(), y - moveDis, timeMove).SetEase(engine::Ease::Linear).OnComplete([this] { OnCompleteAnim(); });
}

void GlyxAnimBonus::OnCompleteAnim() {
    gameObject().Destroy();
    isStopped = true;
}

}  // namespace game
