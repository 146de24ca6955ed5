#pragma once
// Renders a world into memory with SDL's software renderer: no window and no display needed.

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "engine/math.h"

namespace eh {

class AssetLocator;
class World;
class SdlCanvas;

class OffscreenRenderer {
public:
    // Images are found through `assets`, which must outlive this; frames are width x height RGBA.
    explicit OffscreenRenderer(const AssetLocator& assets, int width = 1280, int height = 720);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // False when the surface or renderer could not be made (reported on stderr); then
    // render does nothing and save_png fails.
    bool ok() const { return _renderer != nullptr; }
    // Clears to `background` and draws the world's current frame.
    void render(World& world, Color background = colors::BLACK);
    // Writes the last rendered frame; creates missing parent folders.
    bool save_png(const std::filesystem::path& path);

    SDL_Surface* surface() const { return _surface; }
    SdlCanvas* canvas() const { return _canvas.get(); }
    // RGBA of one pixel of the last frame (transparent black outside).
    Color pixel(int x, int y) const;

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlCanvas> _canvas;
};

}  // namespace eh
