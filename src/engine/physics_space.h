#pragma once
// Kinematic collision world: bodies keyed by id, axis-aligned circles and rects, a uniform-grid broadphase.
// Nothing is simulated; moving bodies only move when asked and never push anyone.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <variant>
#include <vector>

#include "engine/math.h"

namespace eh {

// A slot index plus a generation: ascending ids follow ascending slots, and a stale id of a removed body
// stays invalid when its slot is reused (until the generation wraps after 1024 reuses of that slot).
using BodyId = uint32_t;  // 0 is never a valid id

enum class BodyKind { Static, Moving, Area };

struct CircleShape {
    float radius = 0;
};
struct RectShape {
    Vec2 half_extents;  // axis-aligned
};
using ShapeGeom = std::variant<CircleShape, RectShape>;
struct ShapeDef {
    ShapeGeom geom;
    Vec2 offset;  // body-local, scaled with the body
    bool disabled = false;
};

struct MoveResult {
    Vec2 position;
    bool collided = false;
    Vec2 normal;  // of the last contact, pointing from the obstacle towards the mover
    BodyId collider = 0;
};

struct AreaEvent {
    BodyId area;
    BodyId body;
};

class PhysicsSpace {
public:
    explicit PhysicsSpace(float cell_size = 128.0f);

    BodyId add_body(BodyKind kind, uint32_t layer, uint32_t mask, void* user = nullptr);
    // Removes it from every area's overlap list at once; vectors already returned stay valid.
    void remove_body(BodyId id);
    bool has_body(BodyId id) const;
    void* user_data(BodyId id) const;
    BodyKind kind(BodyId id) const;
    void set_layer(BodyId id, uint32_t layer);
    void set_mask(BodyId id, uint32_t mask);
    uint32_t layer(BodyId id) const;
    uint32_t mask(BodyId id) const;

    int add_shape(BodyId id, ShapeDef shape);  // returns the shape index, -1 for an unknown body
    void set_shape(BodyId id, int index, ShapeDef shape);
    int shape_count(BodyId id) const;
    // Switching a shape off (or on) during a step takes effect after the current step: at the end of
    // update_areas() or at flush_deferred(), whichever comes first.
    void set_shape_disabled_deferred(BodyId id, int index, bool disabled);
    void set_shape_disabled(BodyId id, int index, bool disabled);  // immediate
    void flush_deferred();

    // Position plus scale of the owning object; rotation is ignored (shapes stay axis-aligned).
    // A circle's radius is scaled by max(|scale.x|, |scale.y|); a rect's half extents by |scale|; offsets by
    // scale.
    void set_transform(BodyId id, Vec2 position, Vec2 scale = {1, 1});
    Vec2 position(BodyId id) const;
    Vec2 scale(BodyId id) const;

    // Moves a Moving body by `motion`, sliding along every non-area body whose layer & this body's mask != 0.
    // Never pushes anyone; resolves starting overlaps by pushing itself out; sub-steps so that it cannot
    // tunnel through thin obstacles. Other kinds are not moved (use set_transform).
    MoveResult move_and_slide(BodyId id, Vec2 motion);

    // Recomputes every area's overlaps with Static and Moving bodies (never other areas) whose layer & the
    // area's mask != 0. Returns this update's enter events, areas by id, then bodies by id (a buffer the
    // space reuses: valid until the next update_areas()). Then applies the deferred shape switches.
    const std::vector<AreaEvent>& update_areas();
    // As of the last update_areas(), ascending body id. The reference stays valid while the area lives,
    // adding bodies included, but its contents change on update_areas() and remove_body(): copy it before
    // removing bodies while walking it.
    const std::vector<BodyId>& overlapping_bodies(BodyId area) const;

    // Enabled shapes of non-area bodies (and of areas too when include_areas) whose layer & mask != 0,
    // ascending id.
    std::vector<BodyId> query_point(Vec2 point, uint32_t mask, bool include_areas = false) const;
    std::vector<BodyId> query_circle(Vec2 center, float radius, uint32_t mask,
                                     bool include_areas = false) const;
    // The same answers into a buffer the caller keeps (cleared first), so that a query every frame
    // allocates nothing once the buffer has grown.
    void query_point(Vec2 point, uint32_t mask, bool include_areas, std::vector<BodyId>& out) const;
    void query_circle(Vec2 center, float radius, uint32_t mask, bool include_areas,
                      std::vector<BodyId>& out) const;

