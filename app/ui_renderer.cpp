/*
 * Paints one frame by visiting the engine's UI elements in traversal order, so later ones cover
 * earlier ones. For each element the canvas fit and turn go into m_fit and m_turn and the clip is
 * set; the image and text painters read that state, so they work only once it is in place. Drawing
 * ends in DrawPiece, which fills, copies or turns a rect, except for partial radial fills, which
 * build their own triangles. Button tints are gathered in the same walk and reach graphics visited
 * at the same time or later.
 */
#include "app/ui_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/save/data_files.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_frame.h"

namespace app {
namespace {

// A clip rect at least this wide, in canvas units, counts as no clip; only the width is tested.
constexpr float kNoClipBeyond = 1.0e8f;

SDL_Color ToSdl(const engine::Color& c, float alpha) {
    const engine::Color withAlpha = c.WithAlpha(alpha);
    return {withAlpha.RedByte(), withAlpha.GreenByte(), withAlpha.BlueByte(), withAlpha.AlphaByte()};
}

// Edges snap to whole pixels, so neighbouring rects neither overlap nor leave gaps.
SDL_Rect SnapEdges(const engine::Rect& r) {
    // With x 10.4 and w 5.2 the edges 10.4 and 15.6 become 10 and 16, and a neighbour starting at
    // 15.6 also begins at 16.
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.Right())), y1 = static_cast<int>(std::lround(r.Bottom()));
    return {x0, y0, x1 - x0, y1 - y0};
}

// A texture keeps its size when only its position is fractional, so it is not resampled.
SDL_Rect SnapPosition(const engine::Rect& r) {
    return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)), static_cast<int>(std::lround(r.w)),
            static_cast<int>(std::lround(r.h))};
}

