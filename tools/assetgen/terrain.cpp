// The two world backgrounds, drawn at half size in the sprites' pixel style and
// doubled. They stay calm and low in contrast so units read on top of them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "art.h"
#include "palette.h"

namespace assetgen {

namespace {

// Computes two map backgrounds pixel by pixel from layered noise, then scatters small details over
// them and doubles the result. For the home map, paths are first stamped into a Mask, which both
// the ground colouring and the scattering read, so it has to be complete before either starts. The
// other world uses no mask: its fissures and blight come from noise alone. Fixed noise seeds and
// named generators make the pictures repeatable, but adding or removing a random draw changes the
// details placed after it.
constexpr int W = 1200, H = 675;  // half of the 2400 x 1350 map
// The four paths in home_background start at the same point, written out as numbers, so moving the
// camp means changing those as well.
constexpr Vec CAMP{600, 250};     // the camp stands at (1200, 500) on the map

// Floors so that path points beyond the left or top edge round the same way as those inside.
int ix(float v) {
    return static_cast<int>(std::floor(v));
}

// Per-pixel coverage in [0, 1].
class Mask {
public:
    Mask() : _v(static_cast<size_t>(W) * H, 0.0f) {}
    // Outside the map the coverage is 0, so callers may probe neighbouring pixels without checking
    // bounds.
    float at(int x, int y) const { return x < 0 || y < 0 || x >= W || y >= H ? 0.0f : _v[y * W + x]; }
    // Keeps the larger value instead of adding, so overlapping stamps cannot push the coverage
    // above 1.
    void raise(int x, int y, float v) {
        if (x >= 0 && y >= 0 && x < W && y < H) _v[y * W + x] = std::max(_v[y * W + x], v);
    }
    // A disc that falls from 1.0 at its centre to 0.7 at the rim and then drops straight to 0. Any
    // value above 0 therefore means path, and the value tells how near the middle a pixel is. r
    // has to be positive.
    void stamp(Vec c, float r) {
        for (int y = ix(c.y - r); y <= ix(c.y + r); ++y)
            for (int x = ix(c.x - r); x <= ix(c.x + r); ++x) {
                float d = std::hypot(pixel_centre(x) - c.x, pixel_centre(y) - c.y);
                if (d <= r) raise(x, y, 1.0f - 0.3f * d / r);
            }
    }

private:
    std::vector<float> _v;
};

// A path through control points, wobbling and varying in width.
void stamp_path(Mask& mask, const std::vector<Vec>& pts, float width, uint32_t seed) {
    // Written as i + 1 < size because size() - 1 would wrap round on an empty list. With fewer
    // than two points nothing is stamped.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        // The curve needs a neighbour on each side of the segment; at the two ends the end point
        // itself is used again.
        Vec p0 = pts[i > 0 ? i - 1 : 0], p1 = pts[i], p2 = pts[i + 1],
            p3 = pts[std::min(i + 2, pts.size() - 1)];
        float len = std::hypot(p2.x - p1.x, p2.y - p1.y);
        // About one stamp per pixel of length, so the discs merge into a band. t stops short of 1,
        // since the next segment starts at that point.
        int steps = std::max(2, static_cast<int>(len));
        for (int s = 0; s < steps; ++s) {
            float t = static_cast<float>(s) / static_cast<float>(steps), t2 = t * t, t3 = t2 * t;
            // Catmull-Rom through the points.
            auto cr = [&](float a, float b, float c, float d) {
                // At t 0 this gives b and at t 1 it gives c, so the curve passes through the
                // control points and the segments join.
                return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                               (-a + 3 * b - 3 * c + d) * t3);
            };
            Vec p{cr(p0.x, p1.x, p2.x, p3.x), cr(p0.y, p1.y, p2.y, p3.y)};
            // The noise is sampled by position, so the width changes smoothly: 0 gives 0.8 of the
            // width, 1 gives 1.2.
            float w = width * (0.8f + 0.4f * value_noise(p.x * 0.03f, p.y * 0.03f, seed));
            mask.stamp(p, w);
        }
    }
}

