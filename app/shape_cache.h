#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "app/font_library.h"
#include "app/sdl_ptr.h"

namespace app {

// White, anti-aliased shape textures and emoji sprite textures of one renderer; the renderer
// tints them per draw. Sizes are in pixels.
class ShapeCache {
public:
    struct Sprite {
        SDL_Texture* texture = nullptr;
        int width = 0;  // the texture's own size, for aspect-correct fitting
        int height = 0;
    };
    // Emoji textures come in a few heights and are scaled from the nearest one above.
    static constexpr int kEmojiHeights[] = {16, 24, 32, 48, 64, 96, 128};

    ShapeCache(SDL_Renderer* renderer, FontLibrary& fonts) : m_renderer(renderer), m_fonts(fonts) {}

    // A 1x1 white texture: a plain rect that has to turn is drawn with it.
    SDL_Texture* WhitePixel();
    // A disk of this diameter; its quarters are the corners of rounded rects. Shapes come in
    // their colour (so SDL blits them without per-pixel modulation); alpha stays a modulation.
    SDL_Texture* Disk(int diameter, SDL_Color color);
    SDL_Texture* Ellipse(int width, int height, SDL_Color color);
    // Null texture when the font has no such emoji.
    Sprite Emoji(const std::string& sequence, int pixelHeight);

    // Drops textures idle for a while; call once a frame.
    void EndFrame();
    void Clear();

private:
    struct Slot {
        TexturePtr texture;
        int width = 0;
        int height = 0;
        uint64_t lastUsed = 0;
    };
    TexturePtr Upload(SDL_Surface* surface);

    SDL_Renderer* m_renderer = nullptr;
    FontLibrary& m_fonts;
    TexturePtr m_white;
    // Keyed by width, height and the colour's RGB.
    std::map<std::tuple<int, int, uint32_t>, Slot> m_ellipses;
    std::map<std::pair<std::string, int>, Slot> m_emoji;
    uint64_t m_frame = 0;
};

}  // namespace app
