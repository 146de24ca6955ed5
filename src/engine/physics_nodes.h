#pragma once
// Nodes that own bodies in the world's physics space.

#include <functional>
#include <vector>

#include "engine/node.h"
#include "engine/physics_space.h"

namespace eh {

class CollisionObject : public Node2D {
public:
    explicit CollisionObject(BodyKind kind, std::string name = {}) : Node2D(std::move(name)), _kind(kind) {
        _is_collision_object = true;
    }
    ~CollisionObject() override;

    // The node as a body, or null; a flag test (see Node::as_node2d).
    static CollisionObject* from(Node* n) {
        return n && n->is_collision_object() ? static_cast<CollisionObject*>(n) : nullptr;
    }
    static const CollisionObject* from(const Node* n) {
        return n && n->is_collision_object() ? static_cast<const CollisionObject*>(n) : nullptr;
    }

    BodyKind kind() const { return _kind; }
    BodyId body_id() const { return _id; }
    uint32_t collision_layer() const { return _layer; }
    uint32_t collision_mask() const { return _mask; }
    void set_collision_layer(uint32_t bits);
    void set_collision_mask(uint32_t bits);
    // Layer numbers count from 1, as bit (n - 1).
    static constexpr uint32_t layer_bit(int n) { return 1u << (n - 1); }

    int add_shape(ShapeGeom geom, Vec2 offset = {});
    void set_shape(int index, ShapeGeom geom, Vec2 offset = {});
    const ShapeDef& shape(int index) const { return _shapes.at(index); }
    int shape_count() const { return int(_shapes.size()); }
    // Takes effect after the current physics step.
    void set_shapes_disabled_deferred(bool disabled);

protected:
    void _on_enter_world() override;
    void _on_exit_world() override;
    void _transform_changed() override;
    PhysicsSpace* _space() const;

private:
    friend class Area;
    BodyKind _kind;
    // Set by Area's constructor: a body of the Area kind need not be an Area.
    bool _is_area = false;
    BodyId _id = 0;
    uint32_t _layer = 1;
    uint32_t _mask = 1;
    std::vector<ShapeDef> _shapes;
};

class StaticBody : public CollisionObject {
public:
    explicit StaticBody(std::string name = {}) : CollisionObject(BodyKind::Static, std::move(name)) {}
};

// A body that moves under code and slides along what its mask blocks; it never pushes.
class MovingBody : public CollisionObject {
public:
    explicit MovingBody(std::string name = {}) : CollisionObject(BodyKind::Moving, std::move(name)) {}
    // Moves by velocity over one physics step and slides; returns the collision of the last contact.
    MoveResult move_and_slide(Vec2 velocity, double delta);
    Vec2 velocity() const { return _velocity; }

private:
    Vec2 _velocity;
};

// Reports the bodies overlapping it, checked every physics step.
class Area : public CollisionObject {
public:
    explicit Area(std::string name = {}) : CollisionObject(BodyKind::Area, std::move(name)) {
        _is_area = true;
    }
    // The body as an area, or null; a flag test.
    static Area* from(CollisionObject* o) { return o && o->_is_area ? static_cast<Area*>(o) : nullptr; }
    std::vector<CollisionObject*> overlapping_bodies() const;
    std::function<void(CollisionObject*)> on_body_entered;

private:
    friend class World;
    void _notify_body_entered(CollisionObject* body) {
        if (on_body_entered) on_body_entered(body);
    }
};

}  // namespace eh
