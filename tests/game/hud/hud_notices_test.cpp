/*
 * Checks what the HUD shows in passing: notices, damage numbers and the liquid of the health orb.
 * The notice and number tests start a HUD, call its show or spawn methods, advance the world by a
 * counted number of frames and read the resulting nodes back from the tree. A frame is a sixtieth
 * of a second, so lifetimes are tested as frame counts. Drawing order and clipping are checked
 * with canvases that record draw calls. The orb tests need no HUD and use the orb alone. Node
 * pointers hold only while the node lives, so lists are fetched again once something may have
 * gone.
 */
#include "case_names.h"
#include "fixtures/hud_fixture.h"
#include "game/rules/item_text.h"
#include "game/world/enemy.h"
#include "game/world/floating_text.h"

namespace eh::game::testing {
namespace {

// The labels of a notice box, top first.
std::vector<Label*> lines_of(Control* notice) {
    // Walks the tree depth first with its own stack. Children are pushed last to first, so the
    // first child is popped first and the labels come out in tree order, which is the order of the
    // lines.
    std::vector<Label*> out;
    std::vector<Node*> stack{notice};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (auto* l = dynamic_cast<Label*>(n)) out.push_back(l);
        auto& ch = n->children();
        for (size_t i = ch.size(); i-- > 0;) stack.push_back(ch[i].get());
    }
    return out;
}

// A notice without labels gives an empty string, so a comparison fails cleanly instead of indexing
// into an empty list.
std::string first_line(Control* notice) {
    auto lines = lines_of(notice);
    return lines.empty() ? std::string() : lines[0]->text();
}

// Looks only at the direct children of the main node and keeps their order, so the number spawned
// first comes first.
std::vector<FloatingText*> damage_numbers(Node* main) {
    std::vector<FloatingText*> out;
    for (auto& c : main->children())
        if (auto* t = dynamic_cast<FloatingText*>(c.get())) out.push_back(t);
    return out;
}

// The order of what is drawn: text as itself, filled rounded boxes as "box".
class OrderCanvas : public NullCanvas {
public:
    void draw_text(std::string_view text, Vec2, const TextStyle&) override { order.emplace_back(text); }
    void draw_rounded_rect(Rect, float, Color) override { order.emplace_back("box"); }
    // Text that was not drawn gives order.size(), an index past the end. A test that expects a
    // large index must therefore first make sure that the text is there.
    size_t index_of(const std::string& what) const {
        auto it = std::find(order.begin(), order.end(), what);
        return it == order.end() ? order.size() : size_t(it - order.begin());
    }
    // Searches from the back and turns the reverse position into a forward index. With {"box",
    // "-37", "box"} the match is at rbegin, rend - it is 3, and the result is 2.
    size_t last_index_of(const std::string& what) const {
        auto it = std::find(order.rbegin(), order.rend(), what);
        return it == order.rend() ? order.size() : size_t(order.rend() - it - 1);
    }
    std::vector<std::string> order;
};

class HudNotices : public HudTest {
protected:
    // Newest first: index 0 is the notice shown last.
    std::vector<Control*> notices() const { return w().notices->notices(); }
};

// ---------------------------------------------------------------- notices

TEST_F(HudNotices, APlainNoticeUsesItsColourOrGold) {
    start_hud();
    real->show_pickup_toast("宝箱开启：木材 +100");
    real->show_pickup_toast("金币不足或背包已满", Color(1.0f, 0.4f, 0.4f));
    ASSERT_EQ(notices().size(), 2u);
    auto red = lines_of(notices()[0]);
    auto gold = lines_of(notices()[1]);
    ASSERT_EQ(red.size(), 1u);
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_EQ(red[0]->text(), "金币不足或背包已满");
    EXPECT_EQ(red[0]->color(), Color(1.0f, 0.4f, 0.4f));
    EXPECT_EQ(gold[0]->text(), "宝箱开启：木材 +100");
    EXPECT_EQ(gold[0]->color(), Hud::TOAST_DEFAULT_COLOR);
    EXPECT_EQ(gold[0]->font_size(), 18);
    auto* box = dynamic_cast<Panel*>(notices()[0]);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->background_color(), Hud::NOTICE_BG);
    EXPECT_FLOAT_EQ(box->corner_radius(), 6.0f);
    EXPECT_FLOAT_EQ(box->padding().left, 12.0f);
    EXPECT_FLOAT_EQ(box->padding().top, 8.0f);
    // Newest at the top, six apart.
    real->layout();
    // Rectangles are read only after the layout pass above, which places the two boxes.
    Rect top = notices()[0]->global_rect(), below = notices()[1]->global_rect();
    EXPECT_FLOAT_EQ(below.position.y, top.end().y + 6.0f);
}