// Picks one of a few tones by a value in [0, 1], dithered at the thresholds.
Color banded(const std::vector<Color>& tones, float v, int x, int y, float spread) {
    // With four tones, v 0.45 and spread 0.3, a bayer value of 0.1 gives 0.33 and tone 1, while
    // 0.9 gives 0.57 and tone 2; neighbouring pixels mix the two. Values outside the range are
    // clamped to the end tones, and tones must not be empty.
    v += (bayer(x, y) - 0.5f) * spread;
    int i = std::clamp(static_cast<int>(v * static_cast<float>(tones.size())), 0,
                       static_cast<int>(tones.size()) - 1);
    return tones[i];
}

void scatter_tuft(Image& img, int x, int y, Color blade, Color tip) {
    // Reaches one pixel to each side and two up, which the callers' margins keep inside the image.
    img.set(x, y, blade);
    img.set(x - 1, y - 1, blade);
    img.set(x + 1, y - 1, blade);
    img.set(x, y - 1, tip);
    img.set(x + 1, y - 2, tip);
}

void scatter_flowers(Image& img, Rng& rng, int x, int y) {
    static const Color PETALS[] = {pal::FLOWER_WHITE, pal::FLOWER_YELLOW, pal::FLOWER_PINK, pal::FLOWER_BLUE};
    Color petal = PETALS[rng.range_int(0, 3)];
    int n = rng.range_int(2, 5);
    for (int i = 0; i < n; ++i) {
        int fx = x + rng.range_int(-4, 4), fy = y + rng.range_int(-3, 3);
        // The dark pixel under the petal sets it off from the grass. Offsets reach 4 pixels
        // sideways and down, within the callers' margin.
        img.set(fx, fy + 1, pal::GRASS_DEEP);
        img.set(fx, fy, petal);
    }
}

void scatter_stone(Image& img, Rng& rng, int x, int y, const Ramp& ramp, Color rim) {
    float rx = rng.range(1.5f, 3.2f), ry = rx * rng.range(0.55f, 0.8f);
    float cx = static_cast<float>(x), cy = static_cast<float>(y);
    // The rim is larger and sits lower than the stone, so most of it is covered and the rest shows
    // as a shadow beneath. Its colour should suit the ground around it.
    img.fill_ellipse(cx + 0.5f, cy + 1.0f, rx + 0.6f, ry + 0.8f, rim);
    img.shade_ellipse(cx, cy, rx, ry, ramp);
}

