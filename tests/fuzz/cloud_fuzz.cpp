// What the cloud holds, as read from outside: the account profile, a value of the player's
// node, and the staged copy made from it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/cloud_names.h"
#include "engine/platform/cloud_profile.h"
#include "game/services/cloud_record.h"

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
    const game::cloud_record::NodeValue node = game::cloud_record::ReadNode(std::string(text));
    if (node.hasRecord) {
        const game::CloudRecordNames names;
        for (const engine::Culture& culture : {engine::Culture::Invariant(), engine::Culture::German()}) {
            const auto staged = game::cloud_record::Stage(game::cloud_record::Creation(names), node.record, names, culture);
            // Whatever the cloud sends, the amounts the restore reads are finite.
            const double chips = game::cloud_record::Chips(staged.record, names, culture);
            const double cash = game::cloud_record::Cash(staged.record, names, culture);
            if (chips - chips != 0.0 || cash - cash != 0.0) __builtin_trap();
            (void)staged.record.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
        }
    }
    return 0;
}
