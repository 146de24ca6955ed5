/*
 * Checks text measuring and drawing with a real Chinese font, from finding the font file up to
 * pixels on an SDL surface. The measuring tests compare a font library's answers with its own line
 * metrics or, where no font could be loaded, with those of the plain TextMeasurer. The rendering
 * tests draw through a software renderer into a small surface in memory, so they need no window.
 * They look at the line cache directly, or present the frame and count the pixels near a given
 * colour.
 */
#include "platform/text.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/world.h"
#include "platform/sdl_canvas.h"

namespace eh {
namespace {

// The machine's Chinese font; these tests need fonts-wqy-microhei.
std::shared_ptr<FontLibrary> cjk_fonts() {
    // Built on the first call and then shared, so the font is looked up once for the tests that
    // use it.
    static std::shared_ptr<FontLibrary> lib = std::make_shared<FontLibrary>(find_cjk_font());
    return lib;
}

TEST(FindCjkFont, PrefersTheProportionalMicroHei) {
    auto f = find_cjk_font();
    // Stops the test when no font is found, since the lines below dereference f.
    ASSERT_TRUE(f) << "install fonts-wqy-microhei";
    EXPECT_EQ(f->path.filename(), "wqy-microhei.ttc");
    EXPECT_EQ(f->index, 0);  // face 1 is the monospaced one
}

TEST(FontLibrary, MeasuresLinesWithRealMetrics) {
    auto lib = cjk_fonts();
    ASSERT_TRUE(lib->available());
    const int h = lib->line_height(20), skip = lib->line_skip(20);
    ASSERT_GT(h, 0);
    ASSERT_GT(skip, 0);

    const Vec2 one = lib->measure("营地", 20);
    // Two glyphs at size 20 give 2 * 20 = 40; the slack of 4 allows for the font's real advances.
    EXPECT_NEAR(one.x, 40.0f, 4.0f);  // CJK glyphs are about one em wide
    EXPECT_EQ(one.y, float(h));

    const Vec2 two = lib->measure("营地\n营地营地", 20);
    // The widest line sets the width. Height is one skip for each line but the last plus one line
    // height, so two lines give skip + h, not 2 * h.
    EXPECT_EQ(two.x, lib->measure("营地营地", 20).x);
    EXPECT_EQ(two.y, float(skip + h));

    // Empty text still takes the height of a line, and a trailing newline opens a second, empty
    // one.
    EXPECT_EQ(lib->measure("", 20), Vec2(0, float(h)));
    EXPECT_EQ(lib->measure("a\n", 20).y, float(skip + h));
    EXPECT_GT(lib->measure("营地 100/100", 40).x, lib->measure("营地 100/100", 20).x * 1.8f);
    // Cached answers are the same answers.
    EXPECT_EQ(lib->measure("营地\n营地营地", 20), two);
}

TEST(FontLibrary, WithoutAFontEverythingFallsBack) {
    testing::internal::CaptureStderr();
    FontLibrary missing(FontFile{"/nonexistent/font.ttf", 0});
    FontLibrary none(std::nullopt);
    testing::internal::GetCapturedStderr();
    // A path that cannot be opened and no font at all must behave alike: no font handle, and the
    // base class's sizes.
    for (FontLibrary* lib : {&missing, &none}) {
        EXPECT_FALSE(lib->available());
        EXPECT_EQ(lib->font(20), nullptr);
        EXPECT_EQ(lib->measure("第 1 关开始", 20), TextMeasurer{}.measure("第 1 关开始", 20));
    }
}

TEST(FontLibrary, BadEnvironmentFontIsReportedAndTheSystemFontUsed) {
    // The bad path has to be set while the library is constructed, and is removed before the
    // checks so that later tests in this process do not see it.
    setenv("EMBERHOLD_FONT", "/nonexistent/chosen.ttf", 1);
    testing::internal::CaptureStderr();
    FontLibrary lib;
    const std::string err = testing::internal::GetCapturedStderr();
    unsetenv("EMBERHOLD_FONT");
    EXPECT_TRUE(lib.available());
    EXPECT_NE(err.find("/nonexistent/chosen.ttf"), std::string::npos) << err;
    // One newline means the problem was reported on a single line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(TtfTextMeasurer, AgreesWithTheLibrary) {
    auto lib = cjk_fonts();
    TtfTextMeasurer m(lib);
    EXPECT_EQ(m.measure("第 1 关开始", 18), lib->measure("第 1 关开始", 18));
    TtfTextMeasurer fallback(nullptr);
    EXPECT_EQ(fallback.measure("abc", 18), TextMeasurer{}.measure("abc", 18));
}

// Gives each test a fresh 200 by 60 surface and a renderer drawing into it, so pixels can be read
// straight from memory.
class TextRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 60, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_TRUE(surface);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(renderer);
    }
    void TearDown() override {
        // The renderer goes first because it draws into the surface.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Pixels of the frame whose colour is near `c`.
    int count_near(Color c) {
        // SDL may still hold drawing commands in a batch; presenting carries them out before the
        // pixels are read.
        SDL_RenderPresent(renderer);
        int n = 0;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) {
                Uint8 r, g, b, a;
                // The pitch is in bytes and a pixel takes four, so pitch / 4 is the step from row
                // to row in pixels.
                SDL_GetRGBA(static_cast<Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x],
                            surface->format, &r, &g, &b, &a);
                // Colour parts run from 0 to 1 and are scaled to 255, so 1.0 matches 248 to 255.
                // Alpha is not compared.
                if (std::abs(r - c.r * 255) < 8 && std::abs(g - c.g * 255) < 8 && std::abs(b - c.b * 255) < 8)
                    ++n;
            }
        return n;
    }
    void clear() {
        // Dark blue is far from the white, yellow and red being counted, so bare background does
        // not match.
        SDL_SetRenderDrawColor(renderer, 0, 0, 64, 255);
        SDL_RenderClear(renderer);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    AssetLocator assets;
};

