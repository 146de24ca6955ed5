/*
 * Holds bodies in numbered slots, files their bounding boxes in hashed grids per layer, and uses
 * those grids to slide moving bodies, find what overlaps an area and answer point and circle
 * queries. A change of place, shape or layer ends in _update_grid, which refreshes the box in _hot
 * and the filing. Every search runs the same way: _gather collects candidate slots from the grids,
 * boxes_touch thins them out, and _penetration decides. The searches share the scratch lists and
 * the stamp counter, so even the const queries write to the space and must not run at the same
 * time or inside one another.
 */
#include "engine/physics_space.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

namespace eh {

namespace {

// An id is the slot plus one in the upper 22 bits and the slot's generation in the lower 10. Slot
// 0 at generation 3 gives (1 << 10) | 3 = 1027. The plus one keeps 0 free to mean no body.
constexpr uint32_t GEN_BITS = 10;
constexpr uint32_t GEN_MASK = (1u << GEN_BITS) - 1;
constexpr uint32_t MAX_SLOTS = (1u << (32 - GEN_BITS)) - 2;
// A body spanning more cells than this is kept in a short list that every query walks instead.
constexpr int64_t MAX_CELLS_PER_BODY = 1024;
// A query box spanning more cells than this walks every body rather than the cells.
constexpr int64_t MAX_CELLS_PER_QUERY = 4096;
// A motion that would need more steps than this is still cut into this many, each longer than
// max_step.
constexpr int MAX_SUBSTEPS = 256;
constexpr int MAX_RESOLVE_ITERS = 8;
// Floor for the step length, so that a tiny or zero-sized shape does not demand endless steps.
constexpr float MIN_STEP = 0.5f;
// Bound for cell coordinates, well inside the int32_t range, so the cast from float in _range_for
// stays defined.
constexpr float CELL_LIMIT = 1.0e9f;

// Both halves go through uint32_t so that a negative y does not sign-extend over x: (1, -1) gives
// 0x00000001FFFFFFFF.
uint64_t cell_key(int32_t x, int32_t y) {
    return (uint64_t{static_cast<uint32_t>(x)} << 32) | static_cast<uint32_t>(y);
}

// Edges that just meet count as touching. The test may therefore let through pairs that
// _penetration then rejects for having no depth.
bool boxes_touch(const auto& a, const auto& b) {
    return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y;
}

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The sign of d, or that of the fallback when d is 0. It never returns 0, so a normal built from
// it always has a direction.
float side(float d, float fallback) {
    if (d > 0) return 1;
    if (d < 0) return -1;
    return fallback < 0 ? -1.0f : 1.0f;
}

// Pushes a circle out of an axis-aligned rect; the normal points from the rect towards the circle.
bool circle_out_of_rect(Vec2 c, float r, Vec2 rc, Vec2 h, float& depth, Vec2& normal) {
    Vec2 lo = rc - h, hi = rc + h;
    Vec2 closest{std::clamp(c.x, lo.x, hi.x), std::clamp(c.y, lo.y, hi.y)};
    Vec2 d = c - closest;
    float d2 = d.length_squared();
    // Centre outside the rect: a circle of radius 5 at (12, 0) against half extents of 10 at the
    // origin has its closest point at (10, 0), so the distance is 2, the normal (1, 0) and the
    // depth 3.
    if (d2 > 0) {
        if (d2 >= r * r) return false;
        float dist = std::sqrt(d2);
        normal = d / dist;
        depth = r - dist;
        return depth > 0;
    }
    // Centre inside (or on the edge): leave through the nearest face.
    float faces[4] = {c.x - lo.x, hi.x - c.x, c.y - lo.y, hi.y - c.y};
    static constexpr Vec2 NORMALS[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    // On a tie the earlier face in the table wins, which keeps the result repeatable.
    int best = 0;
    for (int i = 1; i < 4; ++i) {
        if (faces[i] < faces[best]) best = i;
    }
    normal = NORMALS[best];
    // The centre has to reach the face and then go a full radius beyond it. With half extents of
    // 10 and radius 5, a centre at x = 9 is 1 from the right face, so the depth is 6 and it ends
    // at 15, just touching.
    depth = faces[best] + r;
    return depth > 0;
}

}  // namespace

// overlapping_bodies returns a reference, so it needs a lasting empty list for ids that are not
// areas.
const std::vector<BodyId> PhysicsSpace::EMPTY_IDS;

// Open addressing with linear probing. A cell stores its first INLINE slots in itself and the rest
// in a list in _overflow. The same slot must not be added twice under one key, as remove takes out
// only one entry.
void PhysicsSpace::CellTable::add(uint64_t key, uint32_t slot) {
    // Keeps the table at most 70% full, so the probe below always meets a free cell and ends. An
    // empty table also passes this test (10 > 0) and gets its first cells here.
    if ((_used + 1) * 10 > _cells.size() * 7) _grow();
    size_t m = _cells.size() - 1;
    size_t i = _hash(key) & m;
    while (_cells[i].key != FREE_KEY && _cells[i].key != key) i = (i + 1) & m;
    Cell& c = _cells[i];
    if (c.key == FREE_KEY) {
        ++_used;
        c.key = key;
    }
    if (c.count < INLINE) {
        c.slots[c.count++] = slot;
        return;
    }
    // The stored value is the list's index plus one, leaving 0 to mean that the cell has no list
    // yet.
    if (c.overflow == 0) {
        _overflow.emplace_back();
        c.overflow = static_cast<uint32_t>(_overflow.size());
    }
    _overflow[c.overflow - 1].push_back(slot);
    ++c.count;
}

// Takes one slot out of a cell without keeping order; an unknown key or slot changes nothing. The
// key stays in the table even at count 0, because freeing it would cut the probe chains of keys
// placed after it. An emptied overflow list likewise stays with its cell for reuse.
void PhysicsSpace::CellTable::remove(uint64_t key, uint32_t slot) {
    Cell* c = const_cast<Cell*>(_find(key));
    if (!c) return;
    uint32_t* at = std::find(c->slots, c->slots + std::min(c->count, INLINE), slot);
    std::vector<uint32_t>* extra = c->count > INLINE ? &_overflow[c->overflow - 1] : nullptr;
    if (at == c->slots + std::min(c->count, INLINE)) {
        if (!extra) return;
        auto it = std::find(extra->begin(), extra->end(), slot);
        if (it == extra->end()) return;
        at = &*it;
    }
    // The last slot fills the hole.
    if (extra) {
        *at = extra->back();
        // The filler comes from the overflow list even when the hole is in the cell itself. So the
        // inline part stays full as long as the list holds anything, which is what lets count
        // alone tell where the last slot is.
        extra->pop_back();
    } else {
        *at = c->slots[c->count - 1];
    }
    --c->count;
}

void PhysicsSpace::CellTable::_grow() {
    std::vector<Cell> old = std::move(_cells);
    // The size stays a power of two, which the masking with size - 1 relies on.
    size_t n = old.empty() ? 256 : old.size() * 2;
    _cells.assign(n, Cell{});
    size_t m = n - 1;
    for (const Cell& c : old) {
        if (c.key == FREE_KEY) continue;
        size_t i = _hash(c.key) & m;
        while (_cells[i].key != FREE_KEY) i = (i + 1) & m;
        // Copies the cell with its overflow number, so the overflow lists themselves need not
        // move. Keys are unique in the old table, so the probe above only looks for a free cell.
        _cells[i] = c;
    }
}

PhysicsSpace::PhysicsSpace(float cell_size)
    : _cell_size(std::isfinite(cell_size) && cell_size > 0 ? cell_size : 128.0f),
      _inv_cell(1.0f / _cell_size) {}

// Resolves an id, or gives null for 0, a slot out of range or a body that is gone. A removed
// body's slot holds id 0 or a later tenant's id with another generation, so the old id no longer
// compares equal.
PhysicsSpace::Body* PhysicsSpace::_get(BodyId id) {
    uint32_t s = id >> GEN_BITS;
    if (s == 0 || s > _bodies.size()) return nullptr;
    Body& b = _bodies[s - 1];
    return b.id == id ? &b : nullptr;
}

const PhysicsSpace::Body* PhysicsSpace::_get(BodyId id) const {
    return const_cast<PhysicsSpace*>(this)->_get(id);
}

// Creates a body without shapes at the origin with scale 1, or returns 0 when the slots have run
// out. It is filed in no grid until a shape gives it a box.
BodyId PhysicsSpace::add_body(BodyKind kind, uint32_t layer, uint32_t mask, void* user) {
    uint32_t slot;
    if (!_free_slots.empty()) {
        // Slots freed first are reused first, which puts off the moment a slot's 10-bit generation
        // comes round to an old value.
        slot = _free_slots.front();
        _free_slots.pop_front();
    } else {
        if (_bodies.size() >= MAX_SLOTS) return 0;
        slot = static_cast<uint32_t>(_bodies.size());
        // _bodies, _hot and _overlaps are indexed by the same slot and must grow together.
        _bodies.emplace_back();
        _hot.emplace_back();
        _overlaps.emplace_back();
    }
    Body& b = _bodies[slot];
    b.id = ((slot + 1) << GEN_BITS) | b.generation;
    b.kind = kind;
    _hot[slot].layer = layer;
    b.mask = mask;
    b.user = user;
    b.position = {};
    b.scale = {1, 1};
    b.has_box = false;
    b.grid = {};
    ++_live_count;
    // Kept sorted by slot, so remove_body can find the entry by binary search and update_areas
    // visits areas in a fixed order.
    if (kind == BodyKind::Area) _areas.insert(std::lower_bound(_areas.begin(), _areas.end(), slot), slot);
    return b.id;
}

void PhysicsSpace::remove_body(BodyId id) {
    Body* b = _get(id);
    if (!b) return;
    uint32_t slot = (id >> GEN_BITS) - 1;
    // Needs the entry as it was filed, so this must come before the grid field is reset below.
    _grid_erase(_grids_for(*b), slot, b->grid);
    if (b->kind == BodyKind::Area) {
        _areas.erase(std::lower_bound(_areas.begin(), _areas.end(), slot));
    } else {
        // A body that is not an area may be in the overlap list of any area. The lists are sorted
        // by id, so a binary search finds it. Areas never appear in them, since update_areas
        // gathers from the solid grids only.
        for (uint32_t a : _areas) {
            auto& list = _overlaps[a];
            auto it = std::lower_bound(list.begin(), list.end(), id);
            if (it != list.end() && *it == id) list.erase(it);
        }
    }
    // Capacities are kept for the slot's next tenant.
    b->id = 0;
    // The next tenant gets a new generation, so ids of this body stop resolving. After 1023 the
    // count wraps to 0.
    b->generation = static_cast<uint16_t>((b->generation + 1) & GEN_MASK);
    b->user = nullptr;
    b->shapes.clear();
    b->geos.clear();
    _overlaps[slot].clear();
    b->has_box = false;
    b->grid = {};
    --_live_count;
    _free_slots.push_back(slot);
}

bool PhysicsSpace::has_body(BodyId id) const {
    return _get(id) != nullptr;
}

void* PhysicsSpace::user_data(BodyId id) const {
    const Body* b = _get(id);
    return b ? b->user : nullptr;
}

BodyKind PhysicsSpace::kind(BodyId id) const {
    const Body* b = _get(id);
    return b ? b->kind : BodyKind::Static;
}

void PhysicsSpace::set_layer(BodyId id, uint32_t layer) {
    if (!_get(id)) return;
    uint32_t slot = (id >> GEN_BITS) - 1;
    _hot[slot].layer = layer;
    // Filed under its layers: a new layer moves it to other grids.
    _update_grid(slot);
}

void PhysicsSpace::set_mask(BodyId id, uint32_t mask) {
    if (Body* b = _get(id)) b->mask = mask;
}

uint32_t PhysicsSpace::layer(BodyId id) const {
    return _get(id) ? _hot[(id >> GEN_BITS) - 1].layer : 0;
}

uint32_t PhysicsSpace::mask(BodyId id) const {
    const Body* b = _get(id);
    return b ? b->mask : 0;
}

int PhysicsSpace::add_shape(BodyId id, ShapeDef shape) {
    Body* b = _get(id);
    if (!b) return -1;
    b->shapes.push_back(shape);
    _rebuild_geos(*b);
    _update_grid((id >> GEN_BITS) - 1);
    return static_cast<int>(b->shapes.size()) - 1;
}

void PhysicsSpace::set_shape(BodyId id, int index, ShapeDef shape) {
    Body* b = _get(id);
    if (!b || index < 0 || index >= static_cast<int>(b->shapes.size())) return;
    b->shapes[index] = shape;
    _rebuild_geos(*b);
    _update_grid((id >> GEN_BITS) - 1);
}

int PhysicsSpace::shape_count(BodyId id) const {
    const Body* b = _get(id);
    return b ? static_cast<int>(b->shapes.size()) : 0;
}

// The id is checked now and again at the flush, the index only at the flush. update_areas flushes
// once it has checked its areas.
void PhysicsSpace::set_shape_disabled_deferred(BodyId id, int index, bool disabled) {
    if (_get(id)) _deferred.push_back({id, index, disabled});
}

void PhysicsSpace::set_shape_disabled(BodyId id, int index, bool disabled) {
    Body* b = _get(id);
    if (!b || index < 0 || index >= static_cast<int>(b->shapes.size())) return;
    if (b->shapes[index].disabled == disabled) return;
    b->shapes[index].disabled = disabled;
    _rebuild_geos(*b);
    _update_grid((id >> GEN_BITS) - 1);
}

void PhysicsSpace::flush_deferred() {
    // Applied in call order, so the last switch of a shape wins; removed bodies are skipped by the id check.
    for (size_t i = 0; i < _deferred.size(); ++i) {
        DeferredSwitch d = _deferred[i];
        set_shape_disabled(d.id, d.index, d.disabled);
    }
    _deferred.clear();
}

// Shape geometry is stored relative to the body, so a move only shifts the box. Only a new scale
// calls for a rebuild.
void PhysicsSpace::set_transform(BodyId id, Vec2 position, Vec2 scale) {
    Body* b = _get(id);
    if (!b) return;
    b->position = position;
    if (!(scale == b->scale)) {
        b->scale = scale;
        _rebuild_geos(*b);
    }
    _update_grid((id >> GEN_BITS) - 1);
}

Vec2 PhysicsSpace::position(BodyId id) const {
    const Body* b = _get(id);
    return b ? b->position : Vec2{};
}

Vec2 PhysicsSpace::scale(BodyId id) const {
    const Body* b = _get(id);
    return b ? b->scale : Vec2{1, 1};
}

// Derives scaled geometry and the common box from the shapes. Disabled shapes keep their entry, so
// indices match, but add nothing to the box; with none enabled has_box stays false and the body
// leaves the grids. The caller must run _update_grid afterwards.
void PhysicsSpace::_rebuild_geos(Body& b) {
    float ax = std::fabs(b.scale.x), ay = std::fabs(b.scale.y);
    b.geos.resize(b.shapes.size());
    b.has_box = false;
    for (size_t i = 0; i < b.shapes.size(); ++i) {
        const ShapeDef& s = b.shapes[i];
        Geo& g = b.geos[i];
        // Uses the signed scale, so a mirrored body mirrors its offsets, while sizes use the
        // absolute values.
        g.rel = s.offset * b.scale;
        g.enabled = !s.disabled;
        Vec2 ext;
        if (const auto* c = std::get_if<CircleShape>(&s.geom)) {
            g.circle = true;
            // A circle stays a circle under uneven scale by taking the larger axis: radius 10 at
            // scale (2, -3) becomes 30.
            g.radius = std::max(0.0f, c->radius * std::max(ax, ay));
            g.half = {};
            ext = {g.radius, g.radius};
        } else {
            const auto& r = std::get<RectShape>(s.geom);
            g.circle = false;
            g.radius = 0;
            g.half = {std::max(0.0f, r.half_extents.x * ax), std::max(0.0f, r.half_extents.y * ay)};
            ext = g.half;
        }
        if (!g.enabled) continue;
        Box box{g.rel - ext, g.rel + ext};
        if (!b.has_box) {
            b.local_box = box;
            b.has_box = true;
        } else {
            b.local_box.lo = {std::min(b.local_box.lo.x, box.lo.x), std::min(b.local_box.lo.y, box.lo.y)};
            b.local_box.hi = {std::max(b.local_box.hi.x, box.hi.x), std::max(b.local_box.hi.y, box.hi.y)};
        }
    }
}

PhysicsSpace::CellRange PhysicsSpace::_range_for(const Box& box) const {
    auto cell = [this](float v) {
        static_assert(CELL_LIMIT < 2.0e9f, "a clamped cell coordinate must never be INT32_MIN");
        // std::floor is a libm call on baseline x86-64, and this runs for every move.
        float c = std::clamp(v * _inv_cell, -CELL_LIMIT, CELL_LIMIT);
        // The cast cuts towards zero, and the next line corrects negative fractions. With cells of
        // 128, v = -64 gives c = -0.5, i = 0 and so cell -1, while v = 300 gives 2.34 and cell 2.
        // The callers have already ruled out NaN, which the cast could not take.
        auto i = static_cast<int32_t>(c);
        return c < static_cast<float>(i) ? i - 1 : i;
    };
    return {cell(box.lo.x), cell(box.lo.y), cell(box.hi.x), cell(box.hi.y)};
}

// Decides where a body belongs: nowhere, in the cells its box covers, or in the list of big
// bodies.
PhysicsSpace::GridEntry PhysicsSpace::_entry_for(const Body& b, uint32_t layer) const {
    GridEntry e;
    // Without a layer no mask ever meets it, so no grid needs it.
    if (!b.has_box || layer == 0) return e;
    e.layers = layer;
    Box box{b.position + b.local_box.lo, b.position + b.local_box.hi};
    if (!finite(box.lo) || !finite(box.hi)) {
        e.in_big = true;
        return e;
    }
    e.cells = _range_for(box);
    // Each side spans at most about 2e9 cells after the clamp, so the product fits in 64 bits but
    // would not in 32. A box of 32 by 32 cells is still filed in cells; 33 by 32 goes to the big
    // list.
    int64_t n = (int64_t{e.cells.x1} - e.cells.x0 + 1) * (int64_t{e.cells.y1} - e.cells.y0 + 1);
    if (n > MAX_CELLS_PER_BODY) {
        // Cleared so that a big body yields the same entry wherever it moves, and _update_grid has
        // nothing to file again.
        e.cells = {};
        e.in_big = true;
    } else {
        e.in_cells = true;
    }
    return e;
}

// Files a slot in the grid of all and once more in the grid of each of its layers, counting both
// for the choice that _gather makes.
void PhysicsSpace::_grid_insert(LayerGrids& grids, uint32_t slot, const GridEntry& e) {
    if (!e.in_big && !e.in_cells) return;
    auto file = [&](Grid& g) {
        if (e.in_big) g.big.insert(std::lower_bound(g.big.begin(), g.big.end(), slot), slot);
        if (!e.in_cells) return;
        for (int32_t y = e.cells.y0; y <= e.cells.y1; ++y) {
            for (int32_t x = e.cells.x0; x <= e.cells.x1; ++x) g.cells.add(cell_key(x, y), slot);
        }
        CellRange& w = g.bounds;
        // Bounds with x0 above x1 mean that nothing has been filed yet.
        if (w.x0 > w.x1) {
            w = e.cells;
        } else {
            w = {std::min(w.x0, e.cells.x0), std::min(w.y0, e.cells.y0), std::max(w.x1, e.cells.x1),
                 std::max(w.y1, e.cells.y1)};
        }
    };
    grids.used |= e.layers;
    ++grids.filed_all;
    file(grids.all);
    // Clearing the lowest set bit visits each layer once: 0b1010 gives bit 1, then bit 3.
    for (uint32_t bits = e.layers; bits; bits &= bits - 1) {
        ++grids.filed[std::countr_zero(bits)];
        file(grids.by_layer[std::countr_zero(bits)]);
    }
}

// Must be given the very entry the slot was filed with, or stale slots remain in the cells. The
// used layers and the bounds are not narrowed, so they may cover more than is filed; that costs
// _gather some looking but loses no body.
void PhysicsSpace::_grid_erase(LayerGrids& grids, uint32_t slot, const GridEntry& e) {
    if (!e.in_big && !e.in_cells) return;
    auto unfile = [&](Grid& g) {
        if (e.in_big) {
            auto it = std::lower_bound(g.big.begin(), g.big.end(), slot);
            if (it != g.big.end() && *it == slot) g.big.erase(it);
        }
        if (!e.in_cells) return;
        for (int32_t y = e.cells.y0; y <= e.cells.y1; ++y) {
            for (int32_t x = e.cells.x0; x <= e.cells.x1; ++x) g.cells.remove(cell_key(x, y), slot);
        }
    };
    --grids.filed_all;
    unfile(grids.all);
    for (uint32_t bits = e.layers; bits; bits &= bits - 1) {
        --grids.filed[std::countr_zero(bits)];
        unfile(grids.by_layer[std::countr_zero(bits)]);
    }
}

void PhysicsSpace::_update_grid(uint32_t slot) {
    Body& b = _bodies[slot];
    // The exact box changes with every move, so it is refreshed even when the filing below stays
    // the same.
    _hot[slot].box = {b.position + b.local_box.lo, b.position + b.local_box.hi};
    GridEntry e = _entry_for(b, _hot[slot].layer);
    // A small move mostly stays within the same cells and ends here.
    if (e == b.grid) return;
    LayerGrids& grids = _grids_for(b);
    _grid_erase(grids, slot, b.grid);
    _grid_insert(grids, slot, e);
    b.grid = e;
}

uint32_t PhysicsSpace::_next_stamp() const {
    // When the counter wraps to 0, old marks could equal new stamps, so all are cleared and
    // counting restarts at 1, leaving 0 for unmarked.
    if (++_stamp == 0) {
        for (const Hot& h : _hot) h.stamp = 0;
        _stamp = 1;
    }
    return _stamp;
}

// Appends to out, without clearing it, each slot on the mask that is filed near the box. The
// result is a superset in no useful order: callers must still test boxes and shapes, and sort
// where order matters.
void PhysicsSpace::_gather(const LayerGrids& grids, uint32_t mask, const Box& box,
                           std::vector<uint32_t>& out) const {
    uint32_t layers = mask & grids.used;
    if (layers == 0 || !finite(box.lo) || !finite(box.hi)) return;
    // The layers' own grids when they hold few of the family, or just one layer is wanted; else the
    // grid of all, skipping the bodies off the mask.
    uint64_t wanted = 0;
    for (uint32_t bits = layers; bits; bits &= bits - 1) wanted += grids.filed[std::countr_zero(bits)];
    // With 100 bodies filed, layers holding 30 and 15 give 90 <= 100 and use their own grids; 30
    // and 25 give 110 and use the grid of all. A body on two wanted layers counts twice here.
    const bool by_layer = std::has_single_bit(layers) || wanted * 2 <= grids.filed_all;
    // One stamp for all the layers: a body filed under several of them is taken once.
    uint32_t stamp = _next_stamp();
    auto take = [&](uint32_t s) {
        const Hot& h = _hot[s];
        // A body lies in every cell its box covers, so the stamp also drops repeats from
        // neighbouring cells.
        if (h.stamp == stamp || (h.layer & mask) == 0) return;
        h.stamp = stamp;
        out.push_back(s);
    };
    if (by_layer) {
        for (uint32_t bits = layers; bits; bits &= bits - 1)
            for (uint32_t s : grids.by_layer[std::countr_zero(bits)].big) take(s);
    } else {
        for (uint32_t s : grids.all.big) take(s);
    }
    CellRange r = _range_for(box);
    int64_t n = (int64_t{r.x1} - r.x0 + 1) * (int64_t{r.y1} - r.y0 + 1);
    if (n > MAX_CELLS_PER_QUERY) {
        const bool areas = &grids == &_area_grids;
        // Big bodies were taken above, so this walk needs only those filed in cells. The kind
        // check keeps it to the family the grids stand for.
        for (uint32_t s = 0; s < _bodies.size(); ++s) {
            const Body& b = _bodies[s];
            if (b.id == 0 || !b.grid.in_cells || (b.grid.layers & mask) == 0) continue;
            if ((b.kind == BodyKind::Area) != areas) continue;
            take(s);
        }
        return;
    }
    auto walk = [&](const Grid& g) {
        const CellRange& w = g.bounds;
        // Clipping to the filed bounds spares empty cells. If the ranges do not meet, or nothing
        // was ever filed, the loops do not run.
        int32_t x0 = std::max(r.x0, w.x0), x1 = std::min(r.x1, w.x1);
        int32_t y0 = std::max(r.y0, w.y0), y1 = std::min(r.y1, w.y1);
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) g.cells.for_each(cell_key(x, y), take);
        }
    };
    if (!by_layer) {
        walk(grids.all);
        return;
    }
    for (uint32_t bits = layers; bits; bits &= bits - 1) walk(grids.by_layer[std::countr_zero(bits)]);
}

