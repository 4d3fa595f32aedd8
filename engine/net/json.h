#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/result.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Parses a downloaded or saved document without throwing; `what` names it in the message
// ("event schedule: parse error at line 3 ...").
Result<Json> ParseJson(std::string_view text, std::string_view what);

}  // namespace engine
