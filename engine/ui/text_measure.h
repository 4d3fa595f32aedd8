#pragma once

#include <functional>
#include <string_view>

namespace engine {

class Text;

// How wide a text is laid out on one line at its own font size, in canvas units. The app installs
// its text layout's measure; headless runs use a deterministic estimate, so tests and benchmarks
// see the same widths on every machine.
class TextMeasure {
public:
    using Measurer = std::function<float(const Text& text)>;

    // Replaces the measure (an empty one restores the estimate).
    static void Install(Measurer measurer);
    static float PreferredWidth(const Text& text);
    // Plain text (tags already stripped): narrow characters at 0.55 of the size, glyphs outside
    // the basic planes (emoji) at the full size.
    static float Estimate(std::string_view plain, float fontSize);
};

}  // namespace engine
