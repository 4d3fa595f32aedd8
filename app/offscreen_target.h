#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>

#include "app/font_library.h"
#include "app/sdl_ptr.h"
#include "app/ui_renderer.h"
#include "engine/core/result.h"

namespace engine {
class Engine;
}

namespace app {

// A frame drawn by SDL's software renderer into a memory surface: screenshots, tests and the
// headless mode draw here, with or without a display.
class OffscreenTarget {
public:
    explicit OffscreenTarget(FontLibrary& fonts) : m_fonts(fonts) {}

    // Makes the surface this size (keeping the caches when the size is unchanged).
    engine::Status Resize(int width, int height);
    engine::Status Render(engine::Engine& engine);
    engine::Status SavePng(const std::filesystem::path& file) const;

    int width() const { return m_surface ? m_surface->w : 0; }
    int height() const { return m_surface ? m_surface->h : 0; }
    // 0xAARRGGBB at a pixel; 0 outside.
    uint32_t Pixel(int x, int y) const;
    SDL_Surface* surface() const { return m_surface.get(); }
    UiRenderer* renderer() const { return m_ui.get(); }

private:
    FontLibrary& m_fonts;
    SurfacePtr m_surface;
    RendererPtr m_renderer;
    std::unique_ptr<UiRenderer> m_ui;
};

}  // namespace app
