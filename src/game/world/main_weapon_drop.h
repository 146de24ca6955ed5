#pragma once
// A main weapon or a skill gem lying where a boss or a rare enemy fell, until the player comes
// near or its time is up. Its creator hands it a ready record.

#include <variant>

#include "engine/node.h"
#include "game/rules/game_data.h"
#include "game/world/ground_time.h"

namespace eh {
class Sprite;
}

namespace eh::game {

class MainWeaponDrop : public Node2D {
public:
    // A gem goes to the gem bag, a weapon to the item bag: the record's type alone decides.
    using Item = std::variant<MainWeapon, Gem>;

    static constexpr double PICKUP_DELAY = 0.5;
    static constexpr double LIFETIME = 30.0;
    static constexpr const char* IMAGE = "assets/skill_gem.png";
    static constexpr float DARK_SCALE = 1.6f;
    static constexpr float GEM_SCALE = 1.3f;
    static constexpr Color PLAIN_TINT{1.0f, 1.0f, 1.0f, 0.9f};

    MainWeaponDrop();

    // Called by the creator before the drop enters the world.
    void setup(Item record) { item = std::move(record); }

    Item item;

    void _ready() override;
    void _process(double delta) override;

    bool is_gem() const { return std::holds_alternative<Gem>(item); }
    Sprite* sprite() const { return _sprite; }
    double pickup_delay() const { return _time.pickup_delay(); }
    double lifetime() const { return _time.lifetime(); }
    double seconds_left() const { return _time.seconds_left(); }

private:
    GroundTime _time{PICKUP_DELAY, LIFETIME};
    Sprite* _sprite = nullptr;
    // The full bag (or gem bag) was told of since the player stepped within reach.
    bool _refusal_told = false;
};

}  // namespace eh::game
