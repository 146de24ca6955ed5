/*
 * Interns image paths as small process-wide numbers, estimates text size without a font, and
 * builds the default shapes from two calls that each canvas supplies: outlines end in draw_line,
 * filled shapes in draw_triangles. The shape methods are virtual and go through one another, so
 * overriding draw_polyline also changes default arcs, circle outlines and unfilled rectangles. The
 * key table is the only shared state, and its mutex is held for each access.
 */
#include "engine/canvas.h"

#include <cmath>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace eh {

namespace {

// Paths live in a deque so references handed out stay put as the table grows.
struct KeyTable {
    std::mutex mutex;
    // Slot 0 holds the empty path, so a default key resolves to "" and real paths start at 1.
    std::deque<std::string> paths{std::string()};
    std::unordered_map<std::string_view, uint32_t> index;
};

KeyTable& key_table() {
    static KeyTable* table = new KeyTable;  // never destroyed: keys may be used from static destructors
    return *table;
}

// Bytes of the UTF-8 sequence starting with `c`.
int utf8_len(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    // A stray continuation byte counts as one, so the loop in measure advances on any input.
    return 1;
}
}  // namespace

TextureKey::TextureKey(std::string_view path) {
    if (path.empty()) return;
    KeyTable& t = key_table();
    std::lock_guard lock(t.mutex);
    if (auto it = t.index.find(path); it != t.index.end()) {
        _index = it->second;
        return;
    }
    _index = uint32_t(t.paths.size());
    // The map's key must view the stored string, since the caller's buffer may be gone later. The
    // index was taken before the append, so it is the new string's position.
    const std::string& stored = t.paths.emplace_back(path);
    t.index.emplace(stored, _index);
}

const std::string& TextureKey::path() const {
    KeyTable& t = key_table();
    // Another thread may be appending. The returned reference outlives the lock because entries
    // are never removed or changed.
    std::lock_guard lock(t.mutex);
    return t.paths[_index];
}

Vec2 TextMeasurer::measure(std::string_view text, int size) const {
    // Wide (CJK) characters take a full em, others a little over half.
    float width = 0, widest = 0;
    // Empty text is still one line high, and a trailing newline adds another.
    int lines = 1;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int n = utf8_len(c);
        if (c == '\n') {
            widest = std::max(widest, width);
            width = 0;
            ++lines;
        } else {
            // Byte length stands in for width: "Hi" at size 20 measures 22 by 25.
            width += n >= 3 ? float(size) : float(size) * 0.55f;
        }
        i += size_t(n);
    }
    widest = std::max(widest, width);
    return {std::ceil(widest), std::ceil(float(size) * 1.25f * float(lines))};
}

void Canvas::draw_polyline(const std::vector<Vec2>& points, Color color, float width) {
    for (size_t i = 1; i < points.size(); ++i) draw_line(points[i - 1], points[i], color, width);
}

void Canvas::draw_circle(Vec2 center, float radius, Color color, int points) {
    if (points < 3) points = 3;
    std::vector<Vec2> v;
    std::vector<Color> c;
    v.reserve(size_t(points) * 3);
    for (int i = 0; i < points; ++i) {
        float a0 = 2 * PI * float(i) / float(points), a1 = 2 * PI * float(i + 1) / float(points);
        v.push_back(center);
        v.push_back(center + Vec2::from_angle(a0) * radius);
        v.push_back(center + Vec2::from_angle(a1) * radius);
    }
    c.assign(v.size(), color);
    draw_triangles(v, c);
}

void Canvas::draw_circle_outline(Vec2 center, float radius, Color color, float width, int points) {
    // The arc's last vertex falls on its first, so 32 sides need 33 vertices.
    draw_arc(center, radius, 0, 2 * PI, points + 1, color, width);
}

void Canvas::draw_arc(Vec2 center, float radius, float start, float end, int points, Color color,
                      float width) {
    // Fewer than two would divide by zero below, where t runs from 0 to 1 with both ends included.
    if (points < 2) points = 2;
    std::vector<Vec2> pts;
    pts.reserve(size_t(points));
    for (int i = 0; i < points; ++i) {
        float t = float(i) / float(points - 1);
        pts.push_back(center + Vec2::from_angle(start + (end - start) * t) * radius);
    }
    draw_polyline(pts, color, width);
}

void Canvas::draw_rect(Rect r, Color color, bool filled, float width) {
    Vec2 a = r.position, b{r.end().x, r.position.y}, c = r.end(), d{r.position.x, r.end().y};
    if (filled) {
        draw_triangles({a, b, c, a, c, d}, std::vector<Color>(6, color));
    } else {
        draw_polyline({a, b, c, d, a}, color, width);
    }
}

void Canvas::draw_rounded_rect(Rect r, float radius, Color color) {
    // Beyond half the shorter side the corner centres would cross: a 40 by 10 rectangle asked for
    // radius 20 gets 5.
    radius = std::max(0.0f, std::min({radius, r.size.x * 0.5f, r.size.y * 0.5f}));
    if (radius <= 0.5f) {
        draw_rect(r, color);
        return;
    }
    std::vector<Vec2> pts;
    const int seg = 6;
    Vec2 corners[4] = {{r.end().x - radius, r.position.y + radius},
                       {r.end().x - radius, r.end().y - radius},
                       {r.position.x + radius, r.end().y - radius},
                       {r.position.x + radius, r.position.y + radius}};
    // Quarter turns in the order of the corners above. Each gives seven points, and joining one
    // corner's last point to the next one's first makes the straight sides.
    float start_angles[4] = {-PI / 2, 0, PI / 2, PI};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= seg; ++i)
            pts.push_back(corners[k] +
                          Vec2::from_angle(start_angles[k] + (PI / 2) * float(i) / seg) * radius);
    std::vector<Vec2> tris;
    Vec2 mid = r.center();
    for (size_t i = 0; i < pts.size(); ++i) {
        tris.push_back(mid);
        tris.push_back(pts[i]);
        // The wrap to index 0 closes the outline.
        tris.push_back(pts[(i + 1) % pts.size()]);
    }
    draw_triangles(tris, std::vector<Color>(tris.size(), color));
}

void Canvas::draw_polygon(const std::vector<Vec2>& points, Color color) {
    if (points.size() < 3) return;
    std::vector<Vec2> tris;
    tris.reserve((points.size() - 2) * 3);
    // Four points give triangles 0-1-2 and 0-2-3, which are the six vertices reserved above.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        tris.push_back(points[0]);
        tris.push_back(points[i]);
        tris.push_back(points[i + 1]);
    }
    draw_triangles(tris, std::vector<Color>(tris.size(), color));
}

}  // namespace eh
