// The event schedule and the time service's answer, as they arrive from outside.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "engine/device/clock.h"
#include "engine/device/culture.h"
#include "game/worlds/event_schedule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A zone with a daylight-saving change, so the wall-clock conversion meets one.
    static engine::ManualClock zone = [] {
        engine::ManualClock clock;
        clock.SetZoneRule([](engine::SystemTime t) {
            return t.time_since_epoch() < std::chrono::hours(500000) ? std::chrono::seconds(3600) : std::chrono::seconds(7200);
        });
        return clock;
    }();
    for (const engine::Culture& culture : {engine::Culture{}, engine::Culture::German()}) {
        if (auto schedule = game::EventSchedule::Parse(text, "Event_Mafia", zone, culture); schedule.ok()) {
            // What it accepts is what the clock and the save keys rely on.
            for (const auto& event : schedule->events) {
                if (!game::EventSchedule::IsValidKey(event.key)) __builtin_trap();
                if (event.code.rfind(event.key + "_", 0) != 0) __builtin_trap();
                if (event.startTime.month < 1 || event.startTime.month > 12 || event.startTime.year < 1) __builtin_trap();
            }
        }
    }
    (void)game::ParseTimeReply(text);
    return 0;
}
