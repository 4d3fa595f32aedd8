#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/ui/color.h"

namespace game {

// One generator as the designer tuned it.
struct AuthoredGenerator {
    struct Colors {
        engine::Color available;                         // lock cover while the unlock is affordable
        engine::Color idle;                              // icon background while idle
        engine::Color running;                           // icon background while a cycle runs
        engine::Color ready;                             // level-up button while affordable
        engine::Color disabled{0.5f, 0.5f, 0.5f, 1.0f};  // lock cover while the unlock is not affordable
    };

    std::string code;  // names the record "btnName_" + code and ends the card's messages
    // The card's object under "Generators/LandScape"; the code unless the table says otherwise.
    // Further worlds name each card after the home world's card at its position.
    std::string object;
    std::string displayName;
    std::string icon;   // an emoji, drawn from the emoji font
    int32_t level = 0;  // authored level; above 0 comes up unlocked
    bool unlocked = false;
    double baseProfit = 1.0;  // per level per cycle
    double growthRate = 0.0;  // r of the level prices
    double basePrice = 0.0;   // p, the price of level 0
    float cycleSeconds = 1.0f;
    Colors colors;
};

// A world's generators in screen order, read from data/generators/<world>.json.
class GeneratorCatalogue {
public:
    // Checks every field; a failure names the file and the field.
    static engine::Result<GeneratorCatalogue> Parse(std::string_view jsonText, std::string_view fileName);
    static engine::Result<GeneratorCatalogue> Load(const std::filesystem::path& file);

    const std::string& world() const { return m_world; }
    const std::vector<AuthoredGenerator>& generators() const { return m_generators; }

private:
    std::string m_world;
    std::vector<AuthoredGenerator> m_generators;
};

}  // namespace game
