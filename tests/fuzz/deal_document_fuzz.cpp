// The weekend-deal document and a downloaded icon, as they arrive from outside.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "engine/net/png_check.h"
#include "game/services/deal_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser runs once per process, so the sink is silenced on the first input only
    // and log output does not slow the later ones.
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto document = game::DealDocument::Parse(text); document.ok()) {
        // What it accepts is what the handler relies on.
        if (!game::DealDocument::IsValidVersion(document->version)) __builtin_trap();
        for (const auto& [day, deal] : document->days) {
            // The negated comparison also catches NaN, which fails every ordering test; isfinite
            // is still needed for infinity.
            if (!(deal.time > 0.0f) || !std::isfinite(deal.time)) __builtin_trap();
            for (const auto& slot : deal.slots) {
                // Zero is a valid amount here, unlike the time above.
                if (!(slot.amount >= 0.0) || !std::isfinite(slot.amount)) __builtin_trap();
                if (!game::DealDocument::IsAllowedAddress(slot.iconUrl)) __builtin_trap();
            }
        }
        for (const auto& [day, shown] : document->dayToShow) {
            // Only the exact text "true" promises a deal for that day; other values may stand
            // without one.
            if (shown == "true" && !document->DayDeal(day)) __builtin_trap();
        }
    }
    (void)engine::CheckPng(text, 512u * 1024u, 1024);
    return 0;
}
