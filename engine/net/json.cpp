#include "engine/net/json.h"

#include <string>

namespace engine {

Result<Json> ParseJson(std::string_view text, std::string_view what) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // The library's message says where the document went wrong.
        return Result<Json>::Fail(std::string(what) + ": " + e.what());
    }
}

}  // namespace engine
