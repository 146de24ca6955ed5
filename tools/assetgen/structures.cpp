// Buildings and scenery: the camp at its three levels with its campfire, the
// arrow towers, the portal arch and the trees; and the desktop icon, the first camp by its fire.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "art.h"
#include "palette.h"

namespace assetgen {

namespace {

// Paints the scenery sprites from rectangles, polygons and ellipses and hands them to an AssetSet
// under fixed file names. A typical builder draws its parts on transparent layers, outlines the
// solid ones, then lays them over a ground shadow. The camp first queues its parts in a DepthList,
// so their order comes from their feet and not from the order of the code. Random details come
// from generators seeded by a fixed name, so they repeat from call to call. The portal and the
// icon are returned at the size they are drawn, the other sprites doubled.
constexpr float PI = 3.14159265f;

// Floors instead of truncating, so that coordinates left of or above zero keep stepping evenly:
// -0.5 gives -1, where a plain cast would give 0.
int ix(float v) {
    return static_cast<int>(std::floor(v));
}

// Parts of a scene drawn back to front by the y of their foot.
class DepthList {
public:
    // Only stores the callable; it runs later in draw_all. Whatever it captures by reference has
    // to live until then.
    void add(float foot_y, std::function<void()> draw) { _items.push_back({foot_y, std::move(draw)}); }
    void draw_all() {
        // The sort is stable so that parts with the same foot keep the order in which they were
        // added. At level 1 the crate and the barrel both stand at 55, and the crate is drawn
        // first.
        std::stable_sort(_items.begin(), _items.end(),
                         [](const Item& a, const Item& b) { return a.y < b.y; });
        // The list is not emptied here, so a second call would paint the parts again.
        for (Item& i : _items) i.draw();
    }

private:
    struct Item {
        float y;
        std::function<void()> draw;
    };
    std::vector<Item> _items;
};

// A box seen from the front and above: a lit top face over a front face.
void draw_block(Image& img, int x, int y, int w, int h, int top, const Ramp& ramp) {
    // The top face is taken out of h, not added to it: a crate of size 6 with top 2 has two lit
    // rows and four front rows. The dark right column and bottom row come last because they lie
    // over the front face.
    img.fill_rect(x, y, w, top, ramp.hi);
    img.fill_rect(x, y + top, w, h - top, ramp.mid);
    img.fill_rect(x + w - 1, y + top, 1, h - top, ramp.lo);
    img.fill_rect(x, y + h - 1, w, 1, ramp.lo);
}

// The camp and its campfire are drawn on a half-size grid and doubled, so their
// pixels match the units' at scale 2.

void draw_stake(Image& img, float x, float foot, int h, const Ramp& ramp) {
    // Three columns around x, lit from the left. The middle one starts a pixel higher and makes
    // the point. The foot is exclusive: the stake fills rows foot - h to foot - 1.
    int x0 = ix(x) - 1;
    int top = ix(foot) - h;
    img.fill_rect(x0, top + 1, 1, h - 1, ramp.hi);
    img.fill_rect(x0 + 1, top, 1, h, ramp.mid);
    img.fill_rect(x0 + 2, top + 1, 1, h - 1, ramp.lo);
    // A third of the way down from the tip, so row 3 of a stake 9 high. It is drawn last to cross
    // the three columns.
    img.fill_rect(x0, top + h / 3, 3, 1, pal::WOOD_DARK.lo);  // lashing
}

// A palisade ring with a gate gap at the front; back stakes go in before the
// inside of the camp, front stakes after it.
void add_palisade(DepthList& list, Image& img, Vec c, float rx, float ry, int h, const Ramp& ramp,
                  float gap) {
    // The y axis points down, so the angle PI / 2 is the front of the ring. Stakes are about 0.143
    // radians apart and number 11 stands exactly at the front, so a gap of 0.32 drops that one and
    // two on each side, leaving 39.
    const int count = 44;
    for (int i = 0; i < count; ++i) {
        float a = 2 * PI * static_cast<float>(i) / count;
        if (std::fabs(a - PI * 0.5f) < gap) continue;
        Vec p{c.x + rx * std::cos(a), c.y + ry * std::sin(a)};
        // p and h are copied because they are gone by the time the list draws. The image and the
        // ramp are held by reference and have to outlive draw_all.
        list.add(p.y, [&img, p, h, &ramp] { draw_stake(img, p.x, p.y, h, ramp); });
    }
}

void draw_tent(Image& img, float cx, float base, float w, float h, float depth, const Ramp& canvas) {
    // The ridge runs straight up the image by depth, and each roof side is the front's slanted
    // edge shifted by the same amount. For the first camp (base 56, h 21, depth 11) the apex is at
    // y 35 and the back of the ridge at 24.
    Vec apex{cx, base - h}, back{cx, base - h - depth};
    Vec bl{cx - w * 0.5f, base}, br{cx + w * 0.5f, base};
    Vec bl2 = bl + Vec{0, -depth}, br2 = br + Vec{0, -depth};
    img.fill_polygon({apex, back, bl2, bl}, canvas.hi);
    img.fill_polygon({apex, back, br2, br}, canvas.lo);
    img.fill_polygon({apex, bl, br}, canvas.mid);
    // A seam on the lit roof, and a dark doorway with its flaps tied back.
    img.stroke(apex + (bl - apex) * 0.5f, back + (bl2 - back) * 0.5f, 1.0f, canvas.mid);
    // The doorway reaches 60% of the way up the front. The flap shares its right edge, from 0.16
    // to 0.25 of the width, so changing one of these fractions means changing the other polygon
    // too.
    Vec door_top{cx, base - h * 0.6f};
    img.fill_polygon({door_top, {cx - w * 0.16f, base}, {cx + w * 0.16f, base}}, pal::OUTLINE);
    img.fill_polygon({door_top, {cx + w * 0.16f, base}, {cx + w * 0.25f, base}}, canvas.hi);
    img.set(ix(apex.x), ix(apex.y) - 1, pal::WOOD_DARK.mid);
}

void draw_crate(Image& img, int x, int y, int s) {
    draw_block(img, x, y, s, s, 2, pal::WOOD);
}

void draw_barrel(Image& img, int x, int y) {
    // x and y are the top left of a shape 5 wide and 6 high. The lid and the hoops follow the
    // shaded staves, since they have to run across all three tones.
    img.fill_rect(x, y + 1, 5, 5, pal::WOOD.mid);
    img.fill_rect(x, y + 1, 1, 5, pal::WOOD.hi);
    img.fill_rect(x + 4, y + 1, 1, 5, pal::WOOD.lo);
    img.fill_rect(x, y, 5, 1, pal::WOOD_DARK.mid);
    img.fill_rect(x, y + 2, 5, 1, pal::IRON.lo);
    img.fill_rect(x, y + 5, 5, 1, pal::IRON.lo);
}

void draw_banner(Image& img, int x, int foot, int h, const Ramp& cloth) {
    // The pole fills the rows above foot, and the finial adds one more on top, so the banner is h
    // + 1 pixels high.
    img.fill_rect(x, foot - h, 1, h, pal::WOOD_DARK.mid);
    float left = static_cast<float>(x), top = static_cast<float>(foot - h);
    // The third point lies 1.5 pixels inside the two right corners and cuts the swallowtail.
    img.fill_polygon({{left + 1.0f, top},
                      {left + 7.0f, top},
                      {left + 5.5f, top + 2.5f},
                      {left + 7.0f, top + 5.0f},
                      {left + 1.0f, top + 5.0f}},
                     cloth.mid);
    img.fill_rect(x + 1, foot - h, 5, 1, cloth.hi);
    img.fill_rect(x + 2, foot - h + 2, 2, 2, pal::GOLD.mid);
    img.set(x, foot - h - 1, pal::GOLD.hi);
}

void draw_torch(Image& img, Image& glow, int x, int foot) {
    // The post goes on the layer that is outlined later, the flame on the glow layer. The flame
    // fills rows foot - 11 to foot - 9, directly on the iron cap at foot - 8, and the halo is
    // centred on it.
    img.fill_rect(x, foot - 7, 1, 7, pal::WOOD_DARK.mid);
    img.fill_rect(x - 1, foot - 8, 3, 1, pal::IRON.lo);
    glow.blend_ellipse(pixel_centre(x), static_cast<float>(foot) - 9.5f, 3, 3,
                       pal::FIRE_ORANGE.with_alpha(0.3f));
    glow.fill_rect(x, foot - 11, 1, 3, pal::FIRE_ORANGE);
    glow.set(x, foot - 9, pal::FIRE_YELLOW);
}

// A log cabin with a shingled roof, the heart of the fortified camp.
void draw_lodge(Image& img, Image& glow, int x0, int wall_top, int w, int wall_h) {
    // The foot is derived from the wall, and the caller's depth key has to agree with it: at level
    // 3, 40 + 15 gives 55, the key used in camp_image.
    int foot = wall_top + wall_h;
    draw_block(img, x0 - 1, foot - 2, w + 2, 3, 1, pal::STONE);
    for (int y = wall_top; y < foot - 2; y += 2) {
        img.fill_rect(x0, y, w, 1, pal::WOOD.hi);
        img.fill_rect(x0, y + 1, w, 1, pal::WOOD.mid);
        img.fill_rect(x0 - 1, y, 1, 2, pal::WOOD_DARK.hi);  // log ends at the corners
        img.fill_rect(x0 + w, y, 1, 2, pal::WOOD_DARK.mid);
    }
    int cx = x0 + w / 2;
    // Frame, dark opening and door leaf are painted over one another in that order. The frame ends
    // at row foot - 3, just above the stone footing, and the leaf covers the left half of the
    // opening.
    img.fill_rect(cx - 3, foot - 9, 6, 7, pal::WOOD_DARK.lo);
    img.fill_rect(cx - 2, foot - 8, 4, 6, pal::OUTLINE);
    img.fill_rect(cx - 2, foot - 8, 2, 6, pal::WOOD_DARK.mid);  // door ajar
    // Both windows keep 4 pixels of wall on their outer side. With x0 23 and w 34 the panes fill
    // columns 27 to 31 and 48 to 52 of a wall that runs from 23 to 56.
    for (int wx : {x0 + 4, x0 + w - 9}) {
        img.fill_rect(wx - 1, wall_top + 2, 7, 5, pal::WOOD_DARK.lo);
        glow.fill_rect(wx, wall_top + 3, 5, 3, pal::FIRE_YELLOW);
        glow.fill_rect(wx, wall_top + 5, 5, 1, pal::FIRE_ORANGE);
        // The window bar has to be on the glow layer as well: drawn on img it would vanish under
        // the lit pane.
        glow.set(wx + 2, wall_top + 3, pal::WOOD_DARK.lo);
        glow.set(wx + 2, wall_top + 4, pal::WOOD_DARK.lo);
    }
    // Roof: a front slope with rows of shingles, narrowing to the ridge.
    int eave = wall_top + 1, ridge = wall_top - 13;
    // The roof is 14 rows high. It overhangs the walls by 4 pixels at the eave and is drawn in by
    // 3 at the ridge, which is where the 7 in the shingle rows below comes from.
    float left = static_cast<float>(x0), right = static_cast<float>(x0 + w);
    float eave_y = static_cast<float>(eave), ridge_y = static_cast<float>(ridge);
    img.fill_polygon(
        {{left - 4.0f, eave_y}, {right + 4.0f, eave_y}, {right - 3.0f, ridge_y}, {left + 3.0f, ridge_y}},
        pal::THATCH.mid);
    for (int y = ridge + 2, row = 0; y < eave; y += 3, ++row) {
        // t runs from 0 at the ridge towards 1 at the eave, and the row's ends follow the slanted
        // sides. For x0 23 and w 34, five rows under the ridge, t is 5 / 14 and the sides have
        // moved out by 2.5, so the row spans 23 to 56.
        float t = static_cast<float>(y - ridge) / static_cast<float>(eave - ridge);
        int l = ix(left + 3 - 7 * t), r = ix(right - 3 + 7 * t);
        img.fill_rect(l + 1, y, r - l - 1, 1, pal::THATCH.lo);
        // Odd rows start two pixels later, half of the spacing of 4, so that the joints are
        // staggered from row to row.
        for (int sx = l + 2 + row % 2 * 2; sx < r - 1; sx += 4) img.set(sx, y - 1, pal::THATCH.lo);
    }
    // The lit strip along the left edge is laid after the shingle rows and covers their left ends.
    img.fill_polygon(
        {{left - 4.0f, eave_y}, {left + 3.0f, ridge_y}, {left + 5.0f, ridge_y}, {left - 1.0f, eave_y}},
        pal::THATCH.hi);
    img.fill_rect(x0 + 3, ridge - 1, w - 6, 2, pal::WOOD_DARK.mid);
    img.fill_rect(x0 + 3, ridge - 1, w - 6, 1, pal::WOOD_DARK.hi);
    img.fill_rect(x0 - 4, eave, w + 8, 1, pal::THATCH.lo);
    // Comes last so that the chimney stands in front of the ridge beam it crosses.
    draw_block(img, x0 + w - 11, ridge - 4, 4, 7, 1, pal::STONE);  // chimney
}

void draw_watchpost(Image& img, Image& glow, int cx, int foot) {
    // The roof is centred on mid + 0.5, the middle of pixel column cx, because the legs and the
    // platform lie evenly around that column.
    float mid = static_cast<float>(cx), base = static_cast<float>(foot);
    for (int dx : {-3, 3}) img.fill_rect(cx + dx, foot - 13, 1, 13, pal::WOOD_DARK.mid);
    img.stroke({mid - 2.5f, base - 2.0f}, {mid + 2.5f, base - 10.0f}, 1.0f, pal::WOOD_DARK.lo);
    // The platform's lowest row is the legs' top row, so no gap shows between them.
    draw_block(img, cx - 5, foot - 17, 11, 5, 2, pal::WOOD);
    img.fill_polygon({{mid - 6.0f, base - 17.0f}, {mid + 0.5f, base - 23.0f}, {mid + 7.0f, base - 17.0f}},
                     pal::THATCH.mid);
    img.fill_polygon({{mid - 6.0f, base - 17.0f}, {mid + 0.5f, base - 23.0f}, {mid - 0.5f, base - 17.0f}},
                     pal::THATCH.hi);
    // cx + 5 is the platform's last column. The torch's foot is one row below the platform, so its
    // post is seen against the boards and its flame rises beside the roof.
    draw_torch(img, glow, cx + 5, foot - 12);
}

// Levels 1 and 2 have their own scenes; any other value gives the fortified camp.
Image camp_image(int level) {
    const int S = 80;
    // The glow layer takes no part in the depth order: it is laid over the finished scene, so a
    // part placed in front of a torch or a lit window would not hide its light.
    Image img(S, S), glow(S, S);
    DepthList list;
    Vec ring{40, 46};
    if (level == 1) {
        // The first argument is the depth key, normally the row where the part meets the ground.
        // Keep the two in step when moving a part. The lambdas may capture locals by reference
        // because draw_all runs before this function returns.
        list.add(56, [&] { draw_tent(img, 40, 56, 36, 21, 11, pal::CANVAS); });
        list.add(55, [&] { draw_crate(img, 60, 49, 6); });
        list.add(55, [&] { draw_barrel(img, 14, 49); });
        list.add(50, [&] { draw_banner(img, 63, 50, 16, pal::BANNER); });
        list.add(62, [&] {
            img.shade_ellipse(25, 62, 5, 1.6f, pal::WOOD);  // log seat
            img.set(20, 62, pal::PALE_WOOD.mid);
        });
        list.add(60, [&] { img.shade_ellipse(56, 60, 4, 2, pal::RED); });  // bedroll
    } else if (level == 2) {
        // The ring spreads over depths 22 to 70, so the tents, sorted at 52 and 58, fall between
        // its back and front stakes.
        add_palisade(list, img, ring, 36, 24, 9, pal::WOOD, 0.32f);
        list.add(52, [&] { draw_tent(img, 40, 52, 32, 19, 10, pal::CANVAS); });
        list.add(58, [&] { draw_tent(img, 19, 58, 16, 11, 6, pal::CANVAS); });
        list.add(57, [&] { draw_crate(img, 55, 51, 6); });
        list.add(58, [&] { draw_crate(img, 60, 54, 5); });
        list.add(57, [&] { draw_barrel(img, 50, 52); });
        list.add(35, [&] { draw_banner(img, 29, 35, 16, pal::BANNER); });
    } else {
        add_palisade(list, img, ring, 37, 25, 11, pal::WOOD_DARK, 0.3f);
        list.add(55, [&] { draw_lodge(img, glow, 23, 40, 34, 15); });
        // The key 27 is deliberately less than the foot at 30: the stakes beside the post, with
        // feet at about 29.6 and 32.5, are then drawn later and cover its legs.
        list.add(27, [&] { draw_watchpost(img, glow, 11, 30); });
        list.add(27, [&] { draw_watchpost(img, glow, 69, 30); });
        list.add(60, [&] { draw_barrel(img, 14, 54); });
        list.add(61, [&] { draw_crate(img, 61, 55, 6); });
        list.add(59, [&] { draw_banner(img, 18, 59, 17, pal::BANNER); });
        list.add(59, [&] { draw_banner(img, 61, 59, 17, pal::BANNER); });
        // 71 is the front of the ring (46 + 25), so the torches come after the stakes. The nearest
        // stakes left by the gap stand at about x 24.6 and 55.4, which puts the torches at 28 and
        // 52 just inside the opening.
        list.add(71, [&] {
            for (int gx : {28, 52}) draw_torch(img, glow, gx, 70);  // either side of the gate
        });
    }
    list.draw_all();
    // Outlined once when the scene is complete, so the contour follows the whole group and not the
    // single parts. Parts drawn earlier would otherwise carry their own dark edges.
    img.outline(pal::OUTLINE);

    Image out(S, S);
    // The first camp has no ring, so its shadow is fitted to the tent; the others get one as wide
    // as the palisade.
    float rx = level == 1 ? 26 : 39, ry = level == 1 ? 7 : 15;
    draw_shadow(out, 40, level == 1 ? 57 : 50, rx, ry, 0.8f);
    out.draw(img, 0, 0);
    out.draw(glow, 0, 0);
    return out.scaled(2);
}

// ---- campfire ----

void flame_tongue(Image& img, Vec base, float w, float h, float sway, Color c) {
    // Collects one closed outline: up the left side, over the tip, down the right side and through
    // a point under the base.
    std::vector<Vec> pts;
    const int N = 8;
    auto half_width = [w](float t) {
        // The square root tapers the tongue to zero at the tip, and max keeps its argument from
        // going negative. Below t 0.25 the extra factor pinches the base, rising from 0.7 to
        // exactly 1.0 so that the two pieces join without a step.
        return w * std::sqrt(std::max(0.0f, 1 - t)) * (t < 0.25f ? 0.7f + 1.2f * t : 1.0f);
    };
    for (int i = 0; i <= N; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(N);
        // Sway grows with the square of t: the base stays put, the middle moves by a quarter of
        // the sway and the tip by all of it.
        pts.push_back({base.x + sway * t * t - half_width(t), base.y - h * t});
    }
    // Runs downwards so that the points continue round the outline. Counting up again would make
    // the polygon cross itself.
    for (int i = N; i >= 0; --i) {
        float t = static_cast<float>(i) / static_cast<float>(N);
        pts.push_back({base.x + sway * t * t + half_width(t), base.y - h * t});
    }
    pts.push_back({base.x, base.y + w * 0.5f});
    img.fill_polygon(pts, c);
}

// Flames as layered tongues whose height and sway loop over `period` frames.
void draw_flames(Image& img, Vec base, float scale, int frame, int period) {
    // dx, w and h are in pixels before scaling. The differing phases keep the tongues from rising
    // and leaning together.
    struct Tongue {
        float dx, w, h, phase;
    };
    static const Tongue TONGUES[] = {{-5, 3.5f, 11, 0.0f},
                                     {4.5f, 3.5f, 12, 2.1f},
                                     {0, 5, 18, 4.2f},
                                     {-1.5f, 3, 14, 1.3f},
                                     {2, 2.5f, 9, 3.3f}};
    static const Color LAYERS[] = {pal::FIRE_RED, pal::FIRE_ORANGE, pal::FIRE_YELLOW, pal::FIRE_CORE};
    static const float SHRINK[] = {1.0f, 0.74f, 0.5f, 0.26f};
    // One full turn over the period, so frame == period would look like frame 0. Multiples of ph
    // have to be whole numbers, like the 2 in the sway, or the loop would jump.
    float ph = 2 * PI * static_cast<float>(frame) / static_cast<float>(period);
    // Layers are the outer loop so that every tongue of one colour is down before the next,
    // brighter colour starts. The tongues then melt into one fire with a common core.
    for (int layer = 0; layer < 4; ++layer)
        for (const Tongue& t : TONGUES) {
            // The height swings between 0.60 and 1.04 of its nominal value, so the tall middle
            // tongue moves between 10.8 and about 18.7 pixels before shrinking and scaling.
            float h = t.h * (0.82f + 0.22f * std::sin(ph + t.phase)) * SHRINK[layer];
            float sway = 2.2f * std::sin(ph * 2 + t.phase);
            // Inner layers lose width more slowly than height: the core keeps 0.26 of the height
            // but about 0.67 of the width, as it would otherwise be too thin to see.
            float w = t.w * (layer == 0 ? 1.0f : 0.55f + 0.45f * SHRINK[layer]);
            // The offsets close in on the middle by a fifth per layer, so a tongue at -5 has its
            // core at -2.
            flame_tongue(img, base + Vec{t.dx * (1 - static_cast<float>(layer) * 0.2f), 0} * scale, w * scale,
                         h * scale, sway * scale, LAYERS[layer]);
        }
}

Image campfire_frame(int f) {
    // f is expected to be 0 to 5; the flicker and the flames both divide by six frames.
    const int S = 24;
    Image ground(S, S), solid(S, S), fire(S, S);
    Vec c{12, 17};
    float frame = static_cast<float>(f);
    // The light pulses twice in six frames, so its strength repeats every three: about 0.16, 0.20
    // and 0.12.
    float flicker = 0.16f + 0.05f * std::sin(2 * PI * frame / 6 * 2);
    ground.blend_ellipse(c.x, c.y + 0.5f, 11, 4.5f, pal::FIRE_ORANGE.with_alpha(flicker));
    ground.blend_ellipse(c.x, c.y + 0.5f, 7, 3, pal::FIRE_YELLOW.with_alpha(flicker));
    draw_shadow(ground, c.x, c.y + 1, 6, 2, 0.6f);

    // Draws one half of the ring, so that the logs can go between the far and the near stones. A
    // positive sine is the near side, as y points down. The 0.3 turn keeps stones off the dividing
    // line and leaves four in each half.
    auto stones = [&](bool front) {
        for (int i = 0; i < 8; ++i) {
            float a = 2 * PI * static_cast<float>(i) / 8 + 0.3f;
            if ((std::sin(a) > 0) != front) continue;
            solid.shade_ellipse(c.x + 5.5f * std::cos(a), c.y + 2.4f * std::sin(a), 1.5f, 1.2f, pal::STONE);
        }
    };
    stones(false);
    solid.stroke(c + Vec{-4, 0.5f}, c + Vec{3.5f, -1}, 2.0f, pal::WOOD.mid);
    solid.stroke(c + Vec{-3.5f, -1}, c + Vec{4, 1}, 2.0f, pal::WOOD.lo);
    stones(true);
    solid.outline(pal::OUTLINE);
    solid.set(ix(c.x) + 1, ix(c.y), pal::FIRE_ORANGE);  // embers on the logs

    // The fire has its own layer because its edge is a dark fire colour, while stones and logs get
    // the common outline.
    draw_flames(fire, c + Vec{0, -0.5f}, 0.55f, f, 6);
    fire.outline(pal::FIRE_DARK);
    // Sparks drift up and wrap around the loop.
    Rng rng(hash_name("campfire sparks"));
    // The generator is seeded anew on each call, so a spark has the same column, speed and start
    // in every frame and only the frame number moves it. A spark starting at 8 with speed 2 is at
    // 14 in frame 3, wraps to 4 and shows at y 4. Sparks come after the outline and stay single
    // pixels.
    for (int i = 0; i < 3; ++i) {
        float x = c.x + rng.range(-4, 4), speed = rng.range(1.5f, 2.5f), start = rng.range(0, 10);
        float y = c.y - 9 - std::fmod(start + speed * frame, 10.0f);
        fire.set(ix(x + std::sin(frame + static_cast<float>(i) * 2.0f)), ix(y),
                 i % 2 ? pal::FIRE_YELLOW : pal::FIRE_ORANGE);
    }

    Image out(S, S);
    out.draw(ground, 0, 0);
    out.draw(solid, 0, 0);
    out.draw(fire, 0, 0);
    return out.scaled(2);
}

// ---- arrow towers ----

Image tower_image(int level) {
    const int W = 40, H = 56;
    Image img(W, H), glow(W, H);
    // Ground row and deck row; nearly every height below is an offset from one of them, so the
    // tower can be shifted by changing the two together.
    const int foot = 52;
    const Ramp& post = level == 1 ? pal::WOOD : pal::WOOD_DARK;
    const int deck = 32;
    if (level < 3) {
        // Stilts with cross bracing; the back pair sits darker and narrower.
        for (int x : {12, 26}) img.fill_rect(x, deck - 2, 2, foot - deck - 2, post.lo);
        // The front posts reach down to row 51, the back pair stops at 47: the higher feet make
        // them look farther away.
        for (int x : {7, 31}) {
            img.fill_rect(x, deck, 3, foot - deck, post.mid);
            img.fill_rect(x, deck, 1, foot - deck, post.hi);
        }
        img.stroke({9, deck + 5.0f}, {31, foot - 4.0f}, 1.0f, post.lo);
        img.stroke({31, deck + 5.0f}, {9, foot - 4.0f}, 1.0f, post.lo);
        // Ladder up the middle.
        img.fill_rect(17, deck + 4, 1, foot - deck - 4, pal::WOOD.lo);
        img.fill_rect(22, deck + 4, 1, foot - deck - 4, pal::WOOD.lo);
        for (int y = deck + 6; y < foot; y += 4) img.fill_rect(17, y, 6, 1, pal::WOOD.mid);
    } else {
        // Stone base, narrowing upwards, with an arrow slit.
        img.shade_polygon({{7, deck + 0.0f}, {33, deck + 0.0f}, {35, foot + 0.0f}, {5, foot + 0.0f}},
                          pal::STONE);
        // Mortar lines fall on rows 36, 41, 46 and 51. Stepping by 5 raises y / 5 by one each
        // time, so the upright joints start at 13 and 9 in turn, half of their spacing of 8 apart.
        for (int y = deck + 4; y < foot; y += 5) {
            img.fill_rect(6, y, 29, 1, pal::STONE.lo);
            for (int x = 9 + (y / 5 % 2) * 4; x < 33; x += 8) img.fill_rect(x, y - 4, 1, 4, pal::STONE.lo);
        }
        // The slit and the door are painted over the masonry, so they have to follow the joint
        // lines.
        img.fill_rect(19, deck + 3, 2, 6, pal::OUTLINE);
        img.fill_rect(16, foot - 9, 8, 9, pal::WOOD_DARK.mid);
        img.fill_rect(16, foot - 9, 8, 1, pal::WOOD_DARK.hi);
    }
    // Platform: lit deck top over a plank front.
    draw_block(img, 4, deck - 6, 32, 7, 2, pal::WOOD);
    // The seams begin two rows down, below the lit top of the deck.
    for (int x = 8; x < 36; x += 5) img.fill_rect(x, deck - 4, 1, 5, pal::WOOD.lo);
    if (level == 1) {
        // Level 1 has an open railing; the top rail is laid after the posts to cover their heads.
        for (int x : {5, 12, 19, 26, 33}) img.fill_rect(x, deck - 13, 2, 8, pal::WOOD.mid);
        img.fill_rect(4, deck - 13, 32, 2, pal::WOOD.hi);
    } else {
        // Walled fighting platform under a pointed roof.
        draw_block(img, 5, deck - 14, 30, 9, 1, pal::WOOD);
        for (int x = 8; x < 34; x += 6) img.fill_rect(x, deck - 13, 1, 8, pal::WOOD.lo);
        // The roof posts end on the wall's top row and their heads are hidden by the roof's lower
        // edge, which is drawn later.
        img.fill_rect(8, deck - 20, 2, 7, pal::WOOD_DARK.mid);
        img.fill_rect(30, deck - 20, 2, 7, pal::WOOD_DARK.mid);
        const Ramp& roof = level == 3 ? pal::THATCH : pal::WOOD_DARK;
        img.fill_polygon({{2, deck - 19.0f}, {20, deck - 31.0f}, {38, deck - 19.0f}}, roof.mid);
        // The same apex and left corner as the whole roof, with the right corner pulled in to 16,
        // which leaves the lit side.
        img.fill_polygon({{2, deck - 19.0f}, {20, deck - 31.0f}, {16, deck - 19.0f}}, roof.hi);
        img.fill_rect(2, deck - 20, 36, 2, roof.lo);
        // Shield emblem on the wall.
        img.shade_polygon(
            {{16, deck - 13.0f}, {24, deck - 13.0f}, {24, deck - 9.0f}, {20, deck - 6.0f}, {16, deck - 9.0f}},
            level == 3 ? pal::GOLD : pal::BANNER);
        if (level == 3) {
            img.fill_rect(19, deck - 33, 2, 3, pal::GOLD.mid);
            img.fill_rect(4, deck - 6, 32, 1, pal::GOLD.mid);
            // Banners hang on the stone.
            for (int bx : {8, 27}) {
                // Columns 8 to 12 and 27 to 31 lie evenly around the tower's middle at 20 and
                // leave the door between them free.
                float left = static_cast<float>(bx);
                img.fill_polygon({{left, deck + 2.0f},
                                  {left + 5.0f, deck + 2.0f},
                                  {left + 5.0f, deck + 11.0f},
                                  {left + 2.5f, deck + 9.0f},
                                  {left, deck + 11.0f}},
                                 pal::BANNER.mid);
                img.fill_rect(bx, deck + 2, 5, 1, pal::GOLD.mid);
            }
        }
    }
    img.outline(pal::OUTLINE);
    Image out(W, H);
    draw_shadow(out, 20, foot, 16, 4, 0.9f);
    out.draw(img, 0, 0);
    out.draw(glow, 0, 0);
    // Shown at scale 2: stored at that size, so it is copied pixel for pixel.
    return out.scaled(2);
}

// ---- portal ----

// The swirl, the runes and the glow in one ramp: violet for the home portal, gold for the way on.
Image portal_image(const Ramp& glow, Color deep) {
    // Unlike the doubled sprites, this one is drawn at its final size. Stone, light and halo are
    // kept apart because they are outlined and stacked differently at the end.
    const int W = 64, H = 96;
    Image stone(W, H), inner(W, H), halo(W, H);
    Vec c{32, 42};
    float r_in = 14, r_out = 25;
    const int base = 88;
    // Swirl inside the opening.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float dx = pixel_centre(x) - c.x, dy = pixel_centre(y) - c.y;
            // The opening is a half disc above c.y and a straight shaft of the same width below
            // it, down to the base.
            bool in_arch = (dy < 0 && dx * dx + dy * dy <= r_in * r_in) ||
                           (dy >= 0 && std::fabs(dx) <= r_in && y < base);
            if (!in_arch) continue;
            // Halving the distance below the centre stretches the swirl over the shaft, which is
            // much taller than the half disc.
            float ey = dy < 0 ? dy : dy * 0.5f;
            float r = std::sqrt(dx * dx + ey * ey), a = std::atan2(ey, dx);
            // Three arms, wound by the r term. The factor 3 has to be whole, or a seam would show
            // where atan2 jumps from PI to -PI. The angle term can fall to -1.5, and adding 10
            // keeps fmod's argument positive.
            float v = std::fmod(a / (2 * PI) * 3 + r * 0.12f + 10, 1.0f);
            float depth = std::min(1.0f, r / r_in);
            // Brightness rises along each arm and towards the rim, and the bayer term dithers the
            // borders between tones. With v 0.5, depth 0.8 and bayer 0.5 the shade is 0.7, which
            // picks glow.mid.
            float shade = v * 0.6f + depth * 0.5f + (bayer(x, y) - 0.5f) * 0.3f;
            Color col = shade > 0.85f ? glow.hi : shade > 0.62f ? glow.mid : shade > 0.38f ? glow.lo : deep;
            inner.set(x, y, col);
        }
    inner.fill_ellipse(c.x, c.y + 14, 3, 5, glow.hi);
    inner.fill_ellipse(c.x, c.y + 14, 1.5f, 3, pal::WHITE);
    halo.blend_ellipse(c.x, c.y + 10, 30, 40, glow.mid.with_alpha(0.18f));
    halo.blend_ellipse(c.x, base, 26, 6, glow.mid.with_alpha(0.3f));

