#pragma once
// The level-up choice: three different boosts, and no way out but choosing one.

#include <vector>

#include "game/hud/modal_panel.h"
#include "game/rules/game_data.h"

namespace eh::game {

class LevelUpPanel final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "LevelUpPanel";
    std::string_view name() const override { return NAME; }
    std::string_view pause_reason() const override { return PAUSE_LEVEL_UP; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;
    // A boost is owed: the panel is left only by taking one.
    void _on_escape(PanelContext&) override {}

private:
    void _on_buff_chosen(PanelContext& ctx, const Buff& buff);
    // Drawn when the panel first opens, so a dropped request draws nothing.
    std::vector<Buff> _choices;
    bool _rolled = false;
};

}  // namespace eh::game
