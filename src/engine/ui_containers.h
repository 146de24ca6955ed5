#pragma once
// Containers that place their visible children from the children's minimum sizes.

#include "engine/ui_control.h"

namespace eh {

enum class BoxAlign : uint8_t { Begin, Center, End };

// A row or column. Children get their minimum length along the box plus an equal share of the
// spare room when they expand; with no expanding child the run is aligned as a whole. Across the
// box each child is placed by its size flag (Fill by default).
class BoxContainer : public Control {
public:
    explicit BoxContainer(bool vertical);

    bool is_vertical() const { return _vertical; }
    float separation() const { return _separation; }
    void set_separation(float s) {
        if (s == _separation) return;
        _separation = s;
        invalidate_layout();
    }
    BoxAlign alignment() const { return _align; }
    void set_alignment(BoxAlign a) {
        if (a == _align) return;
        _align = a;
        invalidate_layout();
    }

protected:
    Vec2 _content_minimum_size() const override;
    void _layout_children() override;

private:
    bool _vertical;
    float _separation = 4;
    BoxAlign _align = BoxAlign::Begin;
};

class VBox : public BoxContainer {
public:
    VBox() : BoxContainer(true) {}
};

class HBox : public BoxContainer {
public:
    HBox() : BoxContainer(false) {}
};

// Cells row by row; each column as wide as its widest child, each row as tall as its tallest.
class Grid : public Control {
public:
    Grid();
    explicit Grid(int columns);

    int columns() const { return _columns; }
    void set_columns(int c) {
        c = std::max(1, c);
        if (c == _columns) return;
        _columns = c;
        invalidate_layout();
    }
    float h_separation() const { return _h_sep; }
    float v_separation() const { return _v_sep; }
    void set_separation(float h, float v) {
        if (h == _h_sep && v == _v_sep) return;
        _h_sep = h;
        _v_sep = v;
        invalidate_layout();
    }

protected:
    Vec2 _content_minimum_size() const override;
    void _layout_children() override;

private:
    int _columns = 1;
    float _h_sep = 4;
    float _v_sep = 4;
};

// Puts each child, at its minimum size, in the middle.
class CenterContainer : public Control {
public:
    CenterContainer();

protected:
    Vec2 _content_minimum_size() const override;
    void _layout_children() override;
};

// Vertical scrolling over its first visible child, which is as wide as the area and at least as
// tall. The wheel scrolls by WHEEL_STEP a notch; a left-button or finger drag, once past
// DRAG_THRESHOLD, takes the pointer from the buttons under it and moves the content with it.
// The offset is always kept within 0..max_scroll(). Its minimum height is only its custom one.
class ScrollArea : public Control {
public:
    static constexpr float WHEEL_STEP = 40;
    static constexpr float DRAG_THRESHOLD = 8;

    ScrollArea();

    float scroll() const { return _scroll; }
    void set_scroll(float s);
    // Scrolls the least that brings `c`, a control inside the content, wholly into view.
    void reveal(const Control& c);
    // How far the content reaches below the area, as of the last layout.
    float max_scroll() const { return _max_scroll; }
    Control* content() const;

protected:
    Vec2 _content_minimum_size() const override;
    void _layout_children() override;
    void _draw(Canvas& canvas) override;
    bool _gui_input(const InputEvent& ev) override;
    void _pointer_cancelled() override { _end_drag(); }
    bool _clips_children() const override { return true; }

private:
    void _end_drag();
    float _scroll = 0;
    float _max_scroll = 0;
    float _drag_travel = 0;
    bool _dragging = false;
};

}  // namespace eh
