/*
 * Keeps a node's layer, mask, shapes and place in step with its body in the physics space. The
 * node holds its own copies, so the setters also work outside a world; entering a world builds the
 * body from those copies, and after that the setters write to both sides. A body id of 0 means no
 * body, which is checked before the space is touched.
 */
#include "engine/physics_nodes.h"

#include "engine/world.h"

namespace eh {

CollisionObject::~CollisionObject() = default;

PhysicsSpace* CollisionObject::_space() const {
    return world() ? &world()->physics() : nullptr;
}

void CollisionObject::set_collision_layer(uint32_t bits) {
    _layer = bits;
    if (auto* s = _space(); s && _id) s->set_layer(_id, bits);
}

void CollisionObject::set_collision_mask(uint32_t bits) {
    _mask = bits;
    if (auto* s = _space(); s && _id) s->set_mask(_id, bits);
}

// The index is the same in the node and in the space, since both lists only append and
// _on_enter_world adds the shapes in order.
int CollisionObject::add_shape(ShapeGeom geom, Vec2 offset) {
    _shapes.push_back(ShapeDef{geom, offset, false});
    if (auto* s = _space(); s && _id) s->add_shape(_id, _shapes.back());
    return int(_shapes.size()) - 1;
}

void CollisionObject::set_shape(int index, ShapeGeom geom, Vec2 offset) {
    if (index < 0 || index >= int(_shapes.size())) return;
    _shapes[index].geom = geom;
    _shapes[index].offset = offset;
    if (auto* s = _space(); s && _id) s->set_shape(_id, index, _shapes[index]);
}

void CollisionObject::set_shapes_disabled_deferred(bool disabled) {
    for (size_t i = 0; i < _shapes.size(); ++i) {
        _shapes[i].disabled = disabled;
        if (auto* s = _space(); s && _id) s->set_shape_disabled_deferred(_id, int(i), disabled);
    }
}

void CollisionObject::_on_enter_world() {
    PhysicsSpace& s = world()->physics();
    _id = s.add_body(_kind, _layer, _mask, this);
    for (auto& sh : _shapes) s.add_shape(_id, sh);
    // add_body starts a body at the origin with scale 1, so the node's place must be sent once
    // here.
    Transform2D t = global_transform();
    s.set_transform(_id, t.origin, t.get_scale());
}

// Must run while world() is still set, since the space is reached through it.
void CollisionObject::_on_exit_world() {
    if (!_id) return;
    world()->physics().remove_body(_id);
    _id = 0;
}

void CollisionObject::_transform_changed() {
    if (auto* s = _space(); s && _id) {
        Transform2D t = global_transform();
        s->set_transform(_id, t.origin, t.get_scale());
    }
}

MoveResult MovingBody::move_and_slide(Vec2 velocity, double delta) {
    _velocity = velocity;
    PhysicsSpace* s = _space();
    if (!s || !body_id()) {
        set_position(position() + velocity * float(delta));
        MoveResult r;
        r.position = global_position();
        return r;
    }
    Vec2 start = global_position();
    MoveResult r = s->move_and_slide(body_id(), velocity * float(delta));
    // The space already holds the new place; only the node follows.
    set_global_position(r.position);
    // The velocity becomes what the slide left of it: 3 units moved in 0.5 s give 6 per second.
    if (start != r.position) _velocity = (r.position - start) / float(delta > 0 ? delta : 1);
    return r;
}

std::vector<CollisionObject*> Area::overlapping_bodies() const {
    std::vector<CollisionObject*> out;
    PhysicsSpace* s = _space();
    if (!s || !body_id()) return out;
    for (BodyId id : s->overlapping_bodies(body_id()))
        if (auto* o = world()->body_object(id)) out.push_back(o);
    return out;
}

}  // namespace eh
