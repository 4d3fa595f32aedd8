#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace engine {

// Text and byte files in the data folder, written atomically (temporary file, then rename).
// Names are relative ("GameData_Zedorav.json", "/TVQDealsJson.json" with a leading slash is
// taken as relative too); a name with a ".." part is refused. Writes create the folder when
// it is missing and sync the file before the rename; removing a missing file is not an error.
class DataFiles {
public:
    explicit DataFiles(std::filesystem::path folder = {});

    const std::filesystem::path& folder() const { return m_folder; }
    Result<std::filesystem::path> Resolve(std::string_view name) const;

    bool Exists(std::string_view name) const;
    Result<std::string> ReadText(std::string_view name) const;
    Status WriteText(std::string_view name, std::string_view text);
    Result<std::vector<uint8_t>> ReadBytes(std::string_view name) const;
    Status WriteBytes(std::string_view name, const std::vector<uint8_t>& bytes);
    Status Remove(std::string_view name);

private:
    std::filesystem::path m_folder;
};

}  // namespace engine
