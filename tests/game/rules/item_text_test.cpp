/*
 * Pins the exact wording, and where it matters the colour, of what a player reads about an item,
 * along with its sell value. The texts build on one another: an affix becomes a line, lines join
 * into summaries, notices and descriptions, and the comparison with a worn piece works from the
 * numbers those lines show. Rounding therefore belongs to the affix line, and a change there moves
 * many expectations below. Only one test draws from the shared rng(); the others use fixed
 * records.
 */
#include "game/rules/item_text.h"

#include <gtest/gtest.h>

#include "case_names.h"
#include "engine/random.h"

namespace eh::game {
namespace {

using test_cases::PrintTo;

// The affix is filled by position: statistic, operation, shown name, value.
struct AffixTextCase {
    Affix affix;
    const char* shown;
};

TEST(ItemText, AffixLines) {
    // A "mul" value reads as a percentage rounded to a whole number; other operations read as a
    // whole number cut toward zero, so -4.9 gives -4, not -5. The cooldown flips its sign because
    // a shorter cooldown means faster attacks: 0.1 reads -10%. Zero takes a plus sign.
    for (const AffixTextCase& c : {
             AffixTextCase{{"attack_cooldown", "mul", "攻击速度", -0.07}, "攻击速度 +7%"},
             AffixTextCase{{"attack_cooldown", "mul", "攻击速度", -0.035},
                           "攻击速度 +4%"},  // -3.5 -> -4, flipped
             AffixTextCase{{"attack_cooldown", "mul", "攻击速度", 0.1}, "攻击速度 -10%"},
             AffixTextCase{{"move_speed", "mul", "移动速度", 0.15}, "移动速度 +15%"},
             AffixTextCase{{"move_speed", "mul", "移动速度", -0.05}, "移动速度 -5%"},
             AffixTextCase{{"move_speed", "mul", "移动速度", 0.005}, "移动速度 +1%"},  // half away from zero
             AffixTextCase{{"move_speed", "mul", "移动速度", -0.005}, "移动速度 -1%"},
             AffixTextCase{{"move_speed", "mul", "移动速度", 0.0}, "移动速度 +0%"},
             AffixTextCase{{"attack_damage", "add", "攻击力", 5}, "攻击力 +5"},
             AffixTextCase{{"attack_damage", "add", "攻击力", 0}, "攻击力 +0"},
             AffixTextCase{{"attack_damage", "add", "攻击力", -3}, "攻击力 -3"},
             AffixTextCase{{"attack_range", "add", "攻击范围", 4.9}, "攻击范围 +4"},  // truncated
             AffixTextCase{{"attack_range", "add", "攻击范围", -4.9}, "攻击范围 -4"},
             AffixTextCase{{"max_health", "", "生命值", 12}, "生命值 +12"},  // not "mul": whole number
         })
        EXPECT_EQ(_affix_text(c.affix), c.shown);
}

TEST(ItemText, SummaryJoinsLinesWithTwoSpaces) {
    EquipmentItem gloves{"gloves",
                         "rare",
                         "稀有手套",
                         Color{1.0f, 0.85f, 0.2f},
                         {{"attack_range", "add", "攻击范围", 11},
                          {"attack_damage", "add", "攻击力", 10},
                          {"attack_cooldown", "mul", "攻击速度", -0.1}}};
    EXPECT_EQ(_affix_summary(gloves), "攻击范围 +11  攻击力 +10  攻击速度 +10%");
    // With one affix left there must be no separator after it, and with none the summary is an
    // empty string.
    gloves.affixes.resize(1);
    EXPECT_EQ(_affix_summary(gloves), "攻击范围 +11");
    gloves.affixes.clear();
    EXPECT_EQ(_affix_summary(gloves), "");
}

TEST(ItemText, SellValuesByRarityAndForOtherEntries) {
    struct Case {
        const char* rarity;
        int64_t gold;
    };
    // Rarities outside the three known ones, the empty one included, still sell for 1.
    for (Case c : {Case{"normal", 2}, Case{"magic", 5}, Case{"rare", 10}, Case{"", 1}, Case{"epic", 1}}) {
        EquipmentItem item;
        item.rarity = c.rarity;
        EXPECT_EQ(_item_sell_value(item), c.gold) << c.rarity;
        // The bag entry form must agree with the plain item form for the same piece.
        EXPECT_EQ(_item_sell_value(InventoryEntry{item}), c.gold) << c.rarity;
    }
    // A main weapon has no rarity; its own prices live with the weapon panels.
    EXPECT_EQ(_item_sell_value(InventoryEntry{starting_club()}), 1);
    // The dark mark makes no difference to this function; _sell_value_of is the one that gives 300
    // for a dark weapon.
    MainWeapon dark;
    dark.kind = "bow";
    dark.dark = true;
    EXPECT_EQ(_item_sell_value(InventoryEntry{dark}), 1);
}

TEST(ItemNotice, KeptItemHasTheNameLineAndTheSummaryLine) {
    EquipmentItem ring{"ring",
                       "magic",
                       "魔法戒指",
                       Color{0.3f, 0.55f, 1.0f},
                       {{"attack_damage", "add", "攻击力", 4}, {"max_health", "add", "生命值", 9}}};
    std::vector<NoticeLine> lines = item_notice(ring);
    ASSERT_EQ(lines.size(), 2u);
    // The first line takes the item's own colour, while the affix summary below it has a fixed
    // grey whatever the rarity.
    EXPECT_EQ(lines[0], (NoticeLine{"获得 魔法戒指", ring.color, 18}));
    EXPECT_EQ(lines[1], (NoticeLine{"攻击力 +4  生命值 +9", Color{0.85f, 0.85f, 0.85f}, 13}));
}

TEST(ItemNotice, RecycledItemHasOneLineWithItsSellValue) {
    struct Case {
        const char* rarity;
        const char* name;
        const char* text;
    };
    // The gold in the text matches _item_sell_value for the rarity, so the unknown "odd" pays 1.
    for (Case c : {Case{"normal", "普通鞋子", "回收 普通鞋子 +2 金币"},
                   Case{"magic", "魔法戒指", "回收 魔法戒指 +5 金币"},
                   Case{"rare", "稀有手套", "回收 稀有手套 +10 金币"},
                   Case{"odd", "奇怪腰带", "回收 奇怪腰带 +1 金币"}}) {
        // The slot stays "belt" while the names vary, which shows that the text comes from the
        // name. The affix is there to prove that a recycled piece leaves out its summary line.
        EquipmentItem item{
            "belt", c.rarity, c.name, Color{0.5f, 0.5f, 0.5f}, {{"max_health", "add", "生命值", 9}}};
        std::vector<NoticeLine> lines = item_notice(item, true);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], (NoticeLine{c.text, item.color, 18}));
    }
}