TEST_F(TextRenderTest, CacheStaysBoundedAndKeepsRecentLines) {
    TextRenderer text(renderer, cjk_fonts());
    ASSERT_TRUE(text.line("常用", 16, 0));
    // Each round adds a new line and then asks for the first one again, which keeps that one
    // recently used. Once the cache is full, the untouched lines such as number 0 must be dropped
    // instead of it.
    for (size_t i = 0; i < TextRenderer::MAX_LINES + 200; ++i) {
        ASSERT_TRUE(text.line("伤害 " + std::to_string(i), 16, 0));
        ASSERT_TRUE(text.line("常用", 16, 0));
        ASSERT_LE(text.cached_lines(), TextRenderer::MAX_LINES);
    }
    EXPECT_TRUE(text.contains("常用", 16, 0));
    EXPECT_FALSE(text.contains("伤害 0", 16, 0));
    EXPECT_EQ(text.line("", 16, 0), nullptr);

    const TextLine* outlined = text.line("常用", 16, 2);
    ASSERT_TRUE(outlined);
    ASSERT_TRUE(outlined->outline);
    // An outline of 2 pixels widens the line on both sides, hence 2 * 2 = 4.
    EXPECT_EQ(outlined->outline_w, outlined->fill_w + 4);
    EXPECT_EQ(outlined->outline_px, 2);
}

TEST_F(TextRenderTest, OutlineIsDrawnUnderTheFill) {
    SdlCanvas canvas(renderer, assets, cjk_fonts());
    clear();
    canvas.begin_frame();
    canvas.draw_text("营地 100", {10, 10}, TextStyle{32, Color(1, 1, 0), 3, Color(1, 0, 0)});
    // An outline drawn over the fill would cover much of the yellow, so both colours must show a
    // fair number of pixels.
    const int yellow = count_near(Color(1, 1, 0));
    const int red = count_near(Color(1, 0, 0));
    EXPECT_GT(yellow, 100);
    EXPECT_GT(red, 100);
}

TEST_F(TextRenderTest, NoFontDrawsNothingButStillMeasures) {
    auto none = std::make_shared<FontLibrary>(std::nullopt);
    SdlCanvas canvas(renderer, assets, none);
    clear();
    canvas.begin_frame();
    canvas.draw_text("营地 100", {10, 10}, TextStyle{32});
    EXPECT_EQ(count_near(colors::WHITE), 0);
    EXPECT_EQ(canvas.measure_text("营地 100", 32), TextMeasurer{}.measure("营地 100", 32));
}

}  // namespace
}  // namespace eh
