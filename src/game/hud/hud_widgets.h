#pragma once
// Controls of the status display that the toolkit has no stock kind for.

#include <vector>

#include "engine/ui_control.h"

namespace eh::game {

// The round health gauge: a dark glass ball filled with liquid up to its fill level.
class HealthOrb : public Control {
public:
    static constexpr int SEGMENTS = 48;
    static constexpr float RIM_WIDTH = 4.0f;

    HealthOrb();

    float fill_level() const { return _fill_level; }
    void set_fill_level(float level);
    Color fill_color() const { return _fill_color; }
    void set_fill_color(Color c) { _fill_color = c; }

    // The liquid's outline for a ball of `radius` around `center` filled to `level`: the arc
    // below the surface, left to right through the bottom. Empty at level 0.
    static std::vector<Vec2> liquid_outline(Vec2 center, float radius, float level, int segments);

protected:
    void _draw(Canvas& canvas) override;

private:
    float _fill_level = 1.0f;
    Color _fill_color{0.85f, 0.25f, 0.25f};
};

// The column of notices. Children are kept in arrival order and stacked newest first, so the
// newest stands at the top and the oldest is the first child.
class NoticeList : public Control {
public:
    static constexpr float SEPARATION = 6.0f;

    NoticeList();
    // Notices on screen, newest first; one whose fade has ended is already left out.
    std::vector<Control*> notices() const;

protected:
    Vec2 _content_minimum_size() const override;
    void _layout_children() override;
};

}  // namespace eh::game