TEST_F(HudNotices, FadesInHoldsFadesOutAndGoes) {
    // The frame counts straddle each edge of the 2.55 s life: 0.15 s in, 2 s of hold, 0.4 s out.
    // The checks fall at 5, 10, 128, 142, 150 and 155 frames, or about 0.08, 0.17, 2.13, 2.37, 2.5
    // and 2.58 s.
    start_hud();
    real->show_pickup_toast("获得宝石：火焰");
    Control* n = notices().at(0);
    EXPECT_FLOAT_EQ(n->alpha(), 0.0f);
    frames(5);
    EXPECT_GT(n->alpha(), 0.0f);
    EXPECT_LT(n->alpha(), 1.0f);
    frames(5);  // 0.15 s in
    EXPECT_FLOAT_EQ(n->alpha(), 1.0f);
    frames(118);  // still in the two-second hold
    EXPECT_FLOAT_EQ(n->alpha(), 1.0f);
    frames(14);  // fading out
    EXPECT_GT(n->alpha(), 0.0f);
    EXPECT_LT(n->alpha(), 1.0f);
    frames(8);  // 150 frames: 2.5 s
    ASSERT_EQ(notices().size(), 1u);
    frames(5);  // past 2.55 s
    EXPECT_TRUE(notices().empty());
    // The list being empty is not enough: the node itself must have left the tree as well.
    EXPECT_TRUE(w().notices->children().empty());
}

TEST_F(HudNotices, ASixthNoticePushesTheOldestOutAtOnce) {
    start_hud();
    // Six notices two frames apart take only 12 frames, or 0.2 s, so none can have run out by
    // itself. Whatever is missing afterwards was pushed out by the limit.
    for (int i = 1; i <= 6; ++i) {
        real->show_pickup_toast("通知 " + std::to_string(i));
        frames(2);
    }
    auto now = notices();
    ASSERT_EQ(now.size(), Hud::MAX_PICKUP_TOASTS);
    // A notice that was pushed out but still fading would show up here as an extra child.
    EXPECT_EQ(w().notices->children().size(), Hud::MAX_PICKUP_TOASTS);
    // With the newest first, index 0 holds number 6 and index 4 holds number 2; number 1 is the
    // one dropped.
    for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(first_line(now[i]), "通知 " + std::to_string(6 - i));
}

TEST_F(HudNotices, NoticesKeepFadingWhileTheWorldIsPaused) {
    start_hud();
    real->_toggle_talent_panel();
    real->show_pickup_toast("买到 弓箭，去背包点它装备为主武器");
    // On the HUD's own layer, under the panel's overlay.
    EXPECT_EQ(notices().at(0)->ui_layer(), real);
    // 160 frames are about 2.67 s, just past the 2.55 s that a notice lives.
    frames(160);
    EXPECT_TRUE(world.paused());
    EXPECT_TRUE(notices().empty());
}

TEST_F(HudNotices, AnItemNoticeHasItsSummaryUnlessTheItemWasSold) {
    start_hud();
    EquipmentItem item;
    item.slot = "helmet";
    item.rarity = "magic";
    item.name = "魔法头盔";
    item.color = Color(0.3f, 0.6f, 1.0f);
    item.affixes = {{"attack_damage", "add", "攻击力", 3}, {"max_health", "add", "生命", 12}};

    real->show_item_pickup(item);
    auto kept = lines_of(notices().at(0));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]->text(), "获得 魔法头盔");
    EXPECT_EQ(kept[0]->color(), item.color);
    EXPECT_EQ(kept[0]->font_size(), 18);
    EXPECT_EQ(kept[1]->text(), _affix_summary(item));
    EXPECT_EQ(kept[1]->color(), Color(0.85f, 0.85f, 0.85f));
    EXPECT_EQ(kept[1]->font_size(), 13);
    real->layout();
    // Two units between the lines.
    EXPECT_FLOAT_EQ(kept[1]->global_rect().position.y, kept[0]->global_rect().end().y + 2.0f);

    // No frame passes in between, so the first notice is still up; the new one takes index 0 above
    // it.
    real->show_item_pickup(item, true);
    auto sold = lines_of(notices().at(0));
    ASSERT_EQ(sold.size(), 1u);
    EXPECT_EQ(sold[0]->text(), "回收 魔法头盔 +" + std::to_string(_item_sell_value(item)) + " 金币");
    EXPECT_EQ(sold[0]->color(), item.color);
}

