#include <string>

#include "case_names.h"
#include "fixtures/playfield_fixture.h"
#include "game/world/resource_pickup.h"

namespace eh::game::testing {
namespace {

// Records notices, and which of notices and level starts came first.
class PickupHud : public RecordingHud {
public:
    // Text and colour go into parallel lists, so equal indexes belong to the same notice; log
    // keeps only the order in which the kinds of call arrived.
    void show_pickup_toast(const std::string& text, std::optional<Color> color) override {
        toasts.push_back(text);
        toast_colors.push_back(color);
        log.push_back("toast");
    }
    void update_level_wave(int64_t level, int64_t wave, bool boss) override {
        // The base class keeps its own record of the call, so it has to be passed on.
        RecordingHud::update_level_wave(level, wave, boss);
        log.push_back("level_wave");
    }
    std::vector<std::string> toasts;
    std::vector<std::optional<Color>> toast_colors;
    std::vector<std::string> log;
};

// The player stands far from the camp and its trees, and no wave runs.
constexpr Vec2 STAND{300, 1100};

class PickupTest : public PlayfieldTest {
protected:
    // Without a HUD phud stays null, so tests that pass false must not read it.
    void start_quiet(bool with_hud = true) {
        if (with_hud)
            phud = start_with<PickupHud>({.waves = false});
        else
            start_playfield(options({.waves = false}));
        player()->set_position(STAND);
        frames(1);
        // Drops what the start itself logged, leaving only calls the test causes.
        if (phud) phud->log.clear();
    }
    // As a creator does it: set up, then into the playfield at the end of the frame.
    ResourcePickup* drop(const std::string& kind, int64_t value, Vec2 offset = {},
                         Color color = colors::WHITE) {
        auto p = std::make_unique<ResourcePickup>();
        p->setup(kind, value, color);
        p->set_position(player()->position() + offset);
        // Taken before the move, which empties p. The playfield owns the pickup afterwards, and
        // this pointer dangles as soon as it is collected or expires.
        ResourcePickup* raw = p.get();
        main_node()->add_child_deferred(std::move(p));
        // The deferred add takes effect at the end of this frame, so drop() returns with the full
        // delay still ahead.
        frames(1);  // the frame it was dropped in
        return raw;
    }
    int on_ground() const {
        int n = 0;
        for (const auto& c : main_node()->children())
            if (dynamic_cast<ResourcePickup*>(c.get())) ++n;
        return n;
    }
    PickupHud* phud = nullptr;
};

using test_cases::PrintTo;

struct LookCase {
    const char* kind;
    Color tint;
    const char* image;
    float scale;
};

void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.kind << ": " << c.image << " x" << c.scale;
}

class PickupLook : public PickupTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(PickupLook, TakesTheImageScaleAndTintOfItsKind) {
    const LookCase& c = GetParam();
    start_quiet();
    // 500 units away is well out of reach, so the pickup is still there to be examined.
    ResourcePickup* p = drop(c.kind, 1, {500, 0}, c.tint);
    EXPECT_EQ(p->sprite()->texture(), c.image);
    EXPECT_EQ(p->sprite()->scale(), (Vec2{c.scale, c.scale}));
    EXPECT_EQ(p->sprite()->modulate(), c.tint);
    EXPECT_EQ(p->pause_mode(), PauseMode::WhenRunning);
    EXPECT_TRUE(p->groups().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, PickupLook,
                         ::testing::Values(LookCase{"gold", colors::WHITE, "assets/gold.png", 1.0f},
                                           LookCase{"wood", ResourcePickup::WOOD_TINT, "assets/wood.png",
                                                    1.5f},
                                           LookCase{"exp", colors::WHITE, "assets/exp.png", 1.0f},
                                           LookCase{"heal", colors::WHITE, "assets/heal.png", 0.5f},
                                           LookCase{"chest", colors::WHITE, "assets/treasure.png", 1.5f}),
                         [](const auto& case_info) { return std::string(case_info.param.kind); });

TEST_F(PickupTest, UnderThePlayerItWaitsOutTheDelayFirst) {
    start_quiet();
    drop("wood", 3);
    frames(24);  // 0.4 s since it entered the world: the grace has just run out
    EXPECT_EQ(status().wood(), 0);
    EXPECT_EQ(on_ground(), 1);
    // The grace ends on frame 24 and collection follows on frame 25, which is why other tests here
    // step 25 frames.
    frames(1);
    EXPECT_EQ(status().wood(), 3);
    EXPECT_EQ(on_ground(), 0);
}

struct PickupRangeCase {
    const char* name;
    Vec2 offset;
    int64_t pickup_boosts;
    bool collected;
};

class PickupRange : public PickupTest, public ::testing::WithParamInterface<PickupRangeCase> {};

// The distance is compared strictly: 79 units collects and 80 does not. The diagonal row (-48, 64)
// is exactly 80 long, since 2304 + 4096 = 6400, so it must stay on the ground as well.
TEST_P(PickupRange, CollectsOnlyStrictlyInsideThePickupRange) {
    const PickupRangeCase& c = GetParam();
    start_quiet();
    // Picked by position in the buff table, so reordering that table breaks the widened rows. One
    // use has to take the range from 80 to 120: 119 is collected, 120 is not.
    for (int64_t i = 0; i < c.pickup_boosts; ++i) status().apply_buff(BUFFS()[4]);
    drop("gold", 2, c.offset);
    frames(30);
    EXPECT_EQ(status().gold(), c.collected ? 2 : 0);
    EXPECT_EQ(on_ground(), c.collected ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Table, PickupRange,
                         ::testing::Values(PickupRangeCase{"exactly_at_range", {80, 0}, 0, false},
                                           PickupRangeCase{"one_closer", {79, 0}, 0, true},
                                           PickupRangeCase{"diagonal_at_range", {-48, 64}, 0, false},
                                           PickupRangeCase{"widened_range", {119, 0}, 1, true},
                                           PickupRangeCase{"widened_boundary", {0, -120}, 1, false}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

struct HealCase {
    const char* name;
    int64_t max_health, health, want;
};

class HealingOrb : public PickupTest, public ::testing::WithParamInterface<HealCase> {};

// The amount comes from the maximum, not from the pickup's value, which is 0 here. With a maximum
// of 15, 30 percent is 4.5 and rounds to 5, so 5 becomes 10; with 10, a health of 9 plus 3 is
// capped at 10.
TEST_P(HealingOrb, HealsThirtyPercentRoundedAndIsTakenEvenAtFullHealth) {
    const HealCase& c = GetParam();
    start_quiet();
    set_fields([&](PlayerStatus::Fields& f) { f.base_max_health = c.max_health; });
    status()._recalculate_stats();
    // Set after the recalculation, because that moves health along with the maximum: raising it
    // from 10 to 15 would add 5 to a value set earlier.
    set_fields([&](PlayerStatus::Fields& f) { f.health = c.health; });
    drop("heal", 0);
    frames(25);
    EXPECT_EQ(status().health(), c.want);
    EXPECT_EQ(on_ground(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, HealingOrb,
                         ::testing::Values(HealCase{"three_of_ten", 10, 4, 7},
                                           HealCase{"half_rounds_up", 15, 5, 10},
                                           HealCase{"capped", 10, 9, 10}, HealCase{"at_full", 10, 10, 10}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(PickupTest, GoldExpAndUnknownKindsGiveTheirContentOrNothing) {
    start_quiet();
    drop("gold", 7);
    drop("exp", 5);
    // An unknown kind is picked up and disappears like the others but adds nothing to the record.
    drop("gem", 9);
    frames(25);
    EXPECT_EQ(status().gold(), 7);
    // Five points of experience are enough for the second level.
    EXPECT_EQ(status().level(), 2);
    EXPECT_EQ(status().wood(), 0);
    EXPECT_EQ(on_ground(), 0);
    EXPECT_TRUE(phud->toasts.empty());
}

TEST_F(PickupTest, WoodLeftAloneFadesInItsLastSecondAndVanishesAt30Point4) {
    start_quiet();
    ResourcePickup* p = drop("wood", 3, {500, 0}, ResourcePickup::WOOD_TINT);
    // 1763 of 1824 frames: the 24 of grace come on top of the 1800 of life, because ageing starts
    // only when the delay is over.
    frames(24 + 1800 - 60 - 1);  // one second and one frame left
    ASSERT_EQ(on_ground(), 1);
    EXPECT_EQ(p->sprite()->modulate(), ResourcePickup::WOOD_TINT);
    frames(1);  // exactly one second left: not yet fading
    EXPECT_FLOAT_EQ(p->sprite()->modulate().a, 1.0f);
    frames(1);
    // In the last second the opacity equals the seconds left, so 59 remaining frames give 59/60.
    // Only alpha changes; the tint's colour stays.
    EXPECT_NEAR(p->sprite()->modulate().a, 59.0 / 60.0, 1e-4);
    EXPECT_FLOAT_EQ(p->sprite()->modulate().r, ResourcePickup::WOOD_TINT.r);
    frames(58);
    EXPECT_NEAR(p->sprite()->modulate().a, 1.0 / 60.0, 1e-4);
    // Last moment at which p may be read; the next frame removes the pickup.
    ASSERT_EQ(on_ground(), 1);
    frames(1);  // 1824 frames = 30.4 s after it entered the world
    EXPECT_EQ(on_ground(), 0);
    EXPECT_EQ(status().wood(), 0);
}

TEST_F(PickupTest, TheChestNeverAgesAndOpensTheNextLevel) {
    start_quiet();
    Main* m = main_node();
    // Set by hand, since no wave runs here to leave a chest behind.
    m->wave_state().chest_waiting = true;
    ResourcePickup* chest = drop("chest", BOSS_CHEST_WOOD, {500, 0});
    // Forty seconds, well past the 30.4 after which wood would be gone.
    frames(60 * 40);
    ASSERT_EQ(on_ground(), 1);
    EXPECT_FLOAT_EQ(chest->sprite()->modulate().a, 1.0f);
    EXPECT_DOUBLE_EQ(chest->lifetime(), ResourcePickup::LIFETIME);
    player()->set_position(chest->position() - Vec2{10, 0});
    // One frame is enough, as the chest's delay ran out long ago and the player now stands 10
    // units away.
    frames(1);
    EXPECT_EQ(on_ground(), 0);
    EXPECT_EQ(status().wood(), 100);
    EXPECT_EQ(phud->toasts, std::vector<std::string>{"宝箱开启：木材 +100"});
    EXPECT_FALSE(phud->toast_colors[0].has_value());  // the notice's own colour
    EXPECT_FALSE(m->wave_state().chest_waiting);
    EXPECT_EQ(m->wave_state().level, 2);
    // The notice has to come before the next level is announced.
    EXPECT_EQ(phud->log, (std::vector<std::string>{"toast", "level_wave"}));
}

TEST_F(PickupTest, AChestWithoutAHudStillGivesItsWood) {
    start_quiet(false);
    // chest_waiting is not set here, so the wood must not depend on it. The amount is the pickup's
    // own value.
    drop("chest", 40);
    frames(25);
    EXPECT_EQ(status().wood(), 40);
    EXPECT_EQ(on_ground(), 0);
}

TEST_F(PickupTest, WithoutAPlayerItJustAges) {
    start_quiet();
    ResourcePickup* p = drop("wood", 3);
    // The pickup lies where the player stood and would be collected on frame 25; with nobody there
    // it has to get through the 30 frames below and only lose lifetime.
    player()->queue_free();
    frames(30);
    EXPECT_EQ(on_ground(), 1);
    EXPECT_LT(p->lifetime(), ResourcePickup::LIFETIME);
}

TEST_F(PickupTest, WhilePausedItNeitherAgesNorIsCollected) {
    start_quiet();
    ResourcePickup* p = drop("wood", 3);
    world.hold_pause("test");
    frames(60);
    // A full second has passed, more than the whole delay, yet none of it may be used up.
    EXPECT_DOUBLE_EQ(p->pickup_delay(), ResourcePickup::PICKUP_DELAY);
    EXPECT_EQ(on_ground(), 1);
    world.release_pause("test");
    // The usual 25 frames after the release, just as if the pause had not happened.
    frames(25);
    EXPECT_EQ(status().wood(), 3);

    ResourcePickup* far = drop("wood", 3, {500, 0});
    // Uses up the 24 frames of delay and 16 of life, so the second pause meets a pickup that is
    // already ageing and ready to be collected.
    frames(40);
    const double left = far->lifetime();
    world.hold_pause("test");
    // Puts the player right on top of it during the pause; only the pause now prevents the pickup.
    player()->set_position(far->position());
    frames(60);
    EXPECT_DOUBLE_EQ(far->lifetime(), left);
    EXPECT_EQ(on_ground(), 1);
    // Still the 3 from the first pickup.
    EXPECT_EQ(status().wood(), 3);
}

}  // namespace
}  // namespace eh::game::testing