// Tests two shapes at the given places. The normal points from b towards a, so moving a by normal
// * depth parts them. The contact counts only when the result is true, as depth may be written
// before a false return.
bool PhysicsSpace::_penetration(const Geo& a, Vec2 pa, const Geo& b, Vec2 pb, Vec2 fallback, Contact& out) {
    Vec2 ca = pa + a.rel, cb = pb + b.rel;
    if (a.circle && b.circle) {
        Vec2 d = ca - cb;
        float sum = a.radius + b.radius;
        float d2 = d.length_squared();
        if (d2 >= sum * sum) return false;
        float dist = std::sqrt(d2);
        // Coinciding centres give no direction, so the caller's fallback is used. Radii 5 and 4
        // with centres 6 apart give depth 3.
        out.normal = dist > 0 ? d / dist : fallback;
        out.depth = sum - dist;
        return out.depth > 0;
    }
    if (a.circle) return circle_out_of_rect(ca, a.radius, cb, b.half, out.depth, out.normal);
    if (b.circle) {
        if (!circle_out_of_rect(cb, b.radius, ca, a.half, out.depth, out.normal)) return false;
        // The helper's normal points from the rect to the circle, which here is from a to b, so it
        // is turned round.
        out.normal = -out.normal;
        return true;
    }
    Vec2 d = ca - cb;
    float px = a.half.x + b.half.x - std::fabs(d.x);
    float py = a.half.y + b.half.y - std::fabs(d.y);
    // Written as a negated test so that a NaN overlap counts as no contact.
    if (!(px > 0 && py > 0)) return false;
    // The shorter way out wins: overlaps of 2 in x and 6 in y push 2 along x. Equal overlaps push
    // along y.
    if (px < py) {
        out.normal = {side(d.x, fallback.x), 0};
        out.depth = px;
    } else {
        out.normal = {0, side(d.y, fallback.y)};
        out.depth = py;
    }
    return true;
}