bool IsEmojiName(const std::string& sprite) {
    // The cast matters where char is signed: a UTF-8 lead byte such as 0xF0 would compare as -16
    // and never reach 0x80.
    return std::any_of(sprite.begin(), sprite.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Local scales are quantised (steps of 2^(1/8)), so a scale tween re-renders a label a few
// times rather than every frame; the texture is stretched the rest of the way.
float QuantiseScale(float scale) {
    if (std::abs(scale - 1.0f) < 1e-4f) return 1.0f;
    // 1.3 has a log2 of about 0.379, which times 8 rounds to 3 and gives 2^(3/8), about 1.297. The
    // scale must be above zero, which DrawText checks before calling.
    return std::exp2(std::round(std::log2(scale) * 8.0f) / 8.0f);
}

}  // namespace

UiRenderer::UiRenderer(SDL_Renderer* renderer, FontLibrary& fonts)
    : m_renderer(renderer), m_texts(renderer, fonts), m_shapes(renderer, fonts) {}

// Emptying m_pictures also forgets failed files, so their next draw tries to read them again.
// m_warnedSprites is kept, so sprite names already reported stay quiet.
void UiRenderer::ClearCaches() {
    m_texts.Clear();
    m_shapes.Clear();
    m_pictures.clear();
}

// A failed load is cached too, with a null texture, so a bad file costs one attempt and one
// warning rather than one per frame. The returned reference survives later insertions, since
// std::map nodes do not move, but not a clear of the map.
const UiRenderer::Picture& UiRenderer::PictureOf(const std::string& file) {
    if (const auto it = m_pictures.find(file); it != m_pictures.end()) return it->second;
    Picture picture;
    // Only a plain name inside the data folder is read.
    const engine::Result<std::filesystem::path> path = engine::DataFiles(m_dataFolder).Resolve(file);
    SurfacePtr surface(path ? IMG_Load(path->c_str()) : nullptr);
    if (surface) {
        picture.texture.reset(SDL_CreateTextureFromSurface(m_renderer, surface.get()));
        picture.width = surface->w;
        picture.height = surface->h;
    }
    if (!picture.texture) {
        engine::Log::Warning("renderer: picture '" + file + "' could not be read (" +
                             (path ? std::string(IMG_GetError()) : path.message()) + "); drawn as a placeholder");
    }
    return m_pictures.emplace(file, std::move(picture)).first->second;
}

// Valid only for the element whose fit is in m_fit. With scale 2 and offset (100, 0), the rect 10,
// 20, 30, 40 becomes 120, 40, 60, 80.
engine::Rect UiRenderer::ToPixels(const engine::Rect& r) const {
    return {r.x * m_fit.scale + m_fit.offset.x, r.y * m_fit.scale + m_fit.offset.y, r.w * m_fit.scale, r.h * m_fit.scale};
}

// Takes output pixels, and null lifts the clip. The comparison comes after snapping, so clips that
// round to the same pixels cost no SDL call.
void UiRenderer::SetClip(const engine::Rect* clip) {
    if (!clip) {
        if (m_clipped) SDL_RenderSetClipRect(m_renderer, nullptr);
        m_clipped = false;
        return;
    }
    const SDL_Rect r = SnapEdges(*clip);
    if (m_clipped && r.x == m_clip.x && r.y == m_clip.y && r.w == m_clip.w && r.h == m_clip.h) return;
    SDL_RenderSetClipRect(m_renderer, &r);
    m_clip = r;
    m_clipped = true;
}

void UiRenderer::DrawFrame(engine::Engine& engine, int width, int height) {
    m_width = width;
    m_height = height;
    // The same file name can mean another picture in a new folder, so the old folder's textures
    // must go before anything is drawn.
    if (engine.GetDevice().dataFolder() != m_dataFolder) {
        m_dataFolder = engine.GetDevice().dataFolder();
        m_pictures.clear();
    }
    m_stats = {};
    // The keys are raw image pointers, so entries must not outlive the frame: a later image could
    // reuse the address and inherit a stale tint.
    m_tints.clear();
    const TextCache::Stats before = m_texts.stats();
    // SDL is told directly because SetClip(nullptr) does nothing while m_clipped is false, even if
    // other code left a clip on the renderer.
    SDL_RenderSetClipRect(m_renderer, nullptr);
    m_clipped = false;
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
    SDL_RenderClear(m_renderer);
    engine::UiTraversal::Visit(engine, [this](const engine::UiElement& element) { DrawElement(element); });
    SetClip(nullptr);
    m_stats.textRenders = m_texts.stats().renders - before.renders;
    m_stats.textHits = m_texts.stats().hits - before.hits;
    m_texts.EndFrame();
    m_shapes.EndFrame();
}

void UiRenderer::DrawElement(const engine::UiElement& element) {
    if (!element.canvas || !element.object) return;
    const engine::SceneObject& object = *element.object;
    // This runs before the early return below, so a button on an object that draws nothing itself
    // still tints its target graphic.
    if (const auto* button = object.GetComponent<engine::Button>(); button && button->enabled()) {
        if (const engine::Image* graphic = button->targetGraphic()) m_tints[graphic] = button->CurrentTint();
    }
    const auto* image = object.GetComponent<engine::Image>();
    const auto* text = object.GetComponent<engine::Text>();
    const bool drawsImage = image && image->enabled();
    const bool drawsText = text && text->enabled();
    if (!drawsImage && !drawsText) return;

    m_fit = element.canvas->FitTo({static_cast<float>(m_width), static_cast<float>(m_height)});
    // Cleared for each element, or an unturned one would inherit the turn of the element before
    // it.
    m_turn = {};
    if (!element.rotation.IsIdentity()) {
        // Canvas motion p -> R p + t, seen in pixels P = s p + o: P -> R P + (s t + o - R o).
        const auto& r = element.rotation;
        const float ox = m_fit.offset.x, oy = m_fit.offset.y;
        m_turn.identity = false;
        m_turn.degrees = static_cast<double>(r.degrees);
        m_turn.cosine = r.cosine;
        m_turn.sine = r.sine;
        // A quarter turn (cosine 0, sine 1) with no translation and offset (100, 50) gives tx 150
        // and ty -50. Apply(100, 50) then returns (100, 50), so the canvas origin stays put.
        m_turn.tx = m_fit.scale * r.translation.x + ox - (r.cosine * ox - r.sine * oy);
        m_turn.ty = m_fit.scale * r.translation.y + oy - (r.sine * ox + r.cosine * oy);
    }
    const bool clipped = element.clip.w < kNoClipBeyond;
    engine::Rect clip;
    if (clipped) {
        // An empty clip hides the element entirely, which is not the same as having no clip.
        if (element.clip.Empty()) return;
        clip = ToPixels(element.clip);
        SetClip(&clip);
    } else {
        SetClip(nullptr);
    }
    if (drawsImage) DrawImage(element, *image);
    if (drawsText) {
        // DrawImage may have narrowed the clip for a linear fill, so the element's own clip is put
        // back before the text.
        if (clipped) SetClip(&clip);
        else SetClip(nullptr);
        DrawText(element, *text);
    }
}

void UiRenderer::DrawImage(const engine::UiElement& element, const engine::Image& image) {
    engine::Color color = image.color();
    if (auto it = m_tints.find(&image); it != m_tints.end()) color = color * it->second;
    const float alpha = color.a * element.alpha;
    if (alpha <= 0.0f || image.fillAmount() <= 0.0f) return;
    const engine::Rect dst = ToPixels(element.rect);
    if (dst.Empty()) return;
    // Skipping by position works only without a turn: dst is the rect before turning, and a turn
    // can bring it into view.
    if (m_turn.identity &&
        (dst.Right() < 0.0f || dst.Bottom() < 0.0f || dst.x > static_cast<float>(m_width) || dst.y > static_cast<float>(m_height)))
        return;
    ++m_stats.images;
    const SDL_Color sdl = ToSdl(color, alpha);

    const bool radial = image.fillMethod() == engine::FillMethod::Radial360 && image.fillAmount() < 1.0f;
    if (!radial && image.fillAmount() < 1.0f) {
        // A linear fill shows the part of the image from its origin edge.
        const float k = image.fillAmount();
        // The cut is made with the clip while dst stays whole, so the content is not squeezed. For
        // dst x 100, w 200, a fill of 0.25 from the right gives w 50 at x 250.
        engine::Rect part = dst;
        if (image.fillMethod() == engine::FillMethod::Horizontal) {
            part.w = dst.w * k;
            if (image.fillOrigin() == engine::FillOrigin::Right) part.x = dst.Right() - part.w;
        } else {
            part.h = dst.h * k;
            if (image.fillOrigin() != engine::FillOrigin::Top) part.y = dst.Bottom() - part.h;
        }
        // SetClip replaces the clip rather than narrowing it, so without this intersection a fill
        // inside a scroll view would spill out of it.
        if (m_clipped) {
            const engine::Rect current{static_cast<float>(m_clip.x), static_cast<float>(m_clip.y), static_cast<float>(m_clip.w),
                                       static_cast<float>(m_clip.h)};
            part = part.Intersect(current);
        }
        if (part.Empty()) return;
        SetClip(&part);
    }

    if (!image.picture().empty()) {
        const Picture& picture = PictureOf(image.picture());
        if (!picture.texture || picture.width <= 0 || picture.height <= 0) {
            DrawPiece(nullptr, nullptr, dst, sdl);
            return;
        }
        // The smaller ratio keeps the whole picture inside: 200 x 100 in a 100 x 100 rect gives
        // 0.5, so it is drawn 100 x 50, 25 pixels down.
        const float k = std::min(dst.w / static_cast<float>(picture.width), dst.h / static_cast<float>(picture.height));
        const float w = static_cast<float>(picture.width) * k, h = static_cast<float>(picture.height) * k;
        const engine::Rect fitted{dst.x + (dst.w - w) * 0.5f, dst.y + (dst.h - h) * 0.5f, w, h};
        // White leaves the picture's colours alone; only the opacity comes from the image and its
        // tint.
        DrawPiece(picture.texture.get(), nullptr, fitted, SDL_Color{255, 255, 255, sdl.a});
        return;
    }
    const std::string& sprite = image.sprite();
    if (sprite.empty() || sprite == "rounded") {
        // An explicit radius wins; otherwise an unnamed sprite is square and "rounded" takes a
        // quarter of the shorter side. An 80 x 40 rect gets 10 canvas units, or 20 pixels at scale
        // 2.
        const float radius =
            image.cornerRadius() > 0.0f ? image.cornerRadius() : (sprite.empty() ? 0.0f : std::min(element.rect.w, element.rect.h) * 0.25f);
        if (radial) DrawRadial(nullptr, dst, sdl, image);
        else if (radius > 0.0f) DrawRounded(dst, radius * m_fit.scale, sdl);
        else DrawPiece(nullptr, nullptr, dst, sdl);
        return;
    }
    if (sprite == "circle") {
        SDL_Texture* disk = m_shapes.Ellipse(static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h)), sdl);
        // The colour already went into the disk's request, so the copy is modulated with white to
        // avoid multiplying it in twice.
        const SDL_Color baked{255, 255, 255, sdl.a};
        if (radial) DrawRadial(disk, dst, baked, image);
        else DrawPiece(disk, nullptr, dst, baked);
        return;
    }
    ShapeCache::Sprite glyph;
    if (IsEmojiName(sprite)) glyph = m_shapes.Emoji(sprite, static_cast<int>(std::lround(std::min(dst.w, dst.h))));
    if (!glyph.texture || glyph.width <= 0 || glyph.height <= 0) {
        // The insert succeeds only the first time, so each name is reported once, not every frame.
        if (m_warnedSprites.insert(sprite).second) {
            engine::Log::Warning("renderer: sprite '" + sprite +
                                 "' is neither an emoji nor a shape (rounded, circle); drawn as a plain rect");
        }
        DrawPiece(nullptr, nullptr, dst, sdl);
        return;
    }
    // Emoji keep their aspect, centred in the rect.
    const float k = std::min(dst.w / static_cast<float>(glyph.width), dst.h / static_cast<float>(glyph.height));
    const float w = static_cast<float>(glyph.width) * k, h = static_cast<float>(glyph.height) * k;
    const engine::Rect fitted{dst.x + (dst.w - w) * 0.5f, dst.y + (dst.h - h) * 0.5f, w, h};
    if (radial) DrawRadial(glyph.texture, fitted, sdl, image);
    else DrawPiece(glyph.texture, nullptr, fitted, sdl);
}

