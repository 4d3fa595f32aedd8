/*
 * Holds a label's string and style and parses them lazily. A setter that changes something only
 * clears m_parsed; Runs and PlainText go through Parse, which rebuilds both caches together.
 */
#include "engine/ui/text.h"

namespace engine {

void Text::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    m_parsed = false;
}

void Text::SetFontSize(float size) {
    if (size == m_style.size) return;
    m_style.size = size;
    m_parsed = false;
}

void Text::SetColor(Color color) {
    if (color == m_style.color) return;
    m_style.color = color;
    m_parsed = false;
}

void Text::SetBold(bool bold) {
    if (bold == m_style.bold) return;
    m_style.bold = bold;
    m_parsed = false;
}

void Text::Parse() const {
    if (m_parsed) return;
    m_runs = RichText::Parse(m_text, m_style);
    m_plain.clear();
    for (const TextRun& run : m_runs) m_plain += run.text;
    m_parsed = true;
}

const std::string& Text::PlainText() const {
    Parse();
    return m_plain;
}

// The reference is to the cache itself, whose contents are replaced on the first read after a
// change.
const std::vector<TextRun>& Text::Runs() const {
    Parse();
    return m_runs;
}

}  // namespace engine
