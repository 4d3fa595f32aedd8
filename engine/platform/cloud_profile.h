#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

// The desktop's stand-in for a hosted account: one profile in the cloud folder, made at the
// first sign-in. The file is read from outside the data folder, so it is checked like a download.
struct CloudProfile {
    std::string id;
    std::string name;

    static constexpr const char* kFileName = "profile.json";

    static Result<CloudProfile> Parse(std::string_view text);
    static std::string Format(const CloudProfile& profile);
    // Reads the folder's profile, or makes one (a random id, the login name) and writes it.
    static Result<CloudProfile> LoadOrCreate(const std::filesystem::path& cloudFolder);
};

}  // namespace engine
