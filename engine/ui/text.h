#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/alignment.h"
#include "engine/ui/color.h"
#include "engine/ui/rich_text.h"

namespace engine {

enum class TextWrap { Wrap, Overflow };

// A label. The string may carry inline tags (see RichText); Runs() gives the styled stretches
// the app draws and PlainText() the words alone.
class Text : public Component {
public:
    Text() = default;
    explicit Text(std::string text) : m_text(std::move(text)) {}

    const std::string& text() const { return m_text; }
    void SetText(std::string text);
    // Tags stripped; what a player reads.
    const std::string& PlainText() const;
    // Parsed on first use after a change.
    const std::vector<TextRun>& Runs() const;

    float fontSize() const { return m_style.size; }
    void SetFontSize(float size);
    Color color() const { return m_style.color; }
    void SetColor(Color color);
    bool bold() const { return m_style.bold; }
    void SetBold(bool bold);

    HorizontalAlignment horizontalAlignment() const { return m_horizontal; }
    VerticalAlignment verticalAlignment() const { return m_vertical; }
    void SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
        m_horizontal = horizontal;
        m_vertical = vertical;
    }
    TextWrap wrap() const { return m_wrap; }
    void SetWrap(TextWrap wrap) { m_wrap = wrap; }

    // Best fit: the app shrinks the text (down to minFontSize) until it fits its rect.
    bool bestFit() const { return m_bestFit; }
    void SetBestFit(bool bestFit) { m_bestFit = bestFit; }
    float minFontSize() const { return m_minFontSize; }
    void SetMinFontSize(float size) { m_minFontSize = size; }

    // Labels let clicks through by default, so a caption over a button never steals its click.
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }

private:
    void Parse() const;

    std::string m_text;
    TextStyle m_style;
    HorizontalAlignment m_horizontal = HorizontalAlignment::Center;
    VerticalAlignment m_vertical = VerticalAlignment::Middle;
    TextWrap m_wrap = TextWrap::Wrap;
    bool m_bestFit = false;
    float m_minFontSize = 10.0f;
    bool m_raycastTarget = false;
    mutable bool m_parsed = false;
    mutable std::vector<TextRun> m_runs;
    mutable std::string m_plain;
};

}  // namespace engine