TEST(ItemNotice, RolledItemReadsAsItWasRolled) {
    // The draws are used up in order, so adding, dropping or moving a draw inside _roll_equipment
    // shifts the later ones and yields another item. 2.5 / 8 is the middle of the third eighth,
    // well clear of an edge that rounding could cross.
    rng().queue_values({0.95, 2.5 / 8, 0.0, 0.0, 0.0, 0.0, 0.0, 0.99, 0.99999, 0.99, 0.0});
    EquipmentItem gloves = _roll_equipment();
    // Cleared before the assertions, since a failed ASSERT leaves the test at once and this one
    // has no fixture to clean up after it.
    rng().clear_queue();
    std::vector<NoticeLine> lines = item_notice(gloves);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "获得 稀有手套");
    EXPECT_EQ(lines[0].color, (Color{1.0f, 0.85f, 0.2f}));
    EXPECT_EQ(lines[1].text, "攻击范围 +11  攻击力 +10  攻击速度 +10%");
}

// ---------------------------------------------------------------- bag records

MainWeapon bag_weapon(std::string kind, std::vector<std::string> bases, bool dark = false) {
    MainWeapon w;
    w.kind = std::move(kind);
    // Reads w.kind because the parameter was moved from on the line above. A dark weapon gets the
    // same name for either kind, and a kind outside the table gets an empty one.
    w.name = dark ? "穿云" : std::string(MAIN_WEAPON_KIND_NAMES[w.kind]);
    w.bases = std::move(bases);
    w.dark = dark;
    return w;
}

