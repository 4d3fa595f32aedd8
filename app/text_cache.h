#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/sdl_ptr.h"
#include "app/text_layout.h"

namespace app {

// Rendered text blocks as textures of one renderer, keyed by content, style and box, so an
// unchanged label is rasterised once. Entries not drawn for a while are dropped.
class TextCache {
public:
    struct Entry {
        TexturePtr texture;
        int width = 0;
        int height = 0;
        int offsetX = 0;  // of the texture's top-left from the box's, in pixels
        int offsetY = 0;
        float alpha = 1.0f;  // the runs' common alpha, applied when drawing instead of baked in
        uint64_t lastUsed = 0;
    };
    struct Stats {
        uint64_t hits = 0;
        uint64_t renders = 0;
    };
    static constexpr uint64_t kIdleFramesBeforeEviction = 300;

    TextCache(SDL_Renderer* renderer, FontLibrary& fonts) : m_renderer(renderer), m_layout(fonts) {}

    // The block for these runs in this box; rendered on a miss. Null when there is nothing to draw.
    const Entry* Get(const std::vector<engine::TextRun>& runs, const TextBox& box);
    // Drops entries idle for too long; call once a frame.
    void EndFrame();
    void Clear() { m_entries.clear(); }
    size_t size() const { return m_entries.size(); }
    const Stats& stats() const { return m_stats; }

private:
    SDL_Renderer* m_renderer = nullptr;
    TextLayout m_layout;
    std::unordered_map<std::string, Entry> m_entries;
    std::string m_key;
    Stats m_stats;
    uint64_t m_frame = 0;
};

}  // namespace app
