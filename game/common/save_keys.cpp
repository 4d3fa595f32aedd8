/*
 * Builds the compound save keys by plain joining. No separator is ever added, so a prefix has to
 * carry its own underscore, and GeneratorEntry extends GeneratorFile's text so both name the same
 * record.
 */
#include "game/common/save_keys.h"

namespace game::save_keys {

std::string PerWorld(std::string_view prefix, std::string_view world) {
    std::string key;
    key.reserve(prefix.size() + world.size());
    key.append(prefix).append(world);
    return key;
}

std::string SceneStamp(std::string_view scene) { return PerWorld(sysString_, scene); }

std::string GeneratorFile(std::string_view code) { return PerWorld("btnName_", code); }

std::string GeneratorEntry(std::string_view code, std::string_view tag) {
    std::string key = GeneratorFile(code);
    key.append("?tag=").append(tag);
    return key;
}

}  // namespace game::save_keys
