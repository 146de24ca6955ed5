/*
 * Draws a faint disc of the current radius, then its stronger outline over it.
 */
#include "game/world/build_ring.h"

#include "engine/canvas.h"

namespace eh::game {

void BuildRing::_draw(Canvas& canvas) {
    canvas.draw_circle({0, 0}, radius, FILL, OUTLINE_SEGMENTS);
    canvas.draw_circle_outline({0, 0}, radius, OUTLINE, OUTLINE_WIDTH, OUTLINE_SEGMENTS);
}

}  // namespace eh::game
