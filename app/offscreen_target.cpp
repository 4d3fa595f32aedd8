/*
 * Draws engine frames into a surface in memory and saves them as PNG files. Resize builds a chain
 * in which the software renderer draws into the surface and the UiRenderer draws through that
 * renderer, so it has to succeed before Render can work. SavePng and Pixel read the same surface,
 * and so see what the last Render left in it.
 */
#include "app/offscreen_target.h"

#include <SDL_image.h>

#include <system_error>

namespace app {

engine::Status OffscreenTarget::Resize(int width, int height) {
    if (width <= 0 || height <= 0)
        return engine::Status::Fail("offscreen: bad size " + std::to_string(width) + "x" + std::to_string(height));
    if (m_surface && m_surface->w == width && m_surface->h == height) return engine::Status::Ok();
    // Released from the top of the chain down, because each link uses the one below it. If a later
    // step fails, m_ui stays null and Render refuses to draw.
    m_ui.reset();
    m_renderer.reset();
    m_surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!m_surface) return engine::Status::Fail(std::string("offscreen: cannot make a surface: ") + SDL_GetError());
    m_renderer.reset(SDL_CreateSoftwareRenderer(m_surface.get()));
    if (!m_renderer) return engine::Status::Fail(std::string("offscreen: no software renderer: ") + SDL_GetError());
    m_ui = std::make_unique<UiRenderer>(m_renderer.get(), m_fonts);
    return engine::Status::Ok();
}

engine::Status OffscreenTarget::Render(engine::Engine& engine) {
    if (!m_ui) return engine::Status::Fail("offscreen: not sized");
    m_ui->DrawFrame(engine, m_surface->w, m_surface->h);
    // SDL may queue draw calls; flushing puts them into the surface before anything reads its
    // pixels.
    SDL_RenderFlush(m_renderer.get());
    return engine::Status::Ok();
}

engine::Status OffscreenTarget::SavePng(const std::filesystem::path& file) const {
    if (!m_surface) return engine::Status::Fail("screenshot: nothing drawn yet");
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    // Written beside the target and renamed, so a reader never sees half a file.
    std::filesystem::path temporary = file;
    temporary += ".part";
    if (IMG_SavePNG(m_surface.get(), temporary.c_str()) != 0) {
        return engine::Status::Fail("screenshot: cannot write " + file.string() + ": " + IMG_GetError());
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) return engine::Status::Fail("screenshot: cannot write " + file.string() + ": " + ec.message());
    return engine::Status::Ok();
}

uint32_t OffscreenTarget::Pixel(int x, int y) const {
    if (!m_surface || x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) return 0;
    // The pitch counts bytes and may exceed four times the width, so the row offset is taken on a
    // byte pointer.
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(m_surface->pixels) + static_cast<ptrdiff_t>(y) * m_surface->pitch);
    return row[x];
}

}  // namespace app
