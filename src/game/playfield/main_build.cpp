// The build mode: a paused world with a tower preview and its range ring under the pointer, and
// the buttons that confirm or cancel the place.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/playfield/main.h"
#include "game/playfield/mode_buttons.h"
#include "game/playfield/pause_reasons.h"
#include "game/rules/text_format.h"
#include "game/world/build_ring.h"
#include "game/world/hud_port.h"
#include "game/world/player.h"
#include "game/world/tower.h"

namespace eh::game {

Sprite* Main::build_preview() const {
    return world() ? world()->find<Sprite>(_build_preview) : nullptr;
}
BuildRing* Main::build_ring() const {
    return world() ? world()->find<BuildRing>(_build_ring) : nullptr;
}
Button* Main::build_confirm_button() const {
    return world() && world()->resolve(_build_buttons) ? _build_confirm_btn : nullptr;
}
Button* Main::build_cancel_button() const {
    return world() && world()->resolve(_build_buttons) ? _build_cancel_btn : nullptr;
}

void Main::start_build_mode() {
    // The HUD's build button stays usable in either mode: a second start keeps the one preview.
    if (_build_mode) return;
    if (_decorate_mode) exit_decorate_mode();
    _build_mode = true;
    world()->hold_pause(PAUSE_BUILD_MODE);
    // Not the mouse's place: touches never move it, and it may sit in a corner under the HUD.
    _build_pointer = world()->input().pointer_position().value_or(World::SCREEN_SIZE * 0.5f);
    _build_pinned.reset();

    auto preview = std::make_unique<Sprite>(BUILD_PREVIEW_IMAGE, "BuildPreview");
    preview->set_scale({BUILD_PREVIEW_SCALE, BUILD_PREVIEW_SCALE});
    preview->set_texture_density(Tower::SPRITE_SCALE);
    preview->set_modulate(colors::WHITE.with_alpha(BUILD_PREVIEW_ALPHA));
    preview->set_z_index(BUILD_PREVIEW_Z);
    _build_preview = add(std::move(preview))->id();

    auto ring = std::make_unique<BuildRing>();
    ring->radius = float(TOWER_RANGE);
    ring->set_z_index(BUILD_PREVIEW_Z);
    _build_ring = add(std::move(ring))->id();

    if (HudPort* h = hud()) h->show_build_hint(true);

    auto layer = std::make_unique<UILayer>("BuildButtons");
    layer->set_layer_index(BUILD_BUTTON_LAYER);
    layer->set_pause_mode(PauseMode::Always);
    _build_cancel_btn =
        build_button(*layer, "BuildCancel", "✗", MarkButton::Mark::Cross, [this] { cancel_build_mode(); });
    _build_confirm_btn =
        build_button(*layer, "BuildConfirm", "✓", MarkButton::Mark::Check, [this] { confirm_build(); });
    _build_buttons = add(std::move(layer))->id();
    _update_build_preview();
}

void Main::cancel_build_mode() {
    _build_mode = false;
    for (NodeId id : {_build_preview, _build_ring, _build_buttons})
        // At the end of the frame: the ✗ pressed may be what called this.
        if (Node* n = world() ? world()->resolve(id) : nullptr) n->queue_free();
    _build_preview = _build_ring = _build_buttons = NodeId{};
    _build_confirm_btn = _build_cancel_btn = nullptr;
    _build_pinned.reset();
    if (HudPort* h = hud()) h->show_build_hint(false);
    // Only the mode's own hold: a panel or another mode keeps the world paused.
    if (World* w = world()) w->release_pause(PAUSE_BUILD_MODE);
}

void Main::confirm_build() {
    Sprite* preview = build_preview();
    if (!preview) return;
    BuildRefusal why = _build_tower(preview->position());
    if (why == BuildRefusal::None) {
        cancel_build_mode();
        return;
    }
    // The mode stays on with nothing spent; the player is told why, or the ✓ would seem broken.
    std::string text = build_refusal_text(why);
    if (HudPort* h = hud(); h && !text.empty()) h->show_pickup_toast(text, REFUSED_COLOR);
}

bool Main::_try_build_tower(Vec2 pos) {
    return _build_tower(pos) == BuildRefusal::None;
}

Main::BuildRefusal Main::_build_tower(Vec2 pos) {
    Player* p = player();
    if (!p) return BuildRefusal::NoPlayer;
    if (world()->group_count("towers") >= size_t(TOWER_MAX_COUNT)) return BuildRefusal::TowerLimit;
    pos = clamp_to_map_margin(pos);
    // A footing over the character would shut it in.
    if (pos.distance_to(p->global_position() - Tower::FOOT_OFFSET) < Tower::FOOT_RADIUS + Player::BODY_RADIUS)
        return BuildRefusal::OverCharacter;
    if (!p->status().spend_wood(TOWER_COST)) return BuildRefusal::Wood;
    auto tower = std::make_unique<Tower>();
    tower->set_position(pos);
    add(std::move(tower));
    return BuildRefusal::None;
}

std::string Main::build_refusal_text(BuildRefusal why) {
    switch (why) {
        case BuildRefusal::Wood:
            return format_text("木材不足（需要 %lld）", TOWER_COST);
        case BuildRefusal::OverCharacter:
            return "不能建在角色身上";
        // The limit keeps its silent refusal; without a player there is nobody to tell.
        case BuildRefusal::TowerLimit:
        case BuildRefusal::None:
        case BuildRefusal::NoPlayer:
            break;
    }
    return {};
}

void Main::_update_build_preview() {
    Sprite* preview = build_preview();
    if (!preview) return;
    Vec2 at = _build_pinned ? *_build_pinned : clamp_to_map_margin(world()->screen_to_world(_build_pointer));
    preview->set_position(at);
    if (BuildRing* ring = build_ring()) ring->set_position(at);
    std::vector<Rect> hud_buttons;
    if (HudPort* h = hud()) hud_buttons = h->button_rects();
    place_mode_buttons(*world(), at, hud_buttons, _build_cancel_btn, _build_confirm_btn);
}

void Main::_build_input(const InputEvent& ev) {
    if (const auto* m = std::get_if<MouseMotionEvent>(&ev)) {
        _build_pointer = m->position;
        // Dragging with the button held carries a pinned preview along.
        if (m->left_held && _build_pinned)
            _build_pinned = clamp_to_map_margin(world()->screen_to_world(m->position));
    } else if (const auto* d = std::get_if<DragEvent>(&ev)) {
        _build_pointer = d->position;
        _build_pinned = clamp_to_map_margin(world()->screen_to_world(d->position));
    } else if (is_left_press(ev)) {
        Vec2 at = *event_position(ev);
        _build_pointer = at;
        _build_pinned = clamp_to_map_margin(world()->screen_to_world(at));
    } else if (const auto* b = std::get_if<MouseButtonEvent>(&ev)) {
        if (b->pressed && b->button == MouseButton::Right) cancel_build_mode();
    } else if (const auto* k = std::get_if<KeyEvent>(&ev)) {
        if (!k->pressed || k->echo) return;
        // The keypad's Enter arrives as Enter too.
        if (k->key == Key::Enter)
            confirm_build();
        else if (k->key == Key::Escape)
            cancel_build_mode();
    } else if (const auto* p = std::get_if<GamepadButtonEvent>(&ev)) {
        // The pad's B backs out as the right button does; the hint says so.
        if (p->pressed && p->button == GamepadButton::B) cancel_build_mode();
    }
    _update_build_preview();
}

void Main::_world_input(const InputEvent& ev) {
    if (world()->paused() || !is_left_press(ev)) return;
    HudPort* h = hud();
    if (!h) return;
    Vec2 at = world()->screen_to_world(*event_position(ev));
    // The tower drawn in front (lowest on the map) is the one pressed.
    Tower* hit = nullptr;
    for (Node* n : world()->group("towers")) {
        auto* t = dynamic_cast<Tower*>(n);
        if (t && t->contains_point(at) && (!hit || t->global_position().y >= hit->global_position().y))
            hit = t;
    }
    if (hit) h->show_tower_panel(*hit);
}

}  // namespace eh::game
