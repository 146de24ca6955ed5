#pragma once
// The decorate panel: one button per kind of object the decorate mode moves.

#include "game/hud/modal_panel.h"

namespace eh::game {

class DecoratePanel final : public ModalPanel {
public:
    static constexpr std::string_view NAME = "DecoratePanel";
    static constexpr const char* TITLE = "装饰";
    // Button text and the target handed to the playfield, in the order shown.
    struct Choice {
        const char* text;
        const char* target;
        const char* name;
    };
    static constexpr Choice CHOICES[] = {
        {"移动树木", "trees", "MoveTreesButton"},
        {"移动传送门", "portal", "MovePortalButton"},
        {"移动商人", "merchant", "MoveMerchantButton"},
        {"移动箭塔", "towers", "MoveTowersButton"},
    };

    std::string_view name() const override { return NAME; }
    std::unique_ptr<Control> build(PanelContext& ctx) override;

    // Closes the panel, then starts the mode, which pauses the world again.
    static void _on_start_move(PanelContext& ctx, const char* target);
};

}  // namespace eh::game
