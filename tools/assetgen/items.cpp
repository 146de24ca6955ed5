// Things on the ground and in the bags: drops, equipment slot icons, the
// inventory's body figure, projectiles and the fireball and blast effects.
// Icons and drops the game tints are drawn in light, near-neutral tones.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art.h"
#include "palette.h"

namespace assetgen {

namespace {

// In radians PI is half a turn: the necklace sweeps one PI, while the fire frames and sparks use 2
// * PI for a full circle.
constexpr float PI = 3.14159265f;

// Floor, not a plain cast, so negative positions round down too: -0.5 becomes -1, where a cast
// would give 0 and crowd two columns into one.
int ix(float v) {
    return static_cast<int>(std::floor(v));
}

// Shades a flat silhouette: lit where it faces the top-left, dark opposite.
void rim_light(Image& img, Color hi, Color lo) {
    // Neighbour tests read this untouched copy, so the result can't depend on scan order, whatever
    // alpha hi and lo carry.
    Image src = img;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Transparent pixels stay as they are. Border pixels look up x - 1 or x + 1 beyond the
            // image, so this relies on get accepting such coordinates.
            if (!src.get(x, y).a) continue;
            // The lit test comes first, so a pixel open on both sides takes hi: a line one pixel
            // wide ends up entirely lit.
            if (!src.get(x - 1, y).a || !src.get(x, y - 1).a)
                img.set(x, y, hi);
            else if (!src.get(x + 1, y).a || !src.get(x, y + 1).a)
                img.set(x, y, lo);
        }
}

// Last step for drops, the gem, the slot and projectiles: outlines the art, then lays it over an
// optional shadow. With shadow false, the two shadow numbers go unused and callers pass 0.
Image finish(Image img, bool shadow, float shadow_y, float shadow_rx) {
    // The outline goes on before the shadow joins in, otherwise it would trace the shadow as part
    // of the shape.
    img.outline(pal::OUTLINE);
    Image out(img.width(), img.height());
    // The shadow sits centred across the image. Its height follows its width, with a floor of 1.5
    // for radii under 5: 10 gives 3, 6 gives 1.8.
    if (shadow)
        draw_shadow(out, static_cast<float>(img.width()) * 0.5f, shadow_y, shadow_rx,
                    std::max(1.5f, shadow_rx * 0.3f), 0.8f);
    out.draw(img, 0, 0);
    return out;
}

// ---- equipment icons, on a 24 grid doubled to 48 ----

Image helmet_icon() {
    // The equipment icon functions return art without an outer outline, since add_items outlines
    // and doubles them all. The one exception is boots_icon, which outlines each boot itself.
    Image img(24, 24);
    const Ramp& m = pal::NEUTRAL;
    img.shade_ellipse(12, 11, 8, 7.5f, m);
    // The outline runs up to y = 15 between x = 9 and 15, leaving the face open between two cheek
    // pieces. The nose guard below then fills the middle of that gap.
    img.shade_polygon({{4, 11}, {20, 11}, {19, 20}, {15, 21}, {15, 15}, {9, 15}, {9, 21}, {5, 20}}, m);
    img.fill_rect(4, 11, 16, 1, m.lo);
    img.fill_rect(9, 13, 6, 2, pal::OUTLINE);  // eye slit
    img.fill_rect(11, 15, 2, 6, m.mid);        // nose guard
    img.fill_rect(11, 3, 2, 8, m.hi);          // crest ridge
    img.fill_rect(13, 4, 1, 7, m.lo);
    return img;
}

Image necklace_icon() {
    Image img(24, 24);
    // Seventeen beads follow a half ellipse: i = 0 starts at (4, 3), i = 8 hangs lowest near (12,
    // 14) and i = 16 ends at (20, 3). Odd and even beads alternate in tone so they read as
    // separate links.
    for (int i = 0; i <= 16; ++i) {
        float t = static_cast<float>(i) / 16.0f;
        float a = PI * t;
        float x = 12 - 8 * std::cos(a), y = 3 + 11 * std::sin(a);
        img.fill_rect(ix(x), ix(y), 2, 2, i % 2 ? pal::NEUTRAL.mid : pal::NEUTRAL.hi);
    }
    img.shade_ellipse(12.5f, 15, 3.5f, 2, pal::NEUTRAL);
    img.shade_polygon({{8.5f, 16}, {16.5f, 16}, {12.5f, 22.5f}}, pal::NEUTRAL);
    img.fill_polygon({{10.5f, 16.5f}, {14.5f, 16.5f}, {12.5f, 20}}, pal::NEUTRAL_DARK);
    img.set(11, 16, pal::WHITE);
    return img;
}

Image chest_icon() {
    Image img(24, 24);
    const Ramp& m = pal::NEUTRAL;
    img.shade_polygon({{3, 6},
                       {8, 3},
                       {10, 5},
                       {14, 5},
                       {16, 3},
                       {21, 6},
                       {20, 11},
                       {18, 12},
                       {18, 21},
                       {6, 21},
                       {6, 12},
                       {4, 11}},
                      m);
    // Filling with an empty Color erases what was drawn, so the neck becomes a real hole that
    // shows the background. It must follow the body polygon.
    img.fill_polygon({{9.5f, 3}, {14.5f, 3}, {13, 6.5f}, {11, 6.5f}}, Color{});  // neck opening
    img.fill_rect(11, 7, 2, 13, m.hi);                                           // centre ridge
    img.fill_rect(13, 7, 1, 13, m.lo);
    img.fill_rect(6, 17, 12, 1, m.lo);
    img.fill_rect(6, 12, 1, 9, m.lo);
    for (int x : {8, 15}) img.set(x, 19, pal::NEUTRAL_DARK);
    // Shoulder pieces come last so they overlap the body's upper corners.
    img.shade_ellipse(5.5f, 7.5f, 3, 3, m);
    img.shade_ellipse(18.5f, 7.5f, 3, 3, m);
    return img;
}

Image belt_icon() {
    Image img(24, 24);
    const Ramp& m = pal::NEUTRAL;
    // The strap is drawn one column at a time along a shallow parabola. Its row is 10 around the
    // middle and drops towards the ends: x = 22 gives 11.8, so row 11, and x = 1 gives 12.2, so
    // row 12.
    for (int x = 1; x < 23; ++x) {
        float from_middle = static_cast<float>(x - 12);
        float y = 10 + 0.018f * from_middle * from_middle;
        img.fill_rect(x, ix(y), 1, 5, m.mid);
        img.set(x, ix(y), m.hi);
        img.set(x, ix(y) + 4, m.lo);
    }
    for (int x : {4, 7, 18}) img.set(x, 13, pal::NEUTRAL_DARK);
    img.fill_rect(8, 8, 8, 9, m.hi);  // buckle frame
    // Cuts through both the buckle and the strap behind it. The tongue is drawn afterwards, or
    // this would erase it.
    img.fill_rect(10, 10, 4, 5, Color{});
    img.fill_rect(15, 8, 1, 9, m.lo);
    img.fill_rect(8, 16, 8, 1, m.lo);
    img.fill_rect(11, 12, 4, 1, m.lo);  // tongue
    return img;
}

Image offhand_icon() {
    Image img(24, 24);
    const Ramp& m = pal::NEUTRAL;
    std::vector<Vec> shield{{4, 3}, {20, 3}, {20, 11}, {17, 17}, {12, 21.5f}, {7, 17}, {4, 11}};
    img.shade_polygon(shield, m);
    // A smaller copy of the shield shape in one flat tone; what stays visible of the shaded shield
    // around it becomes the rim.
    std::vector<Vec> face{{6, 5}, {18, 5}, {18, 11}, {15.5f, 16}, {12, 19}, {8.5f, 16}, {6, 11}};
    img.fill_polygon(face, m.mid);
    img.fill_rect(11, 6, 2, 12, m.hi);  // cross emblem
    img.fill_rect(7, 9, 10, 2, m.hi);
    // Dark lines along the right and lower sides of the cross make it look raised, with light from
    // the top-left as in rim_light.
    img.fill_rect(13, 6, 1, 12, m.lo);
    img.fill_rect(7, 11, 10, 1, m.lo);
    img.shade_ellipse(12, 10, 2, 2, m);
    return img;
}

Image ring_icon() {
    Image img(24, 24);
    const Ramp& m = pal::NEUTRAL;
    img.shade_ellipse(12, 15, 8, 6.5f, m);
    // The hole's centre is half a pixel lower than the band's, so the band is about 3.2 thick at
    // the top, under the stone, and 2.2 at the bottom.
    img.fill_ellipse(12, 15.5f, 5, 3.8f, Color{});
    img.stroke({8, 18.5f}, {16, 18.5f}, 1.0f, m.lo);
    // Set stone on top, held by prongs.
    img.fill_rect(8, 7, 8, 3, m.lo);
    // The stone is drawn after the hole is cut, because its lower point reaches y = 11 and covers
    // the top of the band.
    img.shade_polygon({{8, 4}, {16, 4}, {17, 7}, {12, 11}, {7, 7}}, m);
    img.fill_polygon({{10, 5}, {14, 5}, {15, 7}, {12, 9}, {9, 7}}, pal::NEUTRAL_DARK);
    img.set(10, 5, pal::WHITE);
    img.set(11, 5, pal::WHITE);
    return img;
}

Image gloves_icon() {
    Image img(24, 24);
    const Ramp& m = pal::NEUTRAL;
    img.shade_polygon({{6, 10}, {17, 10}, {18, 16}, {16, 19}, {7, 19}}, m);
    for (int i = 0; i < 4; ++i) {
        float finger = static_cast<float>(i);
        // Fingers stand 2.8 apart with a width of 2.2, which leaves a narrow gap. They start at y
        // = 11, inside the palm, so no seam opens at the knuckles.
        float x = 7.5f + finger * 2.8f;
        // Tips lean away from the middle, from -0.3 for the first finger to +0.3 for the last. The
        // two outer fingers stop at y = 5.5 and the inner two reach 4.
        img.stroke({x, 11}, {x + 0.2f * (finger - 1.5f), 4.0f + (i == 0 || i == 3 ? 1.5f : 0)}, 2.2f,
                   i % 2 ? m.mid : m.hi);
    }
    img.stroke({17, 15}, {20.5f, 10.5f}, 2.4f, m.mid);  // thumb
    img.fill_rect(6, 18, 12, 4, m.lo);                  // cuff
    img.fill_rect(6, 18, 12, 1, m.hi);
    img.fill_rect(8, 11, 9, 1, m.lo);
    return img;
}

Image boots_icon() {
    Image img(24, 24);
    // Each boot gets its own canvas and outline before it is laid on the icon, so the front boot
    // keeps a dark edge where it crosses the back one.
    auto boot = [&](int dx, int dy, const Ramp& m) {
        Image b(24, 24);
        float x = static_cast<float>(dx), y = static_cast<float>(dy);
        b.fill_polygon({{x + 2.0f, y + 1.0f},
                        {x + 9.0f, y + 1.0f},
                        {x + 9.0f, y + 10.0f},
                        {x + 14.0f, y + 11.5f},
                        {x + 15.0f, y + 14.0f},
                        {x + 15.0f, y + 16.0f},
                        {x + 2.0f, y + 16.0f}},
                       m.mid);
        // Runs on the bare silhouette; the cuff and sole come after it so that their tones aren't
        // overwritten by the rim.
        rim_light(b, m.hi, m.lo);
        b.fill_rect(dx + 1, dy + 1, 9, 3, m.hi);  // folded cuff
        b.fill_rect(dx + 1, dy + 3, 9, 1, m.lo);
        b.fill_rect(dx + 2, dy + 14, 13, 2, pal::NEUTRAL_DARK);  // sole
        b.fill_rect(dx + 6, dy + 8, 3, 1, m.lo);
        b.outline(pal::OUTLINE);
        img.draw(b, 0, 0);
    };
    // The back boot goes first and uses the neutral ramp moved one step darker, which sets it
    // behind the front boot.
    boot(7, 1, Ramp{pal::NEUTRAL.mid, pal::NEUTRAL.lo, pal::NEUTRAL_DARK});
    boot(1, 6, pal::NEUTRAL);
    return img;
}

// ---- drops ----

Image wood_drop() {
    Image img(24, 24);
    // Draws one log lying along x, with y as its centre line and the cut end on the right. The end
    // ellipse reaches 2.5 past x + len.
    auto log = [&](float x, float y, float len) {
        img.shade_polygon({{x, y - 3}, {x + len, y - 3}, {x + len, y + 3}, {x, y + 3}}, pal::PALE_WOOD);
        img.stroke({x + 2, y}, {x + len - 3, y}, 1.0f, pal::PALE_WOOD.lo);
        img.shade_ellipse(x + len, y, 2.5f, 3.2f, pal::PALE_WOOD);
        img.fill_ellipse(x + len, y, 1.2f, 1.6f, pal::PALE_WOOD_RING);
        img.set(ix(x + len), ix(y), pal::PALE_WOOD.hi);
    };
    // Later logs cover earlier ones: two at the bottom, then the one resting on top.
    log(3, 16, 14);
    log(6, 19, 14);
    log(5, 11, 13);
    return finish(img, true, 21.5f, 10);
}

Image exp_drop() {
    Image img(16, 16);
    img.shade_ellipse(8, 8, 4.5f, 4.5f, pal::EXP);
    img.fill_rect(6, 5, 2, 2, pal::WHITE);
    Image out = finish(img, false, 0, 0);
    // The four sparkle points are added after finish, since the outline would otherwise ring each
    // of them in dark.
    for (auto [x, y] : {std::pair{8, 1}, {8, 14}, {1, 8}, {14, 8}}) out.set(x, y, pal::EXP.hi);
    return out;
}

Image heal_drop() {
    // The glow has its own canvas so that the outline follows the orb alone. Drawn together, the
    // line would run around the glow instead.
    Image img(24, 24), glow(24, 24);
    glow.blend_ellipse(12, 12, 11.5f, 11.5f, pal::HEAL.hi.with_alpha(0.35f));
    img.shade_ellipse(12, 12, 8, 8, pal::HEAL);
    img.fill_rect(11, 8, 3, 8, pal::WHITE);
    img.fill_rect(8, 11, 9, 3, pal::WHITE);
    img.fill_rect(7, 6, 2, 2, pal::HEAL.hi);
    img.set(6, 8, pal::HEAL.hi);
    img.outline(pal::OUTLINE);
    glow.draw(img, 0, 0);
    // This drop is doubled to 48 pixels, while the others here keep the size they are drawn at.
    return glow.scaled(2);
}

Image treasure_drop() {
    Image img(32, 32);
    // Lid rounded over a box, banded in gold, with a lock plate.
    img.shade_polygon({{5, 14}, {27, 14}, {27, 27}, {5, 27}}, pal::WOOD);
    img.fill_ellipse(16, 14, 11, 6, pal::WOOD.mid);
    img.shade_ellipse(16, 14, 11, 6, pal::WOOD);
    img.fill_rect(5, 14, 22, 2, pal::WOOD.lo);
    // Plank seams fall on rows 18, 21 and 24. The gold bands are drawn after them and so run
    // unbroken from lid to base.
    for (int y = 18; y < 27; y += 3) img.fill_rect(6, y, 20, 1, pal::WOOD.lo);
    for (int x : {8, 22}) {
        img.fill_rect(x, 9, 2, 18, pal::GOLD.mid);
        img.fill_rect(x, 9, 1, 18, pal::GOLD.hi);
    }
    // Covers only the upper row of the two-row dark strip drawn earlier, leaving row 15 as a
    // shadow under the gold edge.
    img.fill_rect(5, 14, 22, 1, pal::GOLD.mid);
    img.fill_rect(5, 26, 22, 1, pal::GOLD.lo);
    img.fill_rect(14, 13, 5, 6, pal::GOLD.mid);
    img.fill_rect(14, 13, 5, 1, pal::GOLD.hi);
    img.fill_rect(16, 15, 1, 2, pal::OUTLINE);
    return finish(img, true, 28, 13);
}

Image gem_image() {
    Image img(24, 24);
    const Ramp& m = pal::NEUTRAL;
    std::vector<Vec> gem{{8, 4}, {16, 4}, {21, 9}, {12, 21}, {3, 9}};
    img.fill_polygon(gem, m.mid);
    img.fill_polygon({{8, 4}, {16, 4}, {18, 9}, {6, 9}}, m.hi);  // table
    img.fill_polygon({{3, 9}, {6, 9}, {12, 21}}, m.hi);          // lit pavilion facet
    img.fill_polygon({{18, 9}, {21, 9}, {12, 21}}, m.lo);        // shaded facet
    img.fill_polygon({{8, 9}, {16, 9}, {12, 18}}, pal::NEUTRAL.mid);
    img.stroke({3.5f, 9.5f}, {20.5f, 9.5f}, 1.0f, m.lo);
    img.fill_rect(8, 5, 2, 2, pal::WHITE);
    Image out = finish(img, false, 0, 0);
    // A diagonal glint outside the stone, placed after finish so it gets no outline. Its two ends
    // are fainter than the middle.
    out.set(20, 3, pal::WHITE);
    out.set(19, 2, pal::WHITE.with_alpha(0.6f));
    out.set(21, 4, pal::WHITE.with_alpha(0.6f));
    return out;
}

Image skill_slot_image() {
    Image img(24, 24);
    img.shade_ellipse(12, 12, 10, 10, pal::IRON);
    img.fill_ellipse(12, 12, 7, 7, pal::SILHOUETTE.lo);
    // Shifted 0.8 right and down from the disc beneath it, so a lighter crescent stays visible at
    // the top-left and the socket looks sunken.
    img.fill_ellipse(12.8f, 12.8f, 5.5f, 5.5f, pal::OUTLINE);
    for (auto [x, y] : {std::pair{11, 1}, {11, 21}, {1, 11}, {21, 11}})
        img.fill_rect(x, y, 2, 2, pal::GOLD.mid);
    return finish(img, false, 0, 0);
}

Image gold_drop() {
    Image img(16, 16);
    // The third coin is drawn last and overlaps the two below it. Only the first entry names
    // std::pair; the others take their type from it.
    for (auto [x, y] : {std::pair{6.0f, 11.0f}, {10.5f, 11.5f}, {8.0f, 8.0f}}) {
        img.shade_ellipse(x, y, 3.5f, 2.2f, pal::GOLD);
        img.fill_rect(ix(x) - 1, ix(y) - 1, 2, 1, pal::GOLD.hi);
    }
    return finish(img, true, 13, 6);
}

// Projectiles point up and to the right; the game turns them to their flight.
Image arrow_image(int size, const Ramp& shaft, const Ramp& fletch, float head) {
    Image img(size, size);
    float s = static_cast<float>(size);
    Vec tail{s * 0.15f, s * 0.85f}, tip{s * 0.86f, s * 0.14f};
    img.stroke(tail, tip, 1.5f, shaft.mid);
    // The unit vector d points from tail to tip and n is square to it. With y growing downwards
    // they are about (0.71, -0.71) and (0.71, 0.71). Size must be above zero, or the length
    // divided by here would be zero.
    Vec d = (tip - tail) * (1.0f / std::hypot(tip.x - tail.x, tip.y - tail.y));
    Vec n{-d.y, d.x};
    img.fill_polygon({tip + d * 1.5f, tip - d * head + n * (head * 0.6f), tip - d * head - n * (head * 0.6f)},
                     pal::IRON.mid);
    img.stroke(tip - d * (head * 0.5f), tip + d, 1.0f, pal::IRON.hi);
    // Two pairs of feathers sit 1.5 and 3.5 along the shaft, each swept back by 1.5. The rear pair
    // therefore ends level with the tail.
    for (float u : {1.5f, 3.5f}) {
        Vec p = tail + d * u;
        img.stroke(p, p + n * 2.5f - d * 1.5f, 1.2f, fletch.hi);
        img.stroke(p, p - n * 2.5f - d * 1.5f, 1.2f, fletch.mid);
    }
    return finish(img, false, 0, 0);
}

// ---- body figure for the inventory, on an 80x110 grid doubled ----

Image body_image() {
    Image img(80, 110);
    // Every part is filled in this one flat colour so they merge into a single silhouette. Shading
    // waits for rim_light at the end; shading part by part would show seams at the joints.
    Color c = pal::SILHOUETTE.mid;
    img.fill_ellipse(40, 10, 7, 8, c);
    img.fill_rect(36, 16, 8, 6, c);
    img.fill_polygon({{24, 22}, {56, 22}, {51, 52}, {29, 52}}, c);
    img.fill_ellipse(26, 26, 5, 5, c);
    img.fill_ellipse(54, 26, 5, 5, c);
    img.fill_polygon({{29, 51}, {51, 51}, {53, 61}, {27, 61}}, c);
    // Mirrors arm, hand, leg and foot about x = 40. The arms start at x = 26 and 54, the centres
    // of the shoulder ellipses.
    for (float side : {-1.0f, 1.0f}) {
        float sx = 40 + side * 14.0f;
        img.stroke({sx, 26}, {40 + side * 19.0f, 44}, 7, c);
        img.stroke({40 + side * 19.0f, 44}, {40 + side * 22.0f, 60}, 5.5f, c);
        img.fill_ellipse(40 + side * 22.5f, 62, 3.5f, 4, c);
        img.fill_polygon({{40 + side * 1.5f, 58},
                          {40 + side * 12.5f, 58},
                          {40 + side * 9.0f, 102},
                          {40 + side * 3.5f, 102}},
                         c);
        img.fill_ellipse(40 + side * 6.5f, 104, 5, 3, c);
    }
    rim_light(img, pal::SILHOUETTE.hi, pal::SILHOUETTE.lo);
    img.outline(pal::OUTLINE);
    return img.scaled(2);
}

// ---- fire ----

Color heat_color(float h) {
    if (h > 0.85f) return pal::FIRE_CORE;
    if (h > 0.66f) return pal::FIRE_YELLOW;
    if (h > 0.46f) return pal::FIRE_ORANGE;
    if (h > 0.27f) return pal::FIRE_RED;
    if (h > 0.12f) return pal::FIRE_DARK;
    return {};
}

// The enemy's fireball: a flaming head flying along +x with a wavering tail.
Image fireball_frame(int f, int frames) {
    const int S = 24;
    Image img(S, S);
    // Phase covers one full turn over all frames, so the frame after the last would equal the
    // first and the animation loops without a jump. Frames must be above zero.
    float ph = 2 * PI * static_cast<float>(f) / static_cast<float>(frames);
    Vec head{15.5f, 12};
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            float px = pixel_centre(x), py = pixel_centre(y);
            float dh = std::hypot(px - head.x, py - head.y);
            // Heat is 1.1 at the head's centre and falls to zero about 6 pixels away. Beyond that
            // it is negative.
            float h = 1.1f - dh / 5.5f;
            float back = head.x - px;  // distance behind the head
            if (back > 0) {
                // The sway grows with distance, so the tail stays attached to the head. Phase is
                // doubled for two sways per loop; a factor that isn't whole would break the loop.
                float wave = std::sin(back * 0.7f - ph * 2) * back * 0.12f;
                float width = 4.8f - back * 0.32f;
                float dy = std::fabs(py - head.y - wave);
                // The 0.5 floor keeps the divisor positive, as width reaches zero 15 pixels behind
                // the head.
                float across = std::max(0.0f, 1 - dy / std::max(0.5f, width));
                h = std::max(h, across * std::max(0.0f, 1 - back / 14.0f) * 0.95f);
            }
            // The noise is sampled along a circle of radius 3, so it comes back to its start when
            // the phase completes its turn.
            float flicker = value_noise(px * 0.6f + 3 * std::cos(ph), py * 0.6f + 3 * std::sin(ph), 7) - 0.5f;
            // Flicker fades out with the heat and is zero where h is zero or less, so noise can't
            // light specks in empty space. From h = 0.4 up it has full strength.
            h += flicker * 0.35f * std::clamp(h * 2.5f, 0.0f, 1.0f);
            img.set(x, y, heat_color(h));
        }
    img.outline(pal::FIRE_DARK.with_alpha(0.7f));
    return img;
}

