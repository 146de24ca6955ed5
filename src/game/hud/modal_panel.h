#pragma once
// One modal panel of the HUD: built from the state it shows, opened and closed by the modal host.

#include <memory>
#include <string_view>

#include "engine/node.h"
#include "game/playfield/pause_reasons.h"

namespace eh {
class Control;
struct KeyEvent;
class World;
}  // namespace eh

namespace eh::game {

class Main;
class ModalHost;
class PlayerStatus;

// What a panel reaches: the host to close, rebuild or switch itself, and the objects it shows.
class PanelContext {
public:
    World* world = nullptr;
    ModalHost* host = nullptr;
    NodeId player_id;

    // The record of the HUD's player while the player lives; null after it has gone.
    PlayerStatus* status() const;
    // Brings the fallen character back where it stands.
    void revive_player() const;
    // One wood for the camp's repair; false without wood, a camp or the player.
    bool repair_camp() const;
    Main* main() const;
    // Closes the open panel and rebuilds the whole playfield at the end of the frame.
    void restart_run() const;
};

class ModalPanel {
public:
    virtual ~ModalPanel() = default;
    // Also the name of the panel's full-screen container ("TalentPanel").
    virtual std::string_view name() const = 0;
    // The content, centred over the overlay by the host; called on opening and on every rebuild.
    virtual std::unique_ptr<Control> build(PanelContext& ctx) = 0;
    virtual std::string_view pause_reason() const { return PAUSE_PANEL; }
    // The dimming beneath the content. A dialog's lighter one closes the dialog on any press.
    virtual float overlay_alpha() const { return 0.5f; }
    virtual bool closes_on_outside_press() const { return false; }
    // Escape while this is the top of the modal layer: by default what its "关闭" or "取消" does.
    // A panel left only through its own choices overrides it with nothing.
    virtual void _on_escape(PanelContext& ctx);
    // A key event, before the rest of the game hears it (the engine's input has seen it already);
    // true when the panel took it. Only the topmost of the panel and its dialog is asked.
    virtual bool _key_input(PanelContext& ctx, const KeyEvent& ev) {
        (void)ctx;
        (void)ev;
        return false;
    }
};

}  // namespace eh::game
