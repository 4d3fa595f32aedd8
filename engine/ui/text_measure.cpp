/*
 * Measures a text's width with the installed measurer, or with an estimate when none is set.
 */
#include "engine/ui/text_measure.h"

#include "engine/ui/text.h"

namespace engine {
namespace {

TextMeasure::Measurer& Installed() {
    static TextMeasure::Measurer measurer;
    return measurer;
}

}  // namespace

void TextMeasure::Install(Measurer measurer) { Installed() = std::move(measurer); }

float TextMeasure::PreferredWidth(const Text& text) {
    if (const Measurer& measurer = Installed()) return measurer(text);
    return Estimate(text.PlainText(), text.fontSize());
}

float TextMeasure::Estimate(std::string_view plain, float fontSize) {
    float width = 0.0f;
    for (size_t i = 0; i < plain.size();) {
        const auto lead = static_cast<unsigned char>(plain[i]);
        size_t length = 1;
        // The lead byte gives the length of the UTF-8 sequence, so each character counts once: "é"
        // takes two bytes but adds 11 at size 20.
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        width += fontSize * (length == 4 ? 1.0f : 0.55f);
        i += length;
    }
    return width;
}

}  // namespace engine