// The player's blast: a burst that swells, breaks into a ring and fades to smoke.
Image blast_frame(int f, int frames) {
    const int S = 64;
    Image img(S, S);
    // Runs from 0 on the first frame to exactly 1 on the last, so frames must be at least 2.
    float t = static_cast<float>(f) / static_cast<float>(frames - 1);
    // The power below 1 makes the burst grow fast and then slow: radius 7 at the start, about 23
    // at halfway and 31 at the end.
    float radius = 7 + 24 * std::pow(t, 0.6f);
    float heat = 1.15f - t * 0.95f;
    Vec c{32, 32};
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            float px = pixel_centre(x), py = pixel_centre(y);
            float r = std::hypot(px - c.x, py - c.y);
            // The changing 11 + f gives each frame different noise, and the same n roughens both
            // the edge and the heat.
            float n = fbm(px * 0.18f, py * 0.18f, 11 + f, 2) - 0.5f;
            float edge = radius * (1 + n * 0.35f);
            if (r > edge) continue;
            float u = r / edge;
            // Early frames are solid; later ones hollow out from the middle.
            float hollow = std::clamp((t - 0.35f) * 1.6f, 0.0f, 1.0f);
            // Heat drops towards the rim, while hollow removes it from the middle. Once hollow is
            // 1, the centre factor is 1 - 1.2, below zero, so it empties and only the ring can
            // burn.
            float h = heat * (1 - u * 0.55f) * (1 - hollow * (1 - u) * 1.2f) + n * 0.5f;
            Color col = heat_color(h);
            // Smoke only takes pixels that have gone cold in the outer part, which widens as
            // hollow grows. On the last frame the rim has about 0.2 * 0.45 = 0.09 heat, too cold
            // for fire, so it turns to smoke at 0.3 alpha.
            if (!col.a && t > 0.45f && u > 0.5f - hollow * 0.3f) col = pal::SMOKE.with_alpha(0.8f - t * 0.5f);
            if (col.a) img.set(x, y, col);
        }
    // Sparks thrown outwards.
    Rng rng(hash_name("blast sparks"));
    // The generator restarts from the same name in each frame, so each spark keeps its angle and
    // speed and flies straight out as radius grows. Adding or reordering draws changes the whole
    // pattern.
    for (int i = 0; i < 12; ++i) {
        float a = rng.range(0, 2 * PI), speed = rng.range(0.9f, 1.25f);
        float r = radius * speed + 3;
        Vec p = c + Vec{std::cos(a), std::sin(a)} * r;
        // With 8 frames only the last one, at t = 1, has no sparks. The final ones before that can
        // fall outside the canvas, so this relies on set ignoring such positions.
        if (t < 0.9f) img.set(ix(p.x), ix(p.y), i % 2 ? pal::FIRE_YELLOW : pal::FIRE_ORANGE);
    }
    // Fades fire, smoke and sparks together, starting at full strength so there is no jump, down
    // to 0.36 on the last frame.
    if (t > 0.6f) img.fade(1.0f - (t - 0.6f) * 1.6f);
    return img;
}

}  // namespace

