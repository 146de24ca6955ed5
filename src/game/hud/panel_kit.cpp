/*
 * Builds the shared pieces of the HUD's panels as detached widget trees, whose ownership passes to
 * the caller or to the parent they are added to. A container stacks a dimming layer and a centring
 * layer, and the content goes into the latter. The framed box hands back its inner column as a raw
 * pointer, which the button and line helpers then append to, so rows appear in call order.
 */
#include "game/hud/panel_kit.h"

namespace eh::game {

std::unique_ptr<ColorRect> _make_fullscreen_overlay() {
    auto overlay = std::make_unique<ColorRect>(OVERLAY_COLOR);
    overlay->set_name("Overlay");
    overlay->anchor_full_rect();
    overlay->set_mouse_filter(MouseFilter::Stop);
    return overlay;
}

PressOverlay::PressOverlay(Color color, std::function<void()> on_press)
    : ColorRect(color), _on_press(std::move(on_press)) {
    set_name("Overlay");
    anchor_full_rect();
    set_mouse_filter(MouseFilter::Stop);
}

// The event counts as taken whether or not it was a press, so motion and releases stop here too.
// Only a press runs the handler.
bool PressOverlay::_gui_input(const InputEvent& ev) {
    if (is_press_event(ev)) {
        auto fn = _on_press;  // a copy: the handler may remove this overlay
        if (fn) fn();
    }
    return true;
}

std::unique_ptr<Control> _make_modal_container(std::string name, std::unique_ptr<Control> content,
                                               float overlay_alpha, std::function<void()> on_outside_press) {
    auto container = std::make_unique<Control>(std::move(name));
    container->anchor_full_rect();
    // The container and the centring layer both cover the whole screen, so they must ignore the
    // pointer. Otherwise a press beside the content would end at them and never reach the overlay.
    container->set_mouse_filter(MouseFilter::Ignore);
    if (on_outside_press) {
        container->add(std::make_unique<PressOverlay>(OVERLAY_COLOR.with_alpha(overlay_alpha),
                                                      std::move(on_outside_press)));
    } else {
        auto overlay = _make_fullscreen_overlay();
        // The shared overlay comes with the default alpha of 0.5, so the requested one is set over
        // it.
        overlay->set_color(OVERLAY_COLOR.with_alpha(overlay_alpha));
        container->add(std::move(overlay));
    }
    auto centre = std::make_unique<CenterContainer>();
    centre->anchor_full_rect();
    centre->set_mouse_filter(MouseFilter::Ignore);
    centre->add(std::move(content));
    // Added after the overlay, so that the content lies above the dimming.
    container->add(std::move(centre));
    return container;
}

std::unique_ptr<Panel> _make_panel_box(const std::string& title, VBox*& column) {
    auto panel = std::make_unique<Panel>();
    panel->set_padding(Margins::symmetric(24, 20));
    auto box = std::make_unique<VBox>();
    box->set_separation(12);
    auto heading = std::make_unique<Label>(title, 26, PANEL_TITLE_COLOR);
    heading->set_name("Title");
    heading->set_outline(2, PANEL_OUTLINE);
    heading->set_horizontal_alignment(HAlign::Center);
    box->add(std::move(heading));
    // The panel owns the box from here on. The column pointer is good only as long as the panel
    // lives.
    column = panel->add(std::move(box));
    return panel;
}

Button* centred_button(VBox* column, std::string text, Vec2 min, std::function<void()> fn) {
    auto b = std::make_unique<Button>(std::move(text));
    b->set_custom_minimum_size(min);
    b->set_h_size_flag(SizeFlag::Center);
    b->on_pressed = std::move(fn);
    return column->add(std::move(b));
}

Label* centred_line(VBox* column, std::string text, int size, Color color) {
    auto l = std::make_unique<Label>(std::move(text), size, color);
    l->set_horizontal_alignment(HAlign::Center);
    return column->add(std::move(l));
}

}  // namespace eh::game
