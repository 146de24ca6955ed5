#pragma once
// Texts and values shown for armour and its affixes: the bag's lines and the item notice.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"
#include "game/game_data.h"

namespace eh::game {

// "攻击力 +5", or a signed whole percentage for "mul" affixes; a shorter cooldown reads as a gain.
std::string _affix_text(const Affix& affix);
// Every affix line of the item, in order, joined by two spaces.
std::string _affix_summary(const EquipmentItem& item);
// Gold for selling the piece: its rarity's value, 1 for a rarity not in the table.
int64_t _item_sell_value(const EquipmentItem& item);
// A bag entry without rarity (a main weapon) is worth 1 here; main weapons sell by their own prices.
int64_t _item_sell_value(const InventoryEntry& entry);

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
