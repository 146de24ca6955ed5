#pragma once
// The engine's canvas drawn with an SDL_Renderer.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "platform/text.h"

namespace eh {

class AssetLocator;

class SdlCanvas : public Canvas {
public:
    // The renderer and locator must outlive the canvas; textures are made for this renderer.
    SdlCanvas(SDL_Renderer* renderer, const AssetLocator& assets,
              std::shared_ptr<FontLibrary> fonts = FontLibrary::shared());
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    SDL_Renderer* renderer() const { return _renderer; }
    TextRenderer& text() { return _text; }
    // Identity transform, white modulate, no clip; and the text resolution for this frame.
    void begin_frame();
    // Drops every loaded image (they load again on next use; missing ones are reported again).
    void clear_texture_cache();
    // The pixel format of what a software renderer draws into (found by itself for a window).
    // Images are kept in it, or its kind with alpha, so copies need no conversion per pixel.
    void set_target_format(Uint32 format) { _target_format = format; }
    // Unrotated images are copied as rectangles (the fast path); off, every image goes through
    // triangles as rotated ones do. For comparing the two.
    void set_direct_copies(bool on) { _direct = on; }
    // Draw calls sent to the renderer since the canvas was made: rectangle copies of images, and
    // triangle batches (rotated images, shapes, lines).
    struct Calls {
        size_t copies = 0;
        size_t triangle_batches = 0;
    };
    const Calls& calls() const { return _calls; }
    // Whether every pixel of the image is opaque (such images are copied without blending).
    bool is_opaque(TextureKey key) { return _image(key).opaque; }

    using Canvas::draw_texture;
    using Canvas::draw_texture_rect;
    using Canvas::texture_size;
    void draw_texture(TextureKey key, Vec2 offset, bool centered = true, bool flip_h = false,
                      Color tint = colors::WHITE, std::optional<Rect> src = std::nullopt,
                      float density = 1.0f) override;
    void draw_texture_rect(TextureKey key, Rect rect, Color tint = colors::WHITE) override;
    Vec2 texture_size(TextureKey key) override;

    void draw_line(Vec2 a, Vec2 b, Color color, float width = 1.0f) override;
    void draw_polyline(const std::vector<Vec2>& points, Color color, float width = 1.0f) override;
    void draw_circle(Vec2 center, float radius, Color color, int points = 32) override;
    void draw_circle_outline(Vec2 center, float radius, Color color, float width = 1.0f,
                             int points = 32) override;
    void draw_arc(Vec2 center, float radius, float start, float end, int points, Color color,
                  float width = 1.0f) override;
    void draw_rect(Rect rect, Color color, bool filled = true, float width = 1.0f) override;
    void draw_rounded_rect(Rect rect, float radius, Color color) override;
    void draw_polygon(const std::vector<Vec2>& points, Color color) override;
    void draw_triangles(const std::vector<Vec2>& vertices, const std::vector<Color>& colors) override;

    void draw_text(std::string_view text, Vec2 pos, const TextStyle& style) override;
    Vec2 measure_text(std::string_view text, int size) override;

    void set_clip(std::optional<Rect> rect) override;

private:
    struct Image {
        SDL_Texture* texture = nullptr;  // null: missing or unreadable (reported once)
        int w = 0, h = 0;
        bool opaque = false;
        bool loaded = false;
    };

    const Image& _image(TextureKey key);
    // An image's `src` pixels onto a local rectangle, colour already modulated: copied as a
    // rectangle when the transform keeps axes, else as a textured quad.
    void _draw_image(SDL_Texture* tex, int tex_w, int tex_h, bool opaque, Rect src, Rect local, bool flip_h,
                     Color c);
    // The rectangle copy; false when the transform rotates or shears (nothing drawn then).
    bool _copy(SDL_Texture* tex, bool opaque, Rect src, Rect local, bool flip_h, Color c);
    // A textured quad: local rectangle, texture rectangle in 0..1, colour already modulated.
    void _textured_quad(SDL_Texture* tex, Rect local, float u0, float v0, float u1, float v1, Color c);
    // Stroke of screen-space points with mitred joins; width in screen pixels.
    void _stroke_screen(bool closed, Color c, float width);
    // Fan around the first screen point in _pts; close_ring also joins the last point to the second.
    void _fan_screen(Color c, bool close_ring);
    void _flush(SDL_Texture* tex = nullptr);
    void _push(Vec2 screen, SDL_Color c, float u = 0, float v = 0);
    float _screen_width(float width) const;
    bool _skip(Color c) const { return _clip_empty || c.a <= 0.0f; }

    SDL_Renderer* _renderer;
    const AssetLocator& _assets;
    TextRenderer _text;
    float _text_scale = 1.0f;
    bool _clip_empty = false;
    bool _direct = true;
    Uint32 _target_format = SDL_PIXELFORMAT_UNKNOWN;
    Calls _calls;
    // Where copies can land, in output pixels: the clip rectangle or the whole view.
    SDL_Rect _visible{0, 0, 0, 0};
    std::vector<Image> _images;  // by TextureKey::index()
    // Scratch buffers reused by every draw call.
    std::vector<SDL_Vertex> _verts;
    std::vector<int> _indices;
    std::vector<Vec2> _pts;
    std::vector<Vec2> _offsets;
};

}  // namespace eh
