#pragma once
// The talents: points to spend, one row per talent with its level and a "+".

#include "game/hud/modal_panel.h"

namespace eh::game {

class TalentPanel final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "TalentPanel";
    // A talent's row is named this and the talent's id.
    static constexpr const char* ROW_PREFIX = "Talent_";
    std::string_view name() const override { return NAME; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;

private:
    void _on_talent_plus(PanelContext& ctx, const std::string& id);
};

}  // namespace eh::game