// ---------------------------------------------------------------- damage numbers

TEST_F(HudNotices, ADamageNumberRisesFadesAndGoesWithinItsLifetime) {
    start_hud();
    real->spawn_damage_number({400, 300}, 12);
    auto nums = damage_numbers(main_node());
    ASSERT_EQ(nums.size(), 1u);
    FloatingText* t = nums[0];
    EXPECT_EQ(t->text(), "-12");
    EXPECT_EQ(t->position(), Vec2(400, 300));
    EXPECT_FLOAT_EQ(t->alpha(), 1.0f);
    // 18 frames are 0.3 s, half of the 0.6 s life: the alpha is down to a half and the text has
    // risen 21 units, a pace of 70 a second.
    frames(18);
    EXPECT_NEAR(t->position().y, 300 - 21, 1e-3);
    EXPECT_EQ(t->position().x, 400);
    EXPECT_NEAR(t->alpha(), 0.5f, 1e-4);
    // Frame 35 is the last on which the number still exists. The list is fetched again from here
    // on, because t dangles once the node is gone.
    frames(17);
    ASSERT_EQ(damage_numbers(main_node()).size(), 1u);
    frames(1);  // 36 frames: 0.6 s
    EXPECT_TRUE(damage_numbers(main_node()).empty());
}

TEST_F(HudNotices, ADamageNumberIsDrawnOverTheNoticesButUnderAPanel) {
    start_hud();
    real->show_pickup_toast("宝箱开启：木材 +100");
    frames(12);  // faded in
    Rect box = notices().at(0)->global_rect();
    // The notice lies in screen space and the number in world space, so the box's centre is
    // converted to make the two really overlap.
    real->spawn_damage_number(world.screen_to_world(box.center()), 37);
    OrderCanvas canvas;
    world.draw(canvas);
    // Without this check a number that was not drawn would give order.size() and pass the
    // comparison below.
    ASSERT_LT(canvas.index_of("-37"), canvas.order.size());
    EXPECT_GT(canvas.index_of("-37"), canvas.last_index_of("box"));

    real->_toggle_talent_panel();
    OrderCanvas under_panel;
    world.draw(under_panel);
    EXPECT_LT(under_panel.index_of("-37"), under_panel.index_of("天赋"));
}

TEST_F(HudNotices, DamageNumbersStandStillWhileThePanelsNoticesFade) {
    start_hud();
    real->spawn_damage_number({400, 300}, 5);
    real->spawn_damage_number({400, 300}, 7);  // two hits in one frame, two numbers
    frames(6);
    auto nums = damage_numbers(main_node());
    ASSERT_EQ(nums.size(), 2u);
    Vec2 at = nums[0]->position();
    float alpha = nums[0]->alpha();
    world.hold_pause("test");
    // Two seconds are more than three times a number's life, so both would be long gone if the
    // pause did not hold them.
    frames(120);
    nums = damage_numbers(main_node());
    ASSERT_EQ(nums.size(), 2u);
    EXPECT_EQ(nums[0]->position(), at);
    EXPECT_FLOAT_EQ(nums[0]->alpha(), alpha);
    EXPECT_EQ(nums[1]->text(), "-7");
}

TEST_F(HudNotices, APlayersBlowShowsItsNumberOverTheTarget) {
    start_hud();
    auto e = std::make_unique<Enemy>();
    e->setup(1.0, false);
    e->set_position(player()->position() + Vec2{40, 0});
    main_node()->add(std::move(e));
    bool seen = false;
    // Looks after each frame and not once at the end: the blow may land early, and its number is
    // gone again 36 frames later.
    for (int i = 0; i < 60 && !seen; ++i) {
        frames(1);
        for (FloatingText* t : damage_numbers(main_node())) seen = seen || t->text() == "-1";
    }
    EXPECT_TRUE(seen);
}

// ---------------------------------------------------------------- health orb

