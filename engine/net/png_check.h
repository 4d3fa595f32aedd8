#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

// A downloaded picture is kept only when it is a PNG (signature and header) within the byte and
// pixel-size caps, so nothing else ever lands in the data folder under a picture's name.
Status CheckPng(std::string_view bytes, size_t maxBytes, uint32_t maxSide);

}  // namespace engine
