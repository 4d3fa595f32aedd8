/*
 * Turns an address into a path under a root folder and reads that file whole, in one blocking
 * step, shaped as an HTTP answer. Read leaves the checks of the address text to Resolve and
 * touches the disk only once they have passed. Resolve works on text alone, so a path it returns
 * may name nothing.
 */
#include "engine/net/file_url.h"

#include <fstream>
#include <system_error>

namespace engine {

Result<std::filesystem::path> FileUrl::Resolve(std::string_view url, const std::filesystem::path& root) {
    if (!Is(url)) return Result<std::filesystem::path>::Fail("not a file: address");
    std::string_view path = url.substr(5);
    if (const size_t cut = path.find_first_of("?#"); cut != std::string_view::npos) path = path.substr(0, cut);
    if (path.empty()) return Result<std::filesystem::path>::Fail("names no file");
    if (path.front() == '/') return Result<std::filesystem::path>::Fail("an absolute path is refused");
    if (root.empty()) return Result<std::filesystem::path>::Fail("no shipped data folder is set");
    size_t start = 0;
    // The "<=" lets a trailing slash be seen: for "a/", of size 2, start becomes 2 after "a", and
    // the empty last part is refused. Without a trailing slash, start ends at size + 1.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return Result<std::filesystem::path>::Fail("the path must be plain relative parts");
        for (char c : part) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
            if (!ok) return Result<std::filesystem::path>::Fail("the path may hold only letters, digits, '.', '_', '-' and '/'");
        }
        start = end + 1;
    }
    return root / std::filesystem::path(std::string(path));
}

HttpResult FileUrl::Read(std::string_view url, const std::filesystem::path& root, size_t maxBytes) {
    const std::string what = "GET " + std::string(url) + ": ";
    Result<std::filesystem::path> file = Resolve(url, root);
    if (!file) return HttpResult::Fail(what + file.message());
    std::error_code ec;
    // A missing file, a folder and a failed lookup all end here, since this overload returns false
    // instead of throwing.
    if (!std::filesystem::is_regular_file(file.value(), ec)) return HttpResult::Fail(what + "HTTP 404");
    const auto size = std::filesystem::file_size(file.value(), ec);
    if (ec) return HttpResult::Fail(what + ec.message());
    if (size > maxBytes) return HttpResult::Fail(what + "answer larger than " + std::to_string(maxBytes) + " bytes");
    std::ifstream in(file.value(), std::ios::binary);
    if (!in) return HttpResult::Fail(what + "cannot be read");
    HttpResponse response;
    response.status = 200;
    response.url = std::string(url);
    response.body.resize(static_cast<size_t>(size));
    in.read(response.body.data(), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken is failed, not returned with zeros at its end.
    if (in.gcount() != static_cast<std::streamsize>(size)) return HttpResult::Fail(what + "short read");
    return response;
}

}  // namespace engine
