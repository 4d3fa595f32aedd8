/*
 * Draws ellipses and scales emoji glyphs in memory, uploads them as textures and keeps them for
 * reuse. Lookups stamp an entry with the current frame, and EndFrame drops entries left idle. The
 * cache owns the textures it returns, so callers should ask again each frame rather than keep the
 * pointer.
 */
#include "app/shape_cache.h"

#include <algorithm>
#include <cmath>

#include "app/pixel_ops.h"

namespace app {
namespace {

constexpr int kMaxShapeSize = 4096;
constexpr uint64_t kIdleFrames = 300;

// Coverage of an ellipse inscribed in the surface, one pixel of soft edge.
SurfacePtr DrawEllipse(int width, int height, uint32_t rgb) {
    SurfacePtr s = MakeSurface(width, height);
    if (!s) return s;
    const float a = static_cast<float>(width) * 0.5f, b = static_cast<float>(height) * 0.5f;
    const float edge = std::min(a, b);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
        const float dy = (static_cast<float>(y) + 0.5f - b) / b;
        for (int x = 0; x < width; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - a) / a;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Turns the normalised distance into pixels and centres the soft edge on the outline.
            // In a 10 by 10 disk, pixel (0, 4) has d of about 0.906, coverage 0.97 and alpha 248;
            // the corner pixel gets 0.
            const float coverage = std::clamp((1.0f - d) * edge + 0.5f, 0.0f, 1.0f);
            const auto alpha = static_cast<uint32_t>(std::lround(coverage * 255.0f));
            row[x] = alpha == 0 ? 0u : (alpha << 24) | rgb;
        }
    }
    return s;
}

}  // namespace

TexturePtr ShapeCache::Upload(SDL_Surface* surface) {
    if (!surface) return nullptr;
    TexturePtr t(SDL_CreateTextureFromSurface(m_renderer, surface));
    if (t) {
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    }
    return t;
}

SDL_Texture* ShapeCache::WhitePixel() {
    if (!m_white) {
        SurfacePtr s = MakeSurface(1, 1);
        if (s) *static_cast<uint32_t*>(s->pixels) = 0xFFFFFFFFu;
        m_white = Upload(s.get());
    }
    return m_white.get();
}

SDL_Texture* ShapeCache::Disk(int diameter, SDL_Color color) { return Ellipse(diameter, diameter, color); }

SDL_Texture* ShapeCache::Ellipse(int width, int height, SDL_Color color) {
    // Sizes are clamped before they form the key, so zero or negative sizes become 1 and oversized
    // requests share the capped texture.
    width = std::clamp(width, 1, kMaxShapeSize);
    height = std::clamp(height, 1, kMaxShapeSize);
    // Alpha is left out, so colours that differ only in alpha share one texture.
    const uint32_t rgb = (static_cast<uint32_t>(color.r) << 16) | (static_cast<uint32_t>(color.g) << 8) | color.b;
    auto& slot = m_ellipses[{width, height, rgb}];
    slot.lastUsed = m_frame;
    // Unlike emoji, a failed ellipse is tried again on the next call.
    if (!slot.texture) {
        SurfacePtr s = DrawEllipse(width, height, rgb);
        slot.texture = Upload(s.get());
    }
    return slot.texture.get();
}

ShapeCache::Sprite ShapeCache::Emoji(const std::string& sequence, int pixelHeight) {
    // Takes the first listed height that is at least pixelHeight, or the last one when none is.
    int bucket = kEmojiHeights[std::size(kEmojiHeights) - 1];
    for (int h : kEmojiHeights) {
        if (h >= pixelHeight) {
            bucket = h;
            break;
        }
    }
    auto& slot = m_emoji[{sequence, bucket}];
    slot.lastUsed = m_frame;
    // Width 0 means not tried yet, and -1 means tried without success.
    if (!slot.texture && slot.width == 0) {
        slot.width = -1;  // tried; a missing glyph is not retried every frame
        if (SDL_Surface* glyph = m_fonts.EmojiGlyph(sequence); glyph && glyph->h > 0) {
            // Keeps the aspect ratio: a 100 by 80 glyph in a bucket of 40 becomes 50 wide.
            const int width = std::max(
                1, static_cast<int>(std::lround(static_cast<float>(glyph->w) * static_cast<float>(bucket) / static_cast<float>(glyph->h))));
            SurfacePtr scaled = bucket == glyph->h ? nullptr : Resample(*glyph, width, bucket);
            // Without a resampled copy the glyph goes up at its own size, and the size recorded
            // below follows what was uploaded.
            slot.texture = Upload(scaled ? scaled.get() : glyph);
            if (slot.texture) {
                slot.width = scaled ? scaled->w : glyph->w;
                slot.height = scaled ? scaled->h : glyph->h;
            }
        }
    }
    return {slot.texture.get(), slot.width, slot.height};
}

void ShapeCache::EndFrame() {
    ++m_frame;
    // Sweeps every 60 frames: an entry last used at frame 10 survives the sweep at 300 and goes at
    // 360.
    if (m_frame % 60 != 0) return;
    const auto idle = [this](const auto& item) { return m_frame - item.second.lastUsed > kIdleFrames; };
    std::erase_if(m_ellipses, idle);
    std::erase_if(m_emoji, idle);
}

// Pointers handed out earlier dangle after this; later lookups build new textures.
void ShapeCache::Clear() {
    m_white.reset();
    m_ellipses.clear();
    m_emoji.clear();
}

}  // namespace app
