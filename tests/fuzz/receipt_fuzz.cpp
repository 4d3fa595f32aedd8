// A store receipt, and the ledger and product table files, as read from outside.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/purchase_ledger.h"
#include "engine/platform/store_catalogue.h"
#include "game/services/receipt_signature.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string signature = game::ReadReceiptSignature(text);
    (void)signature;
    if (auto entries = engine::PurchaseLedger::Parse(text); entries.ok()) {
        // What parses writes back and parses to the same entries.
        const auto again = engine::PurchaseLedger::Parse(engine::PurchaseLedger::Format(entries.value()));
        if (!again.ok() || !(again.value() == entries.value())) __builtin_trap();
    }
    const auto catalogue = engine::StoreCatalogue::Parse(text, "fuzz");
    (void)catalogue;
    return 0;
}
