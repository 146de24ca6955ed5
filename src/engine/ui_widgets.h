#pragma once
// Leaf controls: text, buttons, panels, bars and images.

#include <functional>
#include <string>

#include "engine/ui_control.h"

namespace eh {

// Text; '\n' breaks lines, and a wrap width > 0 breaks long lines too. Ignores the pointer by default.
class Label : public Control {
public:
    Label();
    explicit Label(std::string text, int font_size = ui_theme::FONT_SIZE, Color color = ui_theme::TEXT);

    const std::string& text() const { return _text; }
    void set_text(std::string t);
    int font_size() const { return _style.size; }
    void set_font_size(int s);
    Color color() const { return _style.color; }
    void set_color(Color c) { _style.color = c; }
    int outline_width() const { return _style.outline; }
    Color outline_color() const { return _style.outline_color; }
    void set_outline(int width, Color color = colors::BLACK) {
        _style.outline = width;
        _style.outline_color = color;
    }
    HAlign horizontal_alignment() const { return _h_align; }
    void set_horizontal_alignment(HAlign a) { _h_align = a; }
    VAlign vertical_alignment() const { return _v_align; }
    void set_vertical_alignment(VAlign a) { _v_align = a; }
    float wrap_width() const { return _wrap_width; }
    void set_wrap_width(float w);

protected:
    Vec2 _content_minimum_size() const override;
    void _draw(Canvas& canvas) override;

private:
    std::string _text;
    TextStyle _style;
    HAlign _h_align = HAlign::Left;
    VAlign _v_align = VAlign::Center;
    float _wrap_width = 0;
    mutable TextCache _cache;
};

// Press handling shared by Button and CheckButton. A click is a left press (or a touch) inside
// followed by its release inside; releasing elsewhere, or a scroll drag taking the pointer over,
// cancels it. Disabled buttons still swallow presses but do nothing with them.
class BaseButton : public Control {
public:
    BaseButton();

    const std::string& text() const { return _text; }
    void set_text(std::string t);
    bool disabled() const { return _disabled; }
    void set_disabled(bool d);
    int font_size() const { return _font_size; }
    void set_font_size(int s);
    Color text_color() const { return _text_color; }
    void set_text_color(Color c) { _text_color = c; }
    // True between a press inside and its release.
    bool is_pressing() const { return _pressing_pointer >= 0; }
    // What a click does, for a press that comes without a pointer (a pad's button); nothing
    // while disabled.
    void press() {
        if (!_disabled) _clicked();
    }

protected:
    bool _gui_input(const InputEvent& ev) override;
    void _pointer_cancelled() override { _pressing_pointer = -1; }
    virtual void _clicked() {}
    virtual void _right_pressed() {}
    // The fill and border every button kind shares, by state.
    void _draw_frame(Canvas& canvas, Rect r) const;
    const TextBlock& _text_block() const;
    Color _current_text_color() const { return _disabled ? ui_theme::DISABLED_TEXT : _text_color; }

private:
    std::string _text;
    Color _text_color = ui_theme::TEXT;
    int _font_size = ui_theme::FONT_SIZE;
    int _pressing_pointer = -1;
    bool _disabled = false;
    mutable TextCache _cache;
};

// A push button with optional icon left of its text. `on_pressed` fires on a click (release inside
// after a press inside); `on_right_pressed` fires as the right button goes down.
class Button : public BaseButton {
public:
    Button();
    explicit Button(std::string text);

    std::function<void()> on_pressed;
    std::function<void()> on_right_pressed;

    const std::string& icon() const { return _icon; }
    void set_icon(std::string asset_path);
    Vec2 icon_size() const { return _icon_size; }
    void set_icon_size(Vec2 s);
    HAlign text_alignment() const { return _text_align; }
    void set_text_alignment(HAlign a) { _text_align = a; }

protected:
    Vec2 _content_minimum_size() const override;
    void _draw(Canvas& canvas) override;
    void _clicked() override;
    void _right_pressed() override;

private:
    std::string _icon;
    Vec2 _icon_size{24, 24};
    HAlign _text_align = HAlign::Center;
};

// A box with a tick, and its text. A click flips it and calls `on_toggled` with the new state;
// set_checked from code does not.
class CheckButton : public BaseButton {
public:
    static constexpr float BOX_SIZE = 22;

