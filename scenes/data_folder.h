#pragma once
#include <filesystem>

namespace scenes {

// The folder of the authored tables: $IDLE_DATA_DIR when set, else the source tree's data/.
std::filesystem::path DataFolder();

}  // namespace scenes
