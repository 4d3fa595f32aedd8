#pragma once
#include <string>
#include <string_view>

namespace game {

// The signature inside a store receipt: the receipt is a JSON object whose "Payload" is a JSON
// text holding "json" and "signature". Anything else (not JSON, a member missing or of another
// type) gives "": a receipt comes from outside and never stops a purchase report.
std::string ReadReceiptSignature(std::string_view receipt);

}  // namespace game
