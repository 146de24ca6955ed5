/*
 * Pins the exact strings, prices and notice lines that equipment is turned into. An affix becomes
 * one line, the lines of an item are joined into a summary, and item_notice builds on both that
 * summary and the sell value. The cases run in the same order, from a single affix up to an item
 * that comes out of the equipment roll, so when several fail together the topmost failure is the
 * one nearest the cause. The expected texts are compared whole, so a changed space or sign counts
 * as a change.
 */
#include "game/item_text.h"

#include <gtest/gtest.h>

#include "engine/random.h"

namespace eh::game {
namespace {

struct AffixTextCase {
    Affix affix;
    const char* shown;
};

// The sign shown for "attack_cooldown" is the reverse of the stored value, because a shorter
// cooldown is a faster attack: -0.07 reads +7% and 0.1 reads -10%. Zero takes a plus sign in both
// the percent and the whole-number form.
TEST(ItemText, AffixLines) {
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
    // With a single affix left the summary must carry no separator before or after it, and with
    // none it is empty, not blank space.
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
    // The empty rarity and the unknown "epic" fall back to a price of 1, so an unrecognised rarity
    // still sells for something.
    for (Case c : {Case{"normal", 2}, Case{"magic", 5}, Case{"rare", 10}, Case{"", 1}, Case{"epic", 1}}) {
        EquipmentItem item;
        item.rarity = c.rarity;
        EXPECT_EQ(_item_sell_value(item), c.gold) << c.rarity;
        // The bag holds InventoryEntry values, so the wrapped item must fetch the same price as
        // the bare one.
        EXPECT_EQ(_item_sell_value(InventoryEntry{item}), c.gold) << c.rarity;
    }
    // A main weapon has no rarity; its own prices live with the weapon panels.
    EXPECT_EQ(_item_sell_value(InventoryEntry{starting_club()}), 1);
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
    EXPECT_EQ(lines[0], (NoticeLine{"获得 魔法戒指", ring.color, 18}));
    EXPECT_EQ(lines[1], (NoticeLine{"攻击力 +4  生命值 +9", Color{0.85f, 0.85f, 0.85f}, 13}));
}

TEST(ItemNotice, RecycledItemHasOneLineWithItsSellValue) {
    struct Case {
        const char* rarity;
        const char* name;
        const char* text;
    };
    for (Case c : {Case{"normal", "普通鞋子", "回收 普通鞋子 +2 金币"},
                   Case{"magic", "魔法戒指", "回收 魔法戒指 +5 金币"},
                   Case{"rare", "稀有手套", "回收 稀有手套 +10 金币"},
                   Case{"odd", "奇怪腰带", "回收 奇怪腰带 +1 金币"}}) {
        // The slot stays "belt" while the names vary: the line is made from the name and the
        // rarity's price. The affix is there to show that a recycled item gets no summary line.
        EquipmentItem item{
            "belt", c.rarity, c.name, Color{0.5f, 0.5f, 0.5f}, {{"max_health", "add", "生命值", 9}}};
        std::vector<NoticeLine> lines = item_notice(item, true);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], (NoticeLine{c.text, item.color, 18}));
    }
}

TEST(ItemNotice, RolledItemReadsAsItWasRolled) {
    // The roll draws from this queue, so the item is fixed. The value 2.5 / 8 lies in the middle
    // of the third eighth, well clear of both its borders.
    rng().queue_values({0.95, 2.5 / 8, 0.0, 0.0, 0.0, 0.0, 0.0, 0.99, 0.99999, 0.99, 0.0});
    EquipmentItem gloves = _roll_equipment();
    // Values left in the queue would be handed to whichever later test draws next, so it is
    // emptied before the checks.
    rng().clear_queue();
    std::vector<NoticeLine> lines = item_notice(gloves);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "获得 稀有手套");
    EXPECT_EQ(lines[0].color, (Color{1.0f, 0.85f, 0.2f}));
    EXPECT_EQ(lines[1].text, "攻击范围 +11  攻击力 +10  攻击速度 +10%");
}

}  // namespace
}  // namespace eh::game
