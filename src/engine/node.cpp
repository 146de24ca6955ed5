/*
 * Keeps the tree of nodes, in which parents own their children, and carries entering, starting and
 * leaving a world through whole subtrees. The Node2D part combines a node's transform, tint,
 * visibility and z index with those of its ancestors, passing over nodes that are not Node2D.
 * Global transforms are cached per node, so a move or a change of parent must clear the cache of
 * everything below.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/world.h"

namespace eh {

Node::~Node() {
    // Children go first so that their exit hooks still see a live parent.
    while (!_children.empty()) _children.pop_back();
}

namespace {
// New parents make every global transform below stale.
void forget_global_transforms(Node* n) {
    if (Node2D* n2 = n->as_node2d()) n2->_forget_global_transform();
    for (auto& c : n->children()) forget_global_transforms(c.get());
}
}  // namespace

Node* Node::add_child(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    Node* raw = child.get();
    // `child` already owns the node, so the owner handed back by the old parent is released;
    // letting it die would destroy the node.
    if (raw->_parent) raw->_parent->remove_child(raw).release();
    raw->_parent = this;
    forget_global_transforms(raw);
    _children.push_back(std::move(child));
    if (_world) {
        // The whole subtree enters before any of it starts, so a _ready hook finds its descendants
        // in the world.
        raw->_enter_world(_world);
        raw->_propagate_ready();
    }
    return raw;
}

void Node::add_child_deferred(std::unique_ptr<Node> child) {
    if (!_world) {
        add_child(std::move(child));
        return;
    }
    // std::function needs a callable that can be copied and a unique_ptr cannot be, so a shared
    // holder carries it. If the call is dropped without running, the node is freed with it.
    auto shared = std::make_shared<std::unique_ptr<Node>>(std::move(child));
    _world->call_deferred([this, shared] { add_child(std::move(*shared)); });
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    auto it = std::find_if(_children.begin(), _children.end(), [&](auto& c) { return c.get() == child; });
    if (it == _children.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    _children.erase(it);
    // Leaves while _parent is still set, so exit hooks can reach the parent.
    if (owned->_world) owned->_leave_world();
    owned->_parent = nullptr;
    forget_global_transforms(owned.get());
    return owned;
}

Node* Node::find_child(std::string_view name) const {
    for (auto& c : _children)
        if (c->_name == name) return c.get();
    return nullptr;
}

bool Node::is_ancestor_of(const Node* other) const {
    for (const Node* p = other ? other->_parent : nullptr; p; p = p->_parent)
        if (p == this) return true;
    return false;
}

void Node::queue_free() {
    if (_queued_free) return;
    _queued_free = true;
    // Outside a world only the flag is set; _enter_world hands the request on later.
    if (_world) _world->_queue_free(this);
}

void Node::add_to_group(const std::string& group) {
    if (is_in_group(group)) return;
    _groups.push_back(group);
    if (_world) _world->_join_group(this, group);
}

void Node::remove_from_group(const std::string& group) {
    auto it = std::find(_groups.begin(), _groups.end(), group);
    if (it == _groups.end()) return;
    _groups.erase(it);
    if (_world) _world->_leave_group(this, group);
}

bool Node::is_in_group(std::string_view group) const {
    return std::find(_groups.begin(), _groups.end(), group) != _groups.end();
}

bool Node::can_process() const {
    if (!_world || !_world->paused()) return true;
    // The nearest node set to Always or WhenRunning decides, starting with this one. If none is
    // found up to the root, the node stops during a pause.
    for (const Node* n = this; n; n = n->_parent) {
        if (n->_pause_mode == PauseMode::Always) return true;
        if (n->_pause_mode == PauseMode::WhenRunning) return false;
    }
    return false;
}

void Node::set_wants_touch_input(bool on) {
    if (on == _wants_touch_input) return;
    _wants_touch_input = on;
    if (_world) _world->_order_dirty = true;  // the world keeps its listeners with the order
}

void Node::call_deferred(std::function<void()> fn) {
    if (_world)
        _world->call_deferred(std::move(fn));
    else
        fn();
}

void Node::_enter_world(World* w) {
    // The world is set and the groups are joined before the hook runs, so the hook can use both.
    // Parents enter before their children.
    _world = w;
    for (auto& g : _groups) w->_join_group(this, g);
    w->_node_entered(this);
    _on_enter_world();
    if (_queued_free) w->_queue_free(this);
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->_enter_world(w);
}

void Node::_leave_world() {
    // Children leave before their parent and last to first, the reverse of entering.
    for (size_t i = _children.size(); i-- > 0;) _children[i]->_leave_world();
    _exit_world();
    _on_exit_world();
    World* w = _world;
    for (auto& g : _groups) w->_leave_group(this, g);
    // Membership does not survive leaving: a node put back into a world is in no group until it
    // joins again.
    _groups.clear();
    w->_node_exited(this);
    _world = nullptr;
}

void Node::_propagate_ready() {
    // Children start before their parent; a child added during a start step starts at once.
    for (size_t i = 0; i < _children.size(); ++i) {
        if (_children[i]->_world) _children[i]->_propagate_ready();
    }
    if (!_ready_done && _world) {
        // Set before the call, so a _ready that leads back here does not run twice.
        _ready_done = true;
        _ready();
    }
}

// ---------------------------------------------------------------- Node2D

void Node2D::set_position(Vec2 p) {
    if (p == _position) return;
    _position = p;
    _notify_transform();
}

void Node2D::set_rotation(float radians) {
    if (radians == _rotation) return;
    _rotation = radians;
    _notify_transform();
}

void Node2D::set_scale(Vec2 s) {
    if (s == _scale) return;
    _scale = s;
    _notify_transform();
}

Transform2D Node2D::global_transform() const {
    if (_global_valid) return _global;
    Transform2D t = transform();
    for (Node* p = parent(); p; p = p->parent()) {
        // Each ancestor's local transform goes on the left. With no rotation or scale, a child at
        // (10, 0) under a parent at (100, 0) ends at (110, 0).
        if (auto* p2 = p->as_node2d()) t = p2->transform() * t;
    }
    _global = t;
    _global_valid = true;
    return t;
}

void Node2D::set_global_position(Vec2 p) {
    Transform2D parent_t;
    for (Node* q = parent(); q; q = q->parent()) {
        if (auto* q2 = q->as_node2d()) {
            // The nearest Node2D's global transform already includes those above it, so the walk
            // stops. If it sits at (100, 50) with scale 2, the global point (120, 50) becomes the
            // local position (10, 0).
            parent_t = q2->global_transform();
            break;
        }
    }
    set_position(parent_t.affine_inverse().xform(p));
}

bool Node2D::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->parent()) {
        if (auto* n2 = n->as_node2d(); n2 && !n2->_visible) return false;
    }
    return true;
}

Color Node2D::global_modulate() const {
    Color c = _modulate;
    for (Node* p = parent(); p; p = p->parent()) {
        if (auto* p2 = p->as_node2d()) c = c * p2->_modulate;
    }
    return c;
}

int Node2D::effective_z() const {
    int z = _z_index;
    if (!_z_relative) return z;
    for (Node* p = parent(); p; p = p->parent()) {
        if (auto* p2 = p->as_node2d()) {
            // An ancestor with an absolute z still counts, but nothing above it does: 1 under an
            // absolute 10 under 5 gives 11.
            z += p2->_z_index;
            if (!p2->_z_relative) break;
        }
    }
    return z;
}

namespace {
// Bodies below follow their parent; walks the subtree without allocating (this runs for every
// move of every body).
void notify_descendants(Node* n) {
    for (auto& c : n->children()) {
        if (auto* c2 = c->as_node2d()) c2->_parent_transform_changed();
        notify_descendants(c.get());
    }
}
}  // namespace

void Node2D::_notify_transform() {
    // All of the subtree is stale before any hook runs, whatever it reads.
    forget_global_transforms(this);
    // The node's own hook runs before those of its descendants.
    _transform_changed();
    notify_descendants(this);
}

}  // namespace eh
