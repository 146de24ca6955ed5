/*
 * Draws the round health gauge and stacks the notices shown over the playfield. The orb keeps only
 * a fill level and a colour; each draw derives the liquid's shape from them, so nothing has to be
 * refreshed between draws. The notice list keeps its children in arrival order and walks them
 * backwards wherever order matters, which puts the newest at the top. Its size calculation and its
 * layout must agree on which children count and on the gap between them.
 */
#include "game/hud/hud_widgets.h"

#include <algorithm>
#include <cmath>

namespace eh::game {

namespace {

constexpr Color ORB_SHADOW{0.0f, 0.0f, 0.0f, 0.35f};
constexpr Color ORB_RIM{0.11f, 0.08f, 0.07f, 1.0f};
constexpr Color ORB_RIM_EDGE{0.62f, 0.47f, 0.28f, 0.95f};
constexpr Color ORB_GLASS{0.10f, 0.04f, 0.05f, 0.95f};
constexpr Color ORB_INNER_SHADE{0.0f, 0.0f, 0.0f, 0.45f};

// Brightens or darkens while keeping alpha. Channels stop at 1: a red of 0.85 scaled by 1.2 gives
// 1.02 and is held at 1.
Color scaled(Color c, float k) {
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

// An ellipse as a polygon, tilted by `angle`.
std::vector<Vec2> ellipse(Vec2 center, Vec2 radii, float angle, int segments) {
    std::vector<Vec2> pts;
    pts.reserve(size_t(segments));
    for (int i = 0; i < segments; ++i) {
        float t = 2.0f * PI * float(i) / float(segments);
        Vec2 p{std::cos(t) * radii.x, std::sin(t) * radii.y};
        pts.push_back(center + p.rotated(angle));
    }
    return pts;
}

}  // namespace

// ---------------------------------------------------------------- HealthOrb

HealthOrb::HealthOrb() : Control("HealthOrb") {
    set_mouse_filter(MouseFilter::Ignore);
}

// NaN, as from 0/0, would pass straight through the clamp, so it is turned into an empty orb
// first.
void HealthOrb::set_fill_level(float level) {
    _fill_level = std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1.0f);
}

// Half full, for example: s is 0, the arc runs from angle 0 to PI, and 48 segments for a whole
// circle give 24 steps, hence 25 points. The first and last points are the two ends of the
// surface, which _draw relies on.
std::vector<Vec2> HealthOrb::liquid_outline(Vec2 center, float radius, float level, int segments) {
    std::vector<Vec2> pts;
    if (level <= 0 || radius <= 0) return pts;
    level = std::min(level, 1.0f);
    // The surface stands at sin(angle) == s (y grows downward); the liquid is the arc below it.
    float s = std::clamp(1.0f - 2.0f * level, -1.0f, 1.0f);
    float a0 = std::asin(s);
    float a1 = PI - a0;
    // The step count follows the arc's share of the circle, with at least two so that a sliver of
    // liquid still has a bottom point.
    int n = std::max(2, int(std::ceil(float(segments) * (a1 - a0) / (2.0f * PI))));
    n += n % 2;  // an even count puts a vertex at the very bottom
    pts.reserve(size_t(n) + 1);
    // From the right end of the surface down through the bottom to its left end.
    for (int i = 0; i <= n; ++i) {
        float a = a0 + (a1 - a0) * float(i) / float(n);
        pts.push_back(center + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    return pts;
}

// Paints from back to front: shadow, rim, glass, liquid, then the reflections and edges that must
// lie over the liquid.
void HealthOrb::_draw(Canvas& canvas) {
    Rect r = global_rect();
    Vec2 c = r.center();
    float outer = std::min(r.size.x, r.size.y) * 0.5f;
    float inner = outer - RIM_WIDTH;
    if (inner <= 1) return;

    canvas.draw_circle(c + Vec2{0, 2}, outer + 1, ORB_SHADOW, SEGMENTS);
    canvas.draw_circle(c, outer, ORB_RIM, SEGMENTS);
    canvas.draw_circle(c, inner, ORB_GLASS, SEGMENTS);

    // The liquid, fanned from the middle of its surface: bright just under the surface,
    // deeper towards the bottom of the ball.
    std::vector<Vec2> arc = liquid_outline(c, inner, _fill_level, SEGMENTS);
    if (arc.size() >= 2) {
        Vec2 surface_mid = (arc.front() + arc.back()) * 0.5f;
        // At least 1, because shade divides by it and a nearly empty orb has almost no depth.
        float depth = std::max(1.0f, c.y + inner - surface_mid.y);
        Color top = scaled(_fill_color, 1.2f);
        Color bottom = scaled(_fill_color, 0.5f);
        auto shade = [&](Vec2 p) {
            return top.lerp(bottom, std::clamp((p.y - surface_mid.y) / depth, 0.0f, 1.0f));
        };
        std::vector<Vec2> tris;
        std::vector<Color> cols;
        tris.reserve(arc.size() * 3);
        cols.reserve(arc.size() * 3);
        // Each pair of neighbouring arc points forms a triangle with the middle of the surface.
        // The shape is convex, so the fan covers it without spilling outside.
        for (size_t i = 0; i + 1 < arc.size(); ++i) {
            for (Vec2 p : {surface_mid, arc[i], arc[i + 1]}) {
                tris.push_back(p);
                cols.push_back(shade(p));
            }
        }
        canvas.draw_triangles(tris, cols);
        // A full orb has no surface to mark: both ends of the arc meet at the top.
        if (_fill_level < 1.0f)
            canvas.draw_line(arc.front(), arc.back(), scaled(_fill_color, 1.6f).with_alpha(0.9f), 1.5f);
    }

    // Glass: a shaded inner edge, a soft reflection at the upper left and a small bright glint.
    canvas.draw_circle_outline(c, inner - 1.0f, ORB_INNER_SHADE, 2.0f, SEGMENTS);
    canvas.draw_polygon(
        ellipse(c + Vec2{-inner * 0.28f, -inner * 0.48f}, {inner * 0.42f, inner * 0.2f}, -0.45f, 24),
        Color(1.0f, 1.0f, 1.0f, 0.22f));
    canvas.draw_circle(c + Vec2{-inner * 0.5f, -inner * 0.22f}, std::max(1.5f, inner * 0.07f),
                       Color(1.0f, 1.0f, 1.0f, 0.55f), 12);
    canvas.draw_circle_outline(c, outer - 0.75f, ORB_RIM_EDGE, 1.5f, SEGMENTS);
    canvas.draw_circle_outline(c, inner + 0.5f, Color(0.0f, 0.0f, 0.0f, 0.8f), 1.0f, SEGMENTS);
}

// ---------------------------------------------------------------- NoticeList

NoticeList::NoticeList() : Control("NoticeList") {
    set_mouse_filter(MouseFilter::Ignore);
}

// Walks the children from last to first. A notice queued for deletion is still a child, but is
// left out so that it doesn't count towards the limit in Hud::_push_notice.
std::vector<Control*> NoticeList::notices() const {
    std::vector<Control*> out;
    auto kids = child_controls();
    for (size_t i = kids.size(); i-- > 0;)
        if (!kids[i]->is_queued_for_deletion()) out.push_back(kids[i]);
    return out;
}

// The widest child sets the width; heights add up with a gap only between children. Two notices 30
// and 40 high need 76.
Vec2 NoticeList::_content_minimum_size() const {
    Vec2 total;
    bool first = true;
    for (Control* c : child_controls()) {
        if (!c->visible()) continue;
        Vec2 m = c->minimum_size();
        total.x = std::max(total.x, m.x);
        total.y += m.y + (first ? 0.0f : SEPARATION);
        first = false;
    }
    return total;
}

// Each notice gets its own minimum size at the left edge. With an older one 30 high and a newer
// one 40 high, the newer stands at 0 and the older at 46, ending at the 76 computed above.
void NoticeList::_layout_children() {
    auto kids = child_controls();
    float y = 0;
    for (size_t i = kids.size(); i-- > 0;) {
        Control* c = kids[i];
        if (!c->visible()) continue;
        Vec2 m = c->minimum_size();
        _place_child(c, Rect({0, y}, m));
        y += m.y + SEPARATION;
    }
}

}  // namespace eh::game
