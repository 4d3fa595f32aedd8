#pragma once
#include "engine/core/component.h"

namespace game {

// Stand-in for the start-up sign-in on the persistent "TimeTracker", until that lands and
// replaces it: it takes the offline road and enters the game once, 3 s after start, by
// calling SplashScript::OnStartLoadNextScene on the studio splash's "Main Camera".
class OfflineStartUp : public engine::Component {
public:
    static constexpr float kEnterAfterSeconds = 3.0f;

protected:
    void Start() override;

private:
    engine::Routine EnterGame();
};

}  // namespace game
