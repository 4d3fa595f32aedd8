#pragma once
#include <optional>
#include <string_view>

namespace app {

// Which SDL renderer draws the window. Auto takes the accelerated one unless it would draw on the
// CPU anyway (a software GL such as Mesa's llvmpipe), where SDL's software renderer is far cheaper.
enum class RendererChoice { Auto, Software, Accelerated };

std::optional<RendererChoice> ParseRendererChoice(std::string_view text);

// True for the GL_RENDERER strings of GL drivers that rasterise on the CPU.
bool IsSoftwareGl(std::string_view glRenderer);

}  // namespace app