TEST(BagText, DisplayNamesStarOnlyDarkWeapons) {
    EquipmentItem nameless;
    MainWeapon dark = bag_weapon("bow", {"pierce"}, true);
    // Copied before the name is cleared, so the named weapon is still there for its own check.
    MainWeapon dark_nameless = dark;
    dark_nameless.name.clear();
    EXPECT_EQ(_display_name(nameless), "?");
    EXPECT_EQ(_display_name(InventoryEntry{EquipmentItem{"ring", "rare", "稀有戒指", {}, {}}}), "稀有戒指");
    EXPECT_EQ(_display_name(InventoryEntry{bag_weapon("club", {})}), "木棍");
    EXPECT_EQ(_display_name(InventoryEntry{dark}), "★ 穿云");
    // The star depends on the dark mark alone, so it stays in front of the placeholder for a
    // missing name.
    EXPECT_EQ(_display_name(dark_nameless), "★ ?");
}

TEST(BagText, WeaponLinesStatsFirstThenFoundEffectsOfTheKind) {
    MainWeapon w = bag_weapon("bow", {"split", "sweep", "fast"});
    w.affixes = {{"attack_damage", "add", "攻击力", 4}, {"move_speed", "mul", "移动速度", 0.07}};
    // Weapon affixes use the same wording as equipment affixes, with a bullet in front.
    EXPECT_EQ(_main_stat_desc(w), (std::vector<std::string>{"• 攻击力 +4", "• 移动速度 +7%"}));
    // "sweep" is a club effect: a bow has no such line.
    EXPECT_EQ(_main_base_desc(w), (std::vector<std::string>{"• 分裂箭矢：命中后分裂出 4 支小箭",
                                                            "• 快速射击：攻击间隔 -50%（攻速翻倍）"}));
    // The full description is the two lists above joined, statistics before effects; the skipped
    // "sweep" leaves no gap.
    EXPECT_EQ(_main_full_desc(w),
              (std::vector<std::string>{"• 攻击力 +4", "• 移动速度 +7%", "• 分裂箭矢：命中后分裂出 4 支小箭",
                                        "• 快速射击：攻击间隔 -50%（攻速翻倍）"}));
    // Only "double" gets a line, as "split" belongs to the bow's pool.
    MainWeapon kindless = bag_weapon("", {"double", "split"});  // read as a club
    EXPECT_EQ(_main_base_desc(kindless), (std::vector<std::string>{"• 双重打击：每次攻击额外命中 1 次"}));
    EXPECT_TRUE(_main_full_desc(bag_weapon("club", {})).empty());
}

TEST(BagText, SellValuesOfWeaponsAndOfEitherEntry) {
    struct Case {
        MainWeapon weapon;
        int64_t gold;
    };
    // An empty or unknown kind sells at the club's 40. The dark mark overrides the kind, so bow
    // and club both give 300.
    for (const Case& c :
         {Case{bag_weapon("club", {}), 40}, Case{bag_weapon("bow", {}), 60}, Case{bag_weapon("", {}), 40},
          Case{bag_weapon("spear", {}), 40}, Case{bag_weapon("bow", {"pierce"}, true), 300},
          Case{bag_weapon("club", {}, true), 300}}) {
        EXPECT_EQ(_main_sell_value(c.weapon), c.gold) << c.weapon.kind;
        EXPECT_EQ(_sell_value_of(InventoryEntry{c.weapon}), c.gold) << c.weapon.kind;
    }
    // For equipment the shared function gives the same value as _item_sell_value: 5 for a magic
    // piece.
    EXPECT_EQ(_sell_value_of(InventoryEntry{EquipmentItem{"ring", "magic", "魔法戒指", {}, {}}}), 5);
}