Image home_background() {
    Image img(W, H);
    Mask path;
    stamp_path(path, {{600, 250}, {430, 300}, {220, 330}, {90, 300}, {-20, 310}}, 8, 1);
    stamp_path(path, {{600, 250}, {800, 285}, {1000, 250}, {1120, 275}, {1220, 265}}, 8, 2);
    stamp_path(path, {{600, 250}, {585, 440}, {640, 560}, {620, 690}}, 8.5f, 3);
    stamp_path(path, {{600, 250}, {690, 130}, {770, -20}}, 7, 4);

    const std::vector<Color> grass{pal::GRASS_DEEP, pal::GRASS, pal::GRASS, pal::GRASS_LIGHT};
    const std::vector<Color> dirt{pal::DIRT_DARK, pal::DIRT, pal::DIRT, pal::DIRT_LIGHT};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float fx = static_cast<float>(x), fy = static_cast<float>(y);
            float n =
                0.65f * fbm(fx * 0.012f, fy * 0.012f, 21, 4) + 0.35f * value_noise(fx * 0.2f, fy * 0.2f, 22);
            // The clearing around the camp: a lighter meadow, worn to earth near the middle.
            float dx = (fx - CAMP.x) / 150.0f, dy = (fy - CAMP.y - 10) / 110.0f;
            // An elliptical distance that reaches 1 at 150 pixels across or 110 down, roughened by
            // noise so that the clearing has no clean edge.
            float d = std::sqrt(dx * dx + dy * dy) + (fbm(fx * 0.03f, fy * 0.03f, 23, 3) - 0.5f) * 0.35f;
            // Full meadow up to d 0.65, fading to none at 1.05.
            float meadow = std::clamp((1.05f - d) * 2.5f, 0.0f, 1.0f);
            Color c = banded(grass, (n - 0.25f) * 1.9f + meadow * 0.25f, x, y, 0.3f);
            float patches = fbm(fx * 0.05f, fy * 0.05f, 25, 3);
            float grain = value_noise(fx * 0.35f, fy * 0.35f, 24);
            // Wear from the camp and from the paths is added up. The -0.05 keeps untouched grass
            // below zero, so stray dirt cannot appear where the edge noise is near 0.
            float worn = std::clamp((0.62f - d) * 2.2f, 0.0f, 1.0f) + path.at(x, y) * 1.4f - 0.05f;
            float edge = patches * 0.8f + grain * 0.2f;
            // Noise is compared with wear, which frays the borders. At a path's rim the coverage
            // 0.7 gives a wear of 0.93: dirt where edge is below 0.85, the dark rim from there to
            // 0.93.
            if (edge < worn - 0.08f)
                c = banded(dirt, 0.25f + grain * 0.7f, x, y, 0.3f);
            else if (edge < worn)
                c = pal::DIRT_DARK;  // rim where earth meets grass
            img.set(x, y, c);
        }

    Rng rng(hash_name("home ground"));
    // True outside an ellipse around the camp and off the paths. The two diagonal probes keep
    // details a few pixels clear of a path's edge.
    auto open_ground = [&](int x, int y) {
        float dx = (static_cast<float>(x) - CAMP.x) / 125.0f, dy = (static_cast<float>(y) - CAMP.y) / 95.0f;
        return dx * dx + dy * dy > 1.0f && path.at(x, y) == 0 && path.at(x + 4, y + 4) == 0 &&
               path.at(x - 4, y - 4) == 0;
    };
    for (int i = 0; i < 2600; ++i) {
        int x = rng.range_int(2, W - 3), y = rng.range_int(3, H - 2);
        if (open_ground(x, y)) scatter_tuft(img, x, y, pal::GRASS_DEEP, pal::GRASS_TIP);
    }
    for (int i = 0; i < 260; ++i) {
        int x = rng.range_int(6, W - 7), y = rng.range_int(6, H - 6);
        if (open_ground(x, y)) scatter_flowers(img, rng, x, y);
    }
    for (int i = 0; i < 140; ++i) {
        int x = rng.range_int(6, W - 7), y = rng.range_int(6, H - 6);
        bool on_path = path.at(x, y) > 0;
        // Open ground always takes a stone, a path pixel six times in ten. The strip beside a path
        // fails both tests and stays empty.
        if (open_ground(x, y) || (on_path && rng.chance(0.6f)))
            scatter_stone(img, rng, x, y, pal::STONE, on_path ? pal::DIRT_DARK : pal::GRASS_DEEP);
    }
    // Pebbles along the paths.
    for (int i = 0; i < 900; ++i) {
        int x = rng.range_int(0, W - 1), y = rng.range_int(0, H - 1);
        // Coverage above 0.85 means the inner half of the path's width, as 1 - 0.3 * 0.5 is 0.85.
        if (path.at(x, y) > 0.85f) img.set(x, y, rng.chance(0.5f) ? pal::DIRT_LIGHT : pal::DIRT_DARK);
    }
    return img.scaled(2);
}

