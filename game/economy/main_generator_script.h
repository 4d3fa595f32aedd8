#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace game {

class GeneratorScript;

// The world's generator catalogue on "Generators": code, display name and icon of the
// generator at each position, and the "MULTIPLIER X" badges that show one card's additive term.
class MainGeneratorScript : public engine::Component, public engine::UpdatesEachFrame {
public:
    // The card whose additive multiplier term the badges show.
    engine::Handle<GeneratorScript> gen;
    // Each badge has a text among its children.
    std::vector<engine::Handle<engine::SceneObject>> totalMultiplier;
    std::vector<std::string> genIcons;  // emoji drawn from the emoji font
    std::vector<std::string> genNames_Code;
    std::vector<std::string> genNamesString;

protected:
    void Update() override;

private:
    double m_shownTerm = 0.0;  // the term the badge texts were last written with
    bool m_written = false;
};

}  // namespace game
