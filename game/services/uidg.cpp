/*
 * Hooks the button on waking; the listener copies the handle and resolves it per press, so a
 * missing wheel is skipped.
 */
#include "game/services/uidg.h"

#include "engine/ui/button.h"
#include "game/services/spinner_dg.h"

namespace game {

void UIDG::Awake() {
    engine::Button* button = spinButton.Get();
    if (!button) return;
    const engine::Handle<SpinnerDG> wheel = spinner;
    button->onClick().AddListener([wheel] {
        if (SpinnerDG* s = wheel.Get()) s->Spin();
    });
}

}  // namespace game
