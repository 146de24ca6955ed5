#pragma once
// The pause menu Escape opens: back to the game, the keys, sound and display, the window switch,
// and a new run or the end of the program, each of those two asked first.

#include "engine/math.h"
#include "game/hud/modal_panel.h"

namespace eh {
class Button;
class VBox;
}  // namespace eh

namespace eh::game {

struct DesktopControl;

class PausePanel final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "PausePanel";
    static constexpr const char* TITLE = "暂停";
    static constexpr const char* RESUME_TEXT = "继续";
    static constexpr const char* KEYS_TEXT = "按键设置";
    static constexpr const char* DISPLAY_TEXT = "声音与显示";
    static constexpr const char* FULLSCREEN_TEXT = "全屏";
    static constexpr const char* WINDOWED_TEXT = "窗口";
    static constexpr const char* QUIT_TEXT = "退出游戏";
    static constexpr const char* RESTART_QUESTION = "重新开始？本局进度将丢失";
    static constexpr const char* QUIT_QUESTION = "退出游戏？本局进度将丢失";
    static constexpr Vec2 BUTTON_MIN{260, 42};

    std::string_view name() const override { return NAME; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;
    std::string_view pause_reason() const override { return PAUSE_MENU; }

    // The desktop's switches, or null without a playfield.
    static const DesktopControl* desktop(const PanelContext& ctx);
    // "窗口" while the window fills the screen, else "全屏": the button names the other state.
    static const char* fullscreen_text(const DesktopControl& d);
    // "全屏" in a window, "窗口" in full screen; disabled without a window to switch.
    static Button* _add_fullscreen_button(VBox* column, PanelContext& ctx);
    static void _on_fullscreen(PanelContext& ctx);
    static void _ask_restart(PanelContext& ctx);
    static void _ask_quit(PanelContext& ctx);
};

}  // namespace eh::game
