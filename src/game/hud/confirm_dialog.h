#pragma once
// A yes-or-no question above the open panel: "确定" does what was asked, "取消" (or Escape, or a
// press beside it) only closes the question.

#include <functional>
#include <string>

#include "game/hud/modal_panel.h"

namespace eh::game {

class ConfirmDialog final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "ConfirmDialog";
    static constexpr const char* CONFIRM_TEXT = "确定";
    static constexpr const char* CANCEL_TEXT = "取消";

    ConfirmDialog(std::string question, std::function<void()> on_confirm)
        : _question(std::move(question)), _on_confirm(std::move(on_confirm)) {}

    std::string_view name() const override { return NAME; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;
    std::string_view pause_reason() const override { return PAUSE_DIALOG; }
    float overlay_alpha() const override { return 0.4f; }
    bool closes_on_outside_press() const override { return true; }

private:
    std::string _question;
    std::function<void()> _on_confirm;
};

}  // namespace eh::game
