/*
 * Exercises the modal host with small probe panels in place of real ones: opening, replacing,
 * rebuilding and closing a panel and the dialog above it. Most checks compare the host's children,
 * whose last entry is on top, and the world's list of pause reasons, which must match what is open
 * at that moment. The later tests cover panels that close or switch themselves from their own
 * button, and the path of a key from the topmost panel down to the layers beneath.
 */
#include "game/hud/modal_host.h"

#include <string>

#include "engine/ui_testing.h"
#include "fixtures/hud_fixture.h"

namespace eh::game::testing {
namespace {

// A panel of one button; pressing it runs `on_press` with the panel's context.
class ProbePanel final : public ModalPanel {
public:
    // The counter is optional and not owned; it must outlive the panel, since each build writes
    // through it.
    ProbePanel(std::string name, std::function<void(PanelContext&)> on_press = {}, int* builds = nullptr)
        : _name(std::move(name)), _on_press(std::move(on_press)), _builds(builds) {}
    std::string_view name() const override { return _name; }
    std::unique_ptr<Control> build(PanelContext& ctx) override {
        if (_builds) ++*_builds;
        // The button carries the panel's name as its text, which is how the tests find it with
        // find_control_by_text.
        auto b = std::make_unique<Button>(_name);
        b->set_custom_minimum_size({200, 50});
        // The callback keeps this and a reference to the context, so both have to stay valid for
        // as long as the button can be pressed.
        b->on_pressed = [this, &ctx] {
            if (_on_press) _on_press(ctx);
            // The panel object must outlive the press that closed it.
            pressed_after = _name;
        };
        return b;
    }
    std::string pressed_after;

private:
    std::string _name;
    std::function<void(PanelContext&)> _on_press;
    int* _builds;
};

class ModalHostTest : public HudTest {
protected:
    ModalHost& host() { return *real->modal_layer(); }
    std::unique_ptr<ProbePanel> probe(std::string name, std::function<void(PanelContext&)> fn = {}) {
        return std::make_unique<ProbePanel>(std::move(name), std::move(fn));
    }
    std::vector<std::string> reasons() const { return world.pause_reasons(); }
};

TEST_F(ModalHostTest, ADialogAboveAPanelHoldsItsOwnPauseAndGoesWithThePanel) {
    start_hud();
    ASSERT_TRUE(host().open(probe("Bag")));
    host().open_dialog(probe("Detail"));
    EXPECT_TRUE(host().is_open("Bag"));
    EXPECT_TRUE(host().dialog_open());
    EXPECT_EQ(reasons(), (std::vector<std::string>{"panel", "dialog"}));
    // The dialog is drawn above the panel and takes the pointer first.
    ASSERT_EQ(host().children().size(), 2u);
    EXPECT_EQ(host().children().back().get(), host().dialog_view());

    host().close_dialog();
    EXPECT_EQ(reasons(), (std::vector<std::string>{"panel"}));
    host().open_dialog(probe("Detail"));
    // Closing the panel must also take down the dialog and release both pause reasons; a leftover
    // "dialog" reason would keep the world paused with nothing on screen.
    host().close();
    EXPECT_FALSE(host().dialog_open());
    EXPECT_TRUE(host().children().empty());
    EXPECT_FALSE(world.paused());
}

TEST_F(ModalHostTest, ReplacingADialogClosesTheOldOneFirst) {
    start_hud();
    host().open_dialog(probe("First"));
    // Opened without closing the first. One close_dialog() must then be enough to release the
    // pause, however many dialogs were replaced before it.
    host().open_dialog(probe("Second"));
    EXPECT_EQ(host().children().size(), 1u);
    EXPECT_EQ(host().dialog_view()->name(), "Second");
    host().close_dialog();
    // No pause is left behind with nothing open.
    EXPECT_FALSE(world.paused());
    EXPECT_TRUE(host().children().empty());
}

TEST_F(ModalHostTest, RebuildingThePanelKeepsItsDialogOnTop) {
    start_hud();
    int builds = 0;
    // Constructed directly because probe() has no way to pass the counter. Opening builds once and
    // rebuild() once more, which gives 2.
    host().open(std::make_unique<ProbePanel>("Bag", nullptr, &builds));
    host().open_dialog(probe("Detail"));
    host().rebuild();
    EXPECT_EQ(builds, 2);
    // The new panel view has to go in beneath the dialog; simply added at the end, it would cover
    // it.
    EXPECT_EQ(host().children().back().get(), host().dialog_view());
    EXPECT_EQ(reasons(), (std::vector<std::string>{"panel", "dialog"}));
}

TEST_F(ModalHostTest, APanelClosedOrSwitchedByItsOwnButtonLivesThroughThePress) {
    start_hud();
    auto closing = probe("Closing", [](PanelContext& ctx) { ctx.host->close(); });
    // Ownership moves to the host on the next line, so this raw pointer is good only until the
    // closed panel is retired. That is why pressed_after is read before the next frame runs.
    ProbePanel* first = closing.get();
    host().open(std::move(closing));
    ASSERT_TRUE(click_control(world, find_control_by_text(host().panel_view(), "Closing")));
    EXPECT_FALSE(host().is_open());
    EXPECT_EQ(first->pressed_after, "Closing");
    frames(1);  // retired now

    // The switch happens inside the old panel's own press. Afterwards there must be one view and
    // one "panel" reason, with nothing left over from "Camp".
    host().open(probe(
        "Camp", [](PanelContext& ctx) { ctx.host->switch_to(std::make_unique<ProbePanel>("Towers")); }));
    ASSERT_TRUE(click_control(world, find_control_by_text(host().panel_view(), "Camp")));
    EXPECT_EQ(host().open_name(), "Towers");
    EXPECT_EQ(host().children().size(), 1u);
    EXPECT_EQ(reasons(), (std::vector<std::string>{"panel"}));
}

TEST_F(ModalHostTest, EachPanelHoldsItsOwnReason) {
    start_hud();
    // The experience gained makes the level-up panel open by itself, and it pauses under
    // "level_up" instead of the common "panel" reason.
    status().gain_exp(5);
    EXPECT_EQ(host().open_name(), "LevelUpPanel");
    EXPECT_EQ(reasons(), (std::vector<std::string>{"level_up"}));
    // Closing the level-up choice leaves another owner's pause alone.
    world.hold_pause(PAUSE_DECORATE_MODE);
    host().close();
    EXPECT_EQ(reasons(), (std::vector<std::string>{"decorate_mode"}));
}

// Takes the keys it is given when `takes`, and keeps what it was asked.
class KeyTakerPanel final : public ModalPanel {
public:
    KeyTakerPanel(std::string name, bool takes) : _name(std::move(name)), _takes(takes) {}
    std::string_view name() const override { return _name; }
    std::unique_ptr<Control> build(PanelContext&) override { return std::make_unique<Button>(_name); }
    // The key is recorded before the answer is given, so asked also shows keys that the panel was
    // offered and declined.
    bool _key_input(PanelContext&, const KeyEvent& ev) override {
        asked.push_back(ev.key);
        return _takes;
    }
    std::vector<Key> asked;

private:
    std::string _name;
    bool _takes;
};

// A layer right under the modal one: what it hears, the rest of the game hears.
class UnderModalKeys : public ScreenLayer {
public:
    UnderModalKeys() : ScreenLayer("UnderModalKeys") { set_layer_index(ModalHost::LAYER_INDEX - 1); }
    bool dispatch_input(const InputEvent& ev) override {
        if (auto* k = std::get_if<KeyEvent>(&ev)) heard.push_back(k->key);
        return false;
    }
    std::vector<Key> heard;
};

TEST_F(ModalHostTest, KeysGoToTheTopmostPanelFirstAndOnOnlyWhenItLeavesThem) {
    start_hud();
    auto* below = main_node()->add(std::make_unique<UnderModalKeys>());
    // With nothing modal open the key reaches the lower layer directly. The heard and asked lists
    // are not cleared between steps, so each later check compares all the keys so far. Only
    // presses are pushed, hence one entry per key.
    world.push_input(KeyEvent{Key::K, true});
    EXPECT_EQ(below->heard, std::vector<Key>{Key::K});
    auto panel = std::make_unique<KeyTakerPanel>("Taker", true);
    // Kept before the move so the test can read what the panel was asked; it stays valid because
    // the panel is not closed during the test.
    KeyTakerPanel* taker = panel.get();
    ASSERT_TRUE(host().open(std::move(panel)));
    world.push_input(KeyEvent{Key::J, true});
    EXPECT_EQ(taker->asked, std::vector<Key>{Key::J});
    EXPECT_EQ(below->heard, std::vector<Key>{Key::K});
    // A dialog above is asked instead; one that leaves the key lets it through, past the panel.
    auto dialog = std::make_unique<KeyTakerPanel>("Leaver", false);
    KeyTakerPanel* leaver = dialog.get();
    host().open_dialog(std::move(dialog));
    world.push_input(KeyEvent{Key::L, true});
    EXPECT_EQ(leaver->asked, std::vector<Key>{Key::L});
    // Still only J: the panel under the dialog is skipped, not asked second, when the dialog
    // declines L.
    EXPECT_EQ(taker->asked, std::vector<Key>{Key::J});
    EXPECT_EQ(below->heard, (std::vector<Key>{Key::K, Key::L}));
}

}  // namespace
}  // namespace eh::game::testing