// The one entry point here: draws each image and hands it to the set under its file name. A name
// containing a slash puts animation frames in a folder of their own.
void add_items(AssetSet& set) {
    set.add("wood.png", wood_drop());
    set.add("exp.png", exp_drop());
    set.add("heal.png", heal_drop());
    set.add("treasure.png", treasure_drop());
    set.add("gold.png", gold_drop());
    set.add("skill_gem.png", gem_image());
    set.add("skill_slot.png", skill_slot_image());
    set.add("arrow.png", arrow_image(24, pal::WOOD, pal::BONE, 4.5f));
    set.add("tower_bolt.png", arrow_image(20, pal::WOOD_DARK, pal::RED, 4.0f));

    struct Icon {
        const char* slot;
        Image (*draw)();
    };
    // Pairs each file name with the function that draws it. A new icon needs one entry here and a
    // function that returns a 24 by 24 image.
    static const Icon ICONS[] = {{"helmet", helmet_icon}, {"necklace", necklace_icon}, {"chest", chest_icon},
                                 {"belt", belt_icon},     {"offhand", offhand_icon},   {"ring", ring_icon},
                                 {"gloves", gloves_icon}, {"boots", boots_icon}};
    for (const Icon& icon : ICONS) {
        Image img = icon.draw();
        // Outlining before the doubling makes the line two pixels thick, in step with the enlarged
        // art.
        img.outline(pal::OUTLINE);
        set.add(std::string(icon.slot) + ".png", img.scaled(2));
    }
    set.add("body.png", body_image());

    // The count appears in both the loop and the call, and the two must agree or the flame's loop
    // won't close.
    for (int f = 0; f < 6; ++f)
        set.add("fireball_enemy/burn_" + std::to_string(f) + ".png", fireball_frame(f, 6));
    // The blast plays through once: its last frame reaches t = 1 only if the loop and the argument
    // use the same count.
    for (int f = 0; f < 8; ++f)
        set.add("fireball_player/burn_" + std::to_string(f) + ".png", blast_frame(f, 8));
}

}  // namespace assetgen
