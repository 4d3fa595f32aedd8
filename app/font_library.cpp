/*
 * Opens fonts and renders emoji on demand, and caches the results, failures included, until the
 * library is destroyed. Open has to run first, because it starts SDL_ttf; a Text call before it
 * would cache a null font for that size. The pointers handed out stay owned by the library, so
 * callers must not free them.
 */
#include "app/font_library.h"

#include <algorithm>

#include "engine/core/log.h"

namespace app {

FontLibrary::FontLibrary() = default;

// Fonts have to be closed before TTF_Quit; left to the member destructors, they would close after
// it.
FontLibrary::~FontLibrary() {
    m_emojiGlyphs.clear();
    m_text.clear();
    m_emojiOwner.reset();
    if (m_ttfInitialised) TTF_Quit();
}

engine::Status FontLibrary::Open() {
    // Lets Open run again without a second TTF_Init, which the single TTF_Quit would not balance.
    if (!m_ttfInitialised) {
        if (TTF_Init() != 0) return engine::Status::Fail(std::string("SDL_ttf: ") + TTF_GetError());
        m_ttfInitialised = true;
    }
    std::string missing;
    for (const std::string& path : {m_regularPath, m_boldPath}) {
        if (!std::filesystem::exists(path)) missing += (missing.empty() ? "" : ", ") + path;
    }
    // Opening one size shows that the regular file can be used, and TextHasGlyph reuses that
    // cached font.
    m_textReady = missing.empty() && Text(FontWeight::Regular, 24) != nullptr;
    if (!m_emoji) {
        m_emojiOwner.reset(TTF_OpenFont(kEmojiPath, kEmojiNativeSize));
        m_emoji = m_emojiOwner.get();
        if (!m_emoji) missing += (missing.empty() ? "" : ", ") + std::string(kEmojiPath);
    }
    if (!missing.empty()) return engine::Status::Fail("font not found: " + missing + " (scripts/setup installs them)");
    return engine::Status::Ok();
}

TTF_Font* FontLibrary::Text(FontWeight weight, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    // Built after the clamp, so sizes 600 and 512 share one entry.
    const auto key = std::make_pair(weight == FontWeight::Bold ? 1 : 0, pixelSize);
    if (auto it = m_text.find(key); it != m_text.end()) return it->second.get();
    const std::string& path = weight == FontWeight::Bold ? m_boldPath : m_regularPath;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        // Remember the failure as null, so a missing font is reported once, not every frame.
        engine::Log::Error("font: cannot open " + path + ": " + TTF_GetError());
    } else {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    auto& slot = m_text[key];
    slot.reset(font);
    return font;
}

SDL_Surface* FontLibrary::EmojiGlyph(std::string_view sequence) {
    if (!m_emoji || sequence.empty()) return nullptr;
    std::string key(sequence);
    if (auto it = m_emojiGlyphs.find(key); it != m_emojiGlyphs.end()) return it->second.get();
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(m_emoji, key.c_str(), SDL_Color{255, 255, 255, 255});
    // Gives the cached surfaces one pixel format. The first surface is freed even when the
    // conversion fails, and null then goes on to the warning and the cache.
    if (rendered && rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        rendered = converted;
    }
    if (!rendered) engine::Log::Warning("emoji: cannot render '" + key + "': " + TTF_GetError());
    auto& slot = m_emojiGlyphs[key];
    slot.reset(rendered);
    return rendered;
}

bool FontLibrary::TextHasGlyph(char32_t codePoint) {
    if (auto it = m_hasGlyph.find(codePoint); it != m_hasGlyph.end()) return it->second;
    TTF_Font* font = Text(FontWeight::Regular, 24);
    const bool has = font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(codePoint)) != 0;
    m_hasGlyph[codePoint] = has;
    return has;
}

}  // namespace app
