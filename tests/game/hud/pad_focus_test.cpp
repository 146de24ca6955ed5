// The pad in panels: the focus the modal host keeps, its order, A and B, and the hints.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/hud_fixture.h"
#include "fixtures/inventory_fixture.h"
#include "game/hud/auto_sell_menu.h"
#include "game/hud/death_panel.h"
#include "game/hud/game_over_panel.h"
#include "game/hud/portal_panel.h"
#include "game/hud/settings_panel.h"
#include "game/playfield/main.h"

namespace eh::game::testing {
namespace {

using Build = std::function<std::unique_ptr<Control>()>;

// A panel whose content a test lays out; every button records its presses in `pressed`.
class LayoutPanel final : public ModalPanel {
public:
    LayoutPanel(std::string name, Build build) : _name(std::move(name)), _build(std::move(build)) {}
    std::string_view name() const override { return _name; }
    std::unique_ptr<Control> build(PanelContext&) override { return _build(); }

private:
    std::string _name;
    Build _build;
};

std::vector<std::string> g_pressed;

std::unique_ptr<Button> button(const std::string& text, Vec2 size = {100, 40}) {
    auto b = std::make_unique<Button>(text);
    b->set_custom_minimum_size(size);
    b->on_pressed = [text] { g_pressed.push_back(text); };
    return b;
}

template <class Box>
std::unique_ptr<Box> box(std::vector<std::unique_ptr<Control>> children) {
    auto b = std::make_unique<Box>();
    b->set_separation(8);
    for (auto& c : children) b->add(std::move(c));
    return b;
}

std::vector<std::unique_ptr<Control>> list(std::vector<std::string> texts) {
    std::vector<std::unique_ptr<Control>> out;
    for (const std::string& t : texts) out.push_back(button(t));
    return out;
}

template <class... C>
std::vector<std::unique_ptr<Control>> of(std::unique_ptr<C>... c) {
    std::vector<std::unique_ptr<Control>> out;
    (out.push_back(std::move(c)), ...);
    return out;
}

// Three columns of cells 1..6 above a footer whose two buttons stand under the first two columns.
std::unique_ptr<Control> grid_and_footer() {
    auto grid = std::make_unique<Grid>(3);
    grid->set_separation(8, 8);
    for (auto& c : list({"1", "2", "3", "4", "5", "6"})) grid->add(std::move(c));
    auto footer = box<HBox>(list({"Sell", "Close"}));
    footer->set_h_size_flag(SizeFlag::Begin);
    return box<VBox>(of(std::move(grid), std::move(footer)));
}

class PadFocusTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        g_pressed.clear();
    }
    ModalHost& host() { return *real->modal_layer(); }
    void pad(GamepadButton b) {
        world.push_input(GamepadButtonEvent{1, b, true});
        world.push_input(GamepadButtonEvent{1, b, false});
    }
    void stick(GamepadAxis a, float v) { world.push_input(GamepadAxisEvent{1, a, v}); }
    void open(Build build) {
        // The panel opens after a pad was used, so its focus waits on the first button.
        pad(GamepadButton::Back);
        ASSERT_TRUE(host().open(std::make_unique<LayoutPanel>("Layout", std::move(build))));
    }
    std::string focus() {
        BaseButton* b = host().focused();
        return b ? b->text() : "(none)";
    }
    std::vector<std::string> order() {
        std::vector<std::string> out;
        for (const auto& row : host().focus_rows())
            for (BaseButton* b : row) out.push_back(b->text());
        return out;
    }
};