bool PhysicsSpace::_bodies_overlap(const Body& a, const Body& b) {
    Contact c;
    for (const Geo& ga : a.geos) {
        if (!ga.enabled) continue;
        for (const Geo& gb : b.geos) {
            if (gb.enabled && _penetration(ga, a.position, gb, b.position, {0, -1}, c)) return true;
        }
    }
    return false;
}

// Pushes the mover out of the candidates, one contact per round, and strips the blocked part from
// the remaining motion. It changes only the mover's position, so the caller has to run
// _update_grid when it is done.
void PhysicsSpace::_resolve(Body& mover, const std::vector<uint32_t>& candidates, Vec2 fallback,
                            Vec2& remaining, MoveResult& result) {
    // Float spacing grows with distance from the origin; contacts shallower than this count as touching.
    float magnitude = std::max(std::fabs(mover.position.x), std::fabs(mover.position.y));
    // At 10000 units from the origin this is about 0.0095; nearer than about 1050 units the floor
    // of 0.001 applies.
    float slop = std::max(1.0e-3f, magnitude * 8.0f * FLT_EPSILON);
    for (int iter = 0; iter < MAX_RESOLVE_ITERS; ++iter) {
        // Deepest first, so that a wall's face wins over the corner of its neighbour along a seam.
        Contact best;
        best.depth = slop;
        uint32_t best_slot = 0;
        bool found = false;
        // Computed anew each round, because the last push moved the body.
        Box mb{mover.position + mover.local_box.lo, mover.position + mover.local_box.hi};
        for (uint32_t s : candidates) {
            if (!boxes_touch(mb, _hot[s].box)) continue;
            const Body& o = _bodies[s];
            for (const Geo& ga : mover.geos) {
                if (!ga.enabled) continue;
                for (const Geo& gb : o.geos) {
                    Contact c;
                    // The comparison is strict, so among equal depths the first candidate wins.
                    // Since the list is sorted by slot, the same scene gives the same result.
                    if (gb.enabled && _penetration(ga, mover.position, gb, o.position, fallback, c) &&
                        c.depth > best.depth) {
                        best = c;
                        best_slot = s;
                        found = true;
                    }
                }
            }
        }
        if (!found) return;
        mover.position += best.normal * best.depth;
        result.collided = true;
        result.normal = best.normal;
        result.collider = _bodies[best_slot].id;
        // What is left of the motion keeps only its part along the surface.
        float into = remaining.dot(best.normal);
        // With (3, 4) remaining and normal (0, -1), into is -4 and (3, 0) is left. Motion already
        // leading away from the surface is kept whole.
        if (into < 0) remaining -= best.normal * into;
    }
}

