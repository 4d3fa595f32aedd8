#pragma once
#include <SDL.h>

#include "app/font_library.h"

namespace app {

// Pixel work on ARGB8888 surfaces with straight alpha, where SDL's own blits fall short.

// A transparent ARGB8888 surface; null on failure.
SurfacePtr MakeSurface(int width, int height);
// Draws src over dst at (x, y) with correct straight-alpha compositing (SDL's blend darkens
// the edges of glyphs drawn onto a transparent surface).
void CompositeOver(const SDL_Surface& src, SDL_Surface& dst, int x, int y);
// A resampled copy: area-averaged when shrinking (so a 128 px emoji stays smooth at 20 px),
// bilinear when growing. Colours are weighted by alpha, so transparent pixels do not bleed.
SurfacePtr Resample(const SDL_Surface& src, int width, int height);

}  // namespace app