Image other_background() {
    Image img(W, H);
    const std::vector<Color> ash{pal::ASH_DEEP, pal::ASH, pal::ASH, pal::ASH_LIGHT};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float fx = static_cast<float>(x), fy = static_cast<float>(y);
            float n =
                0.6f * fbm(fx * 0.01f, fy * 0.01f, 31, 4) + 0.4f * value_noise(fx * 0.22f, fy * 0.22f, 32);
            Color c = banded(ash, (n - 0.25f) * 1.9f, x, y, 0.3f);
            // Blighted ground in broad patches.
            float blight = fbm(fx * 0.006f + 40, fy * 0.006f, 33, 3);
            // The bayer term moves the threshold a little from pixel to pixel, so the patch border
            // is dithered.
            if (blight + (bayer(x, y) - 0.5f) * 0.05f > 0.6f) c = mix(c, pal::BLIGHT, 0.7f);
            // Glowing fissures along the ridges of a second noise field, broken into
            // separate cracks by a third.
            float warp = value_noise(fx * 0.05f, fy * 0.05f, 35) * 0.012f;
            // The absolute distance from the middle value is near zero along the lines where the
            // noise crosses one half, which gives thin winding curves. The warp shifts that level
            // slightly to make them uneven.
            float ridge = std::fabs(fbm(fx * 0.008f, fy * 0.008f, 34, 5) - 0.5f + warp - 0.006f);
            float broken = value_noise(fx * 0.025f, fy * 0.025f, 36);
            if (broken > 0.42f) {
                // A bright core with a faint band on each side. The nearer threshold has to be
                // tested first, since the core also meets the wider one.
                if (ridge < 0.0045f)
                    c = mix(c, pal::BLIGHT_GLOW, 0.8f);
                else if (ridge < 0.01f)
                    c = mix(c, pal::BLIGHT_GLOW, 0.25f);
            }
            img.set(x, y, c);
        }

    Rng rng(hash_name("other ground"));
    for (int i = 0; i < 1800; ++i) {
        int x = rng.range_int(2, W - 3), y = rng.range_int(3, H - 2);
        // There are no paths or camp to avoid here, so each tuft is placed without a test.
        scatter_tuft(img, x, y, pal::ASH_PALE, pal::ASH_LIGHT);
    }
    for (int i = 0; i < 160; ++i) {
        int x = rng.range_int(6, W - 7), y = rng.range_int(6, H - 6);
        scatter_stone(img, rng, x, y, pal::RUNE_STONE, pal::ASH_DEEP);
    }
    // Bones, embers and small corrupted crystals.
    for (int i = 0; i < 70; ++i) {
        int x = rng.range_int(6, W - 7), y = rng.range_int(6, H - 6);
        // Mirrors the bone's slope, so that the bones do not all lie the same way.
        bool flip = rng.chance(0.5f);
        Vec at{static_cast<float>(x), static_cast<float>(y)};
        img.stroke({at.x - 2.0f, at.y + (flip ? 1.0f : -1.0f)}, {at.x + 2.0f, at.y + (flip ? -1.0f : 1.0f)},
                   1.0f, pal::BONE.lo);
        img.set(x - 2, y + (flip ? 1 : -1) - 1, pal::BONE.mid);
        img.set(x + 2, y + (flip ? -1 : 1) + 1, pal::BONE.mid);
    }
    for (int i = 0; i < 500; ++i) img.set(rng.range_int(0, W - 1), rng.range_int(0, H - 1), pal::EMBER_GLOW);
    for (int i = 0; i < 60; ++i) {
        int x = rng.range_int(6, W - 7), y = rng.range_int(6, H - 6);
        // A shaft three pixels high with a brighter tip, one side facet and a dark pixel at its
        // foot. The crystals come last and cover whatever was scattered there before.
        img.fill_rect(x, y - 2, 1, 3, pal::ARCANE.lo);
        img.set(x, y - 3, pal::ARCANE.mid);
        img.set(x + 1, y - 1, pal::ARCANE.lo);
        img.set(x + 1, y, pal::ASH_DEEP);
    }
    return img.scaled(2);
}

}  // namespace

void add_terrain(AssetSet& set) {
    set.add("background.png", home_background());
    set.add("other_world.png", other_background());
}

}  // namespace assetgen
