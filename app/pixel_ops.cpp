/*
 * Composites and resamples 32-bit ARGB surfaces on the CPU. Stored pixels keep colour and alpha
 * independent, while blending and averaging need colour already scaled by alpha, so Load converts
 * on the way in and Store converts back on the way out. Both operations address pixels through Row
 * and do their arithmetic on Premultiplied values in between.
 */
#include "app/pixel_ops.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace app {
namespace {

// Colour runs from 0 to 255 times alpha; alpha itself runs from 0 to 1.
struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;
};

const uint32_t* Row(const SDL_Surface& s, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.pixels) + static_cast<ptrdiff_t>(y) * s.pitch);
}
uint32_t* Row(SDL_Surface& s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s.pixels) + static_cast<ptrdiff_t>(y) * s.pitch);
}

// 0x80FF0000 has alpha 128/255, about 0.502, so its red of 255 loads as 128.
Premultiplied Load(uint32_t p) {
    const float a = static_cast<float>((p >> 24) & 0xFF) / 255.0f;
    return {static_cast<float>((p >> 16) & 0xFF) * a, static_cast<float>((p >> 8) & 0xFF) * a, static_cast<float>(p & 0xFF) * a, a};
}

uint32_t Store(const Premultiplied& c) {
    // A fully transparent result has no colour to recover, and returning here also avoids dividing
    // by zero.
    if (c.a <= 0.0f) return 0;
    const auto channel = [&c](float v) { return static_cast<uint32_t>(std::clamp(std::lround(v / c.a), 0L, 255L)); };
    const auto alpha = static_cast<uint32_t>(std::clamp(std::lround(c.a * 255.0f), 0L, 255L));
    return (alpha << 24) | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

}  // namespace

SurfacePtr MakeSurface(int width, int height) {
    // Sizes below 1 are raised to 1, so a caller asking for 0 by 0 gets one transparent pixel.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888));
    if (s) SDL_FillRect(s.get(), nullptr, 0);
    return s;
}

void CompositeOver(const SDL_Surface& src, SDL_Surface& dst, int x, int y) {
    // Clips to the part of src that lies inside dst. With x = -3, drawing starts at target column
    // 0 and source column 3; with no overlap the loops do not run.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dst.w, x + src.w), y1 = std::min(dst.h, y + src.h);
    for (int dy = y0; dy < y1; ++dy) {
        const uint32_t* s = Row(src, dy - y) + (x0 - x);
        uint32_t* d = Row(dst, dy) + x0;
        for (int dx = x0; dx < x1; ++dx, ++s, ++d) {
            const uint32_t sa = *s >> 24;
            if (sa == 0) continue;
            // An opaque source, or an empty pixel under it, gives exactly the source pixel, so it
            // is copied without a rounding trip through floats.
            if (sa == 255 || (*d >> 24) == 0) {
                *d = *s;
                continue;
            }
            // White at alpha 128 over opaque black: top.r is 128, keep is about 0.498, and the
            // alpha sums to 1, so the stored grey is 128.
            const Premultiplied top = Load(*s);
            const Premultiplied under = Load(*d);
            const float keep = 1.0f - top.a;
            *d = Store({top.r + under.r * keep, top.g + under.g * keep, top.b + under.b * keep, top.a + under.a * keep});
        }
    }
}

SurfacePtr Resample(const SDL_Surface& src, int width, int height) {
    SurfacePtr out = MakeSurface(width, height);
    if (!out || src.w <= 0 || src.h <= 0) return out;
    const float sx = static_cast<float>(src.w) / static_cast<float>(out->w);
    const float sy = static_cast<float>(src.h) / static_cast<float>(out->h);
    // Both axes must shrink or stay equal to take this path; if either one grows, the bilinear
    // path handles both.
    if (sx >= 1.0f && sy >= 1.0f) {
        // Area average: each target pixel covers an sx by sy box of source pixels.
        for (int y = 0; y < out->h; ++y) {
            const float top = static_cast<float>(y) * sy, bottom = top + sy;
            uint32_t* d = Row(*out, y);
            for (int x = 0; x < out->w; ++x) {
                const float left = static_cast<float>(x) * sx, right = left + sx;
                Premultiplied sum;
                float area = 0.0f;
                // Shrinking 5 columns to 2 gives sx = 2.5: target 0 weighs source columns 0, 1 and
                // 2 by 1, 1 and 0.5, and target 1 takes the other half of column 2 plus columns 3
                // and 4.
                for (int py = static_cast<int>(top); py < std::min(src.h, static_cast<int>(std::ceil(bottom))); ++py) {
                    const float wy = std::min(bottom, static_cast<float>(py + 1)) - std::max(top, static_cast<float>(py));
                    const uint32_t* s = Row(src, py);
                    for (int px = static_cast<int>(left); px < std::min(src.w, static_cast<int>(std::ceil(right))); ++px) {
                        const float w = wy * (std::min(right, static_cast<float>(px + 1)) - std::max(left, static_cast<float>(px)));
                        const Premultiplied c = Load(s[px]);
                        sum.r += c.r * w;
                        sum.g += c.g * w;
                        sum.b += c.b * w;
                        sum.a += c.a * w;
                        area += w;
                    }
                }
                // Dividing by the area actually summed keeps brightness right when a box is cut
                // off at the source's edge.
                if (area > 0.0f) d[x] = Store({sum.r / area, sum.g / area, sum.b / area, sum.a / area});
            }
        }
        return out;
    }
    // Bilinear, sampling at pixel centres.
    for (int y = 0; y < out->h; ++y) {
        // Growing 2 rows to 4 gives sy = 0.5 and positions -0.25, 0.25, 0.75 and 1.25; the clamp
        // turns the outer two into 0 and 1, so borders repeat the edge row.
        const float fy = std::clamp((static_cast<float>(y) + 0.5f) * sy - 0.5f, 0.0f, static_cast<float>(src.h - 1));
        const int y0 = static_cast<int>(fy), y1 = std::min(src.h - 1, y0 + 1);
        const float ty = fy - static_cast<float>(y0);
        uint32_t* d = Row(*out, y);
        for (int x = 0; x < out->w; ++x) {
            const float fx = std::clamp((static_cast<float>(x) + 0.5f) * sx - 0.5f, 0.0f, static_cast<float>(src.w - 1));
            const int x0 = static_cast<int>(fx), x1 = std::min(src.w - 1, x0 + 1);
            const float tx = fx - static_cast<float>(x0);
            const Premultiplied a = Load(Row(src, y0)[x0]), b = Load(Row(src, y0)[x1]);
            const Premultiplied c = Load(Row(src, y1)[x0]), e = Load(Row(src, y1)[x1]);
            const auto mix = [tx, ty](float p, float q, float r, float s) {
                return (p * (1.0f - tx) + q * tx) * (1.0f - ty) + (r * (1.0f - tx) + s * tx) * ty;
            };
            d[x] = Store({mix(a.r, b.r, c.r, e.r), mix(a.g, b.g, c.g, e.g), mix(a.b, b.b, c.b, e.b), mix(a.a, b.a, c.a, e.a)});
        }
    }
    return out;
}

}  // namespace app
