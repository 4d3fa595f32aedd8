/*
 * Digs the signature out of a receipt by parsing two layers of JSON, the second held as text
 * inside the first.
 */
#include "game/services/receipt_signature.h"

#include "engine/net/json.h"

namespace game {

std::string ReadReceiptSignature(std::string_view receipt) {
    // With exceptions turned off, bad text gives a discarded value, which is not an object and so
    // ends in "".
    const engine::Json outer = engine::Json::parse(receipt.begin(), receipt.end(), nullptr, false);
    if (!outer.is_object()) return {};
    const auto payload = outer.find("Payload");
    if (payload == outer.end() || !payload->is_string()) return {};
    const std::string& text = payload->get_ref<const std::string&>();
    const engine::Json inner = engine::Json::parse(text.begin(), text.end(), nullptr, false);
    if (!inner.is_object() || !inner.contains("json")) return {};
    const auto signature = inner.find("signature");
    if (signature == inner.end() || !signature->is_string()) return {};
    return signature->get<std::string>();
}

}  // namespace game