// Moves a body of the Moving kind in short steps and resolves contacts after each one. Other kinds
// stay where they are, and a motion that is not finite counts as zero.
MoveResult PhysicsSpace::move_and_slide(BodyId id, Vec2 motion) {
    MoveResult result;
    Body* bp = _get(id);
    if (!bp) return result;
    Body& b = *bp;
    uint32_t slot = (id >> GEN_BITS) - 1;
    result.position = b.position;
    if (b.kind != BodyKind::Moving) return result;
    if (!finite(motion)) motion = {};

    float min_extent = INFINITY;
    for (const Geo& g : b.geos) {
        if (g.enabled) min_extent = std::min(min_extent, g.circle ? g.radius : std::min(g.half.x, g.half.y));
    }
    _candidates.clear();
    if (b.has_box && b.mask != 0) {
        // Half the smallest extent per step keeps the body from jumping past a surface between two
        // tests. A circle of radius 8 moves at most 4 at a time, so a motion of 10 takes 3 steps.
        float max_step = std::max(MIN_STEP, 0.5f * min_extent);
        Box box{b.position + b.local_box.lo, b.position + b.local_box.hi};
        Box moved{box.lo + motion, box.hi + motion};
        // Widens the search, since a push can carry the body off its straight path and into a
        // neighbour.
        Vec2 margin{max_step + 1.0f, max_step + 1.0f};
        Box swept{Vec2{std::min(box.lo.x, moved.lo.x), std::min(box.lo.y, moved.lo.y)} - margin,
                  Vec2{std::max(box.hi.x, moved.hi.x), std::max(box.hi.y, moved.hi.y)} + margin};
        _scratch.clear();
        // Only the solid grids are searched, so areas never block movement.
        _gather(_solid_grids, b.mask, swept, _scratch);
        for (uint32_t s : _scratch) {
            const Hot& o = _hot[s];
            // The mover is filed in the same grids and would otherwise collide with itself.
            if (s == slot || (o.layer & b.mask) == 0 || !boxes_touch(swept, o.box)) continue;
            _candidates.push_back(s);
        }
        std::sort(_candidates.begin(), _candidates.end());

        if (!_candidates.empty()) {
            float len = motion.length();
            int steps =
                len > 0 ? static_cast<int>(std::min<float>(std::ceil(len / max_step), MAX_SUBSTEPS)) : 0;
            Vec2 remaining = motion;
            // A body at rest is still pushed out of whatever overlaps it.
            if (steps == 0) _resolve(b, _candidates, {0, -1}, remaining, result);
            for (int k = 0; k < steps && !remaining.is_zero(); ++k) {
                // Divides by the steps left, so what a slide leaves over is spread evenly over the
                // rest. The fallback below points back along the step, out of the way the body
                // came in.
                Vec2 step = remaining / static_cast<float>(steps - k);
                b.position += step;
                remaining -= step;
                _resolve(b, _candidates, -step.normalized(), remaining, result);
            }
            _update_grid(slot);
            result.position = b.position;
            return result;
        }
    }
    b.position += motion;
    // A body standing still (most of a crowd that has arrived) is already filed where it is.
    if (!motion.is_zero()) _update_grid(slot);
    result.position = b.position;
    return result;
}

