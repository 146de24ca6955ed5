#pragma once
// The character's death: revive where it stands, or start the run afresh.

#include "game/hud/modal_panel.h"

namespace eh::game {

class DeathPanel final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "DeathPanel";
    static constexpr const char* REVIVE_TEXT = "复活";
    std::string_view name() const override { return NAME; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;
    // The world must not resume with the character down.
    void _on_escape(PanelContext&) override {}
};

}  // namespace eh::game
