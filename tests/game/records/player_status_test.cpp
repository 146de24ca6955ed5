/*
 * Drives the player record through its public operations and checks two side effects: whether the
 * change count moves and which notices reach the sink. Both are table tests in which a row
 * prepares the fields, runs an action and states the outcome. The scene goes in before the count
 * is read, so that preparing it is not mistaken for the action's own change. The record, the sink
 * and `set_fields` come from the shared fixture. Two single tests then pin down `edit`, which
 * counts by exactly one, and copying, which leaves the sink behind.
 */
#include "game/records/player_status.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "case_names.h"
#include "fixtures/records_fixture.h"

namespace eh::game::testing {
namespace {

using test_cases::PrintTo;
using Fields = PlayerStatus::Fields;

// The fields are read through const accessors only; a change past `edit` and the operations would
// leave the count behind.
static_assert(std::is_const_v<std::remove_reference_t<decltype(std::declval<PlayerStatus&>().fields())>>);
// `declval<PlayerStatus&>` asks as a caller holding a mutable record, the case where a non-const
// overload would be picked. The reference has to be stripped first because `is_const` is false for
// a reference type, even one to a const object.
static_assert(std::is_const_v<std::remove_reference_t<decltype(std::declval<PlayerStatus&>().inventory())>>);

// The display follows the change count, so a change it misses is a stale screen and a count
// moved by a refusal is a wasted refresh.
struct CountCase {
    // Not used by the test body. Keep it to letters, digits and underscores and unique in the
    // table, as gtest demands of the names of parameterised cases.
    const char* name;
    // Writes the fields directly, past the operations, so a scene can set up states such as health
    // 0 without playing up to them.
    std::function<void(Fields&)> scene;
    // The action under test; what it returns is dropped, so a row judges it by the count alone.
    std::function<void(PlayerStatus&)> act;
    // False stands both for a refusal and for a call that has nothing to do, such as healing at
    // full health.
    bool changes;
};

// For rows that start from the fixture's fresh record. That record already has a weapon in hand,
// which is why `weapon_off` counts as a change without any scene.
void nothing(Fields&) {}

// Tops the bag up to its limit from whatever it holds. Pieces and weapons share this bag, so the
// same scene also blocks a found weapon and taking off the one in hand.
void fill_item_bag(Fields& f) {
    while (int64_t(f.inventory.size()) < INVENTORY_SIZE) f.inventory.emplace_back(piece("helmet", "normal"));
}

// A weapon with its full row of sockets, all free, and one gem at index 0 to put in. Without the
// resize `_ensure_sockets` would still have sockets to add, and the row `sockets_already_full`
// would see the count move.
void dark_club_with_gem(Fields& f) {
    f.equipped_main = weapon("club", {}, true);
    f.equipped_main->sockets.resize(size_t(SOCKET_SLOTS));
    f.rune_inventory = {gem("club", "range")};
}

// Joins the fixture's record and sink with a table row; gtest builds a new fixture for each row,
// so no row sees what another left.
class ChangeCount : public StatusTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ChangeCount, MovesOnEveryChangeAndNeverOnARefusal) {
    const CountCase& c = GetParam();
    // Must come before the two snapshots below: `edit` moves the count, and a count read earlier
    // would make a refusal look like a change.
    set_fields(c.scene);
    // Taken by value. A reference would follow the record, and the comparisons after the action
    // would compare it with itself.
    const Fields before = status.fields();
    const uint64_t revision = status.revision();
    c.act(status);
    // Compares for a difference, not for a step of one, so an operation may count more than once
    // on its way, for instance when it also recalculates the statistics.
    EXPECT_EQ(status.revision() != revision, c.changes);
    if (!c.changes) {
        // Nothing at all changed: the bag's size and the gold stand for the rest.
        EXPECT_EQ(status.inventory().size(), before.inventory.size());
        // Gold catches a refused purchase that still charges: with 79 held, the club must leave
        // 79.
        EXPECT_EQ(status.gold(), before.gold);
        EXPECT_EQ(status.wood(), before.wood);
        EXPECT_EQ(status.health(), before.health);
        EXPECT_EQ(status.xp(), before.xp);
    }
}

// Where an operation can refuse, a row that succeeds stands beside one that does not, often a
// single unit apart: 80 gold buys the club and 79 does not, 3 wood pays a cost of 3 and 2 does
// not. `hit_kept_at_one` starts at health 1, so a hit of 4 that must leave the player alive
// changes nothing and may not count.
INSTANTIATE_TEST_SUITE_P(
    Operations, ChangeCount,
    ::testing::Values(
        CountCase{"pickup_kept", nothing, [](PlayerStatus& s) { s.add_to_inventory(piece("ring", "rare")); },
                  true},
        CountCase{"pickup_into_full_bag", fill_item_bag,
                  [](PlayerStatus& s) { s.add_to_inventory(piece("ring", "rare")); }, false},
        CountCase{"pickup_auto_sold", [](Fields& f) { f.auto_sell_rarity = "rare"; },
                  [](PlayerStatus& s) { s.add_to_inventory(piece("ring", "rare")); }, true},
        CountCase{"threshold_set", nothing, [](PlayerStatus& s) { s.set_auto_sell_rarity("magic"); }, true},
        CountCase{"threshold_unchanged", nothing, [](PlayerStatus& s) { s.set_auto_sell_rarity(""); }, false},
        CountCase{"auto_sell_off", [](Fields& f) { f.inventory = {piece("ring", "normal")}; },
                  [](PlayerStatus& s) { s.auto_sell_inventory(); }, false},
        CountCase{"equip", [](Fields& f) { f.inventory = {piece("ring", "normal")}; },
                  [](PlayerStatus& s) { s.equip_item(0); }, true},
        CountCase{"equip_outside_the_bag", nothing, [](PlayerStatus& s) { s.equip_item(0); }, false},
        CountCase{"unequip_empty_slot", nothing, [](PlayerStatus& s) { s.unequip_item("ring"); }, false},
        CountCase{"sell", [](Fields& f) { f.inventory = {piece("ring", "normal")}; },
                  [](PlayerStatus& s) { s.sell_item(0); }, true},
        CountCase{"sell_a_weapon_as_armour", [](Fields& f) { f.inventory = {weapon("bow")}; },
                  [](PlayerStatus& s) { s.sell_item(0); }, false},
        CountCase{"weapon_found", nothing, [](PlayerStatus& s) { s.add_main_weapon(weapon("bow")); }, true},
        CountCase{"weapon_into_full_bag", fill_item_bag,
                  [](PlayerStatus& s) { s.add_main_weapon(weapon("bow")); }, false},
        CountCase{"weapon_in_hand", [](Fields& f) { f.inventory = {weapon("bow")}; },
                  [](PlayerStatus& s) { s.equip_main_from_inventory(0); }, true},
        CountCase{"weapon_off", nothing, [](PlayerStatus& s) { s.unequip_main(); }, true},
        CountCase{"weapon_off_into_full_bag", fill_item_bag, [](PlayerStatus& s) { s.unequip_main(); },
                  false},
        CountCase{"weapon_sold", [](Fields& f) { f.inventory = {weapon("bow")}; },
                  [](PlayerStatus& s) { s.sell_main_weapon(0); }, true},
        CountCase{"bought", [](Fields& f) { f.gold = 80; },
                  [](PlayerStatus& s) { s.buy_main_weapon("club"); }, true},
        CountCase{"too_poor_to_buy", [](Fields& f) { f.gold = 79; },
                  [](PlayerStatus& s) { s.buy_main_weapon("club"); }, false},
        CountCase{"gem_found", nothing, [](PlayerStatus& s) { s.add_gem(gem("bow", "split")); }, true},
        CountCase{"gem_without_id", nothing, [](PlayerStatus& s) { s.add_gem(Gem{}); }, false},
        CountCase{"socketed", dark_club_with_gem, [](PlayerStatus& s) { s.socket_gem(0, 0); }, true},
        CountCase{"socket_out_of_range", dark_club_with_gem, [](PlayerStatus& s) { s.socket_gem(0, 4); },
                  false},
        CountCase{"unsocket_a_free_socket", dark_club_with_gem, [](PlayerStatus& s) { s.unsocket_gem(0); },
                  false},
        CountCase{"sockets_padded", [](Fields& f) { f.equipped_main = weapon("bow", {}, true); },
                  [](PlayerStatus& s) { s._ensure_sockets(); }, true},
        CountCase{"sockets_already_full", dark_club_with_gem, [](PlayerStatus& s) { s._ensure_sockets(); },
                  false},
        CountCase{"experience", nothing, [](PlayerStatus& s) { s.gain_exp(1); }, true},
        CountCase{"no_experience", nothing, [](PlayerStatus& s) { s.gain_exp(0); }, false},
        CountCase{"gold", nothing, [](PlayerStatus& s) { s.add_gold(2); }, true},
        CountCase{"no_gold", nothing, [](PlayerStatus& s) { s.add_gold(0); }, false},
        CountCase{"wood", nothing, [](PlayerStatus& s) { s.add_wood(3); }, true},
        CountCase{"wood_spent", [](Fields& f) { f.wood = 3; }, [](PlayerStatus& s) { s.spend_wood(3); },
                  true},
        CountCase{"wood_short", [](Fields& f) { f.wood = 2; }, [](PlayerStatus& s) { s.spend_wood(3); },
                  false},
        CountCase{"healed", [](Fields& f) { f.health = 4; }, [](PlayerStatus& s) { s.heal(1); }, true},
        CountCase{"healed_at_full", nothing, [](PlayerStatus& s) { s.heal(1); }, false},
        CountCase{"hit", nothing, [](PlayerStatus& s) { s.take_damage(1); }, true},
        CountCase{"hit_kept_at_one", [](Fields& f) { f.health = 1; },
                  [](PlayerStatus& s) { s.take_damage(4, true); }, false},
        CountCase{"respawned", [](Fields& f) { f.health = 0; }, [](PlayerStatus& s) { s.respawn(); }, true},
        CountCase{"respawn_at_full", nothing, [](PlayerStatus& s) { s.respawn(); }, false},
        CountCase{"boost", nothing, [](PlayerStatus& s) { s.apply_buff(BUFFS()[4]); }, true},
        CountCase{"talent", [](Fields& f) { f.talent_points = 1; },
                  [](PlayerStatus& s) { s.spend_talent_point("atk"); }, true},
        CountCase{"talent_without_points", nothing, [](PlayerStatus& s) { s.spend_talent_point("atk"); },
                  false},
        CountCase{"recalculated_after_a_hand_set_piece",
                  [](Fields& f) {
                      // Put on without `equip_item`, so the statistics do not yet include the
                      // ring. That lag is what gives `_recalculate_stats` something to change; in
                      // the next row there is none and the count must stay.
                      f.equipped = {{"ring", piece("ring", "rare", {atk(3)})}};
                  },
                  [](PlayerStatus& s) { s._recalculate_stats(); }, true},
        CountCase{"recalculated_with_nothing_new", nothing, [](PlayerStatus& s) { s._recalculate_stats(); },
                  false}),
    test_cases::ByName());

// What each operation tells the user, in order: a notice missing is a find nobody hears of, one too
// many a toast over a silent bookkeeping step.
struct NoticeCase {
    const char* name;
    std::function<void(Fields&)> scene;
    std::function<void(PlayerStatus&)> act;
    // The whole expected sequence, compared for equality: a notice too many, one missing or two
    // swapped all fail. Empty means the action has to stay silent.
    std::vector<std::string> log;
};

// Uses the fixture's sink, whose `log` gathers the kinds of notice in the order they arrive.
class Notices : public StatusTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(Notices, EachOperationSendsExactlyItsOwn) {
    const NoticeCase& c = GetParam();
    // Runs ahead of the action, and the log is compared whole, so a scene must not cause notices
    // itself. Writing fields directly sends none.
    set_fields(c.scene);
    ::testing::internal::CaptureStdout();
    // Gaining a level also prints a line on standard output. It is captured and dropped here,
    // since this table is about the sink; the text itself is checked with the experience tests.
    c.act(status);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(notices.log, c.log);
}

// A piece sold on pickup is reported just like one that is kept, while one left lying because the
// bag is full is not. The gain of 100 experience pays for two levels, 5 and then 85, yet must send
// a single `level_up`.
INSTANTIATE_TEST_SUITE_P(
    Operations, Notices,
    ::testing::Values(
        NoticeCase{"piece_kept",
                   nothing,
                   [](PlayerStatus& s) { s.add_to_inventory(piece("ring", "rare")); },
                   {"item"}},
        NoticeCase{"piece_auto_sold",
                   [](Fields& f) { f.auto_sell_rarity = "rare"; },
                   [](PlayerStatus& s) { s.add_to_inventory(piece("ring", "rare")); },
                   {"item"}},
        NoticeCase{"piece_left_on_the_ground",
                   fill_item_bag,
                   [](PlayerStatus& s) { s.add_to_inventory(piece("ring", "rare")); },
                   {}},
        NoticeCase{
            "weapon_found", nothing, [](PlayerStatus& s) { s.add_main_weapon(weapon("bow")); }, {"toast"}},
        NoticeCase{"gem_found", nothing, [](PlayerStatus& s) { s.add_gem(gem("bow", "split")); }, {"toast"}},
        NoticeCase{"gem_socketed_and_taken_out",
                   dark_club_with_gem,
                   [](PlayerStatus& s) {
                       // The first argument is the gem's index in the rune inventory, the second
                       // the socket. The gem goes into socket 1, so socket 1 is what has to be
                       // emptied next, and each of the two calls sends its own toast.
                       s.socket_gem(0, 1);
                       s.unsocket_gem(1);
                   },
                   {"toast", "toast"}},
        NoticeCase{"socket_refused", dark_club_with_gem, [](PlayerStatus& s) { s.socket_gem(0, 4); }, {}},
        NoticeCase{"two_levels_in_one_gain", nothing, [](PlayerStatus& s) { s.gain_exp(100); }, {"level_up"}},
        NoticeCase{"experience_short_of_a_level", nothing, [](PlayerStatus& s) { s.gain_exp(4); }, {}},
        // The shop and the bag panels speak for these themselves.
        NoticeCase{"silent_bookkeeping",
                   [](Fields& f) {
                       // Enough of everything for the calls below to go through: the club costs 80
                       // of the 200 gold, and 2 of the 5 wood are spent.
                       f.gold = 200;
                       f.wood = 5;
                       f.talent_points = 1;
                       f.inventory = {piece("ring", "normal"), piece("belt", "magic"), weapon("bow")};
                   },
                   [](PlayerStatus& s) {
                       // The indices below mean the bag as the calls before have left it, so
                       // moving a line changes which item the later ones act on.
                       s.equip_item(0);
                       s.unequip_item("ring");
                       s.sell_item(0);
                       s.equip_main_from_inventory(0);
                       s.unequip_main();
                       s.sell_main_weapon(0);
                       s.buy_main_weapon("club");
                       // Set before `auto_sell_inventory`, which does nothing while selling is
                       // off.
                       s.set_auto_sell_rarity("normal");
                       s.auto_sell_inventory();
                       s.spend_wood(2);
                       s.add_gold(3);
                       s.add_wood(1);
                       // The damage comes first so that `heal` and `respawn` have something to
                       // restore; at full health both would do nothing.
                       s.take_damage(3);
                       s.heal(1);
                       s.respawn();
                       s.apply_buff(BUFFS()[0]);
                       s.spend_talent_point("atk");
                   },
                   {}}),
    test_cases::ByName());

// Unlike the table, this asks for a step of exactly one for each `edit`.
TEST_F(StatusTest, EditCountsAsAChange) {
    const uint64_t before = status.revision();
    status.edit([](Fields& f) { f.wood = 7; });
    EXPECT_EQ(status.wood(), 7);
    EXPECT_EQ(status.revision(), before + 1);
    // Even an edit that sets nothing counts: the record cannot tell what the scene meant.
    status.edit([](Fields&) {});
    EXPECT_EQ(status.revision(), before + 2);
}

// Copy construction and copy assignment are tried separately, since each could carry the sink over
// on its own.
TEST_F(StatusTest, ACopyKeepsTheValuesAndTheCountButNotTheSink) {
    status.add_gold(5);
    PlayerStatus copy = status;
    EXPECT_EQ(copy.gold(), 5);
    EXPECT_EQ(copy.revision(), status.revision());
    // Succeeds without a sink: the gem is stored and the toast simply goes nowhere.
    EXPECT_TRUE(copy.add_gem(gem("bow", "split", "分裂")));
    EXPECT_TRUE(notices.toasts.empty());  // the copy's find is not the character's
    // The copy owns its containers, so its gem does not turn up in the original.
    EXPECT_TRUE(status.rune_inventory().empty());

    PlayerStatus assigned;
    assigned = status;
    EXPECT_EQ(assigned.gold(), 5);
    // 5 experience is just what level 1 asks for, so the copy does gain a level here and still
    // makes no offer through the original's sink.
    assigned.gain_exp(5);
    EXPECT_TRUE(notices.level_up_offers.empty());
    // The original still speaks.
    status.gain_exp(5);
    // One offer for one level. It also shows that the copy's gain did not touch the original,
    // which was still on level 1 with no experience.
    EXPECT_EQ(notices.level_up_offers, std::vector<int64_t>{1});
}

}  // namespace
}  // namespace eh::game::testing
