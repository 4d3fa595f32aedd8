#pragma once
#include <string_view>

namespace engine {

// True when `name` may name a key, a file or a database path part: 1 to 128 of A-Z, a-z, 0-9,
// '_' and '-'. Names that come from outside (a user id) pass this before they are used.
bool IsSafeCloudName(std::string_view name);

}  // namespace engine
