// One physics step of a crowd at constant density: the map grows with the body count, so the cost per body
// should stay flat from a hundred bodies to ten thousand.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/physics_space.h"

namespace {

using eh::BodyId;
using eh::BodyKind;
using eh::Vec2;

constexpr uint32_t OBSTACLE_LAYER = 1;
constexpr uint32_t CROWD_LAYER = 2;
constexpr float STEP = 1.0f / 60.0f;

struct Crowd {
    eh::PhysicsSpace space;
    std::mt19937 rng{12345};
    Vec2 map;
    std::vector<BodyId> movers;
    std::vector<Vec2> targets;
    std::vector<float> speeds;
    std::vector<int> retarget_in;  // steps; a mover stuck behind an obstacle gives up after a while
    std::vector<BodyId> areas;     // each follows one mover, as the player's reach and fireballs do

    explicit Crowd(int n) {
        float k = std::sqrt(float(n) / 100.0f);
        map = {2400 * k, 1350 * k};
        std::uniform_real_distribution<float> size(15, 40), speed(100, 300);
        for (int i = 0; i < n / 10; ++i) {
            BodyId id = space.add_body(BodyKind::Static, OBSTACLE_LAYER, 0);
            if (i % 2) {
                space.add_shape(id, {eh::CircleShape{size(rng)}, {}});
            } else {
                space.add_shape(id, {eh::RectShape{{size(rng), size(rng)}}, {}});
            }
            space.set_transform(id, random_point());
        }
        for (int i = 0; i < n; ++i) {
            BodyId id = space.add_body(BodyKind::Moving, CROWD_LAYER, OBSTACLE_LAYER | CROWD_LAYER);
            space.add_shape(id, {eh::CircleShape{14}, {}});
            space.set_transform(id, random_point());
            movers.push_back(id);
            targets.push_back(target_near(space.position(id)));
            speeds.push_back(speed(rng));
            retarget_in.push_back(patience());
        }
        for (int i = 0; i < n / 10; ++i) {
            BodyId id = space.add_body(BodyKind::Area, 0, CROWD_LAYER);
            space.add_shape(id, {eh::CircleShape{70}, {}});
            areas.push_back(id);
        }
        // Past the starting overlaps and the first round of targets, so every count is timed in the same
        // phase.
        for (int i = 0; i < 360; ++i) step();
    }

    int patience() { return std::uniform_int_distribution<int>(120, 300)(rng); }

    Vec2 random_point() {
        std::uniform_real_distribution<float> x(0, map.x), y(0, map.y);
        return {x(rng), y(rng)};
    }

    // Targets stay near the mover, so that trips look alike whatever the size of the map.
    Vec2 target_near(Vec2 p) {
        std::uniform_real_distribution<float> d(-600, 600);
        return {std::clamp(p.x + d(rng), 0.0f, map.x), std::clamp(p.y + d(rng), 0.0f, map.y)};
    }

    size_t step() {
        for (size_t i = 0; i < movers.size(); ++i) {
            Vec2 to = targets[i] - space.position(movers[i]);
            if (to.length_squared() < 30 * 30 || --retarget_in[i] <= 0) {
                targets[i] = target_near(space.position(movers[i]));
                retarget_in[i] = patience();
                to = targets[i] - space.position(movers[i]);
            }
            space.move_and_slide(movers[i], to.normalized() * (speeds[i] * STEP));
        }
        for (size_t i = 0; i < areas.size(); ++i)
            space.set_transform(areas[i], space.position(movers[i * 10]));
        return space.update_areas().size();
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Crowd crowd(n);
    size_t events = 0;
    for (auto _ : state) events += crowd.step();
    benchmark::DoNotOptimize(events);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["enters_per_step"] =
        benchmark::Counter(static_cast<double>(events) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
