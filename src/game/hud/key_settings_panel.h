#pragma once
// The key settings: every action with its label and two key cells. A clicked cell waits for a key:
// the next key binds it, Escape gives up, Delete or Backspace empties it. Each change is saved at
// once. Mouse and pad bindings are shown beside the cells and not changed here.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/hud/modal_panel.h"

namespace eh::game {

class KeySettingsPanel final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "KeySettingsPanel";
    static constexpr const char* TITLE = "按键设置";
    static constexpr const char* CAPTURE_TEXT = "按下按键…";
    static constexpr const char* UNBOUND_TEXT = "未设置";
    static constexpr const char* RESTORE_TEXT = "恢复默认";
    static constexpr const char* BACK_TEXT = "返回";
    // Cells are named after their action and place: "KeyCell_move_up_0".
    static constexpr const char* CELL_PREFIX = "KeyCell_";

    // The panel "返回" and Escape lead back to (the pause menu, the settings); none: they close.
    using Back = std::function<std::unique_ptr<ModalPanel>()>;
    KeySettingsPanel() = default;
    explicit KeySettingsPanel(Back back) : _back(std::move(back)) {}

    std::string_view name() const override { return NAME; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;
    bool _key_input(PanelContext& ctx, const KeyEvent& ev) override;
    void _on_escape(PanelContext& ctx) override { _go_back(ctx); }

    struct Cell {
        std::string action;
        std::size_t index = 0;
        bool operator==(const Cell&) const = default;
    };
    // The cell waiting for a key, if any.
    const std::optional<Cell>& capturing() const { return _capturing; }
    // The line under the cells: what the last change took from another action.
    const std::string& notice() const { return _notice; }

private:
    void _go_back(PanelContext& ctx);
    void _change(PanelContext& ctx, std::optional<Cell> capturing);
    void _bind(PanelContext& ctx, Key key);
    void _unbind(PanelContext& ctx);
    void _restore_defaults(PanelContext& ctx);

    std::optional<Cell> _capturing;
    std::string _notice;
    // The key whose press ended a capture: its release is the panel's too.
    std::optional<Key> _swallow_release;
    Back _back;
};

}  // namespace eh::game
