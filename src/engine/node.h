#pragma once
// The node tree: ownership, groups, start order, pausing and end-of-frame removal.

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"

namespace eh {

class World;
class Canvas;
class Node;
class Node2D;

// A weak handle to a node: the world resolves it while the node is inside it, and never again
// once it has left (a new node in the same slot gets a new generation).
struct NodeId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no node
    explicit operator bool() const { return generation != 0; }
    bool operator==(const NodeId&) const = default;
};

// A group known by handle: reading it costs no lookup by name, for code that asks every frame.
// Valid for the world's whole life, through restarts; an empty handle reads as an empty group.
class GroupHandle {
public:
    GroupHandle() = default;
    explicit operator bool() const { return _members != nullptr; }

private:
    friend class World;
    explicit GroupHandle(const std::vector<Node*>* members) : _members(members) {}
    const std::vector<Node*>* _members = nullptr;
};

// How a node behaves while the world is paused.
enum class PauseMode : uint8_t {
    Inherit,      // as its parent does (the root: stops while paused)
    Always,       // keeps running while paused
    WhenRunning,  // runs only while the world runs
};

class Node {
public:
    Node() = default;
    explicit Node(std::string name) : _name(std::move(name)) {}
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return _name; }
    void set_name(std::string name) { _name = std::move(name); }

    Node* parent() const { return _parent; }
    const std::vector<std::unique_ptr<Node>>& children() const { return _children; }
    // Adds at once; inside a world the child (and its subtree, children first) starts immediately.
    Node* add_child(std::unique_ptr<Node> child);
    template <class T>
    T* add(std::unique_ptr<T> child) {
        T* raw = child.get();
        add_child(std::move(child));
        return raw;
    }
    template <class T, class... Args>
    T* make_child(Args&&... args) {
        return add(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // Adds at the end of the frame (or at once when not in a world).
    void add_child_deferred(std::unique_ptr<Node> child);
    // Detaches a child at once and hands it back.
    std::unique_ptr<Node> remove_child(Node* child);
    Node* find_child(std::string_view name) const;
    template <class T>
    T* find_child_of_type() const {
        for (auto& c : _children)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    bool is_ancestor_of(const Node* other) const;

    // The node as the engine kinds it may be, or null: a flag test, for the walks over parents and
    // the checks every body makes every frame, where a dynamic_cast would cost a search of the type's
    // bases (by name, for classes with several).
    Node2D* as_node2d();
    const Node2D* as_node2d() const;
    bool is_node2d() const { return _is_node2d; }
    bool is_collision_object() const { return _is_collision_object; }

    World* world() const { return _world; }
    bool is_inside_world() const { return _world != nullptr; }
    // The handle the world resolves; empty outside a world. A node that leaves and enters again
    // gets a new one.
    NodeId id() const { return _id; }
    bool is_ready() const { return _ready_done; }

    // Removed (and destroyed) at the end of the frame; stays in its groups until then.
    void queue_free();
    bool is_queued_for_deletion() const { return _queued_free; }

    // Groups keep join order. Joining requires being inside a world.
    void add_to_group(const std::string& group);
    void remove_from_group(const std::string& group);
    bool is_in_group(std::string_view group) const;
    const std::vector<std::string>& groups() const { return _groups; }

    PauseMode pause_mode() const { return _pause_mode; }
    void set_pause_mode(PauseMode mode) { _pause_mode = mode; }
    // Whether the node runs this frame under its (inherited) pausing rule.
    bool can_process() const;

    // Runs a function at the end of the frame.
    void call_deferred(std::function<void()> fn);

    // Start step; runs once, after the children's.
    virtual void _ready() {}
    virtual void _process(double delta) { (void)delta; }
    virtual void _physics_process(double delta) { (void)delta; }
    // Events no touch control or UI consumed; delivered to the world root only.
    virtual void _unhandled_input(const InputEvent& ev) { (void)ev; }
    // Every pointer and key event, before the UI; never consumes (touch controls).
    virtual void _touch_input(const InputEvent& ev) { (void)ev; }
    bool wants_touch_input() const { return _wants_touch_input; }
    // Leaving the world (removal or destruction of the world).
    virtual void _exit_world() {}

protected:
    void set_wants_touch_input(bool on);
    // Engine hooks for nodes that register with world services (bodies, layers, cameras).
    virtual void _on_enter_world() {}
    virtual void _on_exit_world() {}

private:
    friend class World;
    friend class Node2D;
    friend class CollisionObject;
    void _enter_world(World* w);
    void _leave_world();
    void _propagate_ready();

    std::string _name;
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::string> _groups;
    World* _world = nullptr;
    NodeId _id;
    PauseMode _pause_mode = PauseMode::Inherit;
    bool _ready_done = false;
    bool _queued_free = false;
    bool _wants_touch_input = false;
    // Set once by the constructors of those kinds.
    bool _is_node2d = false;
    bool _is_collision_object = false;
};

// A node with a place in the 2D world: transform, visibility, tint and draw order.
class Node2D : public Node {
public:
    Node2D() { _is_node2d = true; }
    explicit Node2D(std::string name) : Node(std::move(name)) { _is_node2d = true; }

    Vec2 position() const { return _position; }
    void set_position(Vec2 p);
    float rotation() const { return _rotation; }
    void set_rotation(float radians);
    Vec2 scale() const { return _scale; }
    void set_scale(Vec2 s);
    Transform2D transform() const;
    // Kept between changes: a body asks for its place many times a frame and moves once.
    Transform2D global_transform() const;
    Vec2 global_position() const { return global_transform().origin; }
    void set_global_position(Vec2 p);

    bool visible() const { return _visible; }
    void set_visible(bool v) { _visible = v; }
    bool is_visible_in_tree() const;
    // Tint for this node and its children; components may exceed 1.
    Color modulate() const { return _modulate; }
    void set_modulate(Color c) { _modulate = c; }
    // Tint for this node only.
    Color self_modulate() const { return _self_modulate; }
    void set_self_modulate(Color c) { _self_modulate = c; }
    Color global_modulate() const;

    // Draw order: higher z draws later; relative z adds the parent's.
    int z_index() const { return _z_index; }
    void set_z_index(int z) { _z_index = z; }
    bool z_relative() const { return _z_relative; }
    void set_z_relative(bool r) { _z_relative = r; }
    int effective_z() const;

    // Draws in local coordinates; the world sets the canvas transform and modulate first.
    virtual void _draw(Canvas& canvas) { (void)canvas; }

    // Engine use: the global transform is to be walked again (new parents).
    void _forget_global_transform() { _global_valid = false; }
    // Engine use: an ancestor moved.
    void _parent_transform_changed() {
        _global_valid = false;
        _transform_changed();
    }

protected:
    // Called when this node's or an ancestor's transform changes.
    virtual void _transform_changed() {}

private:
    void _notify_transform();

    Vec2 _position;
    float _rotation = 0;
    Vec2 _scale{1, 1};
    bool _visible = true;
    Color _modulate = colors::WHITE;
    Color _self_modulate = colors::WHITE;
    int _z_index = 0;
    bool _z_relative = true;
    // The walk up the parents as of the last change to it; recomputed by the same walk, so that
    // the value is the same to the bit as without the cache.
    mutable Transform2D _global;
    mutable bool _global_valid = false;
};

inline Node2D* Node::as_node2d() {
    return _is_node2d ? static_cast<Node2D*>(this) : nullptr;
}

inline const Node2D* Node::as_node2d() const {
    return _is_node2d ? static_cast<const Node2D*>(this) : nullptr;
}

inline Transform2D Node2D::transform() const {
    // Most nodes never turn: their basis needs no sine and cosine. The signed zeros are those the
    // general formula gives at +0, so both paths yield the same bits.
    if (_rotation == 0.0f && !std::signbit(_rotation)) {
        Transform2D t;
        t.x = Vec2{_scale.x, 0.0f * _scale.x};
        t.y = Vec2{-0.0f * _scale.y, _scale.y};
        t.origin = _position;
        return t;
    }
    return Transform2D::make(_position, _rotation, _scale);
}

}  // namespace eh
