/*
 * Makes the marked buttons, works out where a pair of them stands around an object, and recognises
 * the press that places or picks. build_button_offsets does the placing purely in screen space,
 * from the object's screen position and the rectangles to keep clear of. place_mode_buttons feeds
 * it and turns the resulting offsets into button positions. Those positions are set once per call,
 * so they hold only until the object or the view moves.
 */
#include "game/playfield/mode_buttons.h"

#include <algorithm>
#include <memory>

#include "engine/world.h"
#include "game/playfield/main.h"

namespace eh::game {

void MarkButton::draw_mark(Canvas& canvas, Vec2 c, float k, Mark mark, float stroke) {
    if (mark == Mark::Check) {
        // Y grows downward, so the middle point is the low one: with k = 10 the stroke runs from
        // (-10, 0) down to (-3, 7.5) and up to (10, -8).
        canvas.draw_polyline({c + Vec2{-k, 0}, c + Vec2{-k * 0.3f, k * 0.75f}, c + Vec2{k, -k * 0.8f}},
                             CHECK_COLOR, stroke);
    } else {
        canvas.draw_line(c + Vec2{-k, -k}, c + Vec2{k, k}, CROSS_COLOR, stroke);
        canvas.draw_line(c + Vec2{-k, k}, c + Vec2{k, -k}, CROSS_COLOR, stroke);
    }
}

Button* build_button(UILayer& layer, const char* name, const char* text, MarkButton::Mark mark,
                     std::function<void()> fn) {
    auto b = std::make_unique<MarkButton>(text, mark);
    b->set_name(name);
    b->set_font_size(Main::BUILD_BUTTON_FONT);
    // MarkButton reports an empty content minimum, so its size has to come from here.
    // build_button_offsets tests for room with the same constant.
    b->set_custom_minimum_size(Main::BUILD_BUTTON_SIZE);
    b->set_size(Main::BUILD_BUTTON_SIZE);
    b->on_pressed = std::move(fn);
    // The layer takes ownership; the returned pointer is for reaching the button, not for deleting
    // it.
    return layer.add(std::move(b));
}

void place_mode_buttons(const World& world, Vec2 at, const std::vector<Rect>& keep_off, Button* cancel,
                        Button* confirm) {
    // The offsets are worked out for the pair even when one button is null, so a lone button
    // stands where it would beside the other.
    const ButtonOffsets o = build_button_offsets(world.world_to_screen(at), keep_off);
    // The view has no scale: an offset on screen is the same offset in the world.
    if (cancel) cancel->set_position(world.world_to_screen(at + o.cancel));
    if (confirm) confirm->set_position(world.world_to_screen(at + o.confirm));
}

ButtonOffsets build_button_offsets(Vec2 at, const std::vector<Rect>& keep_off) {
    const Vec2 size = Main::BUILD_BUTTON_SIZE;
    const float gap = Main::BUILD_BUTTON_CLEARANCE;
    const Vec2 usual_cancel = Main::BUILD_CANCEL_OFFSET, usual_confirm = Main::BUILD_CONFIRM_OFFSET;
    // The hand that keeps its button takes the other one just beyond it.
    constexpr float PAIR_GAP = 10;
    const float step = size.x + PAIR_GAP;
    // Each entry is the x of cancel, then of confirm: one on either hand, then both on confirm's
    // hand, then both on cancel's. In the last two the button that changed hands is the outer one.
    const std::pair<float, float> hands[] = {
        {usual_cancel.x, usual_confirm.x},
        {usual_confirm.x + step, usual_confirm.x},
        {usual_cancel.x, usual_cancel.x - step},
    };
    // Beside, below the footing, above the picture, then further out.
    const float rows[] = {usual_cancel.y, 45, -115, 105, -175};
    // The screen drawn in by the gap on every side, so a button that fits also keeps that distance
    // from the edge.
    const Rect screen{{gap, gap}, World::SCREEN_SIZE - Vec2{2 * gap, 2 * gap}};
    auto fits = [&](Vec2 offset) {
        Rect r{at + offset, size};
        if (r.position.x < screen.position.x || r.position.y < screen.position.y ||
            r.end().x > screen.end().x || r.end().y > screen.end().y)
            return false;
        // Growing the button by the gap, rather than each rectangle, gives the same clearance with
        // one change.
        Rect clear{r.position - Vec2{gap, gap}, size + Vec2{2 * gap, 2 * gap}};
        return std::none_of(keep_off.begin(), keep_off.end(),
                            [&](const Rect& b) { return clear.intersects(b); });
    };
    // Rows are the outer loop, so all three hands are tried at one height before the pair moves up
    // or down. An object whose cancel button would cross the left edge gets both on the other hand
    // at the usual height, if that is free.
    for (float y : rows)
        for (auto [cancel_x, confirm_x] : hands) {
            ButtonOffsets o{{cancel_x, y}, {confirm_x, y}};
            if (fits(o.cancel) && fits(o.confirm)) return o;
        }
    // Nothing fits (a screen crowded with buttons): the usual place, pushed onto the screen.
    auto onto_screen = [&](Vec2 offset) {
        Vec2 p = at + offset;
        // std::clamp needs its low bound not above its high one: the screen must be at least a
        // button and two gaps wide, and likewise high.
        p.x = std::clamp(p.x, screen.position.x, screen.end().x - size.x);
        p.y = std::clamp(p.y, screen.position.y, screen.end().y - size.y);
        return p - at;
    };
    return {onto_screen(usual_cancel), onto_screen(usual_confirm)};
}

bool is_left_press(const InputEvent& ev) {
    if (const auto* b = std::get_if<MouseButtonEvent>(&ev))
        return b->pressed && b->button == MouseButton::Left;
    // Any finger counts, not just the first; lifting one gives false, as releasing the mouse
    // button does.
    if (const auto* t = std::get_if<TouchEvent>(&ev)) return t->pressed;
    return false;
}

}  // namespace eh::game
