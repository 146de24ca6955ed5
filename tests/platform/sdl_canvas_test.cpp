/*
 * Renders small scenes into a 64 x 64 offscreen frame and reads the pixels back to check how the
 * canvas draws textures, shapes, tints and clips. SetUp paints PNGs into a temporary folder, which
 * becomes the asset root. A test hands a function to draw(), which parks it in the root node and
 * renders the world over black; the test then probes single pixels or takes the whole frame with
 * frame(). Three tests render one picture in two ways and compare the frames within a small
 * tolerance. A draw replaces the previous frame, so frames to compare must be copied out in
 * between.
 */
#include "platform/sdl_canvas.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/world.h"
#include "platform/offscreen.h"

namespace eh {
namespace {

namespace fs = std::filesystem;

const Color RED{1, 0, 0};
const Color BLUE{0, 0, 1};
// This is also the background of each frame, so a probe that wants BLACK says that nothing was
// drawn there.
const Color BLACK{0, 0, 0};

// Asks color for each pixel, top row first, and stores the result as a PNG. It has to return void
// because the ASSERT macros return from the function they stand in; a failure here ends this
// helper, not its caller.
void write_png(const fs::path& file, int w, int h, const std::function<SDL_Color(int, int)>& color) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const SDL_Color c = color(x, y);
            // The pitch is the length of a row in bytes and may include padding, so the row step
            // in 32-bit pixels is pitch / 4 and not w.
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
        }
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// A root node whose drawing can be swapped between frames without rebuilding the world; with no
// function set it draws nothing.
class DrawFn : public Node2D {
public:
    std::function<void(Canvas&)> fn;
    void _draw(Canvas& c) override {
        if (fn) fn(c);
    }
};

// A 64 x 64 offscreen frame of a world whose root draws what a test asks.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("eh-canvas-test-" + std::to_string(getpid()));
        fs::create_directories(dir);
        // 8 x 4: left half red, right half blue.
        write_png(dir / "halves.png", 8, 4, [](int x, int) {
            return x < 4 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 0, 255, 255};
        });
        write_png(dir / "grey.png", 4, 4, [](int, int) { return SDL_Color{128, 128, 128, 255}; });
        // 6 x 5, every texel its own colour; the second has a see-through corner.
        write_png(dir / "mosaic.png", 6, 5, mosaic(255));
        // Alpha 100 applies to the 2 x 2 texels at the top left; the rest stays opaque.
        write_png(dir / "mosaic_alpha.png", 6, 5, mosaic(100));
        // Bigger than the 64 x 64 target, in stripes.
        write_png(dir / "big.png", 70, 67, [](int x, int y) {
            // The largest values are 69 * 3 = 207 and 66 * 3 = 198, so no channel wraps. Blue
            // alternates from pixel to pixel, which makes a shift by one pixel show.
            return SDL_Color{Uint8(x * 3), Uint8(y * 3), Uint8((x + y) % 2 ? 255 : 0), 255};
        });
        // The same stored three times as big, each texel a 3 x 3 block.
        write_png(dir / "mosaic_alpha_x3.png", 18, 15,
                  [](int x, int y) { return mosaic(100)(x / 3, y / 3); });
        // The files lie directly in dir, yet the tests ask for names such as "assets/halves.png":
        // the "assets/" prefix stands for this root.
        world.assets().set_root(dir);
        // Ownership goes to the world, and the raw pointer is kept just to change the drawing
        // function. The cast holds because the node was made as a DrawFn on this same line.
        root = static_cast<DrawFn*>(world.set_root(std::make_unique<DrawFn>()));
        off = std::make_unique<OffscreenRenderer>(world.assets(), 64, 64);
        ASSERT_TRUE(off->ok());
    }
    void TearDown() override {
        // The renderer goes before the folder its images came from, and before the world whose
        // assets it was given.
        off.reset();
        // With an error code, remove_all reports a failed cleanup here instead of throwing out of
        // the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void draw(std::function<void(Canvas&)> fn) {
        // The function stays in the node after the render, along with its references to the test's
        // locals. Those may be gone later, so render through draw(), which replaces the function
        // first.
        root->fn = std::move(fn);
        off->render(world, BLACK);
    }
    // Red tells the column and green the row, so a misplaced texel can be traced from its colour.
    // For the 6 x 5 images all channels stay in range: texel (5, 4) is (220, 210, 25).
    static std::function<SDL_Color(int, int)> mosaic(Uint8 corner_alpha) {
        // The alpha is captured by value because the returned function outlives this call.
        return [corner_alpha](int x, int y) {
            return SDL_Color{Uint8(40 * x + 20), Uint8(50 * y + 10), Uint8(255 - 30 * x - 20 * y),
                             x < 2 && y < 2 ? corner_alpha : Uint8(255)};
        };
    }
    // Every pixel of the last frame.
    std::vector<SDL_Color> frame() const {
        // Pixels go in row by row, so index i is the pixel at x = i % 64, y = i / 64; the
        // comparisons below rely on this order.
        std::vector<SDL_Color> out;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const Color c = off->pixel(x, y);
                // Rounding rather than truncating keeps a channel from dropping a unit when its
                // float lies just under the whole number.
                out.push_back({Uint8(std::lround(c.r * 255)), Uint8(std::lround(c.g * 255)),
                               Uint8(std::lround(c.b * 255)), 255});
            }
        return out;
    }
    // The default tolerance lets a channel be two steps of 255 off, but not three.
    void expect_pixel(int x, int y, Color want, float tol = 2.5f / 255.0f) {
        const Color got = off->pixel(x, y);
        EXPECT_NEAR(got.r, want.r, tol) << "red at " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, tol) << "green at " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, tol) << "blue at " << x << "," << y;
    }

    fs::path dir;
    World world;
    // Borrowed from the world, which owns the node.
    DrawFn* root = nullptr;
    std::unique_ptr<OffscreenRenderer> off;
};

