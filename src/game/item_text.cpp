/*
 * Turns armour pieces and their affixes into display text and gold values. item_notice draws on
 * the rest: a recycled piece takes its sell value into a single headline, while a kept one gets a
 * second line from the summary, which strings the affix texts together. Nothing is stored between
 * calls.
 */
#include "game/item_text.h"
#include "game/text_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <variant>

namespace eh::game {

namespace {

// The clamp keeps the cast defined, since a double beyond the int64_t range has no valid
// conversion. NaN and infinities give 0; fractions drop toward zero, so -2.7 becomes -2.
int64_t truncated(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int64_t>(std::clamp(v, -9.0e18, 9.0e18));
}

}  // namespace

std::string _affix_text(const Affix& affix) {
    if (affix.op == "mul") {
        int64_t percent = round_half_away(affix.value * 100.0);
        // A cooldown value of -0.1 rounds to -10 and prints as "+10%".
        if (affix.stat == STAT_ATTACK_COOLDOWN) percent = -percent;
        return format_text("%s %+lld%%", affix.name, percent);
    }
    return format_text("%s %+lld", affix.name, truncated(affix.value));
}

std::string _affix_summary(const EquipmentItem& item) {
    std::string summary;
    for (size_t i = 0; i < item.affixes.size(); ++i) {
        if (i > 0) summary += "  ";
        summary += _affix_text(item.affixes[i]);
    }
    return summary;
}

int64_t _item_sell_value(const EquipmentItem& item) {
    std::optional<Rarity> rarity = find_rarity(item.rarity);
    return rarity ? rarity->sell_value : 1;
}

int64_t _item_sell_value(const InventoryEntry& entry) {
    if (const auto* item = std::get_if<EquipmentItem>(&entry)) return _item_sell_value(*item);
    return 1;
}

std::vector<NoticeLine> item_notice(const EquipmentItem& item, bool recycled) {
    if (recycled) return {{format_text("回收 %s +%lld 金币", item.name, _item_sell_value(item)), item.color}};
    return {{"获得 " + item.name, item.color},
            {_affix_summary(item), NOTICE_DETAIL_COLOR, NOTICE_DETAIL_FONT_SIZE}};
}

}  // namespace eh::game