void UiRenderer::DrawPiece(SDL_Texture* texture, const SDL_Rect* source, const engine::Rect& dst, SDL_Color color) {
    if (!texture) {
        if (m_turn.identity) {
            SDL_SetRenderDrawBlendMode(m_renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
            const SDL_Rect r = SnapEdges(dst);
            SDL_RenderFillRect(m_renderer, &r);
            return;
        }
        // SDL_RenderFillRect cannot turn a rect, so a white texture is stretched over it and
        // coloured by modulation.
        texture = m_shapes.WhitePixel();
        source = nullptr;
        if (!texture) return;
    }
    // SDL keeps modulation on the texture, and cached textures are shared between elements, so it
    // must be set on every draw.
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    if (m_turn.identity) {
        const SDL_Rect r = SnapPosition(dst);
        SDL_RenderCopy(m_renderer, texture, source, &r);
        return;
    }
    // With a null centre SDL turns the rect about its own middle. So only the middle goes through
    // the full motion, and the angle then turns the rect in place.
    const engine::Vec2 c = dst.Center();
    const SDL_FPoint moved = m_turn.Apply(c.x, c.y);
    const SDL_FRect r{moved.x - dst.w * 0.5f, moved.y - dst.h * 0.5f, dst.w, dst.h};
    SDL_RenderCopyExF(m_renderer, texture, source, &r, m_turn.degrees, nullptr, SDL_FLIP_NONE);
}

void UiRenderer::DrawRounded(const engine::Rect& dst, float radius, SDL_Color color) {
    const SDL_Rect box = SnapEdges(dst);
    // A box 100 x 21 with radius 30 gets r 10, since half of 21 rounds down; the strips below fill
    // the one row left between the corners.
    const int r = std::min({static_cast<int>(std::lround(radius)), box.w / 2, box.h / 2});
    if (r < 1) {
        DrawPiece(nullptr, nullptr, dst, color);
        return;
    }
    SDL_Texture* disk = m_shapes.Disk(2 * r, color);
    const SDL_Color baked{255, 255, 255, color.a};
    const auto F = [](int x, int y, int w, int h) {
        return engine::Rect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
    };
    const int x0 = box.x, y0 = box.y, x1 = box.x + box.w, y1 = box.y + box.h;
    const SDL_Rect quarters[4] = {{0, 0, r, r}, {r, 0, r, r}, {0, r, r, r}, {r, r, r, r}};
    DrawPiece(disk, &quarters[0], F(x0, y0, r, r), baked);
    DrawPiece(disk, &quarters[1], F(x1 - r, y0, r, r), baked);
    DrawPiece(disk, &quarters[2], F(x0, y1 - r, r, r), baked);
    DrawPiece(disk, &quarters[3], F(x1 - r, y1 - r, r, r), baked);
    // The pieces must not overlap, or a translucent colour would show darker there. For a 100 x 40
    // box and r 10, this is an 80 x 40 column, and each side strip is 10 x 20.
    DrawPiece(nullptr, nullptr, F(x0 + r, y0, box.w - 2 * r, box.h), color);
    if (box.h > 2 * r) {
        DrawPiece(nullptr, nullptr, F(x0, y0 + r, r, box.h - 2 * r), color);
        DrawPiece(nullptr, nullptr, F(x1 - r, y0 + r, r, box.h - 2 * r), color);
    }
}

void UiRenderer::DrawRadial(SDL_Texture* texture, const engine::Rect& dst, SDL_Color color, const engine::Image& image) {
    const float amount = image.fillAmount();
    float start = 0.0f;  // degrees, clockwise from +x on the y-down screen
    switch (image.fillOrigin()) {
        case engine::FillOrigin::Top: start = -90.0f; break;
        case engine::FillOrigin::Right: start = 0.0f; break;
        case engine::FillOrigin::Bottom: start = 90.0f; break;
        case engine::FillOrigin::Left: start = 180.0f; break;
    }
    const float direction = image.fillDirection() == engine::FillDirection::Clockwise ? 1.0f : -1.0f;
    const float sweep = amount * 360.0f;
    const engine::Vec2 c = dst.Center();
    const float hw = dst.w * 0.5f, hh = dst.h * 0.5f;

    std::vector<float> steps;
    for (float a = 0.0f; a < sweep; a += 15.0f) steps.push_back(a);
    // The rect's corners are vertices of the fan wherever the sweep passes them.
    const float cornerAngle = std::atan2(hh, hw) * 180.0f / std::numbers::pi_v<float>;
    for (float corner : {cornerAngle, 180.0f - cornerAngle, 180.0f + cornerAngle, 360.0f - cornerAngle}) {
        // The corner's angle is measured from the start in the fill direction; adding 720 keeps
        // fmod's input positive. On a square filled clockwise from the top, the lower right corner
        // (45) gives 855, which reduces to 135.
        const float relative = std::fmod((corner - start) * direction + 720.0f, 360.0f);
        if (relative < sweep) steps.push_back(relative);
    }
    steps.push_back(sweep);
    // The fan joins neighbouring vertices, so the corners appended last must be sorted into place.
    // Equal angles only produce triangles with no area.
    std::sort(steps.begin(), steps.end());

    std::vector<SDL_Vertex> vertices;
    auto add = [&](float x, float y) {
        SDL_Vertex v;
        v.position = m_turn.identity ? SDL_FPoint{x, y} : m_turn.Apply(x, y);
        v.color = color;
        // Texture coordinates come from the unturned point, so the texture turns along with the
        // shape.
        v.tex_coord = {dst.w > 0.0f ? (x - dst.x) / dst.w : 0.0f, dst.h > 0.0f ? (y - dst.y) / dst.h : 0.0f};
        vertices.push_back(v);
    };
    add(c.x, c.y);
    for (float relative : steps) {
        const float radians = (start + direction * relative) * std::numbers::pi_v<float> / 180.0f;
        const float dx = std::cos(radians), dy = std::sin(radians);
        const float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f;
        const float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f;
        // The nearer side is where the ray leaves the rect. With hw 50 and hh 25 at 45 degrees, tx
        // is about 70.7 and ty 35.4, which lands on (25, 25) from the centre.
        const float t = std::min(tx, ty);
        add(c.x + dx * t, c.y + dy * t);
    }
    std::vector<int> indices;
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    if (indices.empty()) return;
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(m_renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void UiRenderer::DrawText(const engine::UiElement& element, const engine::Text& text) {
    const auto& runs = text.Runs();
    if (runs.empty()) return;
    // Laid out at the element's own size, before the local scales above it.
    const engine::UiFrame frame = engine::UiFrame::Of(*element.object);
    const float sx = std::abs(frame.scale.x), sy = std::abs(frame.scale.y);
    if (sx <= 0.0f || sy <= 0.0f || m_fit.scale <= 0.0f) return;
    // One raster can have only one scale, so the geometric mean is used and kx and ky stretch the
    // rest. Scales 2 and 1 give q 1.414, then kx 1.414 and ky 0.707.
    const float q = QuantiseScale(std::sqrt(sx * sy));
    TextBox box;
    box.pixelsPerUnit = m_fit.scale * q;
    box.boxWidth = std::max(0.0f, frame.rect.w) * box.pixelsPerUnit;
    box.boxHeight = std::max(0.0f, frame.rect.h) * box.pixelsPerUnit;
    box.horizontal = text.horizontalAlignment();
    box.vertical = text.verticalAlignment();
    box.wrap = text.wrap();
    box.bestFit = text.bestFit();
    box.minFontSize = text.minFontSize();
    const TextCache::Entry* entry = m_texts.Get(runs, box);
    if (!entry) return;
    const float alpha = entry->alpha * element.alpha;
    if (alpha <= 0.0f) return;
    ++m_stats.texts;
    const float kx = sx / q, ky = sy / q;
    const engine::Rect origin = ToPixels(element.rect);
    const engine::Rect dst{origin.x + static_cast<float>(entry->offsetX) * kx, origin.y + static_cast<float>(entry->offsetY) * ky,
                           static_cast<float>(entry->width) * kx, static_cast<float>(entry->height) * ky};
    if (m_turn.identity &&
        (dst.Right() < 0.0f || dst.Bottom() < 0.0f || dst.x > static_cast<float>(m_width) || dst.y > static_cast<float>(m_height)))
        return;
    // White, because the runs' colours are already in the rasterised texture; only opacity is
    // applied here.
    DrawPiece(entry->texture.get(), nullptr, dst, ToSdl(engine::Color::White(), alpha));
}

}  // namespace app