struct PixelProbe {
    int x, y;
    Color color;
};

// One drawing and the pixels that prove it; the shapes test uses the same table form.
struct TextureCase {
    const char* name;
    std::function<void(Canvas&)> draw;
    std::vector<PixelProbe> probes;
};

TEST_F(CanvasTest, TexturesFollowOffsetFlipSourceAndTransform) {
    const std::string H = "assets/halves.png";
    const TextureCase cases[] = {
        {"top-left",
         [&](Canvas& c) {
             // The third argument turns centring off, so the 8 x 4 image covers x 0 to 7 and y 0
             // to 3. The black probes sit just past its right and bottom edges.
             c.draw_texture(H, {0, 0}, false);
         },
         {{1, 1, RED}, {6, 1, BLUE}, {9, 1, BLACK}, {1, 5, BLACK}}},
        {"centred",
         [&](Canvas& c) {
             // Centring is the default: the image spans x 16 to 23 and y 18 to 21, with the
             // colours meeting at x = 20.
             c.draw_texture(H, {20, 20});
         },
         {{17, 19, RED}, {22, 19, BLUE}, {15, 19, BLACK}}},
        {"flip_h",
         [&](Canvas& c) {
             c.draw_texture(H, {0, 0}, false, true);
         },
         {{1, 1, BLUE}, {6, 1, RED}}},
        {"negative scale mirrors",
         [&](Canvas& c) {
             // Local x lands at 16 - x, so the image covers 8 to 15. Its red half, local 0 to 4,
             // ends up on the right, at 12 to 16.
             c.set_transform(Transform2D::make({16, 0}, 0, {-1, 1}));
             c.draw_texture(H, {0, 0}, false);
         },
         {{9, 1, BLUE}, {14, 1, RED}, {17, 1, BLACK}}},
        {"source rectangle",
         [&](Canvas& c) {
             // The source is the blue half. Centring goes by the 4 x 4 source and not by the whole
             // image, so it covers 18 to 21 and x = 23 stays black.
             c.draw_texture(H, {20, 20}, true, false, colors::WHITE, Rect(4, 0, 4, 4));
         },
         {{18, 18, BLUE}, {21, 21, BLUE}, {23, 20, BLACK}}},
        {"scaled four times",
         [&](Canvas& c) {
             c.set_transform(Transform2D::make({0, 0}, 0, {4, 4}));
             c.draw_texture(H, {0, 0}, false);
         },
         {{14, 14, RED}, {17, 14, BLUE}, {30, 14, BLUE}, {33, 14, BLACK}, {14, 17, BLACK}}},
        {"rotated a quarter turn",
         [&](Canvas& c) {
             // With y pointing down, a quarter turn sends the image's left end up. The red probe
             // is local x = -3, which lands at 32 - 3 * 4 = 20. The image is now 16 pixels wide,
             // from x 24 to 40, so x = 20 is outside.
             c.set_transform(Transform2D::make({32, 32}, PI / 2, {4, 4}));
             c.draw_texture(H, {0, 0});
         },
         {{32, 20, RED}, {32, 44, BLUE}, {20, 32, BLACK}}},
        {"stretched rect",
         [&](Canvas& c) { c.draw_texture_rect(H, Rect(0, 0, 64, 8)); },
         {{30, 4, RED}, {34, 4, BLUE}, {34, 10, BLACK}}},
    };
    for (const TextureCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        draw(tc.draw);
        for (const PixelProbe& p : tc.probes) expect_pixel(p.x, p.y, p.color);
    }
}

