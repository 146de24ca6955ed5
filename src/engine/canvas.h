#pragma once
// Drawing interface the engine draws through; the platform implements it, tests may record it.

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
    // (over-bright flashes). `src` picks a sub-rectangle in pixels.
    virtual void draw_texture(const std::string& path, Vec2 offset, bool centered = true, bool flip_h = false,
                              Color tint = colors::WHITE, std::optional<Rect> src = std::nullopt) = 0;
    // Draws an image stretched to a rectangle.
    virtual void draw_texture_rect(const std::string& path, Rect rect, Color tint = colors::WHITE) = 0;
    virtual Vec2 texture_size(const std::string& path) = 0;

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
    void draw_texture(const std::string&, Vec2, bool, bool, Color, std::optional<Rect>) override {}
    void draw_texture_rect(const std::string&, Rect, Color) override {}
    Vec2 texture_size(const std::string&) override { return {}; }
    void draw_line(Vec2, Vec2, Color, float) override {}
    void draw_triangles(const std::vector<Vec2>&, const std::vector<Color>&) override {}
    void draw_text(std::string_view, Vec2, const TextStyle&) override {}
    Vec2 measure_text(std::string_view text, int size) override { return TextMeasurer{}.measure(text, size); }
};

}  // namespace eh
