#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "app/sdl_ptr.h"
#include "engine/core/result.h"

namespace app {

enum class FontWeight { Regular, Bold };

// The fonts the game draws with: DejaVu Sans regular and bold at any pixel size, and the colour
// emoji font. The emoji font is a bitmap-strike font, so it is opened at its one native size and
// its glyphs are scaled afterwards.
class FontLibrary {
public:
    static constexpr int kEmojiNativeSize = 109;
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* kEmojiPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Initialises SDL_ttf and checks that the font files open; a missing file is named.
    engine::Status Open();
    bool textReady() const { return m_textReady; }
    bool emojiReady() const { return m_emoji != nullptr; }

    // The text font at a pixel size (clamped to 1..512); null when the fonts are missing.
    TTF_Font* Text(FontWeight weight, int pixelSize);
    TTF_Font* Emoji() const { return m_emoji; }
    // An emoji sequence (one or more, with joiners and modifiers) rendered at the native size;
    // cached. Null when the font is missing or has no glyph.
    SDL_Surface* EmojiGlyph(std::string_view sequence);

    // Does the regular text font have this code point?
    bool TextHasGlyph(char32_t codePoint);

private:
    struct FontCloser {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };
    using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

    std::string m_regularPath = kRegularPath;
    std::string m_boldPath = kBoldPath;
    std::map<std::pair<int, int>, FontPtr> m_text;
    TTF_Font* m_emoji = nullptr;
    FontPtr m_emojiOwner;
    std::unordered_map<std::string, SurfacePtr> m_emojiGlyphs;
    std::unordered_map<char32_t, bool> m_hasGlyph;
    bool m_ttfInitialised = false;
    bool m_textReady = false;
};

}  // namespace app
