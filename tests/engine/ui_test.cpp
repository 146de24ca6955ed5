/*
 * Drives the user interface through the world's own event entry point and checks what comes out:
 * handler calls, control rectangles, drawn text and the events that reach the root. Input goes to
 * the layers first, the one with the highest index in front, and the root records what none of
 * them consumed. Layout is lazy: a change marks it stale, and the next event, draw or explicit
 * layout call settles it, so tests that read rectangles directly must trigger one of those first.
 * Tables of cases call SetUp again for each row to get a fresh tree in the same world.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui.h"
#include "engine/ui_testing.h"
#include "engine/world.h"

namespace eh {
namespace {

// The world root: sees exactly what no layer consumed.
class RecordingRoot : public Node {
public:
    // Holds presses, releases, motion and the rest in order of arrival; a full click that gets
    // past the layers adds two entries.
    std::vector<InputEvent> events;
    void _unhandled_input(const InputEvent& ev) override { events.push_back(ev); }
    // Counts presses only, so a click that reaches the root counts once although it leaves two
    // events.
    int presses() const {
        int n = 0;
        for (auto& e : events) n += is_press_event(e) ? 1 : 0;
        return n;
    }
};

// The world owns the root and the root owns the layer; the two raw pointers only give access to
// them. Helpers push events into the world rather than calling controls, so each click takes the
// same route as real input.
class UiTest : public ::testing::Test {
protected:
    // Also called inside loops to start a row with a new root and layer. Control pointers and
    // counters from the row before belong to the old tree and must be fetched anew, while `world`
    // itself stays the same object.
    void SetUp() override {
        root = static_cast<RecordingRoot*>(world.set_root(std::make_unique<RecordingRoot>()));
        layer = root->make_child<UILayer>();
    }

    // The handler keeps the pointer to the caller's counter, so the counter must outlive any click
    // on the button. Pass an empty rect when a container will place the button.
    Button* button_at(Node* parent, Rect r, std::string text, int* clicks) {
        auto* b = parent->make_child<Button>(std::move(text));
        b->set_rect(r);
        b->on_pressed = [clicks] { ++*clicks; };
        return b;
    }
    void press(Vec2 p, bool down, MouseButton b = MouseButton::Left) {
        world.push_input(MouseButtonEvent{b, down, p});
    }
    void click(Vec2 p, MouseButton b = MouseButton::Left) {
        press(p, true, b);
        press(p, false, b);
    }
    // The index names the finger. The default 0 is the one the drag helper uses too; a different
    // index acts as a separate pointer.
    void touch(Vec2 p, bool down, int index = 0) { world.push_input(TouchEvent{index, down, p}); }

    World world;
    RecordingRoot* root = nullptr;
    UILayer* layer = nullptr;
};

// ---------------------------------------------------------------- hit testing and routing

TEST_F(UiTest, TopmostControlTakesThePress) {
    int below = 0, above = 0, nested = 0;
    button_at(layer, {100, 100, 200, 100}, "below", &below);
    // Spans x 250 to 450 while the one below spans 100 to 300, so they share 250 to 300. A click
    // at 275 goes to the later sibling, one at 150 to the earlier.
    button_at(layer, {250, 100, 200, 100}, "above", &above);  // later sibling: drawn and hit on top
    auto* panel = layer->make_child<Panel>();
    panel->set_rect({600, 100, 300, 300});
    Button* inner = button_at(panel, {0, 0, 100, 50}, "inner", &nested);
    // The same order holds among siblings deeper down.
    auto* free = layer->make_child<Control>();
    // Has a position but no size, so its buttons lie outside its own rect and must be found all
    // the same. They overlap from x 150 to 200, where the click at 175 lands.
    free->set_position({100, 400});
    int deep_below = 0, deep_above = 0;
    button_at(free, {0, 0, 100, 40}, "deep below", &deep_below);
    button_at(free, {50, 0, 100, 40}, "deep above", &deep_above);
    click({175, 420});
    EXPECT_EQ(deep_above, 1);
    EXPECT_EQ(deep_below, 0);

    click({275, 150});  // the overlap
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    click({150, 150});
    EXPECT_EQ(below, 1);

    // Children are hit before their parent; the panel fills around it (padding applies).
    layer->layout();
    EXPECT_EQ(layer->control_at(inner->global_rect().center()), inner);
    EXPECT_TRUE(click_control(world, inner));
    EXPECT_EQ(nested, 1);
    // Ten pixels in from the panel's far corner at (900, 400): inside the panel, but in the
    // padding around the button.
    EXPECT_EQ(layer->control_at({890, 390}), panel);
    EXPECT_EQ(root->presses(), 0);
}

TEST_F(UiTest, FullScreenOverlaySwallowsEverythingMeantForBelow) {
    int clicks = 0;
    Button* b = button_at(layer, {100, 100, 200, 60}, "go", &clicks);
    auto* overlay = layer->make_child<ColorRect>(Color{0, 0, 0, 0.5f});
    overlay->anchor_full_rect();
    overlay->set_mouse_filter(MouseFilter::Stop);

    // The result is true although the overlay takes the click, so it does not prove that the
    // button was reached; the counter checked below does.
    EXPECT_TRUE(click_control(world, b));
    click({1200, 700});
    world.push_input(MouseMotionEvent{{640, 360}, {5, 5}, false});
    world.push_input(WheelEvent{{640, 360}, 1});
    world.push_input(TouchEvent{0, true, {10, 10}});
    world.push_input(TouchEvent{0, false, {10, 10}});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(root->events.empty());
    // Anchoring to the full rect takes the size from the layer's 1280 by 720 screen; no size was
    // set on the overlay.
    EXPECT_EQ(overlay->rect(), Rect(0, 0, 1280, 720));

    overlay->set_visible(false);
    EXPECT_TRUE(click_control(world, b));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, PressOutsideEveryControlReachesTheRoot) {
    int clicks = 0;
    button_at(layer, {100, 100, 200, 60}, "go", &clicks);
    auto* box = layer->make_child<VBox>();  // containers pass the pointer on
    box->set_rect({400, 400, 300, 200});

    click({900, 100});
    click({450, 450});
    EXPECT_EQ(clicks, 0);
    ASSERT_EQ(root->presses(), 2);
    // Two clicks make two presses and two releases. A press that reaches the root brings its
    // release along.
    ASSERT_EQ(root->events.size(), 4u);
    auto* first = std::get_if<MouseButtonEvent>(&root->events[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->position, Vec2(900, 100));
}

TEST_F(UiTest, DisabledButtonSwallowsPressesButDoesNothing) {
    int clicks = 0, right = 0;
    Button* b = button_at(layer, {100, 100, 200, 60}, "go", &clicks);
    b->on_right_pressed = [&] { ++right; };
    b->set_disabled(true);

    EXPECT_TRUE(click_control(world, b));
    EXPECT_TRUE(click_control(world, b, MouseButton::Right));
    touch({150, 120}, true);
    touch({150, 120}, false);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(root->presses(), 0);  // a greyed button in a panel must not click the map behind it

    // Disabling between press and release cancels the click too.
    b->set_disabled(false);
    // Disabling drops the press being held, and enabling again does not bring it back. The release
    // that follows thus finds nothing to complete, even though the button is enabled by then.
    press({150, 120}, true);
    b->set_disabled(true);
    b->set_disabled(false);
    press({150, 120}, false);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(click_control(world, b));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, MouseFilterDecidesWhoSeesThePress) {
    // One row of the truth table: the filter on a covering control, whether a button lies under
    // it, and who should notice the press.
    struct Case {
        MouseFilter filter;
        bool over_button;
        bool cover_sees;
        bool button_clicks;
        bool root_gets;
    };
    const Case cases[] = {
        {MouseFilter::Stop, true, true, false, false},   {MouseFilter::Pass, true, true, true, false},
        {MouseFilter::Ignore, true, false, true, false}, {MouseFilter::Stop, false, true, false, false},
        {MouseFilter::Pass, false, true, false, true},   {MouseFilter::Ignore, false, false, false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        int clicks = 0, seen = 0;
        button_at(layer, {100, 100, 200, 60}, "go", &clicks);
        // Added after the button, so it is asked first. Pass lets the event go on to the button
        // below it, or to the root where there is no button; Stop ends it here; Ignore keeps the
        // cover out altogether.
        auto* cover = layer->make_child<ColorRect>();
        cover->set_rect(c.over_button ? Rect{50, 50, 400, 200} : Rect{600, 400, 200, 200});
        cover->set_mouse_filter(c.filter);
        // Observing does not consume: with Pass this counts the press and the button still gets
        // its click.
        cover->on_gui_input = [&](const InputEvent& ev) { seen += is_press_event(ev) ? 1 : 0; };

        click(c.over_button ? Vec2{150, 120} : Vec2{700, 500});
        // Packs the row into one number: the last digit is 1 when the cover lies over the button,
        // and the filter's value makes up the rest.
        SCOPED_TRACE(int(c.filter) * 10 + c.over_button);
        EXPECT_EQ(seen > 0, c.cover_sees);
        EXPECT_EQ(clicks > 0, c.button_clicks);
        EXPECT_EQ(root->presses() > 0, c.root_gets);
    }
}

TEST_F(UiTest, GamepadEventsPassTheLayersToTheWorld) {
    int seen = 0;
    auto* cover = layer->make_child<ColorRect>();
    cover->set_rect({0, 0, 1280, 720});
    cover->set_mouse_filter(MouseFilter::Stop);
    cover->on_gui_input = [&](const InputEvent&) { ++seen; };
    world.input().add_action("attack");
    world.input().action_add_binding("attack", Binding::of(GamepadButton::X));

    world.push_input(GamepadButtonEvent{0, GamepadButton::X, true});
    world.push_input(GamepadAxisEvent{0, GamepadAxis::LeftX, -1.0f});
    // Gamepad events have no position to hit test, so even a full-screen Stop control must not see
    // them. They reach the root and the action map alike.
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(root->events.size(), 2u);
    EXPECT_TRUE(world.input().is_action_pressed("attack"));
}

TEST_F(UiTest, HiddenControlsAndTheirSubtreesGetNothing) {
    struct Case {
        const char* name;
        std::function<void(Button*, Panel*)> hide;
    };
    const Case cases[] = {
        {"button hidden", [](Button* b, Panel*) { b->set_visible(false); }},
        {"parent hidden", [](Button*, Panel* p) { p->set_visible(false); }},
        {"layer hidden", [](Button* b, Panel*) { b->ui_layer()->set_visible(false); }},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.name);
        int clicks = 0;
        auto* panel = layer->make_child<Panel>();
        panel->set_rect({100, 100, 300, 200});
        // The empty rect is enough because the panel sizes and places its child.
        Button* b = button_at(panel, {}, "go", &clicks);
        c.hide(b, panel);

        // The helper reports failure for a hidden control but still sends the click to where the
        // control would be, which the press count below depends on.
        EXPECT_FALSE(click_control(world, b));
        world.push_input(MouseMotionEvent{{200, 200}, {1, 1}, false});
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(find_control_by_text(root, "go"), nullptr);
        EXPECT_EQ(layer->hovered_control() == b, false);
        // With the panel hidden too nothing is left to stop the press.
        if (!panel->is_visible_in_tree()) {
            // With only the button hidden the panel is still there to take the press, so the
            // root's count is checked just for the other two rows.
            EXPECT_EQ(root->presses(), 1);
        }
    }
}

TEST_F(UiTest, ClickNeedsPressAndReleaseInsideAndTheReleaseStaysWithThePress) {
    int clicks = 0;
    button_at(layer, {100, 100, 200, 60}, "go", &clicks);

    press({150, 120}, true);
    // The release is delivered to whichever control took the press, wherever the pointer is by
    // then. If it went to the root, the game would see a release without a press.
    press({900, 500}, false);  // dragged off: no click, and the world never sees a lone release
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(root->events.empty());

    // The same rule from the other side: a press that began on the world keeps its release there,
    // although a button lies under the pointer by then.
    press({900, 500}, true);  // began on the map: the map keeps it
    press({150, 120}, false);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(root->events.size(), 2u);

    // Fingers are pointers of their own, and a tap counts as a click.
    touch({150, 120}, true, 1);
    // The mouse and finger 1 each keep their own pressed state, so a mouse release over the button
    // cannot finish a tap begun by the finger.
    press({150, 120}, false);  // not the finger that pressed
    EXPECT_EQ(clicks, 0);
    touch({160, 125}, false, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, RightPressFiresOnPressAndNeverAsAClick) {
    int clicks = 0, right = 0;
    Button* b = button_at(layer, {100, 100, 200, 60}, "item", &clicks);
    b->on_right_pressed = [&] { ++right; };

    press({150, 120}, true, MouseButton::Right);
    // The right button acts on the way down, so the count is already 1 before the release and must
    // stay 1 after it.
    EXPECT_EQ(right, 1);
    press({150, 120}, false, MouseButton::Right);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(click_control(world, b));
    EXPECT_EQ(right, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(root->presses(), 0);
}

TEST_F(UiTest, HandlersMayRemoveTheirOwnPanelAtOnce) {
    auto* panel = layer->make_child<Panel>();
    panel->set_position({100, 100});
    auto* column = panel->make_child<VBox>();
    auto* close = column->make_child<Button>("关闭");
    auto* menu = column->make_child<Button>("菜单");
    int later = 0;
    // remove_child hands back ownership and reset destroys the panel at once, including the button
    // whose handler is running. The code that calls a handler therefore must not touch the control
    // once the handler returns.
    close->on_pressed = [&] { layer->remove_child(panel).reset(); };
    menu->on_right_pressed = [&] { layer->remove_child(panel).reset(); };
    menu->on_pressed = [&] { ++later; };

    // The press handler destroys the target, so the release of the same click has nowhere to go
    // and must not reach a dead button.
    EXPECT_TRUE(click_control(world, menu, MouseButton::Right));  // gone between press and release
    EXPECT_EQ(layer->children().size(), 0u);
    EXPECT_EQ(later, 0);

    panel = layer->make_child<Panel>();
    close = panel->make_child<Button>("关闭");
    // Handlers capture `panel` by reference, so this one removes the new panel assigned two lines
    // up.
    close->on_pressed = [&] { layer->remove_child(panel).reset(); };
    EXPECT_TRUE(click_control(world, close));
    EXPECT_EQ(layer->children().size(), 0u);
    EXPECT_EQ(root->presses(), 0);
}

TEST_F(UiTest, CheckButtonReportsOnlyThePlayersChanges) {
    auto* check = layer->make_child<CheckButton>("隐藏移动摇杆", true);
    std::vector<bool> seen;
    check->on_toggled = [&](bool v) { seen.push_back(v); };
    check->set_checked(false);  // from code: silent
    EXPECT_TRUE(seen.empty());

    EXPECT_TRUE(click_control(world, check));
    EXPECT_TRUE(click_control(world, check));
    // Starting from unchecked, the first click reports true and the second false. The silent
    // change from code is not in the list.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(check->checked());
    EXPECT_EQ(find_control_by_text(root, "隐藏移动摇杆"), check);
}

TEST_F(UiTest, TooltipShowsAfterTheHoverDelayAndHidesOnPress) {
    int clicks = 0;
    Button* b = button_at(layer, {100, 100, 200, 60}, "slot", &clicks);
    b->set_tooltip("头盔（空）");

    EXPECT_TRUE(hover_control(world, b));
    EXPECT_TRUE(b->is_hovered());
    // Two steps of 0.3 seconds: the tooltip is still hidden after the first and shown after the
    // second, so the delay lies between 0.3 and 0.6.
    world.step(0.3);
    EXPECT_EQ(layer->current_tooltip(), "");
    world.step(0.3);
    EXPECT_EQ(layer->current_tooltip(), "头盔（空）");

    press({150, 120}, true);
    EXPECT_EQ(layer->current_tooltip(), "");
    press({150, 120}, false);

    world.push_input(MouseMotionEvent{{900, 600}, {750, 480}, false});
    // A full second passes with the pointer elsewhere, so a hover timer left running would bring
    // the tooltip back.
    world.step(1.0);
    EXPECT_FALSE(b->is_hovered());
    EXPECT_EQ(layer->current_tooltip(), "");
}

TEST_F(UiTest, HoverEndsWhenALayerAboveTakesThePointer) {
    int clicks = 0;
    Button* b = button_at(layer, {100, 100, 200, 60}, "go", &clicks);
    EXPECT_TRUE(hover_control(world, b));
    auto* modal = root->make_child<UILayer>("modal");
    // The higher index puts this layer in front, so it is offered the pointer first and its
    // overlay stops the event there.
    modal->set_layer_index(10);
    auto* overlay = modal->make_child<ColorRect>(Color{0, 0, 0, 0.5f});
    overlay->anchor_full_rect();
    overlay->set_mouse_filter(MouseFilter::Stop);

    // The pointer is still over the button. Hover must end anyway, because the layer in front took
    // the motion and the lower layer never got it as its own.
    world.push_input(MouseMotionEvent{{160, 121}, {10, 1}, false});
    EXPECT_FALSE(b->is_hovered());
    EXPECT_EQ(modal->hovered_control(), overlay);
}

// ---------------------------------------------------------------- layout

Control* sized(Control* parent, Vec2 min) {
    // Returns the child, so the table below can set a size or expand flag on it in the same
    // statement.
    auto* c = parent->make_child<Control>();
    c->set_custom_minimum_size(min);
    return c;
}

TEST_F(UiTest, ContainersPlaceChildrenFromMinimumSizes) {
    struct Case {
        const char* name;
        std::function<Control*(UILayer*)> build;
        std::vector<Rect> children;
        Vec2 size;
    };
    const Case cases[] = {
        {"vbox stacks, children as wide as the box",
         [](UILayer* l) {
             auto* b = l->make_child<VBox>();
             // The second child starts at 20 + 4 = 24. The box becomes 24 + 30 = 54 high and as
             // wide as its widest child, 100.
             b->set_separation(4);
             sized(b, {100, 20});
             sized(b, {50, 30});
             return b;
         },
         {{0, 0, 100, 20}, {0, 24, 100, 30}},
         {100, 54}},
        {"vbox centred in a bigger box",
         [](UILayer* l) {
             auto* b = l->make_child<VBox>();
             // With the default separation of 4 the content is 20 + 4 + 30 = 54 high. That leaves
             // 46 spare, so the first child starts at 23 and the second at 23 + 24 = 47.
             b->set_size({200, 100});
             b->set_alignment(BoxAlign::Center);
             sized(b, {100, 20});
             sized(b, {50, 30});
             return b;
         },
         {{0, 23, 200, 20}, {0, 47, 200, 30}},
         {200, 100}},
        {"vbox packed at the end, a child kept to its width",
         [](UILayer* l) {
             auto* b = l->make_child<VBox>();
             // Content 54 high packed at the end starts at 100 - 54 = 46. Across, the centred
             // child sits at (200 - 100) / 2 = 50 and the end one at 200 - 50 = 150.
             b->set_size({200, 100});
             b->set_alignment(BoxAlign::End);
             sized(b, {100, 20})->set_h_size_flag(SizeFlag::Center);
             sized(b, {50, 30})->set_h_size_flag(SizeFlag::End);
             return b;
         },
         {{50, 46, 100, 20}, {150, 70, 50, 30}},
         {200, 100}},
        {"hbox rows, children as tall as the row",
         [](UILayer* l) {
             auto* b = l->make_child<HBox>();
             // The second child starts at 30 + 10 = 40 and the row ends at 80. Both get the row's
             // height of 20, although the first asks for 10.
             b->set_separation(10);
             sized(b, {30, 10});
             sized(b, {40, 20});
             return b;
         },
         {{0, 0, 30, 20}, {40, 0, 40, 20}},
         {80, 20}},
        {"hbox gives the spare width to the expanding child",
         [](UILayer* l) {
             auto* b = l->make_child<HBox>();
             b->set_separation(0);
             // The minimum widths add up to 100 of 200, so the expanding child grows by the spare
             // 100 to 140 and the last one starts at 170. The centred child gets (20 - 10) / 2 = 5
             // above it.
             b->set_size({200, 20});
             sized(b, {30, 10})->set_v_size_flag(SizeFlag::Center);
             sized(b, {40, 20})->set_expand_h(true);
             sized(b, {30, 20});
             return b;
         },
         {{0, 5, 30, 10}, {30, 0, 140, 20}, {170, 0, 30, 20}},
         {200, 20}},
        {"hidden children take no room",
         [](UILayer* l) {
             auto* b = l->make_child<HBox>();
             b->set_separation(5);
             sized(b, {30, 10});
             // Neither its size nor a separation may count: the total is 30 + 5 + 30 = 65 and not
             // 70.
             sized(b, {500, 500})->set_visible(false);
             sized(b, {30, 10});
             return b;
         },
         {{0, 0, 30, 10}, {}, {35, 0, 30, 10}},
         {65, 10}},
        {"grid columns and rows from their widest and tallest cells",
         [](UILayer* l) {
             auto* g = l->make_child<Grid>(2);
             // Columns are 15 and 20 wide, rows 10 and 8 high. The second column starts at 15 + 5
             // = 20 and the second row at 10 + 6 = 16, for a total of 40 by 24.
             g->set_separation(5, 6);
             sized(g, {10, 10});
             sized(g, {20, 5});
             sized(g, {15, 8});
             return g;
         },
         {{0, 0, 15, 10}, {20, 0, 20, 10}, {0, 16, 15, 8}},
         {40, 24}},
        {"grid with fewer cells than columns",
         [](UILayer* l) {
             auto* g = l->make_child<Grid>(5);
             // Five columns but two cells: the width is 10 + 4 + 10 = 24, so empty columns bring
             // no separation of their own.
             g->set_separation(4, 4);
             sized(g, {10, 10});
             sized(g, {10, 10});
             return g;
         },
         {{0, 0, 10, 10}, {14, 0, 10, 10}},
         {24, 10}},
        {"center container",
         [](UILayer* l) {
             auto* c = l->make_child<CenterContainer>();
             c->anchor_full_rect();
             // The height of 101 is odd on purpose: (720 - 101) / 2 is 309.5, and the child must
             // land on the whole pixel 309.
             sized(c, {200, 101});
             return c;
         },
         {{540, 309, 200, 101}},
         {1280, 720}},
        {"panel pads its child",
         [](UILayer* l) {
             auto* p = l->make_child<Panel>();
             // The padding is added on both sides: 12 + 100 + 12 = 124 wide and 8 + 20 + 8 = 36
             // high, with the child starting at (12, 8).
             p->set_padding({12, 8, 12, 8});
             sized(p, {100, 20});
             return p;
         },
         {{12, 8, 100, 20}},
         {124, 36}},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.name);
        Control* box = c.build(layer);
        layer->layout();
        auto kids = box->child_controls();
        // The loop indexes the expected list by child number, so a differing count has to stop the
        // test first.
        ASSERT_EQ(kids.size(), c.children.size());
        for (size_t i = 0; i < kids.size(); ++i) {
            // A hidden child keeps its place in the table as an empty rect, but its actual rect is
            // not part of what layout promises.
            if (kids[i]->visible()) {
                EXPECT_EQ(kids[i]->rect(), c.children[i]) << "child " << i;
            }
        }
        EXPECT_EQ(box->size(), c.size);
        // Holds in each row: a container never ends up smaller than its minimum in either
        // direction.
        EXPECT_EQ(box->minimum_size().x <= c.size.x && box->minimum_size().y <= c.size.y, true);
    }
}

TEST_F(UiTest, TextSizesDriveLayoutWithoutAWindow) {
    // The window-less measurer: Latin letters a little over half an em, Chinese a full em.
    auto* column = layer->make_child<VBox>();
    column->set_position({100, 50});
    column->set_separation(0);
    auto* title = column->make_child<Label>("天赋", 20);
    auto* ok = column->make_child<Button>("OK");
    ok->set_custom_minimum_size({0, 44});
    auto* two = column->make_child<Label>("ab\n天赋点", 20);
    layer->layout();

    // Two full-em characters at size 20 are 40 wide, and one line at that size is 25 high.
    EXPECT_EQ(title->minimum_size(), Vec2(40, 25));
    EXPECT_EQ(ok->minimum_size(), Vec2(20 + ui_theme::BUTTON_PADDING.total().x, 44));
    EXPECT_EQ(two->minimum_size(), Vec2(60, 50));
    EXPECT_EQ(column->size(), Vec2(60, 25 + 44 + 50));
    // It starts below the title, at 50 + 25 = 75, and is stretched to the column width of 60,
    // which the three characters of the last label set.
    EXPECT_EQ(ok->global_rect(), Rect(100, 75, 60, 44));

    // A free control keeps its place and grows to fit its text, never shrinking below a set size.
    auto* free = layer->make_child<Button>("a much longer caption");
    free->set_rect({10, 10, 50, 10});
    layer->layout();
    EXPECT_EQ(free->position(), Vec2(10, 10));
    // The rect set above is too small for the caption, so the size rises to the minimum while the
    // position stays put.
    EXPECT_EQ(free->size(), free->minimum_size());
    free->set_size({500, 80});
    free->set_text("x");
    layer->layout();
    // The short text needs far less room, but the size set from code is a lower bound that layout
    // does not go under.
    EXPECT_EQ(free->size(), Vec2(500, 80));
}

TEST(UiText, LinesBreakAtNewlinesAndWrapWidth) {
    struct Case {
        const char* text;
        // The width in pixels at which lines wrap; 0 turns wrapping off, leaving only the newlines
        // in the text.
        float wrap;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one line", 0, {"one line"}},
        {"a\n\nb", 0, {"a", "", "b"}},
        {"aaaa bbbb cccc",
         60,
         {"aaaa", "bbbb", "cccc"}},                  // 11 px letters: a word and a space fit, two words don't
        {"aa bbbb", 60, {"aa", "bbbb"}},             // words stay whole
        {"一二三四五", 45, {"一二", "三四", "五"}},  // Chinese breaks between characters
        {"abcdefgh", 25, {"ab", "cd", "ef", "gh"}},  // an unbreakable word still breaks
        {"", 10, {""}},
    };
    TextMeasurer m;
    for (const Case& c : cases) {
        // At size 20 a Latin letter takes 11 pixels and a Chinese character 20. Within 45 two
        // Chinese characters fit (40) and three do not (60); within 25 two letters fit (22) and
        // three do not (33).
        TextBlock b = layout_text(m, c.text, 20, c.wrap);
        EXPECT_EQ(b.lines, c.lines) << c.text;
        // Blank lines count too: "a\n\nb" is three lines high, and an empty text still takes up
        // one line.
        EXPECT_EQ(b.size.y, b.line_height * float(c.lines.size()));
    }
}

// ---------------------------------------------------------------- scrolling

class UiScrollTest : public UiTest {
protected:
    // Ten rows of 50 make 500 pixels of content in a 200-pixel window whose top is at y 100. At
    // scroll s, screen position y therefore falls on row (y - 100 + s) / 50, the sum the tests
    // below rely on.
    void SetUp() override {
        UiTest::SetUp();
        area = layer->make_child<ScrollArea>();
        area->set_rect({100, 100, 300, 200});
        list = area->make_child<VBox>();
        list->set_separation(0);
        for (int i = 0; i < 10; ++i) {
            Button* b = list->make_child<Button>("row " + std::to_string(i));
            b->set_custom_minimum_size({0, 50});
            // The row number is captured by value, so each button reports its own row and not the
            // loop's final count.
            b->on_pressed = [this, i] { pressed.push_back(i); };
            rows.push_back(b);
        }
        // Settles all rects here, so a test may read the scroll range and row positions without
        // sending an event first.
        layer->layout();
    }
    // A negative delta moves towards the end of the content. The pointer is at (200, 200), over a
    // row and not over bare ground.
    void wheel(float delta, int times = 1) {
        for (int i = 0; i < times; ++i) world.push_input(WheelEvent{{200, 200}, delta});
    }
    // Plays a whole finger gesture: down, a number of equal moves, then up at the final point. A
    // negative dy moves the finger up and so scrolls towards the end.
    void drag(Vec2 from, float dy, int steps) {
        touch(from, true);
        Vec2 at = from;
        for (int i = 0; i < steps; ++i) {
            at.y += dy;
            world.push_input(DragEvent{0, at, {0, dy}});
        }
        touch(at, false);
    }

    ScrollArea* area = nullptr;
    VBox* list = nullptr;
    std::vector<Button*> rows;
    std::vector<int> pressed;
};

TEST_F(UiScrollTest, WheelScrollsWithinTheContent) {
    EXPECT_EQ(area->max_scroll(), 300.0f);  // 500 of content in a 200 high area
    wheel(-1);
    EXPECT_EQ(area->scroll(), ScrollArea::WHEEL_STEP);
    // The rows really move on screen: the first row's top goes up by as much as the scroll grew.
    EXPECT_EQ(rows[0]->global_rect().position.y, 100 - ScrollArea::WHEEL_STEP);
    wheel(-1, 20);
    EXPECT_EQ(area->scroll(), 300.0f);
    wheel(1, 20);
    EXPECT_EQ(area->scroll(), 0.0f);
    // Values set from code are held to the same range as the wheel, from 0 to max_scroll.
    area->set_scroll(1e6f);
    EXPECT_EQ(area->scroll(), 300.0f);
    area->set_scroll(-5);
    EXPECT_EQ(area->scroll(), 0.0f);
    EXPECT_TRUE(root->events.empty());  // wheel over a button still reaches the area around it
}

TEST_F(UiScrollTest, DragFromAButtonScrollsInsteadOfClicking) {
    // Starts on row (280 - 100) / 50 = 3. All five moves count, the one that crosses the threshold
    // included, so the scroll is exactly 100.
    drag({200, 280}, -20, 5);  // a finger up by 100 over row 3
    EXPECT_EQ(area->scroll(), 100.0f);
    EXPECT_TRUE(pressed.empty());
    // Asks for 1000 more from 100 and stops at the limit of 300; the drag back down stops at 0 in
    // the same way.
    drag({200, 280}, -100, 10);
    EXPECT_EQ(area->scroll(), 300.0f);
    drag({200, 150}, 100, 10);
    EXPECT_EQ(area->scroll(), 0.0f);

    // The mouse drags the same way with the left button held.
    press({200, 250}, true);
    // The last field says that the button is held. Without it this would be plain hovering, not a
    // drag.
    world.push_input(MouseMotionEvent{{200, 190}, {0, -60}, true});
    press({200, 190}, false);
    EXPECT_EQ(area->scroll(), 60.0f);
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(root->events.empty());

    // A jitter under the threshold is still a tap.
    touch({200, 250}, true);
    // Three pixels are too few to start a drag, so the button keeps the pointer and the release
    // counts as a tap.
    world.push_input(DragEvent{0, {200, 247}, {0, -3}});
    touch({200, 247}, false);
    EXPECT_EQ(pressed, (std::vector<int>{4}));  // 60 scrolled: y 250 is row 4
}

TEST_F(UiScrollTest, RowsScrolledOutOfViewCannotBeClicked) {
    // Fully scrolled, row 0 starts at y 100 - 300 = -200, above the area, while row 9 shows at 250
    // to 300.
    area->set_scroll(300);
    // Row 0 now lies above the area; a click where it is goes to the world.
    EXPECT_FALSE(click_control(world, rows[0]));
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(root->presses(), 1);
    EXPECT_TRUE(click_control(world, rows[9]));
    EXPECT_EQ(pressed, (std::vector<int>{9}));
}

// ---------------------------------------------------------------- drawing

class RecordingCanvas : public NullCanvas {
public:
    // A snapshot of one text call together with the alpha and clip in force at that moment, since
    // both may have changed by the end of the frame.
    struct Text {
        std::string text;
        Vec2 pos;
        TextStyle style;
        float alpha;
        std::optional<Rect> clip;
    };
    std::vector<Text> texts;
    std::vector<std::string> textures;
    // The clip now in force, nullopt for none; set_clip overwrites it, and each recorded text
    // takes a copy.
    std::optional<Rect> clip;
    int triangles = 0;
    void draw_text(std::string_view t, Vec2 pos, const TextStyle& s) override {
        texts.push_back({std::string(t), pos, s, modulate().a, clip});
    }
    void draw_texture_rect(TextureKey key, Rect, Color) override { textures.push_back(key.path()); }
    void draw_triangles(const std::vector<Vec2>& v, const std::vector<Color>&) override {
        triangles += int(v.size() / 3);
    }
    void set_clip(std::optional<Rect> r) override { clip = r; }
    // Finds the first text equal to `t`, or null. The pointer leads into `texts`, so it goes stale
    // as soon as more text is drawn.
    const Text* find(std::string_view t) const {
        for (auto& x : texts)
            if (x.text == t) return &x;
        return nullptr;
    }
};

TEST_F(UiTest, DrawingHonoursVisibilityAlphaClipAndTooltipOrder) {
    auto* panel = layer->make_child<Panel>();
    // Fractions on purpose: text drawn at an unrounded position would fail the whole-pixel checks
    // below.
    panel->set_position({100.3f, 50.6f});
    panel->set_alpha(0.5f);
    auto* column = panel->make_child<VBox>();
    auto* title = column->make_child<Label>("标题");
    title->set_outline(2, colors::BLACK);
    auto* hidden = column->make_child<Label>("hidden");
    hidden->set_visible(false);
    auto* icon_button = column->make_child<Button>("装备");
    icon_button->set_icon("assets/skill_gem.png");
    icon_button->set_tooltip("tip");
    auto* area = layer->make_child<ScrollArea>();
    area->set_rect({600, 100, 200, 100});
    area->make_child<Label>("scrolled");

    EXPECT_TRUE(hover_control(world, icon_button));
    world.step(0.6);
    RecordingCanvas canvas;
    world.draw(canvas);

    const auto* t = canvas.find("标题");
    ASSERT_NE(t, nullptr);
    // The alpha was set on the panel, two levels up; it has to reach the label through the
    // canvas's modulate value.
    EXPECT_FLOAT_EQ(t->alpha, 0.5f);
    EXPECT_EQ(t->style.outline, 2);
    EXPECT_EQ(t->pos.x, std::round(t->pos.x));  // whole pixels keep text crisp
    EXPECT_EQ(t->pos.y, std::round(t->pos.y));
    EXPECT_EQ(canvas.find("hidden"), nullptr);
    EXPECT_EQ(canvas.textures, (std::vector<std::string>{"assets/skill_gem.png"}));
    const auto* s = canvas.find("scrolled");
    ASSERT_NE(s, nullptr);
    // The clip recorded with the text is the scroll area's own rect, which is what cuts off rows
    // that stick out of it.
    EXPECT_EQ(s->clip, std::optional<Rect>(Rect(600, 100, 200, 100)));
    ASSERT_FALSE(canvas.texts.empty());
    // The tooltip comes after all other text so that nothing covers it, and it is fully opaque
    // although its button sits in a half-transparent panel.
    EXPECT_EQ(canvas.texts.back().text, "tip");
    EXPECT_FLOAT_EQ(canvas.texts.back().alpha, 1.0f);
    EXPECT_EQ(canvas.clip, std::nullopt);  // nothing leaks into later layers
    EXPECT_GT(canvas.triangles, 0);
}

// ---------------------------------------------------------------- re-layout on change

// Twice the window-less measurer's sizes: a different font.
class WideMeasurer : public TextMeasurer {
public:
    Vec2 measure(std::string_view text, int size) const override {
        // Doubling both sides keeps the wrapping logic the same but changes each text's size, so a
        // layout kept from the old measurer cannot pass for a new one.
        return TextMeasurer::measure(text, size) * 2;
    }
};

// A control whose minimum size is its own state, as game widgets may have.
class Gauge : public Control {
public:
    void set_level(float w) {
        _level = w;
        // The minimum size depends on a private field that the layout code cannot watch. Without
        // this call the old size would stay in use until something else made the layout stale.
        invalidate_layout();
    }

protected:
    Vec2 _content_minimum_size() const override { return {_level, 10}; }

private:
    float _level = 10;
};

// Counts how often its children are placed and otherwise behaves as a VBox, so a test can tell a
// skipped layout from a repeated one that gave the same result.
class CountingBox : public VBox {
public:
    int layouts = 0;

protected:
    void _layout_children() override {
        ++layouts;
        VBox::_layout_children();
    }
};

// Pairs a control's identity with its screen rect. Comparing lists of these shows moves and
// resizes, and also controls added, removed or put in another order.
struct PlacedControl {
    const Control* control;
    Rect global;
    bool operator==(const PlacedControl&) const = default;
};

// Takes a parent before its children and the children in order, so equal trees give equal lists.
void collect_placed(const Control* c, std::vector<PlacedControl>& out) {
    out.push_back({c, c->global_rect()});
    for (const Control* k : c->child_controls()) collect_placed(k, out);
}

// Every control's screen rect as it stands, without laying out.
std::vector<PlacedControl> placed(const UILayer* layer) {
    // The list starts from the layer's children that are controls; the cast skips other nodes.
    // Nothing here settles a pending layout, so a stale rect is reported as it is.
    std::vector<PlacedControl> out;
    for (auto& n : layer->children())
        if (auto* c = dynamic_cast<const Control*>(n.get())) collect_placed(c, out);
    return out;
}

TEST_F(UiTest, TextChangeMovesTheSiblingsOnTheNextEventAndDraw) {
    auto* row = layer->make_child<HBox>();
    row->set_position({100, 100});
    row->set_separation(4);
    int clicks = 0;
    Button* grows = row->make_child<Button>("ok");
    Button* next = button_at(row, {}, "next", &clicks);
    // Far from the row, so it hovers nothing; it is sent so that the widths read next come from a
    // finished layout.
    world.push_input(MouseMotionEvent{{5, 5}, {1, 1}, false});
    const float width = grows->size().x;
    const float next_x = next->position().x;

    grows->set_text("okay, then");
    world.push_input(MouseMotionEvent{{6, 5}, {1, 0}, false});
    const float grown = grows->size().x - width;
    EXPECT_GT(grown, 0);
    // The second button moves by exactly what the first one gained, since the row packs its
    // children from the left.
    EXPECT_EQ(next->position().x, next_x + grown);
    EXPECT_EQ(row->size().x, grows->size().x + 4 + next->size().x);
    // Hits follow: where the button now is, it is clicked.
    EXPECT_TRUE(click_control(world, next));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(root->presses(), 0);

    grows->set_text("ok");
    NullCanvas canvas;
    // Drawing alone has to settle the change back as well; no event comes between the new text and
    // this call.
    world.draw(canvas);
    EXPECT_EQ(grows->size().x, width);
    EXPECT_EQ(next->position().x, next_x);
}

// Builds one scene with each kind of container and leaf that can go stale, so that a table of
// changes can be tried on it one by one and the result compared with a layout done from scratch.
class UiInvalidationTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // One row of the table switches to the wide font. The world outlives the row, so both the
        // flag and the measurer are set back here.
        wide = false;
        world.set_text_measurer(make_measurer());
        panel = layer->make_child<Panel>();
        panel->set_position({100, 100});
        // Without spare width, aligning or expanding a child of the row would move nothing and
        // those cases would prove nothing.
        panel->set_size({640, 0});  // room to spare in the row
        row = panel->make_child<HBox>();
        a = row->make_child<Button>("a");
        label = row->make_child<Label>("label");
        b = row->make_child<Button>("b");
        gauge = row->make_child<Gauge>();
        auto* second = layer->make_child<Panel>();
        second->set_position({100, 400});
        grid = second->make_child<Grid>(2);
        // Four cells and the bar fill three rows of two columns; with four columns they fit in two
        // rows, so changing the column count does move them.
        for (int i = 0; i < 4; ++i) grid->make_child<Button>("cell " + std::to_string(i));
        bar = grid->make_child<ProgressBar>();
        // Of no size itself: its child lies outside it and must still be hit.
        holder = layer->make_child<Control>();
        holder->set_position({900, 500});
        holder->set_mouse_filter(MouseFilter::Ignore);
        stray = holder->make_child<Button>("stray");
        stray->set_position({50, 50});
        // Leaves the scene laid out, so the first snapshot in a test shows settled rects.
        move_pointer();
    }
    std::shared_ptr<TextMeasurer> make_measurer() const {
        return wide ? std::make_shared<WideMeasurer>() : std::make_shared<TextMeasurer>();
    }
    // The point lies near the bottom left corner, clear of the scene's controls, so the event
    // triggers layout without touching any of them.
    void move_pointer() { world.push_input(MouseMotionEvent{{5, 710}, {1, 0}, false}); }
    // A new measurer of the same kind makes every control measure and lay out again.
    std::vector<PlacedControl> laid_out_afresh() {
        world.set_text_measurer(make_measurer());
        layer->layout();
        return placed(layer);
    }

    bool wide = false;
    Panel* panel = nullptr;
    HBox* row = nullptr;
    Button* a = nullptr;
    Label* label = nullptr;
    Button* b = nullptr;
    Gauge* gauge = nullptr;
    Grid* grid = nullptr;
    ProgressBar* bar = nullptr;
    Control* holder = nullptr;
    Button* stray = nullptr;
};

TEST_F(UiInvalidationTest, EveryChangeThatMovesControlsIsLaidOutOnTheNextEvent) {
    struct Case {
        const char* name;
        // The changes capture `this` and read the control pointers when they run, so they act on
        // the scene built by the latest SetUp.
        std::function<void()> change;
    };
    const Case cases[] = {
        {"button text", [this] { a->set_text("a much longer caption"); }},
        {"button font size", [this] { a->set_font_size(30); }},
        {"button icon", [this] { a->set_icon("assets/skill_gem.png"); }},
        {"label text", [this] { label->set_text("a longer label"); }},
        {"label font size", [this] { label->set_font_size(30); }},
        {"label wrap width", [this] { label->set_wrap_width(20); }},
        {"hidden child", [this] { a->set_visible(false); }},
        {"custom minimum size",
         [this] {
             a->set_custom_minimum_size({200, 0});
         }},
        {"expanding child", [this] { a->set_expand_h(true); }},
        {"size flag", [this] { label->set_v_size_flag(SizeFlag::Center); }},
        {"box separation", [this] { row->set_separation(20); }},
        {"box alignment", [this] { row->set_alignment(BoxAlign::End); }},
        {"panel padding", [this] { panel->set_padding(30); }},
        {"panel moved",
         [this] {
             panel->set_position({300, 200});
         }},
        {"panel rect",
         [this] {
             panel->set_rect({50, 60, 700, 100});
         }},
        {"child added", [this] { row->make_child<Button>("new"); }},
        {"child removed", [this] { row->remove_child(a).reset(); }},
        {"child moved to another container", [this] { grid->add_child(row->remove_child(b)); }},
        {"grid columns", [this] { grid->set_columns(4); }},
        {"grid separation", [this] { grid->set_separation(12, 9); }},
        {"bar text", [this] { bar->set_text("50 / 100"); }},
        {"free child moved out of its parent",
         [this] {
             // The holder stands at (900, 500), so the button goes from (950, 550) to (600, 600),
             // left of its parent's origin.
             stray->set_position({-300, 100});
         }},
        {"free child resized",
         [this] {
             stray->set_size({200, 80});
         }},
        {"parent anchored to the screen", [this] { holder->anchor_full_rect(); }},
        {"own state of a custom control", [this] { gauge->set_level(90); }},
        {"text measurer",
         [this] {
             // The flag has to change along with the measurer; the fresh layout at the end builds
             // its measurer from it and would otherwise compare two different fonts.
             wide = true;
             world.set_text_measurer(make_measurer());
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.name);
        const auto before = placed(layer);
        c.change();
        move_pointer();
        const auto after = placed(layer);
        // Guards the table itself: a change that moved nothing would pass the comparison with a
        // fresh layout without testing anything.
        EXPECT_TRUE(after != before);
        for (Button* button : find_buttons(layer)) {
            if (!button->is_visible_in_tree()) continue;
            Vec2 at = button->global_rect().center();
            // Hit testing must use the new rects too: the centre of each visible button has to
            // find that button.
            EXPECT_EQ(layer->control_at(at), button) << button->text();
        }
        // Must come last, because it lays the whole scene out again and would hide any rect that
        // the event had left stale.
        EXPECT_EQ(after, laid_out_afresh());
    }
}

TEST_F(UiTest, PointerEventsAndDrawingLayOutOnlyWhatChanged) {
    CountingBox* boxes[2];
    Label* titles[2];
    Button* buttons[2];
    for (int i = 0; i < 2; ++i) {
        auto* panel = layer->make_child<Panel>();
        panel->set_position({100.0f + 400.0f * float(i), 100});
        // `add` takes a ready-made object, which lets the test put its counting box where a plain
        // VBox would go.
        boxes[i] = panel->add(std::make_unique<CountingBox>());
        titles[i] = boxes[i]->make_child<Label>("title");
        buttons[i] = boxes[i]->make_child<Button>("go");
        buttons[i]->set_tooltip("tip");
    }
    world.push_input(MouseMotionEvent{{5, 5}, {1, 1}, false});
    // The counts after the first event are the base for all that follows; a single layout must
    // have been enough.
    const int first[2] = {boxes[0]->layouts, boxes[1]->layouts};
    EXPECT_EQ(first[0], 1);

    NullCanvas canvas;
    for (int i = 0; i < 10; ++i) {
        for (Button* button : buttons) {
            // Hovering, clicking, scrolling, time and drawing alter looks but no sizes, so ten
            // rounds of them must not cause a single new layout.
            hover_control(world, button);
            click_control(world, button);
        }
        world.push_input(WheelEvent{{300, 300}, 1});
        world.step(0.3);
        world.draw(canvas);
        layer->layout();
    }
    titles[0]->set_text("title");  // the same text: nothing changed
    world.push_input(MouseMotionEvent{{5, 5}, {1, 1}, false});
    EXPECT_EQ(boxes[0]->layouts, first[0]);
    EXPECT_EQ(boxes[1]->layouts, first[1]);

    titles[0]->set_text("a new title");
    world.push_input(MouseMotionEvent{{6, 5}, {1, 0}, false});
    world.draw(canvas);
    // Once and not twice: the event settles the new text, and the draw after it finds nothing left
    // to do.
    EXPECT_EQ(boxes[0]->layouts, first[0] + 1);
    EXPECT_EQ(boxes[1]->layouts, first[1]);  // the other panel is left as it was
}

TEST_F(UiTest, ARemovedControlThatWasHoveredOrPressedGetsNothingLater) {
    struct Case {
        const char* name;
        bool drag_first;  // the scroll area has taken the pointer from the button
        bool area_goes;
        // Returns what it keeps alive, if anything.
        std::function<std::unique_ptr<Node>(Panel*, ScrollArea*, Button*)> remove;
    };
    // Declared before the table because one row captures it by reference; the loop fills it in
    // before that row runs.
    UILayer* below = nullptr;
    const Case cases[] = {
        {"button destroyed", false, false,
         [](Panel*, ScrollArea*, Button* b) {
             b->parent()->remove_child(b).reset();
             return nullptr;
         }},
        {"button detached and kept", false, false,
         [](Panel*, ScrollArea*, Button* b) { return b->parent()->remove_child(b); }},
        {"button freed at the end of the frame", false, false,
         [this](Panel*, ScrollArea*, Button* b) {
             b->queue_free();
             // A step of zero seconds reaches the end of the frame, where queued nodes are freed,
             // without adding to the hover time.
             world.step(0);
             return nullptr;
         }},
        {"button moved to a layer below", false, false,
         [&below](Panel*, ScrollArea*, Button* b) {
             below->add_child(b->parent()->remove_child(b));
             // Puts the button well away from the pointer, so any event it still gets would come
             // from the old press or hover and not from a new hit.
             b->set_rect({700, 500, 120, 40});
             return nullptr;
         }},
        {"panel destroyed", false, true,
         [this](Panel* p, ScrollArea*, Button*) {
             layer->remove_child(p).reset();
             return nullptr;
         }},
        {"scroll area destroyed while dragging", true, true,
         [](Panel* p, ScrollArea* area, Button*) {
             p->remove_child(area).reset();
             return nullptr;
         }},
        {"scroll area detached while dragging and kept", true, true,
         [](Panel* p, ScrollArea* area, Button*) { return p->remove_child(area); }},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.name);
        below = root->make_child<UILayer>("below");
        below->set_layer_index(-1);
        auto* panel = layer->make_child<Panel>();
        panel->set_rect({100, 100, 400, 300});
        auto* area = panel->make_child<ScrollArea>();
        auto* list = area->make_child<VBox>();
        int clicks = 0, button_seen = 0, area_seen = 0;
        Button* b = button_at(list, {}, "target", &clicks);
        b->set_custom_minimum_size({0, 50});
        b->set_tooltip("tip");
        b->on_gui_input = [&](const InputEvent&) { ++button_seen; };
        area->on_gui_input = [&](const InputEvent&) { ++area_seen; };
        // With the target there are ten rows of 50, more than the panel's height of 300, so the
        // area has something to scroll.
        for (int i = 0; i < 9; ++i) list->make_child<Button>("row")->set_custom_minimum_size({0, 50});

        EXPECT_TRUE(hover_control(world, b));
        world.step(0.6);
        EXPECT_EQ(layer->current_tooltip(), "tip");
        // Copied before the removal, since the button may no longer exist when the later events
        // are sent.
        const Vec2 at = b->global_rect().center();
        press(at, true);
        // Twenty pixels are past the drag threshold, so the scroll area takes the pointer over
        // from the button before it is removed.
        if (c.drag_first) world.push_input(MouseMotionEvent{at + Vec2{0, -20}, {0, -20}, true});
        // Taken after the press and drag, so the checks below count only what arrives once the
        // control is gone.
        const int button_before = button_seen, area_before = area_seen;

        // Owns a detached subtree until the end of the round. That keeps its button valid for the
        // last check and would expose events sent to a control outside the tree.
        std::unique_ptr<Node> kept = c.remove(panel, area, b);
        // From here on comes all that could still reach an old target: a held move, the release, a
        // plain move, the wheel, a new click and enough time for a tooltip.
        world.push_input(MouseMotionEvent{at + Vec2{0, -30}, {0, -10}, true});
        press(at, false);
        world.push_input(MouseMotionEvent{at, {0, 30}, false});
        world.push_input(WheelEvent{at, -1});
        click(at);
        world.step(0.6);
        RecordingCanvas canvas;
        world.draw(canvas);

        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(button_seen, button_before);
        // In the other rows the scroll area is still under the pointer and rightly goes on
        // receiving events.
        if (c.area_goes) {
            EXPECT_EQ(area_seen, area_before);
        }
        EXPECT_EQ(layer->current_tooltip(), "");
        EXPECT_EQ(canvas.find("tip"), nullptr);
        // Without a kept subtree the button may already be destroyed, so only here can it be asked
        // about its hover state.
        if (kept) {
            EXPECT_FALSE(b->is_hovered());
        }
    }
}

// Slides its children sideways by a wheel notch, as a pager or a carousel would, placing them
// from its input rather than in a layout.
class Pager : public Control {
public:
    static constexpr float STEP = 150;
    // Stop makes the pager receive the wheel and also keep clicks on its bare ground from reaching
    // the root.
    explicit Pager(bool clips) : _clips(clips) { set_mouse_filter(MouseFilter::Stop); }

protected:
    void _layout_children() override {
        // Each child is placed at the current offset with its minimum size, so both a layout and a
        // wheel notch give the same positions.
        for (Control* c : child_controls()) _place_child(c, {{_offset, 0}, c->minimum_size()});
    }
    bool _gui_input(const InputEvent& ev) override {
        // Other events are turned down, so they take their usual course past this control.
        if (!std::holds_alternative<WheelEvent>(ev)) return false;
        _offset += STEP;
        // Moves the children straight away and does not mark the layout stale. Hit testing that
        // kept positions from the last layout would therefore miss them.
        _layout_children();
        return true;
    }
    bool _clips_children() const override { return _clips; }

private:
    float _offset = 0;
    bool _clips;
};

TEST_F(UiTest, ChildrenMovedByTheirParentsInputAreHitWhereTheyNowAre) {
    for (bool clips : {true, false}) {
        SetUp();
        SCOPED_TRACE(clips ? "clipping" : "not clipping");
        auto* pager = layer->add(std::make_unique<Pager>(clips));
        // Unclipped, the second step takes the button out past the pager's right edge.
        pager->set_rect({100, 100, 300, 100});
        int clicks = 0;
        Button* b = button_at(pager, {}, "page", &clicks);
        b->set_custom_minimum_size({100, 40});
        const int steps = clips ? 1 : 2;
        // (150, 150) is below the 40-pixel-high button, so the wheel lands on the pager itself.
        for (int i = 0; i < steps; ++i) world.push_input(WheelEvent{{150, 150}, -1});

        // The x coordinate is the pager's left edge, the offset and half the button's width. One
        // step gives 100 + 150 + 50 = 300, inside the pager; two give 450, past its right edge at
        // 400, where an unclipped child must still be hit.
        const Vec2 moved{100 + Pager::STEP * float(steps) + 50, 120};
        click(moved);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(layer->control_at(moved), b);
        click({150, 120});  // where it was: the pager's own ground
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(root->presses(), 0);
    }
}

// ---------------------------------------------------------------- test helpers

TEST_F(UiTest, FindAndClickThroughTheRealEventPath) {
    auto* modal = root->make_child<UILayer>("modal");
    modal->set_layer_index(10);
    auto* screen = modal->make_child<Control>();
    screen->anchor_full_rect();
    auto* center = screen->make_child<CenterContainer>();
    center->anchor_full_rect();
    auto* panel = center->make_child<Panel>();
    auto* column = panel->make_child<VBox>();
    column->make_child<Label>("你死了");
    int revived = 0, restarted = 0;
    auto* revive = column->make_child<Button>("复活");
    revive->set_custom_minimum_size({200, 44});
    revive->on_pressed = [&] { ++revived; };
    auto* restart = column->make_child<Button>("重新开始");
    restart->on_pressed = [&] { ++restarted; };
    auto* gone = column->make_child<Button>("隐藏");
    gone->set_visible(false);

    // The hidden button is counted too, so callers that want only usable buttons must check
    // visibility themselves.
    EXPECT_EQ(find_buttons(root).size(), 3u);
    // Buttons come in tree order, which makes the first one added to the column the front of the
    // list.
    EXPECT_EQ(find_buttons(panel).front(), revive);
    EXPECT_NE(find_control_by_text(root, "你死了"), nullptr);
    // Unlike the button list, the search by text leaves hidden controls out. It also wants the
    // whole text: one character of a caption finds nothing.
    EXPECT_EQ(find_control_by_text(root, "隐藏"), nullptr);
    EXPECT_EQ(find_control_by_text(root, "复"), nullptr);

    EXPECT_TRUE(click_control(world, find_control_by_text(root, "复活")));
    EXPECT_EQ(revived, 1);
    EXPECT_TRUE(click_control(world, find_control_by_text(root, "重新开始")));
    EXPECT_EQ(restarted, 1);
    // A failed search gives null, and the helper turns that into a plain false, so a lookup can be
    // passed straight in.
    EXPECT_FALSE(click_control(world, nullptr));
    EXPECT_EQ(revive->size(), Vec2(200, 44));
    EXPECT_EQ(root->presses(), 0);
}

}  // namespace
}  // namespace eh
