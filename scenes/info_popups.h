#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/scene.h"

namespace scenes {

// data/texts/info.json: the info entries, each for one screen ("managers", "investors",
// "boost", "stats").
struct InfoTexts {
    struct Entry {
        std::string screen;
        std::string title;
        std::string message;
    };
    std::vector<Entry> entries;

    static engine::Result<InfoTexts> Parse(std::string_view text, const std::string& source);
    static engine::Result<InfoTexts> Read(const std::filesystem::path& file);
};

// The info popup of a world ("InfoPopup/LandScape/HelpPopup", "InfoPopup/Portrait/HelpPopupPort")
// on "Managers/HelpManager", an info button ("InfoBtn") in the window of each screen an entry
// names, in both copies, and the pointers of the tutorial bubbles of steps 0, 1, 2, 3 and 8
// ("Pointer", lining up with its marker "PointerTarget"). Build it after the screens and the
// tutorial.
void BuildInfoPopups(engine::Scene& scene);
void BuildInfoPopups(engine::Scene& scene, const InfoTexts& texts);

}  // namespace scenes