    // Arch of wedge stones.
    const int stones = 9;
    for (int i = 0; i < stones; ++i) {
        // Angles from PI to 2 PI are the upper half, as y points down. Trimming 0.02 at both ends
        // leaves a joint about one pixel wide at the outer radius.
        float a0 = PI + PI * static_cast<float>(i) / stones + 0.02f,
              a1 = PI + PI * static_cast<float>(i + 1) / stones - 0.02f;
        std::vector<Vec> wedge;
        // Outer corners forwards, then inner corners backwards, to walk round the wedge; the same
        // order twice would give a bow tie.
        for (float a : {a0, a1}) wedge.push_back(c + Vec{std::cos(a), std::sin(a)} * r_out);
        for (float a : {a1, a0}) wedge.push_back(c + Vec{std::cos(a), std::sin(a)} * r_in);
        stone.shade_polygon(wedge, pal::RUNE_STONE);
    }
    // Pillars of stacked blocks, each with a glowing rune.
    for (int side = 0; side < 2; ++side) {
        // The pillars fill columns 7 to 17 and 46 to 56, which leaves the 28 columns of the
        // opening free.
        int x0 = side == 0 ? ix(c.x - r_out) : ix(c.x + r_in);
        int w = ix(r_out - r_in);
        // Courses start at 42, 51, 60, 69 and 78. The last one has room for 8 rows only, hence the
        // min, and the slab drawn later covers its foot.
        for (int y = ix(c.y), row = 0; y < base - 2; y += 9, ++row) {
            int inset = (row % 2) ? 1 : 0;
            draw_block(stone, x0 + inset, y, w - inset, std::min(9, base - 2 - y), 1, pal::RUNE_STONE);
            stone.fill_rect(x0 + inset, y + 8, w - inset, 1, pal::RUNE_STONE.lo);
        }
        int rx = x0 + w / 2;
        for (int k = 0; k < 3; ++k) {
            int ry = ix(c.y) + 8 + k * 12;
            // The runes go on the inner layer although they lie on the pillars: the last loop
            // lifts them over the outlined stone.
            inner.fill_rect(rx - 1, ry, 3, 1, glow.hi);
            inner.fill_rect(rx, ry - 1, 1, 4, glow.hi);
        }
    }
    // Keystone with an eye rune, and a base slab.
    draw_block(stone, ix(c.x) - 5, ix(c.y - r_out) - 3, 11, 13, 2, pal::RUNE_STONE);
    draw_block(stone, 3, base - 3, 58, 7, 2, pal::STONE);
    stone.fill_rect(3, base + 1, 58, 1, pal::STONE.lo);
    // Fills the opening with the swirl before outlining, so that arch and swirl are treated as one
    // body. Pixels already held by stone are left for the final pass.
    Image solid = stone;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (inner.get(x, y).a && !stone.get(x, y).a) solid.set(x, y, inner.get(x, y));
    solid.outline(pal::OUTLINE);
    inner.fill_rect(ix(c.x) - 1, ix(c.y - r_out) + 2, 3, 3, glow.hi);

