#pragma once
// The decorate panel: one button per kind of object the decorate mode moves.

#include <memory>
#include <string>

#include "engine/ui_widgets.h"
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

// The decorate mode's hint. The font has no ✓ or ✗, so the line draws those marks itself, as the
// mode's buttons do; its text stays the words shown, for readers of the tree.
class MarkedHintLine final : public Label {
public:
    MarkedHintLine(std::string text, int size, Color color) : Label(std::move(text), size, color) {}

protected:
    void _draw(Canvas& canvas) override;
};

}  // namespace eh::game