// Rebuilds each area's overlap list and reports the bodies new to it. The returned list is reused,
// so it holds only until the next call.
const std::vector<AreaEvent>& PhysicsSpace::update_areas() {
    std::vector<AreaEvent>& events = _events;
    events.clear();
    for (uint32_t a : _areas) {
        Body& area = _bodies[a];
        _scratch_ids.clear();
        // An area without an enabled shape or a mask ends up with an empty list, so bodies inside
        // it are reported again once it has both.
        if (area.has_box && area.mask != 0) {
            Box box{area.position + area.local_box.lo, area.position + area.local_box.hi};
            _scratch.clear();
            _gather(_solid_grids, area.mask, box, _scratch);
            for (uint32_t s : _scratch) {
                const Hot& h = _hot[s];
                if ((h.layer & area.mask) == 0 || !boxes_touch(box, h.box)) continue;
                const Body& o = _bodies[s];
                if (_bodies_overlap(area, o)) _scratch_ids.push_back(o.id);
            }
            std::sort(_scratch_ids.begin(), _scratch_ids.end());
        }
        std::vector<BodyId>& list = _overlaps[a];
        auto old = list.begin();
        // Both lists are sorted by id, so one pass finds the newcomers. Old {3, 7} against new {3,
        // 5} reports only 5; that 7 has left makes no event.
        for (BodyId id : _scratch_ids) {
            while (old != list.end() && *old < id) ++old;
            if (old == list.end() || *old != id) events.push_back({area.id, id});
        }
        list.assign(_scratch_ids.begin(), _scratch_ids.end());
    }
    // Comes after the last area, so that switches of shapes take effect only from the next check
    // on.
    flush_deferred();
    return events;
}

