// The decorate mode: a paused world in which trees, the home portal, the merchant figure and the
// towers are picked up, carried and put down, and the decorations file that keeps their places.

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics_nodes.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/playfield/main.h"
#include "game/playfield/mode_buttons.h"
#include "game/playfield/pause_reasons.h"
#include "game/records/decorations.h"
#include "game/world/hud_port.h"
#include "game/world/npc_merchant.h"
#include "game/world/player.h"
#include "game/world/portal.h"
#include "game/world/tower.h"
#include "game/world/tree.h"

namespace eh::game {

namespace {

// Whether a tree or tower put down at `pos` would stand over the character's body.
bool over_character(const Node2D& obj, Vec2 pos, const Player& p) {
    const Vec2 body = p.global_position();
    if (dynamic_cast<const Tree*>(&obj))
        return (pos + Tree::TRUNK_OFFSET).distance_to(body) < Tree::TRUNK_RADIUS + Player::BODY_RADIUS;
    if (dynamic_cast<const Tower*>(&obj))
        return (pos + Tower::FOOT_OFFSET).distance_to(body) < Tower::FOOT_RADIUS + Player::BODY_RADIUS;
    return false;
}

bool movable(const Node* n) {
    if (n->is_queued_for_deletion()) return false;
    const auto* t = dynamic_cast<const Tree*>(n);
    return !t || !t->is_dead();
}

}  // namespace

Vec2 Main::_screen_to_world(Vec2 pos) const {
    return world()->screen_to_world(pos);
}

Node2D* Main::picked_obj() const {
    return world() ? dynamic_cast<Node2D*>(world()->resolve(_picked_obj)) : nullptr;
}

Button* Main::decorate_confirm_button() const {
    return world() && world()->resolve(_decorate_buttons) ? _decorate_confirm_btn : nullptr;
}
Button* Main::decorate_cancel_button() const {
    return world() && world()->resolve(_decorate_buttons) ? _decorate_cancel_btn : nullptr;
}

void Main::start_decorate_mode(const std::string& target) {
    if (_build_mode) cancel_build_mode();
    if (_picked_obj) _put_down_obj(true);
    _decorate_mode = true;
    _decorate_target = target;
    // The mode's own hold: closing a panel opened over the mode leaves the world paused.
    world()->hold_pause(PAUSE_DECORATE_MODE);
    if (HudPort* h = hud()) h->show_decorate_hint(true);
}

void Main::exit_decorate_mode() {
    _decorate_mode = false;
    _decorate_target.clear();
    _put_down_obj(true);
    if (HudPort* h = hud()) h->show_decorate_hint(false);
    if (World* w = world()) w->release_pause(PAUSE_DECORATE_MODE);
}

Node2D* Main::_object_at(Vec2 pos) const {
    std::vector<const char*> groups;
    if (_decorate_target.empty())
        groups.assign(std::begin(DECORATE_TARGETS), std::end(DECORATE_TARGETS));
    else
        groups.push_back(_decorate_target.c_str());
    Node2D* best = nullptr;
    float best_d = DECORATE_PICK_RADIUS;
    for (const char* g : groups)
        for (Node* n : world()->group(g)) {
            auto* obj = dynamic_cast<Node2D*>(n);
            if (!obj || !movable(n)) continue;
            // On a tie the later one wins.
            const float d = obj->global_position().distance_to(pos);
            if (d <= best_d) {
                best = obj;
                best_d = d;
            }
        }
    if (best) return best;
    // A tower is seen by its picture, which rises far above its footing: a press on it counts.
    if (std::find_if(groups.begin(), groups.end(),
                     [](const char* g) { return std::string_view(g) == "towers"; }) == groups.end())
        return nullptr;
    Tower* hit = nullptr;
    for (Node* n : world()->group("towers")) {
        auto* t = dynamic_cast<Tower*>(n);
        if (t && movable(n) && t->contains_point(pos) &&
            (!hit || t->global_position().y >= hit->global_position().y))
            hit = t;
    }
    return hit;
}

void Main::_pick_up_obj(Node2D& obj) {
    _picked_obj = obj.id();
    _picked_original_pos = obj.position();
    _picked_z = obj.z_index();
    _picked_tint = obj.modulate();
    if (auto* tree = dynamic_cast<Tree*>(&obj)) {
        _picked_layer = tree->collision_layer();
        tree->set_collision_layer(0);
    }
    obj.set_z_index(DECORATE_CARRY_Z);
    obj.set_modulate(DECORATE_CARRY_TINT);

    auto layer = std::make_unique<UILayer>("DecorateButtons");
    layer->set_layer_index(BUILD_BUTTON_LAYER);
    layer->set_pause_mode(PauseMode::Always);
    _decorate_cancel_btn =
        build_button(*layer, "DecorateCancel", "✗", MarkButton::Mark::Cross, [this] { _put_down_obj(true); });
    _decorate_confirm_btn = build_button(*layer, "DecorateConfirm", "✓", MarkButton::Mark::Check,
                                         [this] { _confirm_obj_move(); });
    _decorate_buttons = add(std::move(layer))->id();
    _move_decorate_buttons();
}

void Main::_put_down_obj(bool cancel) {
    if (Node2D* obj = picked_obj()) {
        if (cancel) obj->set_position(_picked_original_pos);
        if (auto* tree = dynamic_cast<Tree*>(obj)) tree->set_collision_layer(_picked_layer);
        obj->set_z_index(_picked_z);
        obj->set_modulate(_picked_tint);
    }
    _picked_obj = NodeId{};
    // At the end of the frame: the ✓ or ✗ pressed may be what called this.
    if (Node* n = world() ? world()->resolve(_decorate_buttons) : nullptr) n->queue_free();
    _decorate_buttons = NodeId{};
    _decorate_confirm_btn = _decorate_cancel_btn = nullptr;
}

void Main::_confirm_obj_move() {
    Node2D* obj = picked_obj();
    if (!obj) {
        _put_down_obj(false);
        return;
    }
    const Vec2 pos = clamp_to_map_margin(obj->position());
    if (Player* p = player(); p && over_character(*obj, pos, *p)) {
        // Still carried, so the player can take it a step further.
        if (HudPort* h = hud()) h->show_pickup_toast(DECORATE_OVER_CHARACTER_TEXT, REFUSED_COLOR);
        return;
    }
    obj->set_position(pos);
    if (auto* tree = dynamic_cast<Tree*>(obj)) {
        auto& fixed = _run.tree_fixed_pos;
        auto at =
            std::find_if(fixed.begin(), fixed.end(), [&](const auto& e) { return e.first == tree->tree_id; });
        if (at != fixed.end())
            at->second = pos;
        else
            fixed.emplace_back(tree->tree_id, pos);
    } else if (dynamic_cast<Portal*>(obj)) {
        _run.portal_fixed_pos = pos;
    } else if (dynamic_cast<NpcMerchant*>(obj)) {
        _run.merchant_fixed_pos = pos;
    }
    // A tower keeps its place for the run only (trips carry it) and records nothing, yet the file is
    // written all the same, as after every confirmed move.
    _save_decoration();
    _put_down_obj(false);
}

void Main::_save_decoration() {
    const DecorationsFile file(data_dir());
    const DecorationsFile::Save saved =
        file.save({_run.tree_fixed_pos, _run.portal_fixed_pos, _run.merchant_fixed_pos});
    if (saved != DecorationsFile::Save::HeldBack && saved != DecorationsFile::Save::Failed) return;
    // The place holds for this run; the player is told once that the next start will not have it.
    if (_decoration_unsaved_told) return;
    _decoration_unsaved_told = true;
    if (HudPort* h = hud()) h->show_pickup_toast(DecorationsFile::UNSAVED_NOTICE, REFUSED_COLOR);
}

void Main::_load_tree_fixed() {
    _run.tree_fixed_pos.clear();
    _run.portal_fixed_pos = {};
    _run.merchant_fixed_pos = {};
    DecorationsFile file(data_dir());
    DecorationPlaces places = file.load();
    for (const auto& [id, pos] : places.trees) _run.next_tree_id = std::max(_run.next_tree_id, id + 1);
    _run.tree_fixed_pos = std::move(places.trees);
    _run.portal_fixed_pos = places.portal;
    _run.merchant_fixed_pos = places.merchant;
    if (file.ignored() > 0)
        if (HudPort* h = hud()) h->show_pickup_toast(DecorationsFile::IGNORED_NOTICE, REFUSED_COLOR);
}

void Main::_move_decorate_buttons() {
    Node2D* obj = picked_obj();
    if (!obj) return;
    const Vec2 at = obj->position();
    std::vector<Rect> hud_buttons;
    if (HudPort* h = hud()) hud_buttons = h->button_rects();
    // Kept on screen and off the HUD's buttons, as the build mode's are.
    place_mode_buttons(*world(), at, hud_buttons, _decorate_cancel_btn, _decorate_confirm_btn);
}

void Main::_decorate_input(const InputEvent& ev) {
    Node2D* obj = picked_obj();
    if (!obj) {
        if (_picked_obj) _put_down_obj(false);  // gone while carried
        if (!is_left_press(ev)) return;
        if (Node2D* found = _object_at(_screen_to_world(*event_position(ev)))) _pick_up_obj(*found);
        return;
    }
    if (const auto* m = std::get_if<MouseMotionEvent>(&ev)) {
        // Only a held button carries: a mouse passing over the map after a tap leaves it be.
        if (m->left_held) obj->set_position(_screen_to_world(m->position));
    } else if (const auto* d = std::get_if<DragEvent>(&ev)) {
        obj->set_position(_screen_to_world(d->position));
    } else if (const auto* b = std::get_if<MouseButtonEvent>(&ev)) {
        if (b->pressed && b->button == MouseButton::Right) _put_down_obj(true);
    } else if (const auto* k = std::get_if<KeyEvent>(&ev)) {
        if (!k->pressed || k->echo) return;
        // The keypad's Enter arrives as Enter too.
        if (k->key == Key::Enter)
            _confirm_obj_move();
        else if (k->key == Key::Escape)
            _put_down_obj(true);
    } else if (const auto* p = std::get_if<GamepadButtonEvent>(&ev)) {
        if (p->pressed && p->button == GamepadButton::B) _put_down_obj(true);
    }
    _move_decorate_buttons();
}

}  // namespace eh::game
