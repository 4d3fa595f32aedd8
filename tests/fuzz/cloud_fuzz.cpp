// What the cloud folder holds, as read from outside: the account profile.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/cloud_names.h"
#include "engine/platform/cloud_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto profile = engine::CloudProfile::Parse(text); profile.ok()) {
        // A profile that parses names a safe folder and writes back to itself.
        if (!engine::IsSafeCloudName(profile->id)) __builtin_trap();
        const auto again = engine::CloudProfile::Parse(engine::CloudProfile::Format(profile.value()));
        if (!again.ok() || again->id != profile->id || again->name != profile->name) __builtin_trap();
    }
    return 0;
}
