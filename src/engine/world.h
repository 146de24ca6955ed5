#pragma once
// The world: owns the node tree, runs frames and physics steps, routes input, draws.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/physics_space.h"

namespace eh {

class Camera2D;
class CollisionObject;

// A screen-space layer (HUD, panels, touch controls). Higher index is on top and gets input first.
class ScreenLayer : public Node {
public:
    using Node::Node;
    int layer_index() const { return _layer_index; }
    void set_layer_index(int i) { _layer_index = i; }
    bool visible() const { return _visible; }
    void set_visible(bool v) { _visible = v; }
    // True when a control in the layer consumed the event.
    virtual bool dispatch_input(const InputEvent& ev) {
        (void)ev;
        return false;
    }
    virtual void draw_layer(Canvas& canvas) { (void)canvas; }

protected:
    void _on_enter_world() override;
    void _on_exit_world() override;

private:
    int _layer_index = 0;
    bool _visible = true;
};

// Finds files under the asset folder; the game names them "assets/...".
class AssetLocator {
public:
    void set_root(std::filesystem::path root);  // the folder that plays "assets/"
    const std::filesystem::path& root() const { return _root; }
    std::filesystem::path resolve(std::string_view asset_path) const;
    bool exists(std::string_view asset_path) const;

private:
    std::filesystem::path _root;
    mutable std::unordered_map<std::string, bool> _exists;
};

class World {
public:
    static constexpr double PHYSICS_DT = 1.0 / 60.0;
    static constexpr int MAX_PHYSICS_STEPS_PER_FRAME = 8;
    static constexpr Vec2 SCREEN_SIZE{1280, 720};

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Installs the root and starts the tree, children before their parents.
    Node* set_root(std::unique_ptr<Node> root);
    Node* root() const { return _root.get(); }
    // Destroys the whole tree now (restart); pending deferred work is dropped.
    void clear();
    // At the end of the current frame, discards the whole tree and starts a fresh one built by
    // `make_root`; safe to call from inside the tree (a restart button).
    void replace_root_deferred(std::function<std::unique_ptr<Node>()> make_root);

    // One frame: physics steps due, per-frame updates, then end-of-frame work.
    void step(double delta);
    // Delivers an event now: input state, touch controls, UI layers (topmost first), then the root.
    void push_input(const InputEvent& ev);
    void draw(Canvas& canvas);

    // The world is paused while any reason holds; each owner (a panel, a mode) holds and releases
    // its own, so one owner's resume never undoes another's pause.
    bool paused() const { return !_pause_reasons.empty(); }
    void hold_pause(std::string_view reason);
    void release_pause(std::string_view reason);
    bool pause_held(std::string_view reason) const;
    const std::vector<std::string>& pause_reasons() const { return _pause_reasons; }

    Node* first_in_group(std::string_view group) const;
    const std::vector<Node*>& group(std::string_view group) const;
    size_t group_count(std::string_view group) const { return this->group(group).size(); }
    std::vector<std::string> group_names() const;
    template <class T>
    T* first(std::string_view group) const {
        return dynamic_cast<T*>(first_in_group(group));
    }
    // A group by handle; the group need not have members yet (nor ever).
    GroupHandle group_handle(std::string_view group);
    const std::vector<Node*>& group(GroupHandle group) const;
    Node* first_in_group(GroupHandle group) const {
        const std::vector<Node*>& m = this->group(group);
        return m.empty() ? nullptr : m.front();
    }

    void call_deferred(std::function<void()> fn);

    // The node behind a handle while it is inside this world, else null.
    Node* resolve(NodeId id) const {
        if (id.index >= _slots.size()) return nullptr;
        const Slot& s = _slots[id.index];
        return s.generation == id.generation ? s.node : nullptr;
    }
    template <class T>
    T* find(NodeId id) const {
        return dynamic_cast<T*>(resolve(id));
    }

    PhysicsSpace& physics() { return _physics; }
    const PhysicsSpace& physics() const { return _physics; }
    CollisionObject* body_object(BodyId id) const;
    // Bodies (and optionally areas) whose shapes contain a world point, filtered by layer & mask.
    std::vector<CollisionObject*> pick_point(Vec2 world_point, uint32_t mask,
                                             bool include_areas = false) const;

    Input& input() { return _input; }
    const Input& input() const { return _input; }
    AssetLocator& assets() { return _assets; }
    const TextMeasurer& text_measurer() const { return *_text_measurer; }
    void set_text_measurer(std::shared_ptr<TextMeasurer> m);
    // Changes whenever the measurer does, so text sizes measured before can be told stale.
    uint64_t text_measurer_generation() const { return _text_measurer_generation; }

    Camera2D* current_camera() const { return _camera; }
    void set_current_camera(Camera2D* cam) { _camera = cam; }
    // Screen = view * world.
    Transform2D view_transform() const;
    Vec2 screen_to_world(Vec2 screen) const { return view_transform().affine_inverse().xform(screen); }
    Vec2 world_to_screen(Vec2 world) const { return view_transform().xform(world); }

    uint64_t frame() const { return _frame; }
    double time() const { return _time; }
    uint64_t physics_frame() const { return _physics_frame; }

private:
    friend class Node;
    friend class ScreenLayer;
    void _join_group(Node* n, const std::string& g);
    void _leave_group(Node* n, const std::string& g);
    void _queue_free(Node* n);
    void _node_entered(Node* n);
    void _node_exited(Node* n);
    void _rebuild_order();
    void _physics_tick();
    void _end_of_frame();
    template <class Fn>
    void _run_pass(const std::vector<Node*>& nodes, Fn&& fn);

    struct Slot {
        Node* node = nullptr;
        uint32_t generation = 1;
    };

    std::unique_ptr<Node> _root;
    std::vector<Slot> _slots;
    std::vector<uint32_t> _free_slots;
    struct Group {
        std::vector<Node*> members;
        // Whether a node ever joined: a group only asked for by handle has no name to list.
        bool joined = false;
    };
    // Entries are never erased, so handles to them stay valid.
    std::map<std::string, Group, std::less<>> _groups;
    std::vector<Node*> _order;            // pre-order snapshot for updates
    std::vector<Node*> _touch_listeners;  // those of _order that want touch input
    std::vector<Node*> _order_stack;
    std::vector<Node*> _pass_buffer;
    int _pass_depth = 0;
    bool _order_dirty = true;
    std::vector<Node*> _free_queue;
    std::vector<std::function<void()>> _deferred;
    std::function<std::unique_ptr<Node>()> _pending_root;
    std::vector<ScreenLayer*> _layers;
    PhysicsSpace _physics;
    Input _input;
    AssetLocator _assets;
    std::shared_ptr<TextMeasurer> _text_measurer;
    uint64_t _text_measurer_generation = 0;
    Camera2D* _camera = nullptr;
    std::vector<std::string> _pause_reasons;
    double _accumulator = 0;
    double _time = 0;
    uint64_t _frame = 0;
    uint64_t _physics_frame = 0;
};

}  // namespace eh
