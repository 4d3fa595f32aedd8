/*
 * Builds a byte key from the runs and the box, then returns the entry stored under it or lays out,
 * uploads and stores a new one. An alpha shared by the runs stays out of the key and is set on the
 * entry at each call, so a fading label keeps one texture. The frame counter stamps entries as
 * they are used, and EndFrame compares against those stamps.
 */
#include "app/text_cache.h"

#include <cstring>

namespace app {
namespace {

// Appends the raw bytes, so values differing in the last bit get separate entries. The length is
// passed because the bytes may include zeros.
void AppendFloat(std::string& key, float v) {
    char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    key.append(bytes, sizeof bytes);
}

// One alpha shared by every run is drawn as texture alpha, so a fade does not re-render.
bool CommonAlpha(const std::vector<engine::TextRun>& runs, float& alpha) {
    if (runs.empty()) return false;
    alpha = runs.front().style.color.a;
    for (const auto& run : runs) {
        if (run.style.color.a != alpha) return false;
    }
    return true;
}

}  // namespace

const TextCache::Entry* TextCache::Get(const std::vector<engine::TextRun>& runs, const TextBox& box) {
    float alpha = 1.0f;
    const bool shared = CommonAlpha(runs, alpha);
    m_key.clear();
    for (const auto& run : runs) {
        m_key += run.text;
        m_key += '\x1f';
        AppendFloat(m_key, run.style.size);
        const engine::Color c = run.style.color;
        AppendFloat(m_key, c.r);
        AppendFloat(m_key, c.g);
        AppendFloat(m_key, c.b);
        // With a shared alpha the key holds 1, so each step of a fade finds the same entry.
        AppendFloat(m_key, shared ? 1.0f : c.a);
        m_key += run.style.bold ? 'B' : 'r';
    }
    m_key += '\x1e';
    AppendFloat(m_key, box.boxWidth);
    AppendFloat(m_key, box.boxHeight);
    AppendFloat(m_key, box.pixelsPerUnit);
    AppendFloat(m_key, box.minFontSize);
    m_key += static_cast<char>('0' + static_cast<int>(box.horizontal));
    m_key += static_cast<char>('0' + static_cast<int>(box.vertical));
    m_key += box.wrap == engine::TextWrap::Wrap ? 'w' : 'o';
    m_key += box.bestFit ? 'f' : 'n';

    if (auto it = m_entries.find(m_key); it != m_entries.end()) {
        ++m_stats.hits;
        it->second.lastUsed = m_frame;
        // Callers asking for the same text at different alphas share this entry, so the alpha
        // holds until the next such call.
        it->second.alpha = shared ? alpha : 1.0f;
        return it->second.texture ? &it->second : nullptr;
    }
    ++m_stats.renders;
    Entry entry;
    entry.lastUsed = m_frame;
    entry.alpha = shared ? alpha : 1.0f;
    TextBlock block;
    // Rendered opaque because the alpha is applied at drawing; baking it in too would fade the
    // text twice.
    if (shared && alpha != 1.0f) {
        std::vector<engine::TextRun> opaque = runs;
        for (auto& run : opaque) run.style.color.a = 1.0f;
        block = m_layout.Render(opaque, box);
    } else {
        block = m_layout.Render(runs, box);
    }
    if (block.surface) {
        entry.texture.reset(SDL_CreateTextureFromSurface(m_renderer, block.surface.get()));
        if (entry.texture) {
            SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
            entry.width = block.surface->w;
            entry.height = block.surface->h;
            entry.offsetX = block.offsetX;
            entry.offsetY = block.offsetY;
        }
    }
    // Empty texts are cached too (as no texture), so they cost no layout each frame.
    auto [it, inserted] = m_entries.emplace(m_key, std::move(entry));
    return it->second.texture ? &it->second : nullptr;
}

void TextCache::EndFrame() {
    ++m_frame;
    // Sweeping every 60 frames spreads the cost of the scan. An entry therefore goes 301 to 360
    // frames after its last use.
    if (m_frame % 60 != 0) return;
    std::erase_if(m_entries, [this](const auto& item) { return m_frame - item.second.lastUsed > kIdleFramesBeforeEviction; });
}

}  // namespace app
