#pragma once
// The merchant figure beside the camp; only an animation of its own.

#include "engine/sprite.h"

namespace eh::game {

class NpcMerchant : public Node2D {
public:
    static constexpr float SPRITE_SCALE = 2.0f;
    NpcMerchant();
    void _ready() override;
    AnimatedSprite* sprite() const { return _sprite; }

private:
    AnimatedSprite* _sprite = nullptr;
};

}  // namespace eh::game