struct OrbCase {
    float level;
    // Y grows downwards, so the surface lies at 1 - 2 * level: a full ball gives -1, a quarter
    // gives 0.5.
    float surface_y;  // of a unit ball around the origin
};

// GoogleTest finds this by its name and argument type, and prints it for a failing case instead of
// the raw bytes.
void PrintTo(const OrbCase& c, std::ostream* os) {
    *os << "level " << c.level << ": surface at " << c.surface_y;
}

class OrbLiquid : public ::testing::TestWithParam<OrbCase> {};

TEST_P(OrbLiquid, LiesInsideTheBallAndBelowItsSurface) {
    const OrbCase& c = GetParam();
    auto pts = HealthOrb::liquid_outline({0, 0}, 1.0f, c.level, 48);
    ASSERT_GE(pts.size(), 3u);
    EXPECT_NEAR(pts.front().y, c.surface_y, 1e-5);
    EXPECT_NEAR(pts.back().y, c.surface_y, 1e-5);
    // Lowest on screen means the largest y, so the search starts from the top of the ball, -1, and
    // takes the maximum.
    float lowest = -1;
    for (Vec2 p : pts) {
        // The points lie on the circle itself, with the first and last at the surface. The flat
        // top is the straight edge that closes the outline between those two.
        EXPECT_NEAR(p.length(), 1.0f, 1e-5);
        EXPECT_GE(p.y, c.surface_y - 1e-5);
        lowest = std::max(lowest, p.y);
    }
    EXPECT_NEAR(lowest, 1.0f, 1e-3);  // it always reaches the bottom
}

INSTANTIATE_TEST_SUITE_P(Levels, OrbLiquid,
                         ::testing::Values(OrbCase{1.0f, -1.0f}, OrbCase{0.75f, -0.5f}, OrbCase{0.5f, 0.0f},
                                           OrbCase{0.25f, 0.5f}, OrbCase{0.05f, 0.9f}),
                         [](const auto& case_info) {
                             // GoogleTest allows only letters, digits and underscores in a case
                             // name, so the level cannot go in with its decimal point.
                             return "level_" + test_cases::number_part(case_info.param.level);
                         });

TEST(OrbLiquidEdge, AnEmptyOrbHasNoLiquid) {
    EXPECT_TRUE(HealthOrb::liquid_outline({0, 0}, 20.0f, 0.0f, 48).empty());
    EXPECT_TRUE(HealthOrb::liquid_outline({0, 0}, 20.0f, -0.3f, 48).empty());
}

// Every filled triangle the orb draws, with its colours.
class TriangleCanvas : public NullCanvas {
public:
    // Copies both lists, so a batch can still be examined after the draw call has returned.
    void draw_triangles(const std::vector<Vec2>& v, const std::vector<Color>& c) override {
        batches.push_back({v, c});
    }
    std::vector<std::pair<std::vector<Vec2>, std::vector<Color>>> batches;
};

// Drawn through the control's own hook, as the layer does.
struct DrawableOrb : HealthOrb {
    using HealthOrb::_draw;
};

TEST(HealthOrbDraw, TheLiquidIsClippedToTheBallAtItsFillHeight) {
    DrawableOrb orb;
    // The square gives a ball with its centre at (132, 132) and a radius of 32, the numbers used
    // below.
    orb.set_rect({100, 100, 64, 64});
    orb.set_fill_level(0.25f);
    orb.set_fill_color(Hud::ORB_FILL_COLOR);
    TriangleCanvas canvas;
    orb._draw(canvas);
    // The liquid is the one batch in the bright red of its surface.
    const std::vector<Vec2>* liquid = nullptr;
    // The pointer leads into canvas.batches, so nothing more may be drawn on this canvas while it
    // is in use.
    for (auto& [v, c] : canvas.batches)
        if (!c.empty() && c[0].r > 0.95f && c[0].g < 0.4f && c[0].a > 0.9f) liquid = &v;
    ASSERT_NE(liquid, nullptr);
    Vec2 centre{132, 132};
    float inner = 32 - HealthOrb::RIM_WIDTH;
    // At a quarter full the surface is 1 - 2 * 0.25 = 0.5 of the inner radius below the centre.
    float surface = centre.y + inner * 0.5f;
    for (Vec2 p : *liquid) {
        EXPECT_LE(p.distance_to(centre), inner + 1e-3f);
        EXPECT_GE(p.y, surface - 1e-3f);
    }
}

}  // namespace
}  // namespace eh::game::testing
