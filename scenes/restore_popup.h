#pragma once
#include "engine/core/scene.h"

namespace scenes {

// The restore question's popup of the first world, "RestorePopup/LandScape/RestoreData" and
// "RestorePopup/Portrait/RestoreDataPort", over every screen. Each copy holds a window and its
// "Body" with two cards, "LocalCard" and "CloudCard": an icon, a title, a rule, the "Diamonds",
// "Cash" and "Date" texts (children 3, 4, 5) and the choice button "okaybtn". There is no close
// button: the question waits for a choice. It belongs to "Managers/TutorialManager", which binds
// the buttons, hides the copies and fills them; build it after the tutorial.
void BuildRestorePopup(engine::Scene& scene);

}  // namespace scenes
