/*
 * Draws a world into an RGBA surface in memory and gives the result out as a PNG or as single
 * pixels. The constructor builds surface, software renderer and canvas in that order, each needing
 * the one before; if a step fails, the later ones stay null and the methods test for that. Reading
 * back shows whatever the last render left in the surface.
 */
#include "platform/offscreen.h"

#include <SDL_image.h>

#include <algorithm>
#include <iostream>
#include <system_error>

#include "engine/world.h"
#include "platform/sdl_canvas.h"

namespace eh {

OffscreenRenderer::OffscreenRenderer(const AssetLocator& assets, int width, int height) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!_surface) {
        std::cerr << "emberhold: no offscreen surface: " << SDL_GetError() << "\n";
        return;
    }
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) {
        std::cerr << "emberhold: no software renderer: " << SDL_GetError() << "\n";
        return;
    }
    _canvas = std::make_unique<SdlCanvas>(_renderer, assets);
    // There is no window whose pixel format the canvas could look up, so it is told the surface's
    // format and can keep images in a matching one.
    _canvas->set_target_format(_surface->format->format);
}

OffscreenRenderer::~OffscreenRenderer() {
    _canvas.reset();  // its textures belong to the renderer
    // The renderer draws into the surface, so it is destroyed before the surface is freed.
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

void OffscreenRenderer::render(World& world, Color background) {
    if (!_renderer) return;
    SDL_SetRenderDrawColor(_renderer, Uint8(std::clamp(background.r, 0.0f, 1.0f) * 255),
                           Uint8(std::clamp(background.g, 0.0f, 1.0f) * 255),
                           Uint8(std::clamp(background.b, 0.0f, 1.0f) * 255),
                           Uint8(std::clamp(background.a, 0.0f, 1.0f) * 255));
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_RenderClear(_renderer);
    _canvas->begin_frame();
    world.draw(*_canvas);
    SDL_RenderPresent(_renderer);
}

bool OffscreenRenderer::save_png(const std::filesystem::path& path) {
    if (!_surface) return false;
    std::error_code ec;
    // The error code only keeps this from throwing; a folder that could not be made shows up as a
    // failed save below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (IMG_SavePNG(_surface, path.c_str()) != 0) {
        std::cerr << "emberhold: cannot write " << path.string() << ": " << IMG_GetError() << "\n";
        return false;
    }
    return true;
}

Color OffscreenRenderer::pixel(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return colors::TRANSPARENT;
    if (SDL_MUSTLOCK(_surface)) SDL_LockSurface(_surface);
    // Rows are stepped by pitch, not width * 4, since SDL may pad them.
    const auto* row = static_cast<const Uint8*>(_surface->pixels) + size_t(y) * _surface->pitch;
    Uint32 value;
    // The surface is made with 32 bits a pixel, hence four bytes; SDL_GetRGBA then sorts out the
    // channel order.
    SDL_memcpy(&value, row + size_t(x) * 4, 4);
    if (SDL_MUSTLOCK(_surface)) SDL_UnlockSurface(_surface);
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, _surface->format, &r, &g, &b, &a);
    return Color::rgb8(r, g, b, a);
}

}  // namespace eh
