#pragma once
// The status display. Its widgets and panels come with their own units; this is the seam the
// playfield and the player call into, found through the group "hud".

#include <cstdint>

#include "engine/world.h"

namespace eh::game {

class Hud : public ScreenLayer {
public:
    Hud();
    void _ready() override;

    virtual void update_stats(int64_t hp, int64_t max_hp, int64_t attack);
    virtual void update_progression(int64_t lv, int64_t exp_value, int64_t exp_to_next, int64_t tp);
    virtual void update_resources(int64_t gold, int64_t wood);
    virtual void update_level_wave(int64_t level, int64_t wave, bool is_boss);
    virtual void _toggle_inventory();
};

}  // namespace eh::game
