/*
 * Lets combat tests place targets and read back, from plain vectors, what an attack did: blows on
 * StrikeTarget, damage numbers on DamageHud, draw calls on RecordingCanvas. A test calls
 * start_quiet() first, which builds the playfield and sets `damage_hud`; the place functions then
 * add targets to the main node. Records pile up in call order until the test clears them.
 */
#pragma once
// A quiet playfield (no trees, no waves) with strikeable stand-ins and a HUD that records damage numbers.

#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/physics_nodes.h"
#include "game/damageable.h"
#include "game/layers.h"
#include "playfield_fixture.h"

namespace eh::game::testing {

struct Hit {
    double amount;
    Vec2 knockback;
};

// Sits where enemies and trees sit and remembers every blow.
class StrikeTarget : public StaticBody, public Damageable {
public:
    static constexpr float RADIUS = 12.0f;
    explicit StrikeTarget(std::string group, float radius = RADIUS)
        : StaticBody("StrikeTarget"), _group(std::move(group)) {
        // The layer is what lets a strike find the target; the empty mask names no layer for the
        // target itself to look at.
        set_collision_layer(LAYER_ENEMIES_AND_TREES);
        set_collision_mask(0);
        add_shape(CircleShape{radius});
    }
    void _ready() override {
        // An empty group name leaves the target in no group, so a test can offer a body that has
        // the layer but not the membership.
        if (!_group.empty()) add_to_group(_group);
    }
    void take_damage(double amount, Vec2 knockback_dir) override { hits.push_back({amount, knockback_dir}); }

    std::vector<Hit> hits;

private:
    std::string _group;
};

struct DamageNumber {
    Vec2 pos;
    int64_t value;
};

class DamageHud : public RecordingHud {
public:
    void spawn_damage_number(Vec2 pos, int64_t value) override { numbers.push_back({pos, value}); }
    size_t numbers_at(Vec2 pos) const {
        size_t n = 0;
        // Adds 1 for each number within 0.01 of `pos`; the margin absorbs float rounding in
        // computed positions.
        for (const auto& d : numbers) n += d.pos.distance_to(pos) < 0.01f;
        return n;
    }
    std::vector<DamageNumber> numbers;
};

struct LineCall {
    Vec2 a, b;
    Color color;
    float width;
};
struct CircleCall {
    Vec2 center;
    float radius;
    Color color;
};

class RecordingCanvas : public NullCanvas {
public:
    void draw_line(Vec2 a, Vec2 b, Color color, float width) override {
        lines.push_back({a, b, color, width});
    }
    void draw_circle(Vec2 center, float radius, Color color, int) override {
        circles.push_back({center, radius, color});
    }
    // `polygons` and `polygon_colors` run in parallel: the colour at an index belongs to the
    // points at the same index, so both must be pushed or cleared together.
    void draw_polygon(const std::vector<Vec2>& points, Color color) override {
        polygons.push_back(points);
        polygon_colors.push_back(color);
    }
    bool empty() const { return lines.empty() && circles.empty() && polygons.empty(); }

    std::vector<LineCall> lines;
    std::vector<CircleCall> circles;
    std::vector<std::vector<Vec2>> polygons;
    std::vector<Color> polygon_colors;
};

class CombatTest : public PlayfieldTest {
protected:
    // The playfield, one frame on, with nothing to strike in it and no enemies on the way.
    Main* start_quiet() {
        damage_hud = start_with<DamageHud>(QUIET);
        return main_node();
    }
    StrikeTarget* place_at(const char* group, Vec2 pos, float radius = StrikeTarget::RADIUS) {
        // The node tree takes ownership; the returned pointer is good for as long as the target
        // stays in the tree.
        auto* t = main_node()->add(std::make_unique<StrikeTarget>(group, radius));
        t->set_position(pos);
        return t;
    }
    // A stand-in placed relative to the player's centre.
    StrikeTarget* place(const char* group, Vec2 offset, float radius = StrikeTarget::RADIUS) {
        // Uses the player's position at the time of the call; the target does not follow later
        // moves.
        return place_at(group, player()->position() + offset, radius);
    }
    template <class T>
    std::vector<T*> children_of_type() const {
        std::vector<T*> out;
        // Looks at direct children and not deeper; types derived from T match too.
        for (auto& c : main_node()->children())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }

    DamageHud* damage_hud = nullptr;
};

inline void expect_near_vec(Vec2 got, Vec2 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

inline float angle_deg(Vec2 v) {
    return rad_to_deg(v.angle());
}

}  // namespace eh::game::testing
