/*
 * Finds the folder of the authored tables and reads a table whole, reporting failure as a result.
 */
#include "scenes/data_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace scenes {

std::filesystem::path DataFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* overridden = std::getenv("IDLE_DATA_DIR"); overridden && *overridden) return overridden;
    return IDLE_DATA_DIR;
}

engine::Result<std::string> ReadTableText(const std::filesystem::path& file) {
    // Binary mode keeps the bytes unchanged on every platform.
    std::ifstream in(file, std::ios::binary);
    if (!in) return engine::Status::Fail(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace scenes
