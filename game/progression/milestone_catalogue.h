#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "game/common/milestone_row.h"

namespace game {

// The families of milestone lists; each world or event scene plays one.
enum class MilestoneFamily { Earth, Moon, Mars, Event1, ChinaTown1 };

// Every world's level milestones: five families of eleven lists, read from
// data/milestones/catalogue.json. List k (1 to 10) belongs to the generator at position k - 1,
// list 11 to all generators together. Rows keep their table order.
class MilestoneCatalogue {
public:
    static constexpr int kLists = 11;
    static constexpr std::array<MilestoneFamily, 5> kFamilies{MilestoneFamily::Earth, MilestoneFamily::Moon, MilestoneFamily::Mars,
                                                              MilestoneFamily::Event1, MilestoneFamily::ChinaTown1};

    // Checks that every list is there and every row is three finite numbers with a whole level;
    // a failure names the source and the field. Counts and order are the designer's, not checked here.
    static engine::Result<MilestoneCatalogue> Parse(std::string_view jsonText, const std::string& source);

    // "earthUnlocks_1" ... "ChinaTown1Unlocks_11": the field of list `list` (1 to 11).
    static std::string FieldName(MilestoneFamily family, int list);
    // The family a scene plays, by its exact name; none for any other scene.
    static std::optional<MilestoneFamily> FamilyOf(std::string_view sceneName);

    // List `list` (1 to 11) of a family.
    const std::vector<MilestoneRow>& List(MilestoneFamily family, int list) const;
    // The list a tracker of `numGenerator` (0-9 a generator, 10 all of them) uses in the scene;
    // an index outside 0-10 or a scene with no family of its own gets the first Earth list.
    const std::vector<MilestoneRow>& Select(std::string_view sceneName, int32_t numGenerator) const;

private:
    std::array<std::array<std::vector<MilestoneRow>, kLists>, kFamilies.size()> m_lists;
};

}  // namespace game