// The list dates from the last update_areas, less the bodies removed since then.
const std::vector<BodyId>& PhysicsSpace::overlapping_bodies(BodyId area) const {
    const Body* b = _get(area);
    return b && b->kind == BodyKind::Area ? _overlaps[(area >> GEN_BITS) - 1] : EMPTY_IDS;
}

// Replaces ids with the bodies the probe overlaps, in ascending order. The two gathers cannot give
// the same body twice, as a body is filed either as solid or as area.
void PhysicsSpace::_query(const Geo& probe, Vec2 at, uint32_t mask, bool include_areas,
                          std::vector<BodyId>& ids) const {
    ids.clear();
    Vec2 ext = probe.circle ? Vec2{probe.radius, probe.radius} : probe.half;
    Box box{at - ext, at + ext};
    _scratch.clear();
    _gather(_solid_grids, mask, box, _scratch);
    if (include_areas) _gather(_area_grids, mask, box, _scratch);
    Contact c;
    for (uint32_t s : _scratch) {
        const Hot& h = _hot[s];
        if ((h.layer & mask) == 0 || !boxes_touch(box, h.box)) continue;
        const Body& o = _bodies[s];
        for (const Geo& g : o.geos) {
            if (g.enabled && _penetration(probe, at, g, o.position, {0, -1}, c)) {
                ids.push_back(o.id);
                // One hit is enough; going on would list a body once for each shape hit.
                break;
            }
        }
    }
    std::sort(ids.begin(), ids.end());
}

std::vector<BodyId> PhysicsSpace::query_point(Vec2 point, uint32_t mask, bool include_areas) const {
    std::vector<BodyId> ids;
    query_point(point, mask, include_areas, ids);
    return ids;
}

std::vector<BodyId> PhysicsSpace::query_circle(Vec2 center, float radius, uint32_t mask,
                                               bool include_areas) const {
    std::vector<BodyId> ids;
    query_circle(center, radius, mask, include_areas, ids);
    return ids;
}

void PhysicsSpace::query_point(Vec2 point, uint32_t mask, bool include_areas,
                               std::vector<BodyId>& out) const {
    // The probe has no size, so a point exactly on a shape's edge is no hit: _penetration asks for
    // a depth above 0.
    _query(Geo{}, point, mask, include_areas, out);
}

void PhysicsSpace::query_circle(Vec2 center, float radius, uint32_t mask, bool include_areas,
                                std::vector<BodyId>& out) const {
    Geo probe;
    // A negative radius is treated as 0, which makes this a point query.
    probe.radius = std::max(0.0f, radius);
    _query(probe, center, mask, include_areas, out);
}

}  // namespace eh
