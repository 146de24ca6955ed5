#include "game/hud/modal_host.h"

#include <string>

#include "engine/ui_testing.h"
#include "fixtures/hud_fixture.h"

namespace eh::game::testing {
namespace {

// A panel of one button; pressing it runs `on_press` with the panel's context.
class ProbePanel final : public ModalPanel {
public:
    ProbePanel(std::string name, std::function<void(PanelContext&)> on_press = {}, int* builds = nullptr)
        : _name(std::move(name)), _on_press(std::move(on_press)), _builds(builds) {}
    std::string_view name() const override { return _name; }
    std::unique_ptr<Control> build(PanelContext& ctx) override {
        if (_builds) ++*_builds;
        auto b = std::make_unique<Button>(_name);
        b->set_custom_minimum_size({200, 50});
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
    host().close();
    EXPECT_FALSE(host().dialog_open());
    EXPECT_TRUE(host().children().empty());
    EXPECT_FALSE(world.paused());
}

TEST_F(ModalHostTest, ReplacingADialogClosesTheOldOneFirst) {
    start_hud();
    host().open_dialog(probe("First"));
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
    host().open(std::make_unique<ProbePanel>("Bag", nullptr, &builds));
    host().open_dialog(probe("Detail"));
    host().rebuild();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(host().children().back().get(), host().dialog_view());
    EXPECT_EQ(reasons(), (std::vector<std::string>{"panel", "dialog"}));
}

TEST_F(ModalHostTest, APanelClosedOrSwitchedByItsOwnButtonLivesThroughThePress) {
    start_hud();
    auto closing = probe("Closing", [](PanelContext& ctx) { ctx.host->close(); });
    ProbePanel* first = closing.get();
    host().open(std::move(closing));
    ASSERT_TRUE(click_control(world, find_control_by_text(host().panel_view(), "Closing")));
    EXPECT_FALSE(host().is_open());
    EXPECT_EQ(first->pressed_after, "Closing");
    frames(1);  // retired now

    host().open(probe(
        "Camp", [](PanelContext& ctx) { ctx.host->switch_to(std::make_unique<ProbePanel>("Towers")); }));
    ASSERT_TRUE(click_control(world, find_control_by_text(host().panel_view(), "Camp")));
    EXPECT_EQ(host().open_name(), "Towers");
    EXPECT_EQ(host().children().size(), 1u);
    EXPECT_EQ(reasons(), (std::vector<std::string>{"panel"}));
}

TEST_F(ModalHostTest, EachPanelHoldsItsOwnReason) {
    start_hud();
    status().gain_exp(5);
    EXPECT_EQ(host().open_name(), "LevelUpPanel");
    EXPECT_EQ(reasons(), (std::vector<std::string>{"level_up"}));
    // Closing the level-up choice leaves another owner's pause alone.
    world.hold_pause(PAUSE_DECORATE_MODE);
    host().close();
    EXPECT_EQ(reasons(), (std::vector<std::string>{"decorate_mode"}));
}

}  // namespace
}  // namespace eh::game::testing
