#pragma once
// The pieces every panel is made of: the overlay, the framed column and its buttons and lines.

#include <functional>
#include <memory>
#include <string>

#include "engine/ui.h"
#include "game/rules/game_data.h"  // REFUSED_COLOR

namespace eh::game {

inline constexpr Color OVERLAY_COLOR{0.0f, 0.0f, 0.0f, 0.5f};
inline constexpr Color PANEL_TITLE_COLOR{1.0f, 0.86f, 0.52f};
inline constexpr Color PANEL_OUTLINE{0.0f, 0.0f, 0.0f, 0.85f};
// The buttons that end a panel's business: revive, restart.
inline constexpr Vec2 END_BUTTON_MIN{220, 46};
// Texts of buttons that several panels share.
inline constexpr const char* CLOSE_TEXT = "关闭";
inline constexpr const char* CANCEL_TEXT = "取消";
inline constexpr const char* RESTART_TEXT = "重新开始";

// Black at half alpha over the whole screen; swallows every press and motion.
std::unique_ptr<ColorRect> _make_fullscreen_overlay();
// A modal panel's full-screen container: the overlay, then `content` centred on top. With
// `on_outside_press`, a press on the overlay (mouse button or touch) calls it.
std::unique_ptr<Control> _make_modal_container(std::string name, std::unique_ptr<Control> content,
                                               float overlay_alpha = OVERLAY_COLOR.a,
                                               std::function<void()> on_outside_press = {});

// Swallows the pointer like the overlay, and reports every press on it.
class PressOverlay : public ColorRect {
public:
    PressOverlay(Color color, std::function<void()> on_press);

protected:
    bool _gui_input(const InputEvent& ev) override;

private:
    std::function<void()> _on_press;
};
// A framed column headed by `title` (a label named "Title"); `column` receives the column.
std::unique_ptr<Panel> _make_panel_box(const std::string& title, VBox*& column);

Button* centred_button(VBox* column, std::string text, Vec2 min, std::function<void()> fn);
Label* centred_line(VBox* column, std::string text, int size = 18, Color color = ui_theme::TEXT);

}  // namespace eh::game
