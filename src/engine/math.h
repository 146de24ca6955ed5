/*
 * Small float value types whose operators return new values, apart from Vec2's compound
 * assignments. Transform2D builds on Vec2: make lays out a basis and an origin, xform and the
 * product apply them, and affine_inverse undoes them. Equality is exact, with no tolerance for
 * rounding.
 */
#pragma once
// 2D math shared by every layer: points, colours, rectangles and affine transforms.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eh {

constexpr float PI = 3.14159265358979323846f;

inline float deg_to_rad(float d) {
    return d * PI / 180.0f;
}
inline float rad_to_deg(float r) {
    return r * 180.0f / PI;
}

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // Multiplies component by component, as for a scale; dot gives the scalar product.
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float length_squared() const { return x * x + y * y; }
    float distance_to(Vec2 o) const { return (*this - o).length(); }
    constexpr float distance_squared_to(Vec2 o) const { return (*this - o).length_squared(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when `o` lies clockwise from this vector on screen: (1, 0) with (0, 1) gives 1.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    // Zero stays zero rather than becoming NaN.
    Vec2 normalized() const {
        float l = length();
        return l > 0.0f ? Vec2{x / l, y / l} : Vec2{};
    }
    // Angle from +x, radians, y down (so positive is clockwise on screen).
    float angle() const { return std::atan2(y, x); }
    // Signed turn from this vector to `o`, within -PI..PI. Lengths cancel out in atan2, so neither
    // vector needs normalising.
    float angle_to(Vec2 o) const { return std::atan2(cross(o), dot(o)); }
    Vec2 rotated(float radians) const {
        float c = std::cos(radians), s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
    static Vec2 from_angle(float radians) { return {std::cos(radians), std::sin(radians)}; }
    constexpr bool is_zero() const { return x == 0.0f && y == 0.0f; }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
    // Channels are not clamped: 255 maps to 1, and larger values go above 1.
    static constexpr Color rgb8(int r, int g, int b, int a = 255) {
        return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
    }
    // `t` is not clamped, so values outside 0..1 run past the two colours.
    Color lerp(Color o, float t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
};

namespace colors {
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color BLACK{0, 0, 0, 1};
constexpr Color TRANSPARENT{0, 0, 0, 0};
}  // namespace colors

struct Rect {
    Vec2 position;
    Vec2 size;

    constexpr Rect() = default;
    constexpr Rect(Vec2 p, Vec2 s) : position(p), size(s) {}
    constexpr Rect(float x, float y, float w, float h) : position(x, y), size(w, h) {}
    constexpr Vec2 end() const { return position + size; }
    constexpr Vec2 center() const { return position + size * 0.5f; }
    // The left and top edges belong to the rectangle, the right and bottom ones do not, so a point
    // on the border of two adjoining rectangles is in just one of them.
    constexpr bool contains(Vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
               p.y < position.y + size.y;
    }
    // Strict comparisons: rectangles that merely touch, such as 0..10 and 10..20, do not
    // intersect.
    constexpr bool intersects(const Rect& o) const {
        return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
               position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
    }
    constexpr bool operator==(const Rect&) const = default;
};

// Affine 2D transform: columns x, y (basis) and origin.
struct Transform2D {
    Vec2 x{1, 0};
    Vec2 y{0, 1};
    Vec2 origin{0, 0};

    // Scales along the local axes first, then rotates, then moves.
    static Transform2D make(Vec2 position, float rotation, Vec2 scale) {
        float c = std::cos(rotation), s = std::sin(rotation);
        Transform2D t;
        t.x = Vec2{c, s} * scale.x;
        t.y = Vec2{-s, c} * scale.y;
        t.origin = position;
        return t;
    }
    constexpr Vec2 xform(Vec2 v) const { return x * v.x + y * v.y + origin; }
    // Leaves out the origin, as directions and sizes need.
    constexpr Vec2 basis_xform(Vec2 v) const { return x * v.x + y * v.y; }
    // Applies `o` first, then this one, so a parent's transform goes on the left of its child's.
    constexpr Transform2D operator*(const Transform2D& o) const {
        Transform2D r;
        r.x = basis_xform(o.x);
        r.y = basis_xform(o.y);
        r.origin = xform(o.origin);
        return r;
    }
    Transform2D affine_inverse() const {
        float det = x.x * y.y - y.x * x.y;
        // A flattened basis, such as a scale of 0 on one axis, has no inverse. The zero here then
        // sends every point to (0, 0) instead of producing infinities.
        float idet = det != 0.0f ? 1.0f / det : 0.0f;
        Transform2D r;
        r.x = Vec2{y.y, -x.y} * idet;
        r.y = Vec2{-y.x, x.x} * idet;
        r.origin = -(r.x * origin.x + r.y * origin.y);
        return r;
    }
    // Lengths lose the sign: a scale of (-1, 1) reads back as (1, 1), and the flip shows up as a
    // half turn in get_rotation.
    Vec2 get_scale() const { return {x.length(), y.length()}; }
    float get_rotation() const { return std::atan2(x.y, x.x); }
};

// Rounds half away from zero, as the game's formulas ask.
inline int64_t round_half_away(double v) {
    // 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int64_t>(std::llround(v));
}

}  // namespace eh