    Image out(W, H);
    draw_shadow(out, c.x, base + 2, 30, 5, 0.9f);
    out.draw(halo, 0, 0);
    out.draw(solid, 0, 0);
    // Wherever both layers have a pixel the inner one wins, so anything added to inner shows in
    // front of the stone.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (inner.get(x, y).a && stone.get(x, y).a) out.set(x, y, inner.get(x, y));
    return out;
}

// ---- trees ----

// Trees share the doubled grid of the camp.
Image tree_image() {
    const int W = 48, H = 60;
    Image img(W, H);
    Rng rng(hash_name("tree"));
    const int foot = 55;
    // Trunk with a root flare, lit on the left.
    img.shade_polygon(
        {{21, 30}, {27, 30}, {27, foot - 3.0f}, {30, foot + 0.0f}, {18, foot + 0.0f}, {21, foot - 3.0f}},
        pal::WOOD_DARK);
    img.fill_rect(22, 33, 1, 16, pal::WOOD_DARK.hi);
    // Canopy as overlapping leaf clumps, back to front.
    struct Clump {
        float x, y, r;
    };
    // The order of the table is the paint order, so the clump at (24, 22) ends up in front.
    static const Clump CLUMPS[] = {{24, 13, 10}, {14, 18, 8}, {34, 18, 8}, {19, 10, 7}, {30, 9, 7},
                                   {10, 26, 7},  {38, 26, 7}, {18, 28, 8}, {30, 28, 8}, {24, 22, 9}};
    for (const Clump& c : CLUMPS) {
        // A dark copy, one pixel down and to the right, separates each clump from those already
        // painted behind it.
        img.fill_ellipse(c.x + 1, c.y + 1, c.r, c.r * 0.92f, pal::LEAF_DEEP);
        img.shade_ellipse(c.x, c.y, c.r, c.r * 0.92f, pal::LEAF);
    }
    // Leaf texture: small dark notches, with bright flecks in the lit parts.
    for (int i = 0; i < 60; ++i) {
        // The range covers the canopy. Points that hit an empty pixel are skipped, so fewer than
        // 60 notches may appear.
        int x = rng.range_int(3, 45), y = rng.range_int(2, 36);
        Color c = img.get(x, y);
        if (!c.a) continue;
        // Lit leaves are recognised by comparing colours with the ramp, so LEAF.hi has to differ
        // from the other leaf tones in red or green.
        bool lit = c.r == pal::LEAF.hi.r && c.g == pal::LEAF.hi.g;
        img.paint_over(x, y, lit ? pal::LEAF.mid : pal::LEAF.lo);
        // A random number is drawn only for lit pixels. Changing the clumps or the palette
        // therefore shifts the positions of the notches that follow.
        if (lit && rng.chance(0.5f)) img.paint_over(x - 1, y - 1, rgb(0xb0d870));
    }
    img.outline(pal::OUTLINE);
    Image out(W, H);
    draw_shadow(out, 25, foot, 16, 4, 1.0f);
    out.draw(img, 0, 0);
    return out.scaled(2);
}

Image stump_image() {
    const int W = 16, H = 12;
    Image img(W, H);
    img.shade_polygon({{4, 4}, {12, 4}, {12, 8}, {14, 10}, {2, 10}, {4, 8}}, pal::WOOD_DARK);
    // The cut face covers the top of the trunk, and the short dark line marks its grain.
    img.shade_ellipse(8, 4.5f, 4, 1.8f, pal::WOOD);
    img.fill_rect(7, 4, 2, 1, pal::WOOD.lo);
    img.outline(pal::OUTLINE);
    Image out(W, H);
    draw_shadow(out, 8.5f, 10, 6.5f, 1.6f, 1.0f);
    out.draw(img, 0, 0);
    return out.scaled(2);
}

// ---- the desktop icon ----

// The first camp's tent and a campfire before it, on a dark rounded ground lit by the fire;
// drawn on a 64 × 64 grid so that the larger sizes are whole multiples of it.
Image icon_image() {
    const int S = 64;
    const float corner = 10;
    Image img(S, S);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            // Distance outside the square shrunk by the corner radius: the rounded edge is at `corner`.
            float dx = std::max(0.0f, std::fabs(pixel_centre(x) - S * 0.5f) - (S * 0.5f - corner));
            // Inside the middle band the distance is zero. Pixel (0, 0) is 9.5 outside on both
            // axes, d is about 13.4 and it stays transparent; at the middle of an edge d is 9.5,
            // which lies in the 1.2 wide outline band.
            float dy = std::max(0.0f, std::fabs(pixel_centre(y) - S * 0.5f) - (S * 0.5f - corner));
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > corner) continue;
            float t = static_cast<float>(y) / S + (bayer(x, y) - 0.5f) * 0.12f;
            img.set(x, y, d > corner - 1.2f ? pal::OUTLINE : mix(pal::ASH_DEEP, pal::ASH_LIGHT, 1 - t));
        }
    // The firelight goes on the ground before the tent, so that it does not tint the canvas.
    img.blend_ellipse(32, 50, 27, 11, pal::FIRE_ORANGE.with_alpha(0.22f));
    img.blend_ellipse(32, 51, 15, 6, pal::FIRE_YELLOW.with_alpha(0.18f));

    Image tent(S, S);
    // Drawn on its own layer, as an outline on img would follow the ground's shape and not the
    // tent's.
    draw_tent(tent, 32, 38, 38, 23, 11, pal::CANVAS);
    tent.outline(pal::OUTLINE);
    draw_shadow(img, 32, 39, 22, 3.5f, 0.9f);
    img.draw(tent, 0, 0);

    // The campfire's stones, logs and flames, larger than the game's so that the fire carries the icon.
    Image solid(S, S), fire(S, S);
    const Vec c{32, 52};
    draw_shadow(img, c.x, c.y + 1.5f, 11, 3.5f, 0.7f);
    // The ring is not split into halves as in campfire_frame: the logs lie over all ten stones.
    for (int i = 0; i < 10; ++i) {
        float a = 2 * PI * static_cast<float>(i) / 10 + 0.3f;
        solid.shade_ellipse(c.x + 9.5f * std::cos(a), c.y + 3.6f * std::sin(a), 2.2f, 1.7f, pal::STONE);
    }
    solid.stroke(c + Vec{-7, 1}, c + Vec{6, -1.5f}, 3.0f, pal::WOOD.mid);
    solid.stroke(c + Vec{-6, -1.5f}, c + Vec{7, 1.5f}, 3.0f, pal::WOOD.lo);
    solid.outline(pal::OUTLINE);
    // One still pose, frame 2 of 6, at nearly twice the scale of the campfire sprite.
    draw_flames(fire, c + Vec{0, -0.5f}, 1.05f, 2, 6);
    fire.outline(pal::FIRE_DARK);
    img.draw(solid, 0, 0);
    img.draw(fire, 0, 0);
    return img;
}

}  // namespace