TEST(BagText, AutoSellLabels) {
    struct Case {
        const char* threshold;
        const char* label;
    };
    // The threshold includes the rarities below it: "magic" recycles normal and magic pieces. A
    // value outside the three, such as "epic", reads as switched off.
    for (Case c : {Case{"", "关闭"}, Case{"normal", "只回收普通"}, Case{"magic", "回收普通+魔法"},
                   Case{"rare", "回收普通+魔法+稀有"}, Case{"epic", "关闭"}})
        EXPECT_EQ(_auto_sell_label(c.threshold), c.label) << c.threshold;
}

// ---------------------------------------------------------------- comparison with the worn piece

struct ChangeCase {
    // Labels keep to letters and underscores, which googletest accepts in a test name.
    const char* name;
    // The candidate is the piece that would be put on, and worn is the one it would replace;
    // swapping them turns each gain into a loss.
    std::vector<Affix> candidate, worn;
    std::vector<std::pair<std::string, bool>> changes;  // text, gain
};

class StatChanges : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(StatChanges, PerStatisticDifferencesInAffixTerms) {
    const ChangeCase& c = GetParam();
    // The two pieces differ in rarity and name as well, yet only their affixes may lead to a
    // change.
    EquipmentItem candidate{"gloves", "rare", "稀有手套", {}, c.candidate};
    EquipmentItem worn{"gloves", "normal", "普通手套", {}, c.worn};
    std::vector<std::pair<std::string, bool>> got;
    // Copied into plain pairs so that one comparison covers the texts, the gain marks and their
    // order.
    for (const StatChange& s : stat_changes(candidate, worn)) got.emplace_back(s.text, s.gain);
    EXPECT_EQ(got, c.changes);
}

const Affix ATK5{"attack_damage", "add", "攻击力", 5};
const Affix ATK2{"attack_damage", "add", "攻击力", 2};
const Affix RANGE8{"attack_range", "add", "攻击范围", 8};
const Affix ASPD7{"attack_cooldown", "mul", "攻击速度", -0.07};
const Affix ASPD3{"attack_cooldown", "mul", "攻击速度", -0.03};
// 15.2 and 14.8 both round to 15, which gives the table a pair with different rolls and equal
// lines.
const Affix MOVE_15_2{"move_speed", "mul", "移动速度", 0.152};  // reads +15%
const Affix MOVE_14_8{"move_speed", "mul", "移动速度", 0.148};  // reads +15% as well

// Each side is rounded line by line, then summed, then subtracted. In "faster_attacks" the lines
// read +7% and +3%, so the change is +4%. In "lines_summed_as_shown" 15 + 15 against 31 gives -1%,
// although the raw rolls, 30.4 against 30.6, differ by only 0.2 points and would round to nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, StatChanges,
    ::testing::Values(
        ChangeCase{"gain", {ATK5}, {ATK2}, {{"攻击力 +3", true}}},
        ChangeCase{"loss", {ATK2}, {ATK5}, {{"攻击力 -3", false}}},
        ChangeCase{"same_is_left_out", {ATK5}, {ATK5}, {}},
        // A statistic only the worn piece has is lost; candidate's statistics come first.
        ChangeCase{"either_side", {ATK5}, {RANGE8, ATK2}, {{"攻击力 +3", true}, {"攻击范围 -8", false}}},
        // A shorter cooldown is a gain, shown as the affix line shows it.
        ChangeCase{"faster_attacks", {ASPD7}, {ASPD3}, {{"攻击速度 +4%", true}}},
        ChangeCase{"slower_attacks", {ASPD3}, {ASPD7}, {{"攻击速度 -4%", false}}},
        // What the lines show is compared, never the rolls under them: two lines that read the
        // same are no change, and a change reads as the difference of the two lines.
        ChangeCase{"percentages_that_read_the_same", {MOVE_15_2}, {MOVE_14_8}, {}},
        ChangeCase{"cooldowns_that_read_the_same",
                   {{"attack_cooldown", "mul", "攻击速度", -0.071}},
                   {{"attack_cooldown", "mul", "攻击速度", -0.068}},
                   {}},
        ChangeCase{"adds_that_read_the_same",
                   {{"attack_range", "add", "攻击范围", 4.9}},
                   {{"attack_range", "add", "攻击范围", 4.1}},
                   {}},
        // 16% against 14%, though the rolls are only 1.1 points apart.
        ChangeCase{"the_lines_difference",
                   {{"move_speed", "mul", "移动速度", 0.155}},
                   {{"move_speed", "mul", "移动速度", 0.144}},
                   {{"移动速度 +2%", true}}},
        ChangeCase{"the_lines_difference_of_adds",
                   {{"attack_range", "add", "攻击范围", 4.1}},
                   {{"attack_range", "add", "攻击范围", 2.9}},
                   {{"攻击范围 +2", true}}},
        // Two lines of one statistic on a piece count as they read, each rounded on its own:
        // +15% twice against +31%.
        ChangeCase{"lines_summed_as_shown",
                   {MOVE_15_2, MOVE_15_2},
                   {{"move_speed", "mul", "移动速度", 0.306}},
                   {{"移动速度 -1%", false}}}),
    test_cases::ByName());

