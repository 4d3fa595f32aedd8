#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/scene.h"
#include "engine/ui/color.h"
#include "scenes/world_parts.h"

namespace scenes {

// A world's hires, from data/managers/<world>.json: one manager per card (in card order, each
// naming its card's code), the accountant rows (row 0 serves the last card), and the rows past
// the cards that unlock the buy-all ("QuickBuy") and easy-buy ("EzBuy") buttons.
struct ManagerTable {
    struct Hire {
        std::string card;  // managers only: the code of the card it runs
        std::string name;
        double price = 0.0;  // cash for a manager, investors for the others
        std::string icon;
    };
    struct Special {
        std::string code;  // "QuickBuy" or "EzBuy"
        std::string name;
        std::string description;
        double price = 0.0;
        std::string icon;
    };

    std::string file;  // where the table was read from, for every message about it
    std::string world;
    engine::Color available;
    engine::Color unavailable;
    std::vector<Hire> managers;
    std::vector<Hire> accountants;
    std::vector<Special> specials;

    // Checks every field; the failure names the file and the field.
    static engine::Result<ManagerTable> Parse(std::string_view text, const std::string& source);
    static engine::Result<ManagerTable> Read(const std::filesystem::path& file);
};

// The managers screen ("ManagersScreen", panels "ManagersPanel" and "ManagersPanelPort") and
// its component on "Managers/HireManager", from the world's manager table. Needs the cards and,
// for the accountants, the investor ledger built first. A missing or faulty table is logged
// with the file and the field, and the world has no managers screen.
void BuildManagersScreen(engine::Scene& scene, const WorldParts& parts);
void BuildManagersScreen(engine::Scene& scene, const WorldParts& parts, const ManagerTable& table);

}  // namespace scenes
