#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/scene.h"

namespace scenes {

// data/texts/tutorial.json: who speaks, and each step's name (for analytics) and text.
struct TutorialTexts {
    struct Step {
        std::string name;
        std::string text;
    };
    std::string speaker;
    std::vector<Step> steps;  // exactly one per tutorial step

    static engine::Result<TutorialTexts> Parse(std::string_view text, const std::string& source);
    static engine::Result<TutorialTexts> Read(const std::filesystem::path& file);
};

// The tutorial of a world on "Managers/TutorialManager": a bubble per step in both copies
// ("Tutorial/LandScape/Panel/Step<N>", "Tutorial/Portrait/PanelPort/Step<N>"), each with the
// consigliere ("Character", a button for the steps closed by tapping him), the text
// ("SpeechBubble/Text") and, for steps 10 and 11, a skip button ("SkipBtn"); the tap blockers
// of steps 1 and 2 ("TutorialBlocker0", "TutorialBlocker1") over the bars; the hidden buttons
// (the Empire menu entry). Bubbles and panels let clicks through; blockers cover only the bars.
// Build it after the main screen, whose buttons it hides and whose step hook it sets.
void BuildTutorial(engine::Scene& scene);
void BuildTutorial(engine::Scene& scene, const TutorialTexts& texts);

}  // namespace scenes
