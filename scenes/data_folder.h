#pragma once
#include <filesystem>
#include <string>

#include "engine/core/result.h"

namespace scenes {

// The folder of the authored tables: $IDLE_DATA_DIR when set, else the source tree's data/.
std::filesystem::path DataFolder();
// The whole text of an authored table, or "<file>: cannot be read".
engine::Result<std::string> ReadTableText(const std::filesystem::path& file);

}  // namespace scenes
