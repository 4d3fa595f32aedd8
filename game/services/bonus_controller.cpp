/*
 * Runs a pass of the rolling coin and pays for taps on it. Starting a pass shows the strips and
 * begins the movement, whose completion callback hides them and goes back to waiting. A tap is
 * handled apart from this cycle: the payout goes out as a bus message, then the effects are
 * spawned over the tapped coin.
 */
#include "game/services/bonus_controller.h"

#include "engine/core/engine.h"
#include "engine/device/culture.h"
#include "engine/device/device.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/common/message_names.h"
#include "game/shell/game_object_util.h"

namespace game {
namespace {

constexpr int kRollingCoinsClip = 5;
constexpr int kBonusCoinsClip = 6;

engine::Position CentreOf(const engine::SceneObject& object) {
    const engine::Rect rect = engine::RectTransform::WorldRectOf(object);
    return {rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f, 0.0f};
}

}  // namespace

void BonusController::OnStartRollingCoin() {
    GetBus().Send(messages::PopButton, engine::Payload(kRollingCoinsClip));
    ShowStrips(true);
    Run(engine::Ease::OutQuad, [this] { OnDoneRollingCoin(); });
}

void BonusController::OnDoneRollingCoin() {
    ShowStrips(false);
    BeginWait();
}

void BonusController::OnBonusCoins(engine::SceneObject& btnObj) {
    GetBus().Send(messages::PopButton, engine::Payload(kBonusCoinsClip));
    // An empty table still plays the click but pays nothing and shows no effect.
    if (randomCoin.empty()) return;
    // Indexing below relies on Range leaving out its upper bound, the table's size.
    const int i = GetDevice().random().Range(0, static_cast<int>(randomCoin.size()));
    const double amount = randomCoin[static_cast<size_t>(i)];
    GetBus().Send(messages::OnIncrementMoney, engine::Payload(amount));
    const engine::Position at = CentreOf(btnObj);
    GameObjectUtil::Instantiate(GetEngine(), coinPrefab, at);
    // A plain copy each time: the text rises once and removes itself.
    if (engine::SceneObject* text = GameObjectUtil::Instantiate(GetEngine(), glyxPrefab, at)) {
        if (auto* label = text->GetComponent<engine::Text>()) {
            label->SetText("$" + engine::FormatNumber(amount, "G", GetDevice().culture()));
        }
    }
}

}  // namespace game
