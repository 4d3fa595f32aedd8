#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace scenes {

// The store's side of data/store/products.json: the consumable table by index (product id and
// the diamonds it grants) and the weekend deals' product ids. The store reads the titles and
// prices of the same entries.
struct StoreProducts {
    static constexpr size_t kConsumables = 12;  // the shop's price labels expect exactly 12
    static constexpr size_t kDeals = 3;

    std::vector<std::string> consumableIds;
    std::vector<double> diamonds;
    std::vector<std::string> dealIds;

    static engine::Result<StoreProducts> Parse(std::string_view text, const std::string& source);
    static engine::Result<StoreProducts> Read(const std::filesystem::path& file);
    // The shipped table.
    static std::filesystem::path DefaultFile();
};

}  // namespace scenes