void add_icon(AssetSet& set) {
    const Image icon = icon_image();
    // Yields 64, 128 and 256 pixels from one drawing. Whole factors keep the pixels square, and
    // the label in the name is the real size.
    for (int k : {1, 2, 4})
        set.add("icon/emberhold_" + std::to_string(64 * k) + ".png", k == 1 ? icon : icon.scaled(k));
}

void add_structures(AssetSet& set) {
    for (int level = 1; level <= 3; ++level)
        set.add("camp_" + std::to_string(level) + ".png", camp_image(level));
    // The six frames have to match the period of 6 used inside campfire_frame; with another count
    // the animation would not close.
    for (int f = 0; f < 6; ++f) set.add("campfire_" + std::to_string(f) + ".png", campfire_frame(f));
    for (int level = 1; level <= 3; ++level)
        set.add("tower_" + std::to_string(level) + ".png", tower_image(level));
    set.add("portal.png", portal_image(pal::ARCANE, pal::ARCANE_DEEP));
    // The same arch in another ramp; the deep tone is passed separately because a ramp offers only
    // the three tones used for the swirl.
    set.add("portal_gold.png", portal_image(pal::GOLD, rgb(0x6a4410)));
    set.add("tree.png", tree_image());
    set.add("tree_stump.png", stump_image());
}

}  // namespace assetgen
