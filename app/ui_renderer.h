#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "app/font_library.h"
#include "app/sdl_ptr.h"
#include "app/shape_cache.h"
#include "app/text_cache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/color.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_traversal.h"

namespace engine {
class Engine;
class Image;
class Text;
}  // namespace engine

namespace app {

// What one frame drew.
struct RenderStats {
    int images = 0;
    int texts = 0;
    uint64_t textRenders = 0;  // texts rasterised this frame (cache misses)
    uint64_t textHits = 0;
};

// Draws the engine's UI tree onto an SDL renderer (the window's or a software one): images as
// rects, rounded rects, circles or emoji sprites with their fills, texts through the text cache,
// canvas groups' opacity, scroll views' clipping and turned elements.
class UiRenderer {
public:
    static constexpr SDL_Color kLetterbox{0, 0, 0, 255};

    UiRenderer(SDL_Renderer* renderer, FontLibrary& fonts);

    // Clears to black and draws every active canvas, each fitted into width x height pixels.
    void DrawFrame(engine::Engine& engine, int width, int height);
    const RenderStats& lastFrame() const { return m_stats; }
    TextCache& textCache() { return m_texts; }
    void ClearCaches();

private:
    // A rigid motion in pixels (the element's turn mapped through the canvas fit).
    struct PixelTurn {
        bool identity = true;
        double degrees = 0.0;
        float cosine = 1.0f;
        float sine = 0.0f;
        float tx = 0.0f;
        float ty = 0.0f;
        SDL_FPoint Apply(float x, float y) const { return {cosine * x - sine * y + tx, sine * x + cosine * y + ty}; }
    };

    void DrawElement(const engine::UiElement& element);
    void DrawImage(const engine::UiElement& element, const engine::Image& image);
    void DrawText(const engine::UiElement& element, const engine::Text& text);
    // A texture (or a solid colour when null) stretched over dst, turned by the element's turn.
    void DrawPiece(SDL_Texture* texture, const SDL_Rect* source, const engine::Rect& dst, SDL_Color color);
    void DrawRounded(const engine::Rect& dst, float radius, SDL_Color color);
    void DrawRadial(SDL_Texture* texture, const engine::Rect& dst, SDL_Color color, const engine::Image& image);
    void SetClip(const engine::Rect* clip);
    engine::Rect ToPixels(const engine::Rect& canvasRect) const;

    SDL_Renderer* m_renderer = nullptr;
    TextCache m_texts;
    ShapeCache m_shapes;
    RenderStats m_stats;
    engine::Canvas::Fit m_fit;
    PixelTurn m_turn;
    int m_width = 0;
    int m_height = 0;
    bool m_clipped = false;
    SDL_Rect m_clip{};
    std::unordered_map<const engine::Image*, engine::Color> m_tints;
    std::set<std::string> m_warnedSprites;
    // Pictures from the data folder by file name; a null texture marks one that did not decode.
    struct Picture {
        TexturePtr texture;
        int width = 0;
        int height = 0;
    };
    const Picture& PictureOf(const std::string& file);
    std::map<std::string, Picture> m_pictures;
    std::filesystem::path m_dataFolder;
};

}  // namespace app
