/*
 * Judges a picture by its size in bytes and its first 24 bytes, without decoding it: pixel data
 * and checksums are not read, so one that passes may still fail to decode.
 */
#include "engine/net/png_check.h"

#include <string>

namespace engine {
namespace {

// The caller makes sure that four bytes exist from `at` on. The bytes 00 00 01 00 give 256.
uint32_t BigEndian(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

}  // namespace

Status CheckPng(std::string_view bytes, size_t maxBytes, uint32_t maxSide) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() > maxBytes) return Status::Fail("picture larger than " + std::to_string(maxBytes) + " bytes");
    // Signature, then the header chunk: length 13, "IHDR", width, height.
    if (bytes.size() < 8 + 8 + 13 || bytes.substr(0, 8) != kSignature) return Status::Fail("not a PNG picture");
    // At least 29 bytes are known to be here, so the reads up to byte 23 stay inside.
    if (BigEndian(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR") return Status::Fail("a PNG without its header");
    const uint32_t width = BigEndian(bytes, 16);
    const uint32_t height = BigEndian(bytes, 20);
    if (width == 0 || height == 0 || width > maxSide || height > maxSide) {
        return Status::Fail("picture of " + std::to_string(width) + "x" + std::to_string(height) + " pixels, more than " +
                            std::to_string(maxSide) + " a side or empty");
    }
    return Status::Ok();
}

}  // namespace engine
