// Drawing on the software renderer, the one every machine has: whole frames of the steady fight,
// and a thousand small sprites through the scene against the same sprites copied by hand.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "engine/sprite.h"
#include "engine/world.h"
#include "fight.h"
#include "platform/offscreen.h"
#include "platform/paths.h"
#include "platform/sdl_canvas.h"
#include "platform/text.h"

namespace {

using namespace eh;
using bench::build_fight;
using bench::CYCLE_FRAMES;

constexpr int WIDTH = int(World::SCREEN_SIZE.x);
constexpr int HEIGHT = int(World::SCREEN_SIZE.y);
// A 32 x 32 image of the game that is drawn as it is.
constexpr const char* SMALL_IMAGE = "assets/treasure.png";
constexpr int SMALL_SIZE = 32;

// A world that finds the generated art and measures text as the game does.
void prepare(World& world) {
    world.assets().set_root(find_asset_root());
    world.set_text_measurer(std::make_shared<TtfTextMeasurer>());
}

// Each iteration steps one frame of the fight and draws it; the fight is rebuilt every
// CYCLE_FRAMES frames, so every run measures the same stretch of the same scene.
void BM_DrawFrame(benchmark::State& state) {
    const int enemy_count = int(state.range(0));
    World world;
    prepare(world);
    OffscreenRenderer target(world.assets(), WIDTH, HEIGHT);
    if (!target.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    int in_cycle = CYCLE_FRAMES;
    size_t lines_rendered = 0;
    const SdlCanvas::Calls calls_before = target.canvas()->calls();
    int64_t frames = 0;
    for (auto _ : state) {
        if (in_cycle == CYCLE_FRAMES) {
            state.PauseTiming();
            build_fight(world, enemy_count);
            // The first frame of a fight renders its text; after that only what changes.
            target.render(world);
            ++frames;
            in_cycle = 0;
            state.ResumeTiming();
        }
        const size_t lines_before = target.canvas()->text().rendered_lines();
        world.step(World::PHYSICS_DT);
        target.render(world);
        lines_rendered += target.canvas()->text().rendered_lines() - lines_before;
        ++in_cycle;
        ++frames;
    }
    // Text lines rasterised afresh per measured frame: only numbers that change should cost any.
    state.counters["new_lines"] =
        benchmark::Counter(double(lines_rendered), benchmark::Counter::kAvgIterations);
    // Draw calls per frame drawn (the untimed first frame of each fight included), by kind.
    const SdlCanvas::Calls& calls = target.canvas()->calls();
    const double drawn = double(std::max<int64_t>(frames, 1));
    state.counters["copies"] = double(calls.copies - calls_before.copies) / drawn;
    state.counters["triangle_batches"] =
        double(calls.triangle_batches - calls_before.triangle_batches) / drawn;
    state.counters["enemies"] = double(world.group_count("enemies"));
}
BENCHMARK(BM_DrawFrame)->Arg(40)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond);

// Integer places on screen for the small sprites, the same on every run.
std::vector<SDL_Point> sprite_places(int count) {
    std::mt19937 rng(4242);
    std::uniform_int_distribution<int> x(SMALL_SIZE / 2, WIDTH - SMALL_SIZE / 2);
    std::uniform_int_distribution<int> y(SMALL_SIZE / 2, HEIGHT - SMALL_SIZE / 2);
    std::vector<SDL_Point> out(static_cast<size_t>(count));
    for (SDL_Point& p : out) p = {x(rng), y(rng)};
    return out;
}

void clear(SDL_Renderer* r) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderClear(r);
}

void BM_SceneSprites(benchmark::State& state) {
    World world;
    prepare(world);
    Node* root = world.set_root(std::make_unique<Node>());
    for (SDL_Point p : sprite_places(int(state.range(0)))) {
        auto* s = root->make_child<Sprite>(SMALL_IMAGE);
        s->set_position({float(p.x), float(p.y)});
    }
    OffscreenRenderer target(world.assets(), WIDTH, HEIGHT);
    if (!target.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    SdlCanvas& canvas = *target.canvas();
    for (auto _ : state) {
        clear(canvas.renderer());
        canvas.begin_frame();
        world.draw(canvas);
        SDL_RenderPresent(canvas.renderer());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneSprites)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The floor: the same image at the same places, copied straight with SDL.
void BM_RawSprites(benchmark::State& state) {
    World world;
    prepare(world);
    OffscreenRenderer target(world.assets(), WIDTH, HEIGHT);
    if (!target.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    SDL_Renderer* renderer = target.canvas()->renderer();
    SDL_Surface* surface = IMG_Load(world.assets().resolve(SMALL_IMAGE).c_str());
    if (!surface) {
        state.SkipWithError("image missing");
        return;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Rect> rects;
    for (SDL_Point p : sprite_places(int(state.range(0))))
        rects.push_back({p.x - SMALL_SIZE / 2, p.y - SMALL_SIZE / 2, SMALL_SIZE, SMALL_SIZE});
    for (auto _ : state) {
        clear(renderer);
        for (const SDL_Rect& r : rects) SDL_RenderCopy(renderer, texture, nullptr, &r);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(texture);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RawSprites)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
