#pragma once
// The camp has fallen: the only way on is a fresh run.

#include "game/hud/modal_panel.h"

namespace eh::game {

class GameOverPanel final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "GameOverPanel";
    std::string_view name() const override { return NAME; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;
    // The run is over: only "重新开始" leaves.
    void _on_escape(PanelContext&) override {}
};

}  // namespace eh::game
