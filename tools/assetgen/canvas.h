// Pixel canvas and the small drawing vocabulary every subject is built from.
// Everything rasterises on whole pixels (tested at pixel centres), so the art
// stays crisp when the renderer scales it with nearest-neighbour filtering.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    Color with_alpha(float alpha) const;
};

constexpr Color rgb(uint32_t hex, uint8_t alpha = 255) {
    return Color{static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8), static_cast<uint8_t>(hex),
                 alpha};
}

Color mix(Color a, Color b, float t);

// Three tones of one material; the light comes from the top-left.
struct Ramp {
    Color hi, mid, lo;
};

struct Vec {
    float x = 0, y = 0;
};

inline Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec operator*(Vec a, float s) {
    return {a.x * s, a.y * s};
}

// The centre of pixel i along a row or column, where every shape is sampled.
inline float pixel_centre(int i) {
    return static_cast<float>(i) + 0.5f;
}

// Direction for an angle measured from straight down, positive towards +x
// (forward for a figure facing right): 0 down, pi/2 forward, pi up.
Vec limb_dir(float angle);

struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive; empty when x1 < x0
    bool empty() const { return x1 < x0; }
};

class Image {
public:
    Image() = default;
    Image(int w, int h);

    int width() const { return _w; }
    int height() const { return _h; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < _w && y < _h; }

    Color get(int x, int y) const;
    void set(int x, int y, Color c);
    void blend(int x, int y, Color c);
    // Recolours only pixels that are already painted (for shading inside a shape).
    void paint_over(int x, int y, Color c);

    void fill_rect(int x, int y, int w, int h, Color c);
    void fill_ellipse(float cx, float cy, float rx, float ry, Color c);
    void blend_ellipse(float cx, float cy, float rx, float ry, Color c);
    void shade_ellipse(float cx, float cy, float rx, float ry, const Ramp& ramp);
    void fill_polygon(const std::vector<Vec>& pts, Color c);
    void shade_polygon(const std::vector<Vec>& pts, const Ramp& ramp);
    void stroke(Vec a, Vec b, float width, Color c);
    void blend_stroke(Vec a, Vec b, float width, Color c);

    // A 1-pixel rim of colour c around every painted region.
    void outline(Color c);
    void draw(const Image& src, int dx, int dy, float alpha = 1.0f);
    void fade(float alpha);

    Box bounds() const;
    Image shifted(int dx, int dy) const;
    // Rotates about pivot (nearest sample), then moves by offset.
    Image transformed(float angle, Vec pivot, Vec offset) const;
    Image scaled(int k) const;

    const std::vector<Color>& pixels() const { return _px; }

private:
    int _w = 0, _h = 0;
    std::vector<Color> _px;
};

// Deterministic generator of our own (splitmix64), so every run draws the same art.
class Rng {
public:
    explicit Rng(uint64_t seed) : _state(seed) {}
    uint64_t next();
    float uniform();                  // [0, 1)
    float range(float lo, float hi);  // [lo, hi)
    int range_int(int lo, int hi);    // [lo, hi]
    bool chance(float p) { return uniform() < p; }

private:
    uint64_t _state;
};

uint64_t hash_name(const char* name);
float value_noise(float x, float y, uint32_t seed);
float fbm(float x, float y, uint32_t seed, int octaves);
// 4x4 ordered-dither threshold in [0, 1) for pixel (x, y).
float bayer(int x, int y);

}  // namespace assetgen
