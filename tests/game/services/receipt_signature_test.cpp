/*
 * A receipt is JSON whose "Payload" member holds a second JSON document as a text, and the
 * signature sits in that inner one. One receipt in the table yields a signature, and the others
 * must yield an empty text rather than an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/services/receipt_signature.h"

namespace game_test {

TEST(ReceiptSignature, ReadsTheSignatureInsideThePayloadAndEmptyForAnythingElse) {
    struct Case {
        const char* receipt;
        const char* signature;
    };
    const Case cases[] = {
        {R"({"Store":"GooglePlay","Payload":"{\"json\":\"{}\",\"signature\":\"c2ln\"}"})", "c2ln"},
        {R"({"Payload":"{\"json\":\"{}\",\"signature\":\"\"}"})", ""},
        {"", ""},
        {"not json", ""},
        {R"(["Payload"])", ""},
        {R"({"payload":"{\"json\":\"{}\",\"signature\":\"x\"}"})", ""},  // the member's name is exact
        {R"({"Payload":{"json":"{}","signature":"x"}})", ""},            // an object, not a JSON text
        {R"({"Payload":"{broken"})", ""},
        {R"({"Payload":"{\"signature\":\"x\"}"})", ""},  // no "json" beside it
        {R"({"Payload":"{\"json\":\"{}\",\"signature\":7}"})", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(game::ReadReceiptSignature(c.receipt), c.signature) << c.receipt;
}

}  // namespace game_test
