#include "scenes/data_folder.h"

#include <cstdlib>

namespace scenes {

std::filesystem::path DataFolder() {
    if (const char* overridden = std::getenv("IDLE_DATA_DIR"); overridden && *overridden) return overridden;
    return IDLE_DATA_DIR;
}

}  // namespace scenes
