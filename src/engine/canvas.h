#pragma once
// Drawing interface the engine draws through; the platform implements it, tests may record it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace eh {

struct TextStyle {
    int size = 18;
    Color color = colors::WHITE;
    int outline = 0;  // outline width in pixels
    Color outline_color = colors::BLACK;
};

// An image path interned in one table for the whole process: drawing by key costs an index, not a
// string lookup, and every canvas (window, offscreen, tests) agrees on what a key means.
class TextureKey {
public:
    TextureKey() = default;  // no image
    explicit TextureKey(std::string_view path);
    bool valid() const { return _index != 0; }
    // Dense from 1 in order of first use, so canvases can keep their textures in a vector.
    uint32_t index() const { return _index; }
    // The path it was made from ("" for no image); stays valid for the whole process.
    const std::string& path() const;
    bool operator==(const TextureKey&) const = default;

private:
    uint32_t _index = 0;
};

// Sizes of text for layout, available without a window.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual Vec2 measure(std::string_view text, int size) const;  // default: an estimate from code points
};

// All coordinates are local to the current transform; colours are multiplied by the current modulate.
class Canvas {
public:
    virtual ~Canvas() = default;

    void set_transform(const Transform2D& t) { _transform = t; }
    const Transform2D& transform() const { return _transform; }
    void set_modulate(Color c) { _modulate = c; }
    Color modulate() const { return _modulate; }

    // Draws an image with its centre (or top-left when !centered) at `offset`. Tint components may exceed 1
    // (over-bright flashes). `src` picks a sub-rectangle in pixels. `density` is image pixels per local
    // unit: art stored enlarged k times and drawn with density k keeps its size and is copied unscaled.
    virtual void draw_texture(TextureKey key, Vec2 offset, bool centered = true, bool flip_h = false,
                              Color tint = colors::WHITE, std::optional<Rect> src = std::nullopt,
                              float density = 1.0f) = 0;
    // Draws an image stretched to a rectangle.
    virtual void draw_texture_rect(TextureKey key, Rect rect, Color tint = colors::WHITE) = 0;
    // In pixels; zero for a missing image.
    virtual Vec2 texture_size(TextureKey key) = 0;

    // The same by path, for callers that draw rarely.
    void draw_texture(const std::string& path, Vec2 offset, bool centered = true, bool flip_h = false,
                      Color tint = colors::WHITE, std::optional<Rect> src = std::nullopt) {
        draw_texture(TextureKey(path), offset, centered, flip_h, tint, src);
    }
    void draw_texture_rect(const std::string& path, Rect rect, Color tint = colors::WHITE) {
        draw_texture_rect(TextureKey(path), rect, tint);
    }
    Vec2 texture_size(const std::string& path) { return texture_size(TextureKey(path)); }

    virtual void draw_line(Vec2 a, Vec2 b, Color color, float width = 1.0f) = 0;
    virtual void draw_polyline(const std::vector<Vec2>& points, Color color, float width = 1.0f);
    virtual void draw_circle(Vec2 center, float radius, Color color, int points = 32);
    virtual void draw_circle_outline(Vec2 center, float radius, Color color, float width = 1.0f,
                                     int points = 32);
    // Angles in radians; `points` vertices along the arc.
    virtual void draw_arc(Vec2 center, float radius, float start, float end, int points, Color color,
                          float width = 1.0f);
    virtual void draw_rect(Rect rect, Color color, bool filled = true, float width = 1.0f);
    virtual void draw_rounded_rect(Rect rect, float radius, Color color);
    // Convex or star-shaped polygon, filled as a fan around its first point.
    virtual void draw_polygon(const std::vector<Vec2>& points, Color color);
    // Raw triangles: every three vertices one triangle, one colour per vertex.
    virtual void draw_triangles(const std::vector<Vec2>& vertices, const std::vector<Color>& colors) = 0;

    // Text with its top-left at `pos` (screen-space layers use identity transforms).
    virtual void draw_text(std::string_view text, Vec2 pos, const TextStyle& style) = 0;
    virtual Vec2 measure_text(std::string_view text, int size) = 0;

    // Clipping in the current transform's space (used by scroll areas); nullopt clears it.
    virtual void set_clip(std::optional<Rect> rect) { (void)rect; }

protected:
    Transform2D _transform;
    Color _modulate = colors::WHITE;
};

// Draws nothing; for headless runs.
class NullCanvas : public Canvas {
public:
    using Canvas::draw_texture;
    using Canvas::draw_texture_rect;
    using Canvas::texture_size;
    void draw_texture(TextureKey, Vec2, bool, bool, Color, std::optional<Rect>, float) override {}
    void draw_texture_rect(TextureKey, Rect, Color) override {}
    Vec2 texture_size(TextureKey) override { return {}; }
    void draw_line(Vec2, Vec2, Color, float) override {}
    void draw_triangles(const std::vector<Vec2>&, const std::vector<Color>&) override {}
    void draw_text(std::string_view, Vec2, const TextStyle&) override {}
    Vec2 measure_text(std::string_view text, int size) override { return TextMeasurer{}.measure(text, size); }
};

}  // namespace eh
