/*
 * Maps an amount of money to a title by searching a table of lower bounds from the top down.
 * Titles and Thresholds supply two tables of the same length in the same order, so index i in one
 * belongs to index i in the other. TitleOf works on whatever tables the caller passes and keeps no
 * state; it takes std::string titles, so the string_view table has to be converted first.
 */
#include "game/economy/wealth_titles.h"

#include <algorithm>
#include <cstdlib>

namespace game {

const std::array<std::string_view, WealthTitles::kCount>& WealthTitles::Titles() {
    // The position decides the bound, so an entry can't be moved or inserted without shifting
    // every title after it. Too many entries fail to compile, but too few would leave empty titles
    // at the end. The entries carry no leading blank, since TitleOf adds it.
    static constexpr std::array<std::string_view, kCount> kTitles = {
        "Thousandaire",
        "millionaire",
        "billionaire",
        "trillionaire",
        "quadrillionaire",
        "quintillionaire",
        "sextillionaire",
        "septillionaire",
        "octillionaire",
        "nonillionaire",
        "decillionaire",
        "undecillionaire",
        "duodecillionaire",
        "tredecillionaire",
        "quattuordecillionaire",
        "quindecillionaire",
        "sexdecillionaire",
        "septendecillionaire",
        "octodecillionaire",
        "novemdecillionaire",
        "vigintillionaire",
        "unvigintillionaire",
        "duovigintillionaire",
        "trevigintillionaire",
        "quattuorvigintillionaire",
        "quinvigintillionaire",
        "sexvigintillionaire",
        "septenvigintillionaire",
        "octovigintillionaire",
        "novemvigintillionaire",
        "trigintillionaire",
        "untrigintillionaire",
        "duotrigintillionaire",
        "tretrigintillionaire",
        "quattuortrigintillionaire",
        "quintrigintillionaire",
        "sextrigintillionaire",
        "septentrigintillionaire",
        "octotrigintillionaire",
        "novemtrigintillionaire",
        "quadragintillionaire",
        "unquadragintillionaire",
        "duoquadragintillionaire",
        "trequadragintillionaire",
        "quattuorquadragintillionaire",
        "quinquadragintillionaire",
        "sexquadragintillionaire",
        "septenquadragintillionaire",
        "octoquadragintillionaire",
        "novemquadragintillionaire",
        "quinquagintillionaire",
        "unquinquagintillionaire",
        "duoquinquagintillionaire",
        "trequinquagintillionaire",
        "quattuorquinquagintillionaire",
        "quinquinquagintillionaire",
        "sexquinquagintillionaire",
        "septenquinquagintillionaire",
        "octoquinquagintillionaire",
        "novemquinquagintillionaire",
        "sexagintillionaire",
        "unsexagintillionaire",
        "duosexagintillionaire",
        "tresexagintillionaire",
        "quattuorsexagintillionaire",
        "quinsexagintillionaire",
        "sexsexagintillionaire",
        "septensexagintillionaire",
        "octosexagintillionaire",
        "novemsexagintillionaire",
        "septuagintillionaire",
        "unseptuagintillionaire",
        "duoseptuagintillionaire",
        "treseptuagintillionaire",
        "quattuorseptuagintillionaire",
        "quinseptuagintillionaire",
        "sexseptuagintillionaire",
        "septenseptuagintillionaire",
        "octoseptuagintillionaire",
        "novemseptuagintillionaire",
        "octogintillionaire",
        "unoctogintillionaire",
        "duooctogintillionaire",
        "treoctogintillionaire",
        "quattuoroctogintillionaire",
        "quinoctogintillionaire",
        "sexoctogintillionaire",
        "septenoctogintillionaire",
        "octooctogintillionaire",
        "novemoctogintillionaire",
        "nonagintillionaire",
        "unnonagintillionaire",
        "duononagintillionaire",
        "trenonagintillionaire",
        "quattuornonagintillionaire",
        "quinnonagintillionaire",
        "sexnonagintillionaire",
        "septennonagintillionaire",
        "octononagintillionaire",
        "novemnonagintillionaire",
        "centillionaire",
    };
    return kTitles;
}

const std::array<double, WealthTitles::kCount>& WealthTitles::Thresholds() {
    // Built on the first call and kept, so the parsing below runs once and the returned reference
    // stays valid.
    static const std::array<double, kCount> kThresholds = [] {
        std::array<double, kCount> out{};
        for (size_t i = 0; i < kCount; ++i) {
            // Parsed from its literal, so each power of ten is the nearest double to it.
            const std::string literal = "1e" + std::to_string(3 + 3 * i);
            // Index 0 parses "1e3" and stores 999, so exactly 1000 already earns the first title
            // under the strict comparison in TitleOf. The last index, 100, parses "1e303", still
            // within the range of a double.
            out[i] = std::strtod(literal.c_str(), nullptr) - 1.0;
        }
        return out;
    }();
    return kThresholds;
}

std::string WealthTitles::TitleOf(double value, std::span<const double> thresholds, std::span<const std::string> titles) {
    // Going down makes the first hit the highest one, which holds only while the thresholds
    // ascend. Testing before the decrement lets the unsigned index stop at 0, and an empty table
    // skips the loop.
    for (size_t i = std::min(thresholds.size(), titles.size()); i-- > 0;) {
        // For 2,500,000 the bound 999,999,999 fails and 999,999 holds, which gives " millionaire".
        if (value > thresholds[i]) return " " + titles[i];
    }
    return std::string(kBelowFirst);
}

}  // namespace game
