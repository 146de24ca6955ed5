/*
 * Picks and carries out the player's automatic attack and draws the melee swing. Player::_process
 * calls _try_attack once the cooldown is at zero and the character has health; a "throw" effect
 * comes first, then a bow, then melee. Each attack restarts _attack_timer and leaves its direction
 * in _last_aim_dir, which the projectiles and the swing drawing read afterwards. With no target
 * the timer stays at zero, so the search runs again next frame. Weapon effects are worked out
 * afresh from the equipped weapon at each query.
 */
#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/world.h"
#include "game/world/club_throw.h"
#include "game/world/hud_port.h"
#include "game/world/main_arrow.h"
#include "game/world/player.h"

namespace eh::game {

namespace {

constexpr double SWING_FLASH_TIME = 0.15;
constexpr float SWING_STICK_INNER = 8.0f;
constexpr int SWING_ARC_STEPS = 24;
constexpr int SWING_TRAIL_STICKS = 5;
constexpr Color SWING_SECTOR_COLOR{0.4f, 0.65f, 1.0f, 0.06f};
constexpr Color SWING_TRAIL_COLOR{0.5f, 0.75f, 1.0f};
constexpr Color SWING_STICK_COLOR{0.8f, 0.95f, 1.0f, 0.9f};
constexpr Color SWING_TIP_COLOR{1.0f, 1.0f, 1.0f, 0.9f};
constexpr float THROW_OFFSET = 10.0f;
// Float noise of normalised directions must not push a body lying on the sector's edge out of it.
constexpr double SECTOR_EPSILON = 1e-6;

double centre_distance(Vec2 a, Vec2 b) {
    double dx = double(b.x) - double(a.x), dy = double(b.y) - double(a.y);
    return std::sqrt(dx * dx + dy * dy);
}

// Unsigned angle between two directions, in radians.
double angle_between(Vec2 a, Vec2 b) {
    // Taking atan2 of cross and dot needs no unit vectors and stays accurate near 0 and 180
    // degrees. For (1, 0) and (0, 1) the cross is 1 and the dot 0, giving a quarter turn.
    double cross = double(a.x) * b.y - double(a.y) * b.x;
    double dot = double(a.x) * b.x + double(a.y) * b.y;
    return std::abs(std::atan2(cross, dot));
}

}  // namespace

std::vector<std::string> Player::_effective_effects() {
    if (!_status.equipped_main()) return {};
    _status._ensure_sockets();
    return effective_effects(*_status.equipped_main());
}

int64_t Player::_sum_effect(int64_t WeaponBase::*field) {
    // An empty list also covers having no weapon, which is what makes the dereference below valid.
    if (_effective_effects().empty()) return 0;  // pads the sockets of a dark weapon in hand
    int64_t total = 0;
    for (const WeaponBase& b : effective_bases(*_status.equipped_main())) total += b.*field;
    return total;
}

bool Player::_has_effect(std::string_view id) {
    std::vector<std::string> ids = _effective_effects();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The groups are ranked, not pooled: a later group is searched only when the earlier ones hold no
// target in range. With enemies listed before trees, an enemy 600 away is chosen over a tree 10
// away.
Node2D* Player::_ordered_nearest_target(std::initializer_list<const char*> groups, double range) const {
    if (!world()) return nullptr;
    Vec2 from = global_position();
    for (const char* g : groups) {
        Node2D* best = nullptr;
        // Starting at the full range makes one comparison serve as both the range limit and the
        // search for the nearest.
        double best_dist = range;
        for (Node* n : world()->group(g)) {
            Node2D* body = n->as_node2d();
            if (!body) continue;
            double d = centre_distance(from, body->global_position());
            // `<=`: the boundary counts, and a later member wins a tie. The type check, dear on a
            // class with several bases, waits until a member would win.
            if (d <= best_dist && dynamic_cast<Damageable*>(n)) {
                best_dist = d;
                best = body;
            }
        }
        if (best) return best;
    }
    return nullptr;
}

void Player::_try_attack() {
    if (_has_effect("throw")) {
        if (Node2D* target = _ordered_nearest_target({"enemies", "trees"}, THROW_RANGE)) _throw_club(target);
        // A throwing weapon returns even without a target, so it never falls back to the bow or
        // melee; the bow below does the same.
        return;
    }
    if (_status.equipped_main() && _status.equipped_main()->kind == "bow") {
        if (Node2D* target = _ordered_nearest_target({"enemies", "trees"}, BOW_SEARCH_RANGE))
            _shoot_volley(target);
        return;
    }
    // One damageable body in the area is enough to start a strike; _melee_strike gathers the whole
    // list itself.
    for (CollisionObject* body : _attack_area->overlapping_bodies()) {
        if (dynamic_cast<Damageable*>(body)) {
            _melee_strike();
            return;
        }
    }
}

void Player::_melee_strike() {
    _attack_timer = _status.attack_cooldown();
    _last_attack_melee = true;
    _swing_flash = SWING_FLASH_TIME;

    Vec2 centre = global_position();
    std::vector<CollisionObject*> bodies;
    for (CollisionObject* body : _attack_area->overlapping_bodies())
        if (dynamic_cast<Damageable*>(body)) bodies.push_back(body);
    CollisionObject* nearest = nullptr;
    double nearest_dist = 0;
    for (CollisionObject* body : bodies) {
        double d = centre_distance(centre, body->global_position());
        // Strictly less, so the first of equally near bodies is kept, unlike in
        // _ordered_nearest_target.
        if (!nearest || d < nearest_dist) {
            nearest = body;
            nearest_dist = d;
        }
    }
    if (!nearest) return;

    // The sector is centred on the nearest body, so this must be set before the angle tests below
    // and before the swing is drawn.
    _last_aim_dir = (nearest->global_position() - centre).normalized();
    _sprite->play("attack");

    bool sweep = _has_effect("sweep");
    double half_sector = deg_to_rad(float(ATTACK_SECTOR_ANGLE)) / 2.0 + SECTOR_EPSILON;
    // One blow is the base: extra hits adding up to 2 mean three blows on each body struck, each
    // with its own damage number.
    int64_t hits = 1 + _sum_effect(&WeaponBase::extra_hits);
    for (CollisionObject* body : bodies) {
        Vec2 dir = (body->global_position() - centre).normalized();
        // The nearest body is struck whatever the angle test says. With "sweep" the test is
        // dropped for all, and the strike reaches everything damageable in the attack area.
        if (!sweep && body != nearest && angle_between(_last_aim_dir, dir) > half_sector) continue;
        // Needs no null check, since only bodies that passed this cast were put in the list.
        auto* target = dynamic_cast<Damageable*>(body);
        for (int64_t i = 0; i < hits; ++i) {
            target->take_damage(double(_status.attack_damage()), dir);
            if (HudPort* h = hud()) h->spawn_damage_number(body->global_position(), _status.attack_damage());
        }
    }
}

// Must run before any projectile is made, as the callers build their directions from the
// _last_aim_dir set here. Clearing _last_attack_melee also keeps _draw from showing an earlier
// swing that is still fading.
void Player::_begin_ranged_attack(Node2D* target) {
    _attack_timer = _status.attack_cooldown();
    _last_attack_melee = false;
    _last_aim_dir = (target->global_position() - global_position()).normalized();
    _sprite->play("attack");
}

void Player::_shoot_volley(Node2D* target) {
    _begin_ranged_attack(target);
    Vec2 centre = global_position();
    Node* playfield = parent();
    if (!playfield) return;
    double explode = _has_effect("explode") ? EXPLOSION_RADIUS : 0.0;
    int64_t split = _sum_effect(&WeaponBase::split);
    int64_t pierce = _sum_effect(&WeaponBase::pierce_targets);
    // Bonus arrows come on top of the one always shot: a sum of 2 gives three, each with full
    // damage and the same blast, split and pierce.
    int64_t n = 1 + _sum_effect(&WeaponBase::arrows);
    for (int64_t i = 0; i < n; ++i) {
        Vec2 dir = _last_aim_dir.rotated(deg_to_rad(float(volley_angle_deg(i, n))));
        auto* arrow = playfield->add(std::make_unique<MainArrow>());
        arrow->setup(centre, dir, _status.attack_damage(), explode, split, pierce);
    }
}

void Player::_throw_club(Node2D* target) {
    _begin_ranged_attack(target);
    Vec2 centre = global_position();
    Node* playfield = parent();
    if (!playfield) return;
    auto* club = playfield->add(std::make_unique<ClubThrow>());
    // Starts the club a little ahead of the player's centre, along the aim.
    club->setup(centre + _last_aim_dir * THROW_OFFSET, _last_aim_dir, _status.attack_damage(), THROW_RANGE);
}

void Player::_draw(Canvas& canvas) {
    if (_swing_flash > 0 && _last_attack_melee) _draw_swing(canvas);
}

void Player::_draw_swing(Canvas& canvas) {
    // Turns the falling timer into progress from 0 to 1: with 0.075 of the 0.15 seconds left, t is
    // 0.5 and the stick points straight along the aim.
    float t = std::clamp(float(1.0 - _swing_flash / SWING_FLASH_TIME), 0.0f, 1.0f);
    float half = deg_to_rad(float(ATTACK_SECTOR_ANGLE) / 2.0f);
    float start = _last_aim_dir.angle() - half;
    float end = _last_aim_dir.angle() + half;
    float current = start + (end - start) * t;
    float reach = float(_status.attack_range());

    // At the very start the swept sector has no area, so there is no polygon to draw.
    if (current != start) {
        std::vector<Vec2> sector{Vec2{}};
        for (int i = 0; i <= SWING_ARC_STEPS; ++i)
            sector.push_back(Vec2::from_angle(start + (current - start) * float(i) / SWING_ARC_STEPS) *
                             reach);
        canvas.draw_polygon(sector, SWING_SECTOR_COLOR);
    }
    for (int i = 0; i < SWING_TRAIL_STICKS; ++i) {
        // Places five sticks at 1/6 to 5/6 of the angle swept so far. Their alpha grows with f,
        // from about 0.06 to 0.29, so the trail fades away behind the leading stick.
        float f = float(i + 1) / float(SWING_TRAIL_STICKS + 1);
        Vec2 dir = Vec2::from_angle(start + (current - start) * f);
        canvas.draw_line(dir * SWING_STICK_INNER, dir * reach, SWING_TRAIL_COLOR.with_alpha(0.35f * f), 9.0f);
    }
    Vec2 dir = Vec2::from_angle(current);
    canvas.draw_line(dir * SWING_STICK_INNER, dir * reach, SWING_STICK_COLOR, 12.0f);
    canvas.draw_circle(dir * reach, 6.0f, SWING_TIP_COLOR);
}

}  // namespace eh::game
