/*
 * Owns the node tree and runs it frame by frame. A step runs fixed physics ticks, then _process,
 * then deferred calls and removals, and last swaps in a pending root. Nodes entering or leaving
 * update the ids and mark the cached tree order dirty; passes walk a copy of that order and skip
 * nodes that _node_exited reports to them. Input goes to touch listeners, then screen layers by
 * descending index, then the root, while drawing puts the world first and the layers over it.
 */
#include "engine/world.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "engine/camera.h"
#include "engine/physics_nodes.h"

namespace eh {

namespace {
// Lets the group lookups return a reference even when there is no such group.
const std::vector<Node*> EMPTY_GROUP;
}

// ---------------------------------------------------------------- ScreenLayer

void ScreenLayer::_on_enter_world() {
    world()->_layers.push_back(this);
}

void ScreenLayer::_on_exit_world() {
    auto& v = world()->_layers;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// ---------------------------------------------------------------- AssetLocator

void AssetLocator::set_root(std::filesystem::path root) {
    _root = std::move(root);
    // The cached answers were found under the old root.
    _exists.clear();
}

// The prefix is optional: "assets/a.png" and "a.png" both resolve to a.png under the root.
std::filesystem::path AssetLocator::resolve(std::string_view asset_path) const {
    constexpr std::string_view PREFIX = "assets/";
    if (asset_path.substr(0, PREFIX.size()) == PREFIX) asset_path.remove_prefix(PREFIX.size());
    return _root / std::filesystem::path(std::string(asset_path));
}

// The first answer for a path is kept until set_root, misses included, so a file created later is
// not noticed. The error_code overload makes a filesystem error count as missing instead of
// throwing.
bool AssetLocator::exists(std::string_view asset_path) const {
    std::string key(asset_path);
    auto it = _exists.find(key);
    if (it != _exists.end()) return it->second;
    std::error_code ec;
    bool found = !_root.empty() && std::filesystem::is_regular_file(resolve(asset_path), ec);
    _exists.emplace(std::move(key), found);
    return found;
}

// ---------------------------------------------------------------- World

World::World() : _text_measurer(std::make_shared<TextMeasurer>()) {}

World::~World() {
    clear();
}

// The old tree is gone before the new one enters. A null root just leaves the world empty.
Node* World::set_root(std::unique_ptr<Node> root) {
    clear();
    _root = std::move(root);
    if (!_root) return nullptr;
    _root->_enter_world(this);
    _root->_propagate_ready();
    return _root.get();
}

// The tree leaves first, so whatever its nodes queue on the way out is dropped with the rest.
// Groups, time and frame counters are not reset here.
void World::clear() {
    if (_root) {
        _root->_leave_world();
        _root.reset();
    }
    _deferred.clear();
    _free_queue.clear();
    _pending_root = nullptr;
    _order.clear();
    _touch_listeners.clear();
    _order_dirty = true;
    _pause_reasons.clear();
    _accumulator = 0;
    _camera = nullptr;
    _input.release_all();
}

// A later request replaces an earlier one. The function runs at the end of step, after the update
// passes, so the running tree is not torn down under them.
void World::replace_root_deferred(std::function<std::unique_ptr<Node>()> make_root) {
    _pending_root = std::move(make_root);
}

void World::set_text_measurer(std::shared_ptr<TextMeasurer> m) {
    if (!m) return;
    _text_measurer = std::move(m);
    // The changed generation lets a layout made with the old measurer be recognised as stale.
    ++_text_measurer_generation;
}

Node* World::first_in_group(std::string_view g) const {
    auto it = _groups.find(g);
    return it == _groups.end() || it->second.members.empty() ? nullptr : it->second.members.front();
}

const std::vector<Node*>& World::group(std::string_view g) const {
    auto it = _groups.find(g);
    return it == _groups.end() ? EMPTY_GROUP : it->second.members;
}

// Creates the entry if needed, so a handle can be taken before any node joins. The handle points
// at the member list itself, so entries must keep their address and stay in place when they become
// empty.
GroupHandle World::group_handle(std::string_view g) {
    auto it = _groups.find(g);
    if (it == _groups.end()) it = _groups.emplace(std::string(g), Group{}).first;
    return GroupHandle(&it->second.members);
}

const std::vector<Node*>& World::group(GroupHandle g) const {
    return g._members ? *g._members : EMPTY_GROUP;
}

// Names known only through group_handle are left out, while a group that was joined and then
// emptied is still listed.
std::vector<std::string> World::group_names() const {
    std::vector<std::string> names;
    for (auto& [k, v] : _groups)
        if (v.joined) names.push_back(k);
    std::sort(names.begin(), names.end());
    return names;
}

// A reason counts once however often it is held, so a single release ends it; other reasons stay
// in force.
void World::hold_pause(std::string_view reason) {
    if (!pause_held(reason)) _pause_reasons.emplace_back(reason);
}

void World::release_pause(std::string_view reason) {
    auto it = std::find(_pause_reasons.begin(), _pause_reasons.end(), reason);
    if (it != _pause_reasons.end()) _pause_reasons.erase(it);
}

bool World::pause_held(std::string_view reason) const {
    return std::find(_pause_reasons.begin(), _pause_reasons.end(), reason) != _pause_reasons.end();
}

void World::call_deferred(std::function<void()> fn) {
    _deferred.push_back(std::move(fn));
}

void World::_join_group(Node* n, const std::string& g) {
    auto it = _groups.find(g);
    if (it == _groups.end()) it = _groups.emplace(g, Group{}).first;
    it->second.joined = true;
    it->second.members.push_back(n);
}

void World::_leave_group(Node* n, const std::string& g) {
    auto it = _groups.find(g);
    if (it == _groups.end()) return;
    auto& v = it->second.members;
    v.erase(std::remove(v.begin(), v.end(), n), v.end());
}

void World::_queue_free(Node* n) {
    _free_queue.push_back(n);
}

namespace {
// Nodes that left the world while an update pass runs; the pass skips them. Exits within one
// pass are few, so a plain list serves.
thread_local std::vector<Node*>* g_exited_during_pass = nullptr;
}  // namespace

// Freed slots are reused before the table grows. If a node left slot 3 at generation 1, the next
// one there gets slot 3 at generation 2, so an old id does not match the new node.
void World::_node_entered(Node* n) {
    _order_dirty = true;
    uint32_t index;
    if (!_free_slots.empty()) {
        index = _free_slots.back();
        _free_slots.pop_back();
    } else {
        index = uint32_t(_slots.size());
        _slots.emplace_back();
    }
    _slots[index].node = n;
    n->_id = NodeId{index, _slots[index].generation};
}

// Clears the raw pointers to the node held by its slot, the camera and the free queue, and tells
// the running pass to skip it. The order lists are only marked dirty and are rebuilt before their
// next pass.
void World::_node_exited(Node* n) {
    _order_dirty = true;
    if (n->_id && n->_id.index < _slots.size()) {
        Slot& s = _slots[n->_id.index];
        s.node = nullptr;
        // Skips 0, which stands for "no node".
        if (++s.generation == 0) s.generation = 1;
        _free_slots.push_back(n->_id.index);
    }
    n->_id = NodeId{};
    if (g_exited_during_pass) g_exited_during_pass->push_back(n);
    if (_camera == n) _camera = nullptr;
    auto& q = _free_queue;
    q.erase(std::remove(q.begin(), q.end(), n), q.end());
}

void World::_rebuild_order() {
    if (!_order_dirty) return;
    _order.clear();
    _touch_listeners.clear();
    if (_root) {
        // Kept between rebuilds: nodes come and go every frame in a fight.
        std::vector<Node*>& stack = _order_stack;
        stack.assign(1, _root.get());
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            _order.push_back(n);
            // Sampled while the order is rebuilt, not for each event.
            if (n->wants_touch_input()) _touch_listeners.push_back(n);
            auto& ch = n->children();
            // Pushed last to first so that the first child is popped next. This gives tree order:
            // a parent, its first child with that child's whole subtree, then the second child.
            for (size_t i = ch.size(); i-- > 0;) stack.push_back(ch[i].get());
        }
    }
    _order_dirty = false;
}

template <class Fn>
void World::_run_pass(const std::vector<Node*>& nodes, Fn&& fn) {
    std::vector<Node*> exited;
    auto* prev = g_exited_during_pass;
    g_exited_during_pass = &exited;
    // Iterates a copy: additions made during the pass wait for the next one, and a restart
    // inside it cannot pull the list away. The outermost pass reuses one buffer.
    std::vector<Node*> local;
    // A pass started from inside another needs its own list, because refilling _pass_buffer would
    // break the loop still walking it.
    std::vector<Node*>& snapshot = _pass_depth == 0 ? _pass_buffer : local;
    ++_pass_depth;
    snapshot.assign(nodes.begin(), nodes.end());
    for (Node* n : snapshot) {
        // Checked just before each call, since an earlier call may have removed this node and left
        // a dangling pointer in the snapshot.
        if (!exited.empty() && std::find(exited.begin(), exited.end(), n) != exited.end()) continue;
        fn(n);
    }
    --_pass_depth;
    // `exited` is about to go out of scope, so the global must not keep pointing at it.
    g_exited_during_pass = prev;
}

// Node callbacks come first, so areas are updated from where the nodes have moved to. While
// paused, nodes that can process still run and the frame number still advances, but no area events
// are raised.
void World::_physics_tick() {
    _rebuild_order();
    _run_pass(_order, [](Node* n) {
        if (n->can_process()) n->_physics_process(PHYSICS_DT);
    });
    ++_physics_frame;
    if (paused()) {
        _physics.flush_deferred();
        return;
    }
    const auto& events = _physics.update_areas();
    for (const AreaEvent& e : events) {
        // Looked up again for each event, because an earlier handler may have removed either body.
        Area* area = Area::from(body_object(e.area));
        CollisionObject* body = body_object(e.body);
        if (area && body) area->_notify_body_entered(body);
    }
}

void World::step(double delta) {
    if (!_root) return;
    if (delta < 0) delta = 0;
    _accumulator += delta;
    int steps = 0;
    // The tolerance lets a tick run when rounding leaves the sum just short of it. The step limit
    // bounds the work of one frame.
    while (_accumulator + 1e-9 >= PHYSICS_DT && steps < MAX_PHYSICS_STEPS_PER_FRAME) {
        _physics_tick();
        _accumulator -= PHYSICS_DT;
        ++steps;
    }
    // Bounded catch-up: a long stall drops time instead of spiralling.
    if (steps == MAX_PHYSICS_STEPS_PER_FRAME && _accumulator > PHYSICS_DT) _accumulator = 0;
    // That tolerance can leave the remainder slightly below zero.
    if (_accumulator < 0) _accumulator = 0;

    // The ticks above may have changed the tree.
    _rebuild_order();
    _run_pass(_order, [delta](Node* n) {
        if (n->can_process()) n->_process(delta);
    });
    _time += delta;
    _end_of_frame();
    ++_frame;
    _input.end_frame();
    if (_pending_root) {
        // Moved out first because set_root calls clear, which resets _pending_root.
        auto make_root = std::move(_pending_root);
        _pending_root = nullptr;
        set_root(make_root());
    }
}

// Within a round, calls run before removals, so they can still reach nodes queued for freeing. The
// limit of 64 rounds stops calls that keep queuing more from hanging the frame; what remains waits
// for the next one.
void World::_end_of_frame() {
    // Deferred calls may queue more calls or removals; settle them all before the next frame.
    for (int round = 0; round < 64 && (!_deferred.empty() || !_free_queue.empty()); ++round) {
        // Taken out of the member so that a call can queue another without disturbing the loop.
        auto calls = std::move(_deferred);
        _deferred.clear();
        for (auto& fn : calls) fn();

        auto queue = std::move(_free_queue);
        _free_queue.clear();
        std::unordered_set<Node*> queued(queue.begin(), queue.end());
        std::vector<Node*> tops;
        for (Node* n : queue) {
            bool covered = false;
            // Only the topmost queued nodes are removed. If a parent and its child are both
            // queued, removing the parent destroys the child too, and the child's pointer must not
            // be used after that.
            for (Node* p = n->parent(); p && !covered; p = p->parent()) covered = queued.count(p) > 0;
            if (!covered) tops.push_back(n);
        }
        for (Node* n : tops) {
            if (Node* p = n->parent()) {
                p->remove_child(n).reset();
            } else if (n == _root.get()) {
                // The root is only replaced through set_root/clear.
            }
        }
    }
}

// The input state is updated first, so handlers see it with this event applied. Touch listeners
// get the event whether or not a layer consumes it later.
void World::push_input(const InputEvent& ev) {
    _input.handle_event(ev);
    if (!_root) return;
    _rebuild_order();
    _run_pass(_touch_listeners, [&](Node* n) {
        if (n->can_process()) n->_touch_input(ev);
    });

    // A copy, because handlers may add or remove layers during the loop.
    std::vector<ScreenLayer*> layers = _layers;
    std::stable_sort(layers.begin(), layers.end(),
                     [](ScreenLayer* a, ScreenLayer* b) { return a->layer_index() > b->layer_index(); });
    for (ScreenLayer* layer : layers) {
        // A layer may have been removed by an earlier layer's handler.
        if (std::find(_layers.begin(), _layers.end(), layer) == _layers.end()) continue;
        if (!layer->visible() || !layer->can_process()) continue;
        if (layer->dispatch_input(ev)) return;
    }
    // Tested again because a handler above may have cleared the world.
    if (_root && _root->can_process()) _root->_unhandled_input(ev);
}

Transform2D World::view_transform() const {
    Transform2D t;
    // With the camera's top left at (100, 50) the origin becomes (-100, -50), so the world point
    // (100, 50) lands at the screen's corner.
    if (_camera) t.origin = -_camera->view_top_left();
    return t;
}

CollisionObject* World::body_object(BodyId id) const {
    // The cast relies on each body's user data being stored as a CollisionObject pointer. An id
    // that no longer has a body gives null.
    return _physics.has_body(id) ? static_cast<CollisionObject*>(_physics.user_data(id)) : nullptr;
}

std::vector<CollisionObject*> World::pick_point(Vec2 p, uint32_t mask, bool include_areas) const {
    std::vector<CollisionObject*> out;
    for (BodyId id : _physics.query_point(p, mask, include_areas))
        if (auto* o = body_object(id)) out.push_back(o);
    return out;
}

namespace {
struct DrawItem {
    Node2D* node;
    Transform2D xform;
    Color modulate;
    int z;
    float sort_y;
    size_t index;
};

// The root's children are the world's objects: within a z they sort by their y so that lower
// objects stand in front; an object's own children keep tree order.
void collect_draw(Node* n, const Node* root, const Transform2D& parent_xform, Color parent_mod, int parent_z,
                  float sort_y, std::vector<DrawItem>& out) {
    if (dynamic_cast<ScreenLayer*>(n)) return;
    Transform2D xf = parent_xform;
    Color mod = parent_mod;
    int z = parent_z;
    if (auto* n2 = dynamic_cast<Node2D*>(n)) {
        // Hiding a node hides its whole subtree. A node that is not a Node2D passes its parent's
        // values on unchanged.
        if (!n2->visible()) return;
        xf = parent_xform * n2->transform();
        mod = parent_mod * n2->modulate();
        // Under a parent at z 2, an index of 3 gives 5 when relative and 3 when not.
        z = n2->z_relative() ? parent_z + n2->z_index() : n2->z_index();
        // Descendants inherit this value, so an object and its children sort together within a z.
        if (n->parent() == root) sort_y = xf.origin.y;
        // self_modulate tints this node alone; the children are given `mod` without it.
        out.push_back({n2, xf, mod * n2->self_modulate(), z, sort_y, out.size()});
    }
    for (auto& c : n->children()) collect_draw(c.get(), root, xf, mod, z, sort_y, out);
}
}  // namespace

void World::draw(Canvas& canvas) {
    if (!_root) return;
    // Kept between frames so drawing does not allocate once it has warmed up.
    static thread_local std::vector<DrawItem> items;
    items.clear();
    collect_draw(_root.get(), _root.get(), Transform2D{}, colors::WHITE, 0, 0.0f, items);
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.z != b.z) return a.z < b.z;
        if (a.sort_y != b.sort_y) return a.sort_y < b.sort_y;
        return a.index < b.index;
    });
    Transform2D view = view_transform();
    // The items hold raw pointers in a list shared by all draws on this thread, so a node's _draw
    // must not remove nodes or call World::draw.
    for (auto& it : items) {
        canvas.set_transform(view * it.xform);
        canvas.set_modulate(it.modulate);
        it.node->_draw(canvas);
    }
    std::vector<ScreenLayer*> layers = _layers;
    std::stable_sort(layers.begin(), layers.end(),
                     [](ScreenLayer* a, ScreenLayer* b) { return a->layer_index() < b->layer_index(); });
    for (ScreenLayer* layer : layers) {
        if (!layer->visible()) continue;
        // Layers draw in screen space, free of the camera and of whatever state the previous item
        // left.
        canvas.set_transform(Transform2D{});
        canvas.set_modulate(colors::WHITE);
        layer->draw_layer(canvas);
    }
    canvas.set_transform(Transform2D{});
    canvas.set_modulate(colors::WHITE);
}

}  // namespace eh