TEST_F(PadFocusTest, FocusGoesOverTheEnabledButtonsInReadingOrder) {
    struct Case {
        const char* layout;
        Build build;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {"a column",
         [] {
             return box<VBox>(list({"A", "B", "C"}));
         },
         {"A", "B", "C"}},
        {"a row without its disabled and hidden buttons",
         [] {
             auto row = box<HBox>(list({"A", "B", "C", "D"}));
             static_cast<Button*>(row->child_controls()[1])->set_disabled(true);
             row->child_controls()[2]->set_visible(false);
             return row;
         },
         {"A", "D"}},
        {"a grid row by row, then its footer",
         grid_and_footer,
         {"1", "2", "3", "4", "5", "6", "Sell", "Close"}},
        // The short button's middle is higher, yet it stands in the tall one's row, to its right.
        {"buttons of one row whatever their heights",
         [] {
             auto row = box<HBox>(of(button("Tall", {100, 60}), button("Short", {100, 30})));
             for (Control* c : row->child_controls()) c->set_v_size_flag(SizeFlag::Begin);
             return row;
         },
         {"Tall", "Short"}},
        {"buttons nested in boxes",
         [] {
             return box<VBox>(
                 of(box<HBox>(list({"L1", "R1"})), button("Mid"), box<HBox>(list({"L2", "R2"}))));
         },
         {"L1", "R1", "Mid", "L2", "R2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        start_hud();
        open(c.build);
        EXPECT_EQ(order(), c.order);
        EXPECT_EQ(focus(), c.order.front());
        host().close();
    }
}

TEST_F(PadFocusTest, TheDPadAndTheStickStepThroughRowsAndWrap) {
    struct Case {
        std::vector<GamepadButton> presses;
        std::string focus;
    };
    using P = GamepadButton;
    const std::vector<Case> cases = {
        {{P::DPadRight}, "2"},
        {{P::DPadLeft}, "Close"},  // back from the first is the last
        {{P::DPadRight, P::DPadDown}, "5"},
        {{P::DPadRight, P::DPadRight, P::DPadDown, P::DPadDown}, "Close"},  // nearest under the third column
        {{P::DPadUp}, "Sell"},                                              // up from the top row wraps
        {{P::DPadDown, P::DPadDown, P::DPadDown}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        start_hud();
        open(grid_and_footer);
        for (P p : c.presses) pad(p);
        EXPECT_EQ(focus(), c.focus);
    }

    // The stick steps once past the half of its way, and again only after coming back.
    start_hud();
    open(grid_and_footer);
    stick(GamepadAxis::LeftX, 0.4f);
    EXPECT_EQ(focus(), "1");
    stick(GamepadAxis::LeftX, 0.8f);
    stick(GamepadAxis::LeftX, 1.0f);
    EXPECT_EQ(focus(), "2");
    stick(GamepadAxis::LeftX, 0.1f);
    stick(GamepadAxis::LeftX, 0.9f);
    EXPECT_EQ(focus(), "3");
    stick(GamepadAxis::LeftY, 0.9f);
    EXPECT_EQ(focus(), "6");
    stick(GamepadAxis::LeftX, -0.9f);
    EXPECT_EQ(focus(), "5");

    // A stick still held from walking when the panel opens has not stepped yet.
    stick(GamepadAxis::LeftY, 0.0f);
    host().close();
    stick(GamepadAxis::LeftY, 1.0f);
    open(grid_and_footer);
    stick(GamepadAxis::LeftY, 0.95f);
    EXPECT_EQ(focus(), "1");
}

TEST_F(PadFocusTest, AFocusMovedOutOfAScrolledListBringsItsButtonIntoView) {
    start_hud();
    ScrollArea* area = nullptr;
    open([&] {
        auto a = std::make_unique<ScrollArea>();
        a->set_custom_minimum_size({120, 150});
        a->add(box<VBox>(list({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"})));
        area = a.get();
        return box<VBox>(of(std::move(a), button("Close")));
    });
    auto in_view = [&] {
        area->layout();
        Rect view = area->global_rect();
        Rect r = host().focused()->global_rect();
        return r.position.y >= view.position.y - 0.5f && r.end().y <= view.end().y + 0.5f;
    };
    for (const char* want : {"2", "3", "4", "5", "6", "7", "8", "9", "10"}) {
        pad(GamepadButton::DPadDown);
        ASSERT_EQ(focus(), want);
        EXPECT_TRUE(in_view()) << "focus on " << want << " at scroll " << area->scroll();
    }
    EXPECT_GT(area->scroll(), 0.0f);
    // Back up to the top, and the list follows.
    for (int i = 0; i < 9; ++i) pad(GamepadButton::DPadUp);
    EXPECT_EQ(focus(), "1");
    EXPECT_TRUE(in_view());
    EXPECT_EQ(area->scroll(), 0.0f);
}

TEST_F(PadFocusTest, APressesTheFocusedButtonAndTheWorldNeverHearsThePad) {
    start_hud();
    open(grid_and_footer);
    pad(GamepadButton::DPadRight);
    pad(GamepadButton::A);
    EXPECT_EQ(g_pressed, std::vector<std::string>{"2"});
    // Only the focused one, and still paused: the panel took the press.
    EXPECT_TRUE(world.paused());
    EXPECT_TRUE(host().is_open("Layout"));

    // A panel opened by the mouse shows no focus until the pad is used; the first A only shows it.
    host().close();
    world.push_input(MouseButtonEvent{MouseButton::Left, true, {5, 5}});
    world.push_input(MouseButtonEvent{MouseButton::Left, false, {5, 5}});
    ASSERT_TRUE(host().open(std::make_unique<LayoutPanel>("Layout", grid_and_footer)));
    EXPECT_EQ(focus(), "(none)");
    g_pressed.clear();
    pad(GamepadButton::A);
    EXPECT_EQ(focus(), "1");
    EXPECT_TRUE(g_pressed.empty());
    // The mouse hides the ring again; the pad brings it back where it was.
    pad(GamepadButton::DPadRight);
    world.push_input(KeyEvent{Key::W, true, false});
    EXPECT_EQ(focus(), "(none)");
    pad(GamepadButton::Back);
    EXPECT_EQ(focus(), "2");
}

TEST_F(PadFocusTest, FocusSurvivesRebuildsWhereItCan) {
    start_hud();
    int generation = 0;
    // Each build renames the middle button, as a panel that shows a count would.
    open([&generation] { return box<VBox>(list({"A", "B" + std::to_string(generation), "C"})); });
    pad(GamepadButton::DPadDown);
    pad(GamepadButton::DPadDown);
    host().rebuild();
    EXPECT_EQ(focus(), "C");  // a new button, found again by its text

    pad(GamepadButton::DPadUp);
    ++generation;
    host().rebuild();
    EXPECT_EQ(focus(), "B1");  // renamed: found again by its place
}

TEST_F(PadFocusTest, BClosesAsThePanelsOwnCloseOrCancelWouldAndOnlyThat) {
    struct Case {
        std::string_view panel;
        std::function<void(Hud&)> open;
        bool closes;
    };
    const std::vector<Case> cases = {
        {"the bag", [](Hud& h) { h._toggle_inventory(); }, true},
        {"the settings", [](Hud& h) { h._open_settings_panel(); }, true},
        {"the portal", [](Hud& h) { h.modal_layer()->open(std::make_unique<PortalPanel>()); }, true},
        {"the death panel", [](Hud& h) { h.show_death_options(); }, false},
        {"the end of the run", [](Hud& h) { h.show_game_over(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.panel));
        start_hud();
        c.open(*real);
        ASSERT_TRUE(host().is_open());
        pad(GamepadButton::B);
        EXPECT_EQ(host().is_open(), !c.closes);
    }
}

TEST_F(PadFocusTest, BClosesTheDialogFirstWithoutChoosingAnything) {
    start_hud();
    status().set_auto_sell_rarity("normal");
    pad(GamepadButton::X);
    frames(1);
    ASSERT_TRUE(host().is_open("InventoryPanel"));
    _show_auto_sell_menu(host().context());
    ASSERT_TRUE(host().dialog_open());
    // The menu's own "关闭" means "sell nothing", not "close": B must not choose it.
    pad(GamepadButton::B);
    EXPECT_FALSE(host().dialog_open());
    EXPECT_TRUE(host().is_open("InventoryPanel"));
    EXPECT_EQ(status().auto_sell_rarity(), "normal");
    pad(GamepadButton::B);
    EXPECT_FALSE(host().is_open());
}

TEST_F(PadFocusTest, APadOpensTheBagAndEquipsAPieceFromIt) {
    start_hud();
    set_fields([](PlayerStatus::Fields& f) { f.inventory = {piece("gloves", "rare", {atk(7)})}; });
    pad(GamepadButton::X);
    frames(1);
    ASSERT_TRUE(host().is_open("InventoryPanel"));
    EXPECT_EQ(focus(), "头盔");  // the first slot
    pad(GamepadButton::DPadRight);
    EXPECT_EQ(focus(), "稀有手套");
    pad(GamepadButton::A);
    ASSERT_TRUE(host().dialog_open());
    EXPECT_EQ(focus(), "装备");
    pad(GamepadButton::A);
    EXPECT_FALSE(host().dialog_open());
    EXPECT_TRUE(status().equipped_in("gloves"));
    EXPECT_TRUE(status().inventory().empty());
    // Back on the bag, which was rebuilt without the piece: the focus stays on a button of it.
    EXPECT_NE(host().focused(), nullptr);
}

TEST_F(PadFocusTest, TheBuildHintNamesThePadsBWhichLeavesTheMode) {
    start_hud();
    Main* m = main_node();
    m->start_build_mode();
    frames(1);
    ASSERT_NE(real->build_hint(), nullptr);
    EXPECT_EQ(real->build_hint()->text(), Hud::BUILD_HINT_TEXT);
    stick(GamepadAxis::LeftX, 0.1f);  // a resting stick's drift is no use of the pad
    frames(1);
    EXPECT_EQ(real->build_hint()->text(), Hud::BUILD_HINT_TEXT);
    pad(GamepadButton::DPadUp);
    frames(1);
    EXPECT_EQ(real->build_hint()->text(), Hud::BUILD_HINT_PAD_TEXT);
    pad(GamepadButton::B);
    EXPECT_FALSE(m->is_build_mode());
}

}  // namespace
}  // namespace eh::game::testing