    CheckButton();
    explicit CheckButton(std::string text, bool checked = false);

    std::function<void(bool)> on_toggled;

    bool checked() const { return _checked; }
    void set_checked(bool c) { _checked = c; }

protected:
    Vec2 _content_minimum_size() const override;
    void _draw(Canvas& canvas) override;
    void _clicked() override;

private:
    bool _checked = false;
};

// A framed background. Every child fills the rect inside the padding (by its size flags); for
// freely placed children put them in a plain Control child. Stops the pointer by default, so
// clicks on a panel never fall through to the world.
class Panel : public Control {
public:
    Panel();

    Color background_color() const { return _bg; }
    void set_background_color(Color c) { _bg = c; }
    Color border_color() const { return _border; }
    void set_border_color(Color c) { _border = c; }
    float border_width() const { return _border_width; }
    void set_border_width(float w) { _border_width = w; }
    float corner_radius() const { return _radius; }
    void set_corner_radius(float r) { _radius = r; }
    const Margins& padding() const { return _padding; }
    void set_padding(Margins m);
    void set_padding(float all) { set_padding(Margins::all(all)); }

protected:
    Vec2 _content_minimum_size() const override;
    void _layout_children() override;
    void _draw(Canvas& canvas) override;

private:
    Color _bg = ui_theme::PANEL_BG;
    Color _border = ui_theme::PANEL_BORDER;
    float _border_width = ui_theme::BORDER_WIDTH;
    float _radius = ui_theme::PANEL_RADIUS;
    Margins _padding = ui_theme::PANEL_PADDING;
};

// A bar filled to (value - min) / (max - min), clamped; optional text centred on it.
class ProgressBar : public Control {
public:
    ProgressBar();

    double min_value() const { return _min; }
    double max_value() const { return _max; }
    void set_range(double min, double max) {
        _min = min;
        _max = max;
    }
    double value() const { return _value; }
    void set_value(double v) { _value = v; }
    // 0 when the range is empty.
    float ratio() const;

    Color fill_color() const { return _fill; }
    void set_fill_color(Color c) { _fill = c; }
    Color background_color() const { return _bg; }
    void set_background_color(Color c) { _bg = c; }
    float corner_radius() const { return _radius; }
    void set_corner_radius(float r) { _radius = r; }
    const std::string& text() const { return _text; }
    void set_text(std::string t);
    int font_size() const { return _style.size; }
    void set_font_size(int s);

protected:
    Vec2 _content_minimum_size() const override;
    void _draw(Canvas& canvas) override;

private:
    double _min = 0, _max = 100, _value = 0;
    Color _fill = ui_theme::PROGRESS_FILL;
    Color _bg = ui_theme::PROGRESS_BG;
    float _radius = 4;
    std::string _text;
    TextStyle _style{14, ui_theme::TEXT, 1, {0, 0, 0, 0.8f}};
    mutable TextCache _cache;
};

// A plain filled rectangle. With anchor_full_rect() and MouseFilter::Stop it is a full-screen
// overlay that swallows every press and motion meant for what lies beneath.
class ColorRect : public Control {
public:
    ColorRect();
    explicit ColorRect(Color c);

    Color color() const { return _color; }
    void set_color(Color c) { _color = c; }

protected:
    void _draw(Canvas& canvas) override;

private:
    Color _color = colors::WHITE;
};

// An image stretched over the control's rect. It has no minimum size of its own (the image's size
// is known only to a canvas): give it a custom minimum size or a size. Ignores the pointer by default.
class TextureRect : public Control {
public:
    TextureRect();
    explicit TextureRect(std::string asset_path);

    const std::string& texture() const { return _path; }
    void set_texture(std::string asset_path) { _path = std::move(asset_path); }
    Color tint() const { return _tint; }
    void set_tint(Color c) { _tint = c; }

protected:
    void _draw(Canvas& canvas) override;

private:
    std::string _path;
    Color _tint = colors::WHITE;
};

}  // namespace eh
