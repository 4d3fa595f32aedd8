/*
 * Settles who the local player is: an id and a name kept as JSON in the cloud folder. LoadOrCreate
 * passes an existing file through Parse; without one it makes a profile and stores it with Format
 * before returning it.
 */
#include "engine/platform/cloud_profile.h"

#include <cstdlib>
#include <random>

#include "engine/net/json.h"
#include "engine/platform/cloud_names.h"
#include "engine/save/data_files.h"

namespace engine {
namespace {

// Counted in bytes, not characters.
constexpr size_t kLongestName = 64;

std::string RandomId() {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    // Both ends are included. The array holds 62 characters and a terminating zero, so sizeof is
    // 63 and the last index is 61.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kDigits) - 2);
    std::string id;
    // The characters all come from the set IsSafeCloudName allows, so the id passes Parse when
    // read back.
    for (int i = 0; i < 28; ++i) id += kDigits[pick(device)];
    return id;
}

std::string LoginName() {
    const char* user = std::getenv("USER");
    // A variable that is set but empty counts as unset, so the next choice is tried.
    if (!user || !*user) user = std::getenv("USERNAME");
    std::string name = user && *user ? user : "Player";
    if (name.size() > kLongestName) name.resize(kLongestName);
    return name;
}

}  // namespace

Result<CloudProfile> CloudProfile::Parse(std::string_view text) {
    auto json = ParseJson(text, "cloud profile");
    if (!json) return Result<CloudProfile>::Fail(json.message());
    const Json& root = json.value();
    if (!root.is_object()) return Result<CloudProfile>::Fail("cloud profile: not an object");
    const auto id = root.find("id");
    const auto name = root.find("name");
    if (id == root.end() || !id->is_string()) return Result<CloudProfile>::Fail("cloud profile: \"id\" is not a text");
    if (name == root.end() || !name->is_string()) return Result<CloudProfile>::Fail("cloud profile: \"name\" is not a text");
    CloudProfile profile{id->get<std::string>(), name->get<std::string>()};
    if (!IsSafeCloudName(profile.id)) return Result<CloudProfile>::Fail("cloud profile: \"id\" has characters an id may not have");
    if (profile.name.size() > kLongestName) return Result<CloudProfile>::Fail("cloud profile: \"name\" is too long");
    return profile;
}

std::string CloudProfile::Format(const CloudProfile& profile) {
    Json root = Json::object();
    root["id"] = profile.id;
    root["name"] = profile.name;
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Result<CloudProfile> CloudProfile::LoadOrCreate(const std::filesystem::path& cloudFolder) {
    DataFiles files(cloudFolder);
    if (files.Exists(kFileName)) {
        auto text = files.ReadText(kFileName);
        // A file that cannot be read or parsed is a failure, not a reason to make a new one:
        // overwriting it would replace the id.
        if (!text) return Result<CloudProfile>::Fail(text.message());
        return Parse(text.value());
    }
    CloudProfile profile{RandomId(), LoginName()};
    // A profile that could not be written is not returned, as the next run would make a different
    // id.
    if (Status written = files.WriteText(kFileName, Format(profile)); !written) return Result<CloudProfile>::Fail(written.message());
    return profile;
}

}  // namespace engine