    size_t body_count() const { return _live_count; }
    float cell_size() const { return _cell_size; }

private:
    // A shape resolved against the body's scale; `rel` is its centre relative to the body's position.
    struct Geo {
        Vec2 rel;
        Vec2 half;  // rects only
        float radius = 0;
        bool circle = true;
        bool enabled = true;
    };
    struct Box {
        Vec2 lo, hi;
    };
    struct CellRange {
        int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool operator==(const CellRange&) const = default;
    };
    // Which grids a body lives in, and where.
    struct GridEntry {
        CellRange cells;
        uint32_t layers = 0;  // the layer bits it is filed under; none while it is in no grid
        bool in_cells = false;
        bool in_big = false;  // too large (or non-finite) for cells: checked by every query
        bool operator==(const GridEntry& o) const {
            return layers == o.layers && in_cells == o.in_cells && in_big == o.in_big &&
                   (!in_cells || cells == o.cells);
        }
    };
    struct Body {
        BodyId id = 0;  // 0 while the slot is free
        uint16_t generation = 0;
        BodyKind kind = BodyKind::Static;
        uint32_t mask = 0;
        void* user = nullptr;
        Vec2 position;
        Vec2 scale{1, 1};
        std::vector<ShapeDef> shapes;
        std::vector<Geo> geos;
        Box local_box;  // enabled shapes, relative to position
        bool has_box = false;
        GridEntry grid;
    };
    // What the broadphase filters on, packed apart from Body so that rejecting a neighbour stays in cache.
    struct Hot {
        Box box;  // world space; meaningful while the body is in a grid
        uint32_t layer = 0;
        mutable uint32_t stamp = 0;
    };
    // Open addressing over cell keys, each entry holding its first few slots inline so that a lookup is
    // mostly one cache line. Cells are never erased: no tombstones, and a busy cell keeps its capacity.
    class CellTable {
    public:
        static constexpr uint32_t INLINE = 4;
        // Cell coordinates are clamped well inside int32, so INT32_MIN marks a free entry.
        static constexpr uint64_t FREE_KEY = 0x8000000080000000ULL;
        struct Cell {
            uint64_t key = FREE_KEY;
            uint32_t count = 0;
            uint32_t overflow = 0;  // 1 + index into _overflow once the cell has outgrown INLINE
            uint32_t slots[INLINE] = {};
        };
        template <class F>
        void for_each(uint64_t key, F&& f) const {
            const Cell* c = _find(key);
            if (!c) return;
            uint32_t n = std::min(c->count, INLINE);
            for (uint32_t i = 0; i < n; ++i) f(c->slots[i]);
            if (c->count > INLINE) {
                for (uint32_t s : _overflow[c->overflow - 1]) f(s);
            }
        }
        void add(uint64_t key, uint32_t slot);
        void remove(uint64_t key, uint32_t slot);

    private:
        // Inline: every look around probes a few cells per layer its mask names.
        static size_t _hash(uint64_t key) {
            key ^= key >> 33;
            key *= 0xff51afd7ed558ccdULL;
            key ^= key >> 33;
            return static_cast<size_t>(key);
        }
        const Cell* _find(uint64_t key) const {
            if (_cells.empty()) return nullptr;
            size_t m = _cells.size() - 1;
            for (size_t i = _hash(key) & m;; i = (i + 1) & m) {
                if (_cells[i].key == key) return &_cells[i];
                if (_cells[i].key == FREE_KEY) return nullptr;
            }
        }
        void _grow();
        std::vector<Cell> _cells;
        size_t _used = 0;
        std::vector<std::vector<uint32_t>> _overflow;
    };
    struct Grid {
        CellTable cells;
        std::vector<uint32_t> big;  // sorted slots
        // Every cell ever filled lies within; a look elsewhere skips the grid (the camp's layer holds one
        // body, which most of a crowd never comes near).
        CellRange bounds;
    };
    // Solid bodies (Static, Moving) and areas live in separate families so that moves never wade through
    // areas. Each family keeps one grid per layer bit, so that a look around can meet only bodies its mask
    // sees (a walker in a crowd of its own kind that only walls block meets no one), and one grid of all,
    // for a mask that sees most of the family anyway: one probe per cell instead of one per layer. A body
    // with several layer bits is filed in each of their grids.
    struct LayerGrids {
        std::array<Grid, 32> by_layer;
        Grid all;
        std::array<uint32_t, 32> filed{};  // bodies per layer grid
        uint32_t filed_all = 0;
        uint32_t used = 0;  // bits whose grid has ever held a body
    };
    struct Contact {
        Vec2 normal;
        float depth = 0;
    };
    struct DeferredSwitch {
        BodyId id;
        int index;
        bool disabled;
    };

    Body* _get(BodyId id);
    const Body* _get(BodyId id) const;
    LayerGrids& _grids_for(const Body& b) { return b.kind == BodyKind::Area ? _area_grids : _solid_grids; }
    void _rebuild_geos(Body& b);
    void _update_grid(uint32_t slot);
    void _grid_insert(LayerGrids& grids, uint32_t slot, const GridEntry& e);
    void _grid_erase(LayerGrids& grids, uint32_t slot, const GridEntry& e);
    GridEntry _entry_for(const Body& b, uint32_t layer) const;
    CellRange _range_for(const Box& box) const;
    // Appends the slots whose cells touch `box` and whose layer meets `mask`, each once, unsorted.
    void _gather(const LayerGrids& grids, uint32_t mask, const Box& box, std::vector<uint32_t>& out) const;
    uint32_t _next_stamp() const;
    void _resolve(Body& mover, const std::vector<uint32_t>& candidates, Vec2 fallback, Vec2& remaining,
                  MoveResult& result);
    void _query(const Geo& probe, Vec2 at, uint32_t mask, bool include_areas, std::vector<BodyId>& out) const;
    static bool _penetration(const Geo& a, Vec2 pa, const Geo& b, Vec2 pb, Vec2 fallback, Contact& out);
    static bool _bodies_overlap(const Body& a, const Body& b);

    float _cell_size;
    float _inv_cell;
    std::vector<Body> _bodies;
    std::vector<Hot> _hot;  // by slot, like _bodies
    // By slot as well, kept apart so that references handed out survive _bodies growing; areas only.
    std::deque<std::vector<BodyId>> _overlaps;
    std::deque<uint32_t> _free_slots;  // FIFO so that one slot is not reused over and over
    size_t _live_count = 0;
    std::vector<uint32_t> _areas;  // sorted slots of areas
    LayerGrids _solid_grids;
    LayerGrids _area_grids;
    std::vector<DeferredSwitch> _deferred;
    mutable uint32_t _stamp = 0;
    mutable std::vector<uint32_t> _scratch;
    std::vector<uint32_t> _candidates;
    std::vector<BodyId> _scratch_ids;
    std::vector<AreaEvent> _events;
    static const std::vector<BodyId> EMPTY_IDS;
};

}  // namespace eh
