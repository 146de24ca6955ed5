/*
 * Draws the visible floating texts of the world's group on a screen layer, carrying each from
 * world to screen itself.
 */
#include "game/hud/damage_number_layer.h"

#include "game/world/floating_text.h"

namespace eh::game {

DamageNumberLayer::DamageNumberLayer() : ScreenLayer("DamageNumbers") {
    set_layer_index(LAYER_INDEX);
}

void DamageNumberLayer::draw_layer(Canvas& canvas) {
    World* w = world();
    if (!w) return;
    Transform2D view = w->view_transform();
    for (Node* n : w->group(FloatingText::GROUP)) {
        auto* text = dynamic_cast<FloatingText*>(n);
        if (!text || !text->is_visible_in_tree()) continue;
        // The view applies last: world x 100 under a view shifted by -40 lands at 60.
        canvas.set_transform(view * text->global_transform());
        canvas.set_modulate(text->global_modulate());
        text->draw_number(canvas);
    }
}

}  // namespace eh::game
