/*
 * Searches a node tree depth first for controls by text, name or type, and drives them with
 * pointer events pushed into the World. Clicking and hovering share one aiming step that lays out
 * the control and reports whether its centre can be reached.
 */
#include "engine/ui_testing.h"

#include "engine/ui_containers.h"
#include "engine/ui_layer.h"
#include "engine/world.h"

namespace eh {

namespace {

// CheckButton is matched through BaseButton. Null means a kind of control without searchable text,
// which is not the same as an empty text.
const std::string* control_text(const Control* c) {
    if (auto* b = dynamic_cast<const BaseButton*>(c)) return &b->text();
    if (auto* l = dynamic_cast<const Label*>(c)) return &l->text();
    return nullptr;
}

// A hidden control with the right text does not end the search; the walk goes on below it.
Control* find_text(Node* n, std::string_view text) {
    if (auto* c = dynamic_cast<Control*>(n)) {
        const std::string* t = control_text(c);
        if (t && *t == text && c->is_visible_in_tree()) return c;
    }
    for (auto& child : n->children())
        if (Control* found = find_text(child.get(), text)) return found;
    return nullptr;
}

void collect_buttons(Node* n, std::vector<Button*>& out) {
    if (auto* b = dynamic_cast<Button*>(n)) out.push_back(b);
    for (auto& child : n->children()) collect_buttons(child.get(), out);
}

// The control's centre, with rects up to date; false when that point is not on a visible part of it.
bool aim_at(Control* c, Vec2& at) {
    c->layout();
    Rect r = c->global_rect();
    at = r.center();
    if (!c->is_visible_in_tree() || !r.contains(at)) return false;
    // A control scrolled out of view still contains its own centre, so each ScrollArea above it
    // has to contain the point too.
    for (Control* p = c->parent_control(); p; p = p->parent_control())
        if (dynamic_cast<ScrollArea*>(p) && !p->global_rect().contains(at)) return false;
    return true;
}

}  // namespace

Control* find_control_by_text(Node* root, std::string_view text) {
    return root ? find_text(root, text) : nullptr;
}

Control* find_control_by_name(Node* root, std::string_view name) {
    if (!root) return nullptr;
    if (auto* c = dynamic_cast<Control*>(root); c && root->name() == name) return c;
    for (auto& child : root->children())
        if (Control* found = find_control_by_name(child.get(), name)) return found;
    return nullptr;
}

std::vector<Button*> find_buttons(Node* root) {
    std::vector<Button*> out;
    if (root) collect_buttons(root, out);
    return out;
}

bool click_control(World& world, Control* c, MouseButton button) {
    if (!c) return false;
    Vec2 at;
    bool reachable = aim_at(c, at);
    // `c` may be gone after the press: nothing below touches it.
    world.push_input(MouseButtonEvent{button, true, at});
    world.push_input(MouseButtonEvent{button, false, at});
    return reachable;
}

bool hover_control(World& world, Control* c) {
    if (!c) return false;
    Vec2 at;
    bool reachable = aim_at(c, at);
    // The relative motion is worked out before push_input hands the event to the input state.
    world.push_input(MouseMotionEvent{at, at - world.input().mouse_position(), false});
    return reachable;
}

}  // namespace eh