TEST(BagText, ComparisonAndTooltipShowTheWornPieceAndTheChanges) {
    EquipmentItem candidate{"ring", "rare", "稀有戒指", {1.0f, 0.85f, 0.2f}, {ATK5}};
    // The worn ring shares one statistic with the candidate and has one of its own, so the result
    // holds both a gain, 5 - 2 = +3, and a full loss, -12.
    EquipmentItem worn{
        "ring", "magic", "魔法戒指", {0.3f, 0.55f, 1.0f}, {ATK2, {"max_health", "add", "生命值", 12}}};
    std::vector<TextLine> lines = comparison_lines(candidate, worn);
    // The worn piece comes first: its name in its own colour, then its affix lines in the neutral
    // one. The changes follow their heading, coloured by gain or loss.
    EXPECT_EQ(lines, (std::vector<TextLine>{{"已装备：魔法戒指", worn.color},
                                            {"攻击力 +2", UNCHANGED_COLOR},
                                            {"生命值 +12", UNCHANGED_COLOR},
                                            {"装备后：", DETAIL_NAME_DEFAULT_COLOR},
                                            {"攻击力 +3", GAIN_COLOR},
                                            {"生命值 -12", LOSS_COLOR}}));
    // A piece compared with itself has no changes, so a single sentence takes the place of the
    // list and the heading is never left with nothing under it.
    EXPECT_EQ(comparison_lines(candidate, candidate).back(), (TextLine{"属性不变", UNCHANGED_COLOR}));
    // Boots whose rolls differ but read the same: no green "+0%", the same words as equal pieces.
    EquipmentItem fast{"boots", "magic", "魔法鞋子", {}, {MOVE_15_2}};
    EquipmentItem worn_boots{"boots", "magic", "魔法鞋子", {}, {MOVE_14_8}};
    EXPECT_EQ(comparison_lines(fast, worn_boots),
              (std::vector<TextLine>{{"已装备：魔法鞋子", {}},
                                     {"移动速度 +15%", UNCHANGED_COLOR},
                                     {"装备后：", DETAIL_NAME_DEFAULT_COLOR},
                                     {"属性不变", UNCHANGED_COLOR}}));
    // A null worn piece means there is nothing to compare with, and the tooltip is just the item's
    // own affix text.
    EXPECT_EQ(bag_item_tooltip(candidate, nullptr), "攻击力 +5");
    // With a worn piece the tooltip adds the texts of comparison_lines, one per line and without
    // their colours, so a change to those lines shows up here too.
    EXPECT_EQ(bag_item_tooltip(candidate, &worn),
              "攻击力 +5\n已装备：魔法戒指\n攻击力 +2\n生命值 +12\n装备后：\n攻击力 +3\n生命值 -12");
}

}  // namespace
}  // namespace eh::game