// Unrotated images are copied as rectangles; they must land on exactly the pixels, with exactly
// the colours, that the same image drawn as triangles gets.
TEST_F(CanvasTest, RectangleCopiesMatchTriangles) {
    auto* canvas = off->canvas();
    // M is opaque, A has the translucent corner, and B is larger than the target in both
    // directions.
    const std::string M = "assets/mosaic.png", A = "assets/mosaic_alpha.png", B = "assets/big.png";
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
    };
    // The rotation is fixed at 0, since the rectangle route is for unrotated images.
    auto at = [](Vec2 pos, Vec2 scale) { return Transform2D::make(pos, 0, scale); };
    const Case cases[] = {
        {"whole pixels",
         [&](Canvas& c) {
             c.draw_texture(M, {10, 10}, false);
         }},
        {"quarter pixels",
         [&](Canvas& c) {
             // The two fractions lie on either side of a half: the corner at (10.25, 10.75) is
             // nearest to pixel 10 across but to pixel 11 down.
             c.set_transform(at({0.25f, 0.75f}, {1, 1}));
             c.draw_texture(M, {10, 10}, false);
         }},
        {"half pixels",
         [&](Canvas& c) {
             c.set_transform(at({0.5f, 0.5f}, {1, 1}));
             c.draw_texture(M, {10, 10});
         }},
        {"scaled two and a bit",
         [&](Canvas& c) {
             c.set_transform(at({7.3f, 9.6f}, {2, 2}));
             c.draw_texture(M, {0, 0});
         }},
        {"scaled by 1.6",
         [&](Canvas& c) {
             // The image becomes 9.6 x 8 pixels, so texels cannot all cover the same number of
             // pixels, and both routes must share them out alike.
             c.set_transform(at({20, 20}, {1.6f, 1.6f}));
             c.draw_texture(A, {0, 0});
         }},
        {"density two at scale two",
         [&](Canvas& c) {
             // Density 2 halves the drawn size and scale 2 doubles it again, so one texel comes to
             // one pixel, at a fractional position.
             c.set_transform(at({30.4f, 30.2f}, {2, 2}));
             c.draw_texture(TextureKey(M), {0, 0}, true, false, colors::WHITE, std::nullopt, 2.0f);
         }},
        {"flipped",
         [&](Canvas& c) {
             c.draw_texture(A, {20.6f, 20.2f}, true, true);
         }},
        {"partly off every edge, scaled",
         [&](Canvas& c) {
             // The image spans -5.5 to 72.5 across and -3.25 to 71.75 down, so it overhangs all
             // four edges. The part cut off at the left and top must not shift the texels that
             // remain.
             c.set_transform(at({-5.5f, -3.25f}, {13, 15}));
             c.draw_texture(M, {0, 0}, false);
         }},
        {"partly off, flipped, scaled",
         [&](Canvas& c) {
             // It reaches 80.5 across and 65 down. The flip concerns the whole image, so the
             // visible part must come from the flipped picture and not be a flipped crop.
             c.set_transform(at({50.5f, 40}, {5, 5}));
             c.draw_texture(A, {0, 0}, false, true);
         }},
        {"source rectangle, scaled",
         [&](Canvas& c) {
             c.set_transform(at({3, 3}, {3, 3}));
             c.draw_texture(M, {0, 0}, false, false, colors::WHITE, Rect(1, 2, 4, 3));
         }},
        {"modulate, half alpha and a flash",
         [&](Canvas& c) {
             c.draw_texture(M, {5, 5}, false, false, {0.5f, 1, 0.8f, 1});
             c.draw_texture(M, {20, 5}, false, false, {1, 1, 1, 0.5f});
             c.draw_texture(A, {35, 5}, false, false, {1.7f, 1.2f, 2.5f, 1});
             // The modulate applies to what is drawn after it, so it comes last and leaves the
             // three tinted draws above alone. It also lowers the alpha of the already translucent
             // corner.
             c.set_modulate({1, 0.5f, 0.5f, 0.7f});
             c.draw_texture(A, {5, 30}, false);
         }},
        {"clipped, scaled",
         [&](Canvas& c) {
             // The clip is set before the transform because it follows the transform in force at
             // that moment. Here it stays in target pixels, x 11 to 30 and y 13 to 29, and cuts
             // the image on all sides.
             c.set_clip(Rect(11, 13, 20, 17));
             c.set_transform(at({4.5f, 6}, {6, 6}));
             c.draw_texture(A, {0, 0}, false, true);
         }},
        {"stretched rect", [&](Canvas& c) { c.draw_texture_rect(A, Rect(3.5f, 2.25f, 50, 31)); }},
        {"larger than the target, unscaled",
         [&](Canvas& c) {
             c.set_transform(at({-2.5f, -1.25f}, {1, 1}));
             c.draw_texture(B, {0, 0}, false);
         }},
        {"larger than the target, stretched",
         [&](Canvas& c) { c.draw_texture_rect(M, Rect(-30.5f, -20, 130, 110)); }},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Triangles give the reference frame, then the same drawing is repeated with copies. The
        // switch must be set in both directions each round, as the previous case leaves it on.
        canvas->set_direct_copies(false);
        draw(tc.draw);
        const std::vector<SDL_Color> want = frame();
        canvas->set_direct_copies(true);
        draw(tc.draw);
        const std::vector<SDL_Color> got = frame();
        int wrong = 0;
        for (size_t i = 0; i < want.size(); ++i) {
            const SDL_Color a = want[i], b = got[i];
            if (std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2) {
                // Only the first three differing pixels are printed, while the count runs on, so
                // the final check still shows how many there were.
                if (++wrong <= 3)
                    ADD_FAILURE() << "pixel " << i % 64 << "," << i / 64 << ": triangles " << int(a.r) << ","
                                  << int(a.g) << "," << int(a.b) << ", copy " << int(b.r) << "," << int(b.g)
                                  << "," << int(b.b);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// A negative scale mirrors the plain copy in the same place, also scaled and partly off the
// target. (Triangles, which such draws used to take, land a texel off here.)
TEST_F(CanvasTest, NegativeScalesCopyMirrorImages) {
    const std::string M = "assets/mosaic.png", A = "assets/mosaic_alpha.png";
    struct Case {
        const char* name;
        std::function<void(Canvas&, bool)> draw;  // the second argument mirrors
        SDL_Rect area;                            // where the image lands
        bool horizontal;
    };
    auto at = [](Vec2 pos, Vec2 scale) { return Transform2D::make(pos, 0, scale); };
    const Case cases[] = {
        {"negative x scale",
         [&](Canvas& c, bool m) {
             // The mirrored draw starts at the far edge and grows back: from 40, 6 texels of 3
             // pixels reach 22, where the plain draw starts. Both fill the same area.
             c.set_transform(at({m ? 40.0f : 22.0f, 12}, {m ? -3.0f : 3.0f, 2}));
             c.draw_texture(A, {0, 0}, false);
         },
         {22, 12, 18, 10},
         true},
        {"negative y scale",
         [&](Canvas& c, bool m) {
             // The same in y: 5 rows up from 40 end at 35.
             c.set_transform(at({40, m ? 40.0f : 35.0f}, {1, m ? -1.0f : 1.0f}));
             c.draw_texture(M, {0, 0}, false);
         },
         {40, 35, 6, 5},
         false},
        {"negative x scale, partly off",
         [&](Canvas& c, bool m) {
             c.set_transform(at({m ? 80.0f : 50.0f, 40}, {m ? -5.0f : 5.0f, 5}));
             c.draw_texture(A, {0, 0}, false);
         },
         {50, 40, 30, 25},
         true},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        draw([&](Canvas& c) { tc.draw(c, false); });
        const std::vector<SDL_Color> plain = frame();
        draw([&](Canvas& c) { tc.draw(c, true); });
        const std::vector<SDL_Color> mirrored = frame();
        int wrong = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Pixels outside the area are compared with themselves, which catches a mirrored
                // image that spills over its bounds.
                const bool inside = x >= tc.area.x && x < tc.area.x + tc.area.w && y >= tc.area.y &&
                                    y < tc.area.y + tc.area.h;
                int mx = x, my = y;
                // Reflects x within the area. In the first case this is 2 * 22 + 18 - 1 - x = 61 -
                // x, so column 22 pairs with 39, the last one.
                if (inside && tc.horizontal) mx = 2 * tc.area.x + tc.area.w - 1 - x;
                if (inside && !tc.horizontal) my = 2 * tc.area.y + tc.area.h - 1 - y;
                if (mx >= 64 || my >= 64) continue;  // its mirror pixel is off the target
                const SDL_Color a = plain[size_t(my * 64 + mx)], b = mirrored[size_t(y * 64 + x)];
                // Mirroring goes through another blend, which may round a unit apart.
                if ((std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1) &&
                    ++wrong <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << int(a.r) << "," << int(a.g) << ","
                                  << int(a.b) << " mirrored " << int(b.r) << "," << int(b.g) << ","
                                  << int(b.b);
            }
        EXPECT_EQ(wrong, 0);
    }
}

// Art stored enlarged and drawn at the matching density covers the same pixels, in the same
// colours, as the small art scaled up when drawn: wherever it stands, mirrored or tinted.
TEST_F(CanvasTest, EnlargedArtAtItsDensityLooksLikeScaledSmallArt) {
    const TextureKey small("assets/mosaic_alpha.png"), big("assets/mosaic_alpha_x3.png");
    struct Case {
        const char* name;
        // This goes into the transform and the texture is drawn at the origin, so fractions here
        // are in target pixels and are not multiplied by the scale of 3.
        Vec2 at;
        bool flip;
        Color tint;
    };
    const Case cases[] = {
        {"whole pixels", {20, 20}, false, colors::WHITE},
        {"between pixels", {20.3f, 31.7f}, false, colors::WHITE},
        {"flipped", {33.5f, 20.25f}, true, colors::WHITE},
        {"partly off", {60.2f, 2}, false, colors::WHITE},
        {"tinted and flashing", {30, 30}, true, {1.6f, 0.7f, 1, 0.8f}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Draws one of the two images at scale 3 and returns a copy of the frame. The small one
        // gives 6 * 3 = 18 pixels across at density 1; the large one gives 18 / 3 * 3 = 18 at
        // density 3.
        auto shown = [&](TextureKey key, float density) {
            draw([&](Canvas& c) {
                c.set_transform(Transform2D::make(tc.at, 0, {3, 3}));
                c.draw_texture(key, {0, 0}, true, tc.flip, tc.tint, std::nullopt, density);
            });
            return frame();
        };
        const std::vector<SDL_Color> want = shown(small, 1), got = shown(big, 3);
        int wrong = 0;
        for (size_t i = 0; i < want.size(); ++i)
            if ((std::abs(want[i].r - got[i].r) > 1 || std::abs(want[i].g - got[i].g) > 1 ||
                 std::abs(want[i].b - got[i].b) > 1) &&
                ++wrong <= 3)
                ADD_FAILURE() << "pixel " << i % 64 << "," << i / 64;
        EXPECT_EQ(wrong, 0);
    }
}

// An image with no see-through pixel is copied without blending: what it covers looks the same
// either way, and anything under it is gone; a translucent tint still blends it.
TEST_F(CanvasTest, OpaqueImagesCoverWhatIsUnder) {
    auto* canvas = off->canvas();
    // Asked before the first draw, so the answer must not depend on the image having been drawn
    // already.
    EXPECT_TRUE(canvas->is_opaque(TextureKey("assets/grey.png")));
    EXPECT_TRUE(canvas->is_opaque(TextureKey("assets/mosaic.png")));
    EXPECT_FALSE(canvas->is_opaque(TextureKey("assets/mosaic_alpha.png")));
    const float g = 128.0f / 255.0f;
    draw([&](Canvas& c) {
        c.draw_rect(Rect(0, 0, 64, 64), RED);
        c.draw_texture("assets/grey.png", {10, 10});
        // At half alpha the red beneath shows through: red becomes 0.5 + 0.502 * 0.5 = 0.751,
        // while green and blue get 0.251.
        c.draw_texture("assets/grey.png", {30, 10}, true, false, {1, 1, 1, 0.5f});
    });
    expect_pixel(10, 10, {g, g, g});
    expect_pixel(30, 10, {0.5f + g * 0.5f, g * 0.5f, g * 0.5f});
    // The images cover x 8 to 11 and 28 to 31, so the red between them must be untouched.
    expect_pixel(20, 10, RED);
}

TEST_F(CanvasTest, TintsDarkenAndOverBrightTintsBrighten) {
    struct Case {
        const char* name;
        Color tint;
        Color modulate;
        Color expected;
    };
    // Mid grey leaves room in both directions: a factor of 1.8 gives 0.904, while 2.0 passes 1 and
    // is expected to stop there.
    const float g = 128.0f / 255.0f;
    const Case cases[] = {
        {"plain", colors::WHITE, colors::WHITE, {g, g, g}},
        {"half alpha over black", {1, 1, 1, 0.5f}, colors::WHITE, {g * 0.5f, g * 0.5f, g * 0.5f}},
        {"darkened", {0.5f, 1, 1}, colors::WHITE, {g * 0.5f, g, g}},
        {"white flash", {1.8f, 1.8f, 1.8f}, colors::WHITE, {g * 1.8f, g * 1.8f, g * 1.8f}},
        {"red flash", {2.0f, 0.4f, 0.4f}, colors::WHITE, {1.0f, g * 0.4f, g * 0.4f}},
        {"flash through modulate", colors::WHITE, {1.8f, 1.8f, 1.8f}, {g * 1.8f, g * 1.8f, g * 1.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        draw([&](Canvas& cv) {
            // Multiplies into the modulate already in force instead of replacing it.
            cv.set_modulate(cv.modulate() * c.modulate);
            cv.draw_texture("assets/grey.png", {10, 10}, true, false, c.tint);
        });
        // The tolerance is twice the default here, since tints above 1 are compared as well.
        expect_pixel(10, 10, c.expected, 5.0f / 255.0f);
    }
}

TEST_F(CanvasTest, MissingImageIsReportedOnceAndDrawsNothing) {
    // Starts at a value that texture_size must overwrite, so the zero checked below has to come
    // from the call.
    Vec2 size{-1, -1};
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 3; ++frame)
        draw([&](Canvas& c) {
            c.draw_texture("assets/nope.png", {32, 32});
            c.draw_texture_rect("assets/nope.png", Rect(0, 0, 64, 64));
            size = c.texture_size("assets/nope.png");
        });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(size, Vec2(0, 0));
    EXPECT_NE(err.find("assets/nope.png"), std::string::npos) << err;
    // Three frames make nine requests by three different calls, and together they may write a
    // single line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    expect_pixel(32, 32, BLACK);

    Vec2 real;
    draw([&](Canvas& c) { real = c.texture_size("assets/halves.png"); });
    EXPECT_EQ(real, Vec2(8, 4));
}

TEST_F(CanvasTest, ShapesCoverWhatTheyShould) {
    const Color W = colors::WHITE;
    const TextureCase cases[] = {
        {"filled rect",
         [&](Canvas& c) { c.draw_rect(Rect(10, 10, 20, 10), W); },
         {{11, 11, W}, {28, 18, W}, {31, 15, BLACK}, {15, 21, BLACK}}},
        {"outlined rect",
         [&](Canvas& c) { c.draw_rect(Rect(10, 10, 40, 40), W, false, 2); },
         {{10, 30, W}, {30, 10, W}, {49, 30, W}, {30, 30, BLACK}, {6, 30, BLACK}}},
        {"circle",
         [&](Canvas& c) {
             // (32, 24) lies 8 from the centre and is inside. (40, 40) lies more than 11 away,
             // though a square of the same size would cover it.
             c.draw_circle({32, 32}, 10, W);
         },
         {{32, 32, W}, {32, 24, W}, {32, 44, BLACK}, {40, 40, BLACK}}},
        {"circle outline",
         [&](Canvas& c) {
             c.draw_circle_outline({32, 32}, 20, W, 3);
         },
         {{32, 12, W}, {52, 32, W}, {32, 32, BLACK}}},
        {"half arc below",
         [&](Canvas& c) {
             // Angles run from the right through the bottom, because y points down, so 0 to PI is
             // the lower half.
             c.draw_arc({32, 32}, 20, 0, PI, 16, W, 3);
         },
         {{32, 52, W}, {32, 12, BLACK}, {32, 32, BLACK}}},
        {"thick line",
         [&](Canvas& c) {
             // The band runs from 29.5 to 34.5. A pixel centre on the upper edge counts and one on
             // the lower edge does not, which gives rows 29 to 33.
             c.draw_line({0, 32}, {64, 32}, W, 5);
         },
         {{20, 29, W}, {20, 33, W}, {20, 28, BLACK}, {20, 34, BLACK}}},
        {"thin line survives downscaling",
         [&](Canvas& c) {
             // Scaled down, the line is a quarter of a pixel thick, from 31.875 to 32.125. No
             // pixel centre lies in that band, so it would vanish without a minimum width.
             c.set_transform(Transform2D::make({0, 0}, 0, {0.25f, 0.25f}));
             c.draw_line({0, 128}, {256, 128}, W, 1);
         },
         {{20, 31, W}}},
        {"polyline",
         [&](Canvas& c) {
             // (16, 40) lies between the two ends, so it is black only if the path is neither
             // closed nor filled.
             c.draw_polyline({{0, 10}, {32, 10}, {32, 60}}, W, 3);
         },
         {{16, 10, W}, {32, 40, W}, {16, 40, BLACK}}},
        {"rounded rect",
         [&](Canvas& c) { c.draw_rounded_rect(Rect(0, 0, 64, 64), 16, W); },
         {{1, 1, BLACK}, {62, 62, BLACK}, {32, 1, W}, {1, 32, W}, {32, 32, W}}},
        {"polygon fan",
         [&](Canvas& c) {
             // The slanted side is x + y = 60: (50, 5) is inside it and (50, 50) is not.
             c.draw_polygon({{0, 0}, {60, 0}, {0, 60}}, W);
         },
         {{5, 5, W}, {50, 5, W}, {50, 50, BLACK}}},
        {"triangles with vertex colours",
         [&](Canvas& c) {
             c.draw_triangles({{0, 0}, {64, 0}, {0, 64}}, {RED, RED, RED});
         },
         {{5, 5, RED}, {60, 60, BLACK}}},
        {"one colour fills all",
         [&](Canvas& c) {
             // A single colour serves all six vertices; the case above gives one for each vertex.
             c.draw_triangles({{0, 0}, {64, 0}, {0, 64}, {64, 0}, {64, 64}, {0, 64}}, {BLUE});
         },
         {{5, 5, BLUE}, {60, 60, BLUE}}},
        {"modulate tints shapes",
         [&](Canvas& c) {
             c.set_modulate(Color(1, 0, 0));
             c.draw_rect(Rect(0, 0, 64, 64), W);
         },
         {{32, 32, RED}}},
    };
    for (const TextureCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        draw(tc.draw);
        for (const PixelProbe& p : tc.probes) expect_pixel(p.x, p.y, p.color);
    }
}

TEST_F(CanvasTest, ClipLimitsDrawingAndAnEmptyClipDrawsNothing) {
    const Color W = colors::WHITE;
    draw([&](Canvas& c) {
        // The transform comes first so that it moves the clip too: 0 to 20 becomes 10 to 30 on the
        // target. The oversized rectangle then shows the clip's own edges.
        c.set_transform(Transform2D::make({10, 10}, 0, {1, 1}));
        c.set_clip(Rect(0, 0, 20, 20));
        c.draw_rect(Rect(-100, -100, 300, 300), W);
    });
    expect_pixel(15, 15, W);
    expect_pixel(29, 29, W);
    expect_pixel(5, 5, BLACK);
    expect_pixel(31, 15, BLACK);

    draw([&](Canvas& c) {
        // A clip of zero width must block everything, and not be taken for having no clip.
        c.set_clip(Rect(10, 10, 0, 20));
        c.draw_rect(Rect(0, 0, 64, 64), W);
        c.draw_texture("assets/grey.png", {12, 12});
        // Lifting the clip must work within the same frame.
        c.set_clip(std::nullopt);
        c.draw_rect(Rect(40, 40, 10, 10), W);
    });
    expect_pixel(12, 12, BLACK);
    expect_pixel(45, 45, W);
}

TEST_F(CanvasTest, ClipDoesNotLeakIntoTheNextFrame) {
    // Leaves the clip set at the end of the frame on purpose; the next frame must start without
    // it.
    draw([&](Canvas& c) { c.set_clip(Rect(0, 0, 1, 1)); });
    draw([&](Canvas& c) { c.draw_rect(Rect(0, 0, 64, 64), colors::WHITE); });
    expect_pixel(40, 40, colors::WHITE);
}

TEST_F(CanvasTest, SavesPngCreatingFolders) {
    draw([&](Canvas& c) { c.draw_rect(Rect(0, 0, 32, 64), RED); });
    // Neither of the two folders exists yet, so saving has to create both.
    const fs::path out = dir / "shots" / "deep" / "frame.png";
    ASSERT_TRUE(off->save_png(out));
    SDL_Surface* s = IMG_Load(out.c_str());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 64);
    EXPECT_EQ(s->h, 64);
    SDL_FreeSurface(s);
    // halves.png is a regular file, so no folder can be made at that path, and the failure must
    // come back as false.
    EXPECT_FALSE(off->save_png(dir / "halves.png" / "not-a-folder.png"));
}

}  // namespace
}  // namespace eh
