#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "engine/net/http_response.h"

namespace engine {

// "file:" addresses name a document shipped with the game: a relative path inside the shipped
// data folder ("file:deals/weekend_deal.json"); a query or fragment is ignored. Absolute paths,
// "file://" forms, ".." and any character outside letters, digits and "._-/" are refused, so an
// address from outside can never reach another file.
class FileUrl {
public:
    static bool Is(std::string_view url) { return url.rfind("file:", 0) == 0; }
    // The file the address names under `root`, or why it names none.
    static Result<std::filesystem::path> Resolve(std::string_view url, const std::filesystem::path& root);
    // The answer an HTTP GET of the address gets: the file's bytes with status 200, or a failure
    // naming the address (also when the file is larger than `maxBytes`).
    static HttpResult Read(std::string_view url, const std::filesystem::path& root, size_t maxBytes);
};

}  // namespace engine
