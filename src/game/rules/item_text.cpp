/*
 * Turns items, weapons and gems into the texts, prices and coloured lines that the player sees.
 * Affix texts are built from the whole number of _affix_shown_value() and the pattern of
 * _affix_line(), and the item comparison sums those same numbers, so its differences agree with
 * the lines beside it. The tooltip and the notice are put together from these smaller pieces. The
 * functions keep no state and only read the records they are given.
 */
#include "game/rules/item_text.h"
#include "game/rules/text_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <variant>

namespace eh::game {

namespace {

// Casting a double outside the int64_t range is undefined, so the value is first held within
// ±9.0e18, just inside the limit of about 9.22e18. NaN and infinities become 0, and -2.7 becomes
// -2.
int64_t truncated(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int64_t>(std::clamp(v, -9.0e18, 9.0e18));
}

}  // namespace

// A "mul" value of 0.15 shows 15; a cooldown of -0.07 shows 7, since attacking sooner is good for
// the player.
int64_t _affix_shown_value(const Affix& affix) {
    if (affix.op == "mul") {
        int64_t percent = round_half_away(affix.value * 100.0);
        return affix.stat == STAT_ATTACK_COOLDOWN ? -percent : percent;
    }
    return truncated(affix.value);
}

std::string _affix_line(std::string_view name, std::string_view op, int64_t shown) {
    // The plus flag prints a sign for gains too, and %% prints one percent sign. The name is
    // copied into a std::string because %s needs a terminated text, which a string_view does not
    // promise.
    return format_text(op == "mul" ? "%s %+lld%%" : "%s %+lld", std::string(name), shown);
}

std::string _affix_text(const Affix& affix) {
    return _affix_line(affix.name, affix.op, _affix_shown_value(affix));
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

// The inner call picks the EquipmentItem overload as the exact match, so it does not come back
// here.
int64_t _item_sell_value(const InventoryEntry& entry) {
    if (const auto* item = std::get_if<EquipmentItem>(&entry)) return _item_sell_value(*item);
    return 1;
}

std::string _display_name(const EquipmentItem& item) {
    return item.name.empty() ? "?" : item.name;
}

std::string _display_name(const MainWeapon& weapon) {
    std::string name = weapon.name.empty() ? "?" : weapon.name;
    return weapon.dark ? "★ " + name : name;
}

// Picks the overload for whichever record the entry holds. Give a new alternative an overload of
// its own, since without one it could convert back to an InventoryEntry and land here again.
std::string _display_name(const InventoryEntry& entry) {
    return std::visit([](const auto& record) { return _display_name(record); }, entry);
}

std::vector<std::string> _main_stat_desc(const MainWeapon& weapon) {
    std::vector<std::string> lines;
    for (const Affix& a : weapon.affixes) lines.push_back("• " + _affix_text(a));
    return lines;
}

std::string gem_display_name(const Gem& gem) {
    return gem.name.empty() ? "?" : gem.name;
}

std::vector<std::string> _main_base_desc(const MainWeapon& weapon) {
    std::string_view kind = effect_kind(weapon.kind);
    std::vector<std::string> lines;
    // An effect held several times gives a line each time, in the weapon's order.
    for (const std::string& id : weapon.bases)
        if (std::optional<WeaponBase> base = find_main_base(kind, id))
            lines.push_back(format_text("• %s：%s", base->name, base->desc));
    return lines;
}

std::vector<std::string> _main_full_desc(const MainWeapon& weapon) {
    std::vector<std::string> lines = _main_stat_desc(weapon);
    for (std::string& line : _main_base_desc(weapon)) lines.push_back(std::move(line));
    return lines;
}

int64_t _main_sell_value(const MainWeapon& weapon) {
    // Tested before the kind, so a dark bow never gets the ordinary bow price.
    if (weapon.dark) return DARK_WEAPON_SELL_PRICE;
    const int64_t* price = MAIN_WEAPON_SELL_PRICES.find(weapon.kind.empty() ? "club" : weapon.kind);
    return price ? *price : 40;
}

int64_t _sell_value_of(const InventoryEntry& entry) {
    if (const auto* weapon = std::get_if<MainWeapon>(&entry)) return _main_sell_value(*weapon);
    // std::get throws if the entry holds neither a weapon nor an EquipmentItem, so a new kind of
    // record needs its own branch before this.
    return _item_sell_value(std::get<EquipmentItem>(entry));
}

// A threshold takes in the rarities below it, which is why the labels add up. The empty choice for
// "off" falls through to the last return.
std::string _auto_sell_label(std::string_view threshold) {
    if (threshold == "normal") return "只回收普通";
    if (threshold == "magic") return "回收普通+魔法";
    if (threshold == "rare") return "回收普通+魔法+稀有";
    return "关闭";
}

// Adds the candidate's shown numbers and subtracts the worn piece's, then keeps what is not zero.
// Attack +5 against +3 leaves +2; a statistic found only on the worn piece comes out as a loss.
std::vector<StatChange> stat_changes(const EquipmentItem& candidate, const EquipmentItem& worn) {
    // The numbers the pieces' own lines show, not the rolled reals under them: two lines that both
    // read "+15%" are no change, however their rolls differ.
    std::vector<StatChange> sums;
    auto gather = [&](const EquipmentItem& item, int64_t sign) {
        for (const Affix& a : item.affixes) {
            // Matched by operation as well as statistic, since a flat bonus and a percentage
            // cannot be summed into one number.
            auto it = std::find_if(sums.begin(), sums.end(),
                                   [&](const StatChange& s) { return s.stat == a.stat && s.op == a.op; });
            if (it == sums.end())
                it = sums.insert(sums.end(), StatChange{a.stat, a.op, a.name, 0, false, {}});
            it->shown += sign * _affix_shown_value(a);
        }
    };
    gather(candidate, 1);
    gather(worn, -1);
    std::vector<StatChange> changes;
    for (StatChange& c : sums) {
        if (c.shown == 0) continue;
        // Shown values already read a shorter cooldown as a gain.
        c.gain = c.shown > 0;
        c.text = _affix_line(c.name, c.op, c.shown);
        // Moved last, after the gain and the text have been worked out from its fields.
        changes.push_back(std::move(c));
    }
    return changes;
}

std::vector<TextLine> comparison_lines(const EquipmentItem& candidate, const EquipmentItem& worn) {
    std::vector<TextLine> lines{{"已装备：" + _display_name(worn), worn.color}};
    for (const Affix& a : worn.affixes) lines.push_back({_affix_text(a), UNCHANGED_COLOR});
    lines.push_back({"装备后：", DETAIL_NAME_DEFAULT_COLOR});
    std::vector<StatChange> changes = stat_changes(candidate, worn);
    for (const StatChange& c : changes) lines.push_back({c.text, c.gain ? GAIN_COLOR : LOSS_COLOR});
    if (changes.empty()) lines.push_back({"属性不变", UNCHANGED_COLOR});
    return lines;
}

std::string bag_item_tooltip(const EquipmentItem& item, const EquipmentItem* worn) {
    std::string text = _affix_summary(item);
    // With nothing worn there is nothing to compare, so null gives the summary alone.
    if (!worn) return text;
    for (const TextLine& line : comparison_lines(item, *worn)) text += "\n" + line.text;
    return text;
}

// A kept item gets two lines even without affixes; the second is then empty.
std::vector<NoticeLine> item_notice(const EquipmentItem& item, bool recycled) {
    if (recycled) return {{format_text("回收 %s +%lld 金币", item.name, _item_sell_value(item)), item.color}};
    return {{"获得 " + item.name, item.color},
            {_affix_summary(item), NOTICE_DETAIL_COLOR, NOTICE_DETAIL_FONT_SIZE}};
}

}  // namespace eh::game
