#include "app/renderer_choice.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace app {

std::optional<RendererChoice> ParseRendererChoice(std::string_view text) {
    if (text == "auto") return RendererChoice::Auto;
    if (text == "software") return RendererChoice::Software;
    if (text == "accelerated") return RendererChoice::Accelerated;
    return std::nullopt;
}

bool IsSoftwareGl(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Mesa's llvmpipe, softpipe and swrast ("Software Rasterizer"), the OpenSWR driver, and the
    // generic GDI renderer of Windows.
    for (std::string_view name : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "swr ", "gdi generic"}) {
        if (lower.find(name) != std::string::npos) return true;
    }
    return lower == "swr";
}

}  // namespace app
