/*
 * Rasterises shapes into a grid of straight-alpha RGBA pixels and supplies the repeatable random
 * numbers and noise that go with them. The shape routines walk a bounding box, test each pixel
 * centre and pass the hits to set() or blend(), which drop coordinates outside the image, so
 * shapes may hang over an edge. Steps that sample a whole image, such as outline() and
 * transformed(), read through get(), where outside means transparent. The noise and random
 * functions depend only on their seeds, state and arguments, so equal inputs repeat the same
 * picture.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Rounds, then clamps before narrowing: 300 becomes 255, where narrowing first would wrap it to
// 44.
uint8_t to_byte(float v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Shade for a point at normalised offset (nx, ny) from a shape's centre.
const Color& pick_tone(const Ramp& ramp, float nx, float ny) {
    // Negative offsets point up and left, and height counts 1.2 times as much as width. (-0.5,
    // -0.5) gives -0.55 and the light tone, the centre gives 0 and the middle one, (0.4, 0.4)
    // gives 0.44 and the dark one.
    float t = (nx + ny * 1.2f) * 0.5f;
    if (t < -0.32f) return ramp.hi;
    if (t > 0.3f) return ramp.lo;
    return ramp.mid;
}

float segment_distance(float px, float py, Vec a, Vec b) {
    float vx = b.x - a.x, vy = b.y - a.y;
    float len2 = vx * vx + vy * vy;
    // Projects the point onto the line. A zero-length segment takes t = 0 and measures to a
    // itself; clamping t afterwards measures to the nearer end, which gives strokes their round
    // caps.
    float t = len2 > 0 ? ((px - a.x) * vx + (py - a.y) * vy) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    float dx = px - (a.x + vx * t), dy = py - (a.y + vy * t);
    return std::sqrt(dx * dx + dy * dy);
}

bool polygon_contains(const std::vector<Vec>& pts, float x, float y) {
    bool in = false;
    // j trails i and starts at the last vertex, which closes the polygon.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec& a = pts[i];
        const Vec& b = pts[j];
        // Flips for each edge crossed by a ray towards +x, the even-odd rule. A horizontal edge
        // fails the first test, so the division never sees b.y - a.y equal to zero.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

Box polygon_box(const std::vector<Vec>& pts) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec& p : pts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
            static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))};
}

}  // namespace

Color Color::with_alpha(float alpha) const {
    return {r, g, b, to_byte(a * alpha)};
}

Color mix(Color a, Color b, float t) {
    auto lerp = [t](uint8_t u, uint8_t v) { return to_byte(u + (v - u) * t); };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

Vec limb_dir(float angle) {
    return {std::sin(angle), std::cos(angle)};
}

Image::Image(int w, int h) : _w(w), _h(h), _px(static_cast<size_t>(w) * h) {}

Color Image::get(int x, int y) const {
    return inside(x, y) ? _px[y * _w + x] : Color{};
}

void Image::set(int x, int y, Color c) {
    if (inside(x, y)) _px[y * _w + x] = c;
}

void Image::blend(int x, int y, Color c) {
    if (!inside(x, y) || c.a == 0) return;
    Color& d = _px[y * _w + x];
    // Source-over on colours that are not premultiplied, hence the division by the resulting
    // alpha. Over a transparent pixel the source colour comes through unchanged; white at alpha
    // 128 over opaque black gives 128 in each colour channel and alpha 255.
    float sa = c.a / 255.0f, da = d.a / 255.0f;
    float oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    auto channel = [&](uint8_t s, uint8_t dc) { return to_byte((s * sa + dc * da * (1 - sa)) / oa); };
    d = {channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), to_byte(oa * 255)};
}

void Image::paint_over(int x, int y, Color c) {
    if (inside(x, y) && _px[y * _w + x].a > 0) _px[y * _w + x] = c;
}

void Image::fill_rect(int x, int y, int w, int h, Color c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) set(i, j, c);
}

void Image::fill_ellipse(float cx, float cy, float rx, float ry, Color c) {
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
        for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
            float nx = (pixel_centre(x) - cx) / rx, ny = (pixel_centre(y) - cy) / ry;
            if (nx * nx + ny * ny <= 1.0f) set(x, y, c);
        }
}

void Image::blend_ellipse(float cx, float cy, float rx, float ry, Color c) {
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
        for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
            float nx = (pixel_centre(x) - cx) / rx, ny = (pixel_centre(y) - cy) / ry;
            if (nx * nx + ny * ny <= 1.0f) blend(x, y, c);
        }
}

void Image::shade_ellipse(float cx, float cy, float rx, float ry, const Ramp& ramp) {
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
        for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
            float nx = (pixel_centre(x) - cx) / rx, ny = (pixel_centre(y) - cy) / ry;
            if (nx * nx + ny * ny <= 1.0f) set(x, y, pick_tone(ramp, nx, ny));
        }
}

void Image::fill_polygon(const std::vector<Vec>& pts, Color c) {
    if (pts.size() < 3) return;
    Box b = polygon_box(pts);
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x)
            if (polygon_contains(pts, pixel_centre(x), pixel_centre(y))) set(x, y, c);
}

void Image::shade_polygon(const std::vector<Vec>& pts, const Ramp& ramp) {
    if (pts.size() < 3) return;
    Box b = polygon_box(pts);
    float cx = static_cast<float>(b.x0 + b.x1) * 0.5f, cy = static_cast<float>(b.y0 + b.y1) * 0.5f;
    // The floor of 1 keeps the offsets below finite when the box has no width or height.
    float hx = std::max(1.0f, static_cast<float>(b.x1 - b.x0) * 0.5f),
          hy = std::max(1.0f, static_cast<float>(b.y1 - b.y0) * 0.5f);
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x)
            if (polygon_contains(pts, pixel_centre(x), pixel_centre(y)))
                set(x, y, pick_tone(ramp, (pixel_centre(x) - cx) / hx, (pixel_centre(y) - cy) / hy));
}

// Every pixel whose centre lies within width / 2 of the segment.
template <class Plot>
static void for_stroke_pixels(Vec a, Vec b, float width, Plot&& plot) {
    // A pixel is plotted at most once per stroke, so a translucent stroke has even coverage. A
    // very thin one can miss the centres altogether: width 0.5 along y = 3 lies 0.5 from the
    // nearest rows but reaches only 0.25.
    float r = width * 0.5f;
    int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - r)),
        x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + r));
    int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - r)),
        y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + r));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (segment_distance(pixel_centre(x), pixel_centre(y), a, b) <= r) plot(x, y);
}

void Image::stroke(Vec a, Vec b, float width, Color c) {
    for_stroke_pixels(a, b, width, [&](int x, int y) { set(x, y, c); });
}

void Image::blend_stroke(Vec a, Vec b, float width, Color c) {
    for_stroke_pixels(a, b, width, [&](int x, int y) { blend(x, y, c); });
}

void Image::outline(Color c) {
    // Tests run against a copy, because rim pixels written into this image would count as solid
    // for their neighbours and the rim would spread along the scan.
    Image src = *this;
    auto solid = [&](int x, int y) { return src.get(x, y).a >= 128; };
    for (int y = 0; y < _h; ++y)
        for (int x = 0; x < _w; ++x) {
            if (solid(x, y)) continue;
            if (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1)) set(x, y, c);
        }
}

void Image::draw(const Image& src, int dx, int dy, float alpha) {
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            Color c = src.get(x, y);
            if (c.a) blend(x + dx, y + dy, alpha < 1.0f ? c.with_alpha(alpha) : c);
        }
}

void Image::fade(float alpha) {
    for (Color& c : _px) c = c.with_alpha(alpha);
}

Box Image::bounds() const {
    // Starts inverted, so an image with nothing painted returns a box whose empty() is true.
    Box b{_w, _h, -1, -1};
    for (int y = 0; y < _h; ++y)
        for (int x = 0; x < _w; ++x)
            if (_px[y * _w + x].a) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

Image Image::shifted(int dx, int dy) const {
    Image out(_w, _h);
    for (int y = 0; y < _h; ++y)
        for (int x = 0; x < _w; ++x) out.set(x + dx, y + dy, get(x, y));
    return out;
}

Image Image::transformed(float angle, Vec pivot, Vec offset) const {
    Image out(_w, _h);
    float c = std::cos(angle), s = std::sin(angle);
    for (int y = 0; y < _h; ++y)
        for (int x = 0; x < _w; ++x) {
            // Works backwards from each destination pixel: undo the offset, then rotate back about
            // the pivot to find the source. Going forwards would leave holes where rounding skips
            // a destination.
            float px = pixel_centre(x) - offset.x - pivot.x, py = pixel_centre(y) - offset.y - pivot.y;
            float sx = px * c + py * s + pivot.x, sy = -px * s + py * c + pivot.y;
            // floor, not a plain cast: a cast would turn -0.5 into 0 and smear the first column or
            // row outwards.
            out.set(x, y, get(static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy))));
        }
    return out;
}

Image Image::scaled(int k) const {
    Image out(_w * k, _h * k);
    for (int y = 0; y < out._h; ++y)
        for (int x = 0; x < out._w; ++x) out._px[y * out._w + x] = _px[(y / k) * _w + x / k];
    return out;
}

uint64_t Rng::next() {
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Rng::uniform() {
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215 /
    // 16777216 and 1 is not reached.
    return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24);
}

float Rng::range(float lo, float hi) {
    return lo + (hi - lo) * uniform();
}

int Rng::range_int(int lo, int hi) {
    // Both ends are included: 2 to 5 has a span of 4. hi must not be below lo, since hi = lo - 1
    // would make the divisor zero.
    return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1));
}

uint64_t hash_name(const char* name) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    // The cast gives the same hash whether char is signed or not.
    for (; *name; ++name) h = (h ^ static_cast<uint8_t>(*name)) * 1099511628211ull;
    return h;
}

namespace {

float lattice(int x, int y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

}  // namespace

float value_noise(float x, float y, uint32_t seed) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    // Smoothstep flattens the blend at cell borders, so neighbouring cells join without a crease;
    // 0.25 becomes 0.15625.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    float c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float fbm(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * value_noise(x, y, seed + i * 101u);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    // Dividing by the summed weights keeps the result in the range of a single octave: two octaves
    // weigh 0.5 and 0.25 and divide by 0.75. octaves must be at least 1.
    return sum / norm;
}

float bayer(int x, int y) {
    static const float M[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // Masking with 3 repeats the tile for negative coordinates too. The half step puts the
    // thresholds between 0.03125 and 0.96875, clear of both 0 and 1.
    return (M[y & 3][x & 3] + 0.5f) / 16.0f;
}

}  // namespace assetgen
