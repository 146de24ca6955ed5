#pragma once
// Texts and values shown for armour and its affixes: the bag's lines and the item notice.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "game/rules/game_data.h"

namespace eh::game {

// "攻击力 +5", or a signed whole percentage for "mul" affixes; a shorter cooldown reads as a gain.
std::string _affix_text(const Affix& affix);
// The number an affix line shows: the percentage rounded half away from zero for "mul" (its sign
// flipped for the cooldown), the value truncated toward zero otherwise.
int64_t _affix_shown_value(const Affix& affix);
// An affix line of that name and operation showing `shown`.
std::string _affix_line(std::string_view name, std::string_view op, int64_t shown);
// Every affix line of the item, in order, joined by two spaces.
std::string _affix_summary(const EquipmentItem& item);
// Gold for selling the piece: its rarity's value, 1 for a rarity not in the table.
int64_t _item_sell_value(const EquipmentItem& item);
// A bag entry without rarity (a main weapon) is worth 1 here; main weapons sell by their own prices.
int64_t _item_sell_value(const InventoryEntry& entry);

// ---- the bag's records, for the inventory panel, the weapon panel and their detail dialog

// The name to show, "?" without one; a dark weapon's carries a star in front.
std::string _display_name(const EquipmentItem& item);
// A gem's name as notices and panels show it: "?" for one without.
std::string gem_display_name(const Gem& gem);
std::string _display_name(const MainWeapon& weapon);
std::string _display_name(const InventoryEntry& entry);
// "• " and the affix line, per stat affix of the weapon.
std::vector<std::string> _main_stat_desc(const MainWeapon& weapon);
// "• name：desc" per special effect found in the weapon kind's pool; unknown ids give no line.
std::vector<std::string> _main_base_desc(const MainWeapon& weapon);
// The stat lines, then the effect lines.
std::vector<std::string> _main_full_desc(const MainWeapon& weapon);
// 300 for a dark weapon, else the kind's price (a weapon without kind is a club; 40 for others).
int64_t _main_sell_value(const MainWeapon& weapon);
int64_t _sell_value_of(const InventoryEntry& entry);
// The auto-sell choice as its menu button names it; "关闭" for off and for anything unknown.
std::string _auto_sell_label(std::string_view threshold);
// The thresholds of the auto-sell menu, in its order.
inline constexpr std::string_view AUTO_SELL_CHOICES[] = {"", "normal", "magic", "rare"};

inline constexpr Color DETAIL_NAME_DEFAULT_COLOR{1.0f, 0.85f, 0.4f};
inline constexpr Color GAIN_COLOR{0.45f, 0.9f, 0.45f};
inline constexpr Color LOSS_COLOR{1.0f, 0.4f, 0.4f};
inline constexpr Color UNCHANGED_COLOR{0.65f, 0.65f, 0.65f};

// One statistic's change if `candidate` replaced `worn`: the numbers the affix lines show, summed
// per statistic, the candidate's minus the worn piece's.
struct StatChange {
    std::string stat, op, name;  // of the affix
    int64_t shown = 0;           // the difference, in the lines' units (a faster attack positive)
    bool gain = false;
    std::string text;  // "攻击力 +3", as an affix line reads
};
// Per statistic either piece touches, in the order first met (candidate first); statistics whose
// shown sum does not change are left out.
std::vector<StatChange> stat_changes(const EquipmentItem& candidate, const EquipmentItem& worn);

struct TextLine {
    std::string text;
    Color color;
    bool operator==(const TextLine&) const = default;
};
// What a bag piece is next to the piece worn in its slot: a heading with the worn piece's name,
// its affix lines, then the change per statistic in green or red ("属性不变" when none).
std::vector<TextLine> comparison_lines(const EquipmentItem& candidate, const EquipmentItem& worn);
// A bag piece's hover text: its affix summary and, with a piece worn in its slot, the comparison.
std::string bag_item_tooltip(const EquipmentItem& item, const EquipmentItem* worn);

inline constexpr int64_t NOTICE_FONT_SIZE = 18;
inline constexpr int64_t NOTICE_DETAIL_FONT_SIZE = 13;
inline constexpr Color NOTICE_DETAIL_COLOR{0.85f, 0.85f, 0.85f};

struct NoticeLine {
    std::string text;
    Color color;
    int64_t font_size = NOTICE_FONT_SIZE;
    bool operator==(const NoticeLine&) const = default;
};

// The lines of an item notice, top first: the headline in the rarity colour and, for a kept item,
// its affix summary. A recycled item gets the headline alone, naming the gold it brought.
std::vector<NoticeLine> item_notice(const EquipmentItem& item, bool recycled = false);

}  // namespace eh::game
