// The figures' art is stored enlarged and drawn at a matching density: on screen every figure
// must keep the size it had when its small frames were scaled up at draw time.

#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "fixtures/playfield_fixture.h"
#include "game/world/enemy.h"
#include "game/world/npc_merchant.h"
#include "game/world/player.h"
#include "platform/offscreen.h"
#include "platform/sdl_canvas.h"

namespace eh::game::testing {
namespace {

class FigureSizeTest : public PlayfieldTest {};

TEST_F(FigureSizeTest, EveryFigureKeepsItsOnScreenSize) {
    world.assets().set_root(EH_TEST_ASSET_DIR);
    Main* main = start_playfield(options(QUIET), 1);
    auto enemy = [&](bool boss, bool ranged, bool rare) {
        auto e = std::make_unique<Enemy>();
        e->setup(1.0, boss, ranged, rare);
        return main->add(std::move(e))->sprite();
    };
    auto* merchant = world.first<NpcMerchant>("merchant");
    ASSERT_TRUE(merchant);
    struct Figure {
        const char* name;
        AnimatedSprite* sprite;
        float on_screen;  // pixels: the small frame times the scale it is shown at
        bool unscaled;    // copied pixel for pixel
    };
    const Figure figures[] = {
        {"soldier", enemy(false, false, false), 32 * Enemy::SPRITE_SCALE, true},
        {"caster", enemy(false, true, false), 32 * Enemy::SPRITE_SCALE, true},
        {"elite", enemy(false, false, true), 32 * Enemy::RARE_SPRITE_SCALE, false},
        {"boss", enemy(true, false, false), 48 * Enemy::BOSS_SPRITE_SCALE * Enemy::BOSS_BODY_SCALE, true},
        {"player", player()->sprite(), 32 * Player::SPRITE_SCALE, true},
        {"merchant", merchant->sprite(), 32 * NpcMerchant::SPRITE_SCALE, true},
    };
    frames(1);

    OffscreenRenderer off(world.assets(), 64, 64);
    ASSERT_TRUE(off.ok());
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.name);
        const Vec2 image = off.canvas()->texture_size(f.sprite->current_key());
        ASSERT_GT(image.x, 0) << f.sprite->current_texture();
        const float scale = f.sprite->global_transform().get_scale().x;
        const Vec2 shown = image / f.sprite->texture_density() * scale;
        EXPECT_FLOAT_EQ(shown.x, f.on_screen);
        EXPECT_FLOAT_EQ(shown.y, f.on_screen);
        EXPECT_EQ(shown.x == image.x, f.unscaled) << "stored " << image.x << ", shown " << shown.x;
    }
}

}  // namespace
}  // namespace eh::game::testing
