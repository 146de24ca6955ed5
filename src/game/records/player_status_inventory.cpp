// The two bags and the gear: taking drops in, auto-sell, wearing and taking off, selling, buying,
// and the gems in a dark weapon's sockets.

#include <algorithm>

#include "game/records/player_status.h"
#include "game/rules/item_text.h"
#include "game/rules/text_format.h"

namespace eh::game {

namespace {

constexpr Color WEAPON_NOTICE_DEFAULT{1.0f, 0.85f, 0.4f};

// The item bag and the gem bag hold the same number of entries.
template <class Entry>
bool bag_full(const std::vector<Entry>& bag) {
    // A bag already over the limit, which edit() can make, counts as full too.
    return int64_t(bag.size()) >= INVENTORY_SIZE;
}

bool in_bag(const std::vector<InventoryEntry>& bag, int64_t index) {
    return index >= 0 && index < int64_t(bag.size());
}

// A weapon in the bag is one with a kind; the bag holds nothing but armour and weapons, so a gem
// (which has a kind too) can never be mistaken for one.
const MainWeapon* weapon_at(const std::vector<InventoryEntry>& bag, int64_t index) {
    // The pointer leads into the bag's vector, so callers copy the weapon or read what they need
    // before they erase or add an entry.
    if (!in_bag(bag, index)) return nullptr;
    const auto* w = std::get_if<MainWeapon>(&bag[size_t(index)]);
    return w && !w->kind.empty() ? w : nullptr;
}

}  // namespace

const EquipmentItem* PlayerStatus::equipped_in(std::string_view slot) const {
    for (const auto& [s, item] : _f.equipped)
        if (s == slot) return &item;
    return nullptr;
}

bool PlayerStatus::add_to_inventory(const EquipmentItem& item) {
    // Auto-sell comes before the room check, so a piece it takes is turned into gold even when the
    // bag is full. An empty threshold switches it off. True means the piece was dealt with, kept
    // or sold.
    if (!_f.auto_sell_rarity.empty() && rarity_rank(item.rarity) <= rarity_rank(_f.auto_sell_rarity)) {
        _f.gold += _item_sell_value(item);
        _changed();
        if (StatusNotices* n = _sink()) n->show_item_pickup(item, true);
        return true;
    }
    if (bag_full(_f.inventory)) return false;
    _f.inventory.emplace_back(item);
    _changed();
    if (StatusNotices* n = _sink()) n->show_item_pickup(item, false);
    return true;
}

void PlayerStatus::set_auto_sell_rarity(std::string_view threshold) {
    if (_f.auto_sell_rarity == threshold) return;
    _f.auto_sell_rarity = std::string(threshold);
    _changed();
}

int64_t PlayerStatus::auto_sell_inventory() {
    if (_f.auto_sell_rarity.empty()) return 0;
    int64_t threshold = rarity_rank(_f.auto_sell_rarity);
    int64_t total = 0;
    bool sold = false;
    // Walks from the back so that an erase shifts only entries already visited. Each piece is
    // priced before its erase, since `item` points into the vector.
    for (size_t i = _f.inventory.size(); i-- > 0;) {
        const auto* item = std::get_if<EquipmentItem>(&_f.inventory[i]);
        if (!item || rarity_rank(item->rarity) > threshold) continue;
        total += _item_sell_value(*item);
        _f.inventory.erase(_f.inventory.begin() + std::ptrdiff_t(i));
        sold = true;
    }
    if (total > 0) _f.gold += total;
    // `sold` is kept apart from `total` because pieces worth 0 still leave the bag, and that must
    // move the revision.
    if (sold) _changed();
    return total;
}

// Works with a full bag: the chosen piece leaves before the worn one enters, so the bag never
// grows. The entries behind `index` move up by one, and the replaced piece lands at the end.
bool PlayerStatus::equip_item(int64_t index) {
    if (!in_bag(_f.inventory, index)) return false;
    const auto* item = std::get_if<EquipmentItem>(&_f.inventory[size_t(index)]);
    if (!item || item->slot.empty()) return false;
    // A copy, because the erase below invalidates `item`.
    EquipmentItem piece = *item;
    _f.inventory.erase(_f.inventory.begin() + std::ptrdiff_t(index));
    auto worn = std::find_if(_f.equipped.begin(), _f.equipped.end(),
                             [&](const auto& e) { return e.first == piece.slot; });
    if (worn != _f.equipped.end()) {
        _f.inventory.emplace_back(std::move(worn->second));
        worn->second = std::move(piece);
    } else {
        // Copied out first, so the key does not depend on when `piece` is moved from.
        std::string slot = piece.slot;
        _f.equipped.emplace_back(std::move(slot), std::move(piece));
    }
    // Counted here because the gear has changed even if the recalculation finds the same
    // statistics.
    _changed();
    _recalculate_stats();
    return true;
}

bool PlayerStatus::unequip_item(std::string_view slot) {
    auto worn =
        std::find_if(_f.equipped.begin(), _f.equipped.end(), [&](const auto& e) { return e.first == slot; });
    // Both refusals come before anything moves. Unlike a swap, taking a piece off needs a free
    // entry.
    if (worn == _f.equipped.end() || bag_full(_f.inventory)) return false;
    _f.inventory.emplace_back(std::move(worn->second));
    _f.equipped.erase(worn);
    _changed();
    _recalculate_stats();
    return true;
}

int64_t PlayerStatus::sell_item(int64_t index) {
    // Armour only: a weapon keeps its own price and goes through sell_main_weapon.
    if (!in_bag(_f.inventory, index) || !std::holds_alternative<EquipmentItem>(_f.inventory[size_t(index)]))
        return 0;
    // Priced while the entry still exists. No recalculation follows, since the statistics are made
    // from worn gear and not from the bag.
    int64_t value = _item_sell_value(_f.inventory[size_t(index)]);
    _f.inventory.erase(_f.inventory.begin() + std::ptrdiff_t(index));
    _f.gold += value;
    _changed();
    return value;
}

bool PlayerStatus::is_bag_full() const {
    return bag_full(_f.inventory);
}

bool PlayerStatus::is_gem_bag_full() const {
    return bag_full(_f.rune_inventory);
}

bool PlayerStatus::add_main_weapon(const MainWeapon& weapon) {
    // A weapon without a kind is turned away because weapon_at would not find it again to equip or
    // sell it.
    if (weapon.kind.empty() || bag_full(_f.inventory)) return false;
    _f.inventory.emplace_back(weapon);
    _changed();
    if (StatusNotices* n = _sink()) {
        std::string name = weapon.name.empty() ? "?" : weapon.name;
        if (weapon.dark)
            n->show_pickup_toast("★ 获得暗金武器：" + name, weapon.color.value_or(DARK_WEAPON_COLOR));
        else
            n->show_pickup_toast("获得主武器：" + name, weapon.color.value_or(WEAPON_NOTICE_DEFAULT));
    }
    return true;
}

bool PlayerStatus::equip_main_from_inventory(int64_t index) {
    const MainWeapon* w = weapon_at(_f.inventory, index);
    if (!w) return false;
    MainWeapon next = *w;
    _f.inventory.erase(_f.inventory.begin() + std::ptrdiff_t(index));
    // With nothing in hand the bag just gets one entry shorter; otherwise its size stays the same,
    // so no room check is needed.
    if (_f.equipped_main) _f.inventory.emplace_back(std::move(*_f.equipped_main));
    _f.equipped_main = std::move(next);
    _changed();
    // Works on the weapon in hand, so it must follow the assignment to `equipped_main`.
    _ensure_sockets();
    _recalculate_stats();
    return true;
}

bool PlayerStatus::unequip_main() {
    if (!_f.equipped_main) return false;
    if (bag_full(_f.inventory)) {
        if (StatusNotices* n = _sink()) n->show_pickup_toast(BAG_FULL_NOTICE, REFUSED_COLOR);
        return false;
    }
    // Going in at the front moves every other entry back by one, so bag indexes held from before
    // the call are out of date.
    _f.inventory.insert(_f.inventory.begin(), InventoryEntry{std::move(*_f.equipped_main)});
    _f.equipped_main.reset();
    _changed();
    _recalculate_stats();
    return true;
}

int64_t PlayerStatus::sell_main_weapon(int64_t index) {
    const MainWeapon* w = weapon_at(_f.inventory, index);
    if (!w) return 0;
    int64_t value = _main_sell_value(*w);
    _f.inventory.erase(_f.inventory.begin() + std::ptrdiff_t(index));
    _f.gold += value;
    _changed();
    return value;
}

bool PlayerStatus::buy_main_weapon(std::string_view kind) {
    // A kind without a listed price costs 100.
    const int64_t* listed = MAIN_WEAPON_PRICES.find(kind);
    int64_t price = listed ? *listed : 100;
    // Gold equal to the price is enough. Both checks come before the payment, so a refusal costs
    // nothing and rolls nothing.
    if (_f.gold < price || bag_full(_f.inventory)) return false;
    _f.gold -= price;
    _f.inventory.emplace_back(_roll_main_weapon ? _roll_main_weapon(kind) : game::roll_main_weapon(kind));
    _changed();
    return true;
}

bool PlayerStatus::add_gem(const Gem& gem) {
    if (gem.base_id.empty() || is_gem_bag_full()) return false;
    _f.rune_inventory.push_back(gem);
    _changed();
    if (StatusNotices* n = _sink())
        n->show_pickup_toast(format_text("获得宝石：%s", gem_display_name(gem)), GEM_COLOR);
    return true;
}

bool PlayerStatus::is_dark_main() const {
    return _f.equipped_main && _f.equipped_main->dark;
}

void PlayerStatus::_ensure_sockets() {
    if (!is_dark_main()) return;
    // Sockets are only ever added: a weapon that has more than SOCKET_SLOTS keeps them, and one
    // already filled up does not move the revision.
    if (int64_t(_f.equipped_main->sockets.size()) >= SOCKET_SLOTS) return;
    _f.equipped_main->sockets.resize(size_t(SOCKET_SLOTS));
    _changed();
}

const Gem* PlayerStatus::_socketable(int64_t gem_index, int64_t socket_index) const {
    // Also guards the uses of `equipped_main` below, and callers rely on it: a non-null answer
    // means a dark weapon is in hand. The pointer leads into the gem bag and is lost once that bag
    // changes.
    if (!is_dark_main()) return nullptr;
    if (gem_index < 0 || gem_index >= int64_t(_f.rune_inventory.size())) return nullptr;
    const Gem& gem = _f.rune_inventory[size_t(gem_index)];
    if (gem.kind != _f.equipped_main->kind) return nullptr;
    // A weapon not yet padded still has all its sockets; padding waits for a real change.
    int64_t sockets = std::max<int64_t>(int64_t(_f.equipped_main->sockets.size()), SOCKET_SLOTS);
    if (socket_index < 0 || socket_index >= sockets) return nullptr;
    return &gem;
}

const Gem* PlayerStatus::socketed(int64_t socket_index) const {
    if (!is_dark_main() || socket_index < 0) return nullptr;
    const auto& sockets = _f.equipped_main->sockets;
    // An index past the end is a free socket of a weapon not yet padded, so it answers null like
    // an empty one.
    if (socket_index >= int64_t(sockets.size()) || !holds_gem(sockets[size_t(socket_index)])) return nullptr;
    return &*sockets[size_t(socket_index)];
}

bool PlayerStatus::socket_gem(int64_t gem_index, int64_t socket_index) {
    const Gem* chosen = _socketable(gem_index, socket_index);
    if (!chosen) return false;
    // A copy, because `chosen` points into the gem bag that is about to lose this entry.
    Gem gem = *chosen;
    // Padding must come before the reference is taken: _socketable accepts indexes the vector may
    // not reach yet, and a resize could move the sockets away from under the reference.
    _ensure_sockets();
    std::optional<Gem>& socket = _f.equipped_main->sockets[size_t(socket_index)];
    // The new gem leaves the bag before the old one enters it, so a swap needs no free room.
    _f.rune_inventory.erase(_f.rune_inventory.begin() + std::ptrdiff_t(gem_index));
    std::optional<Gem> old;
    if (holds_gem(socket)) old = std::move(socket);
    socket = gem;
    if (old) _f.rune_inventory.push_back(*old);
    _changed();
    _recalculate_stats();
    // Notices go out last, so a sink that looks at the record sees the finished swap and the new
    // statistics.
    if (StatusNotices* n = _sink()) {
        if (old) n->show_pickup_toast(format_text("已取下：%s", gem_display_name(*old)), GEM_COLOR);
        n->show_pickup_toast(format_text("已镶嵌：%s", gem_display_name(gem)), GEM_COLOR);
    }
    return true;
}

bool PlayerStatus::unsocket_gem(int64_t socket_index) {
    const Gem* held = socketed(socket_index);
    if (!held) return false;
    // Checked before any change. Here the gem bag grows by one, so, unlike a swap in socket_gem,
    // room is needed.
    if (is_gem_bag_full()) {
        if (StatusNotices* n = _sink()) n->show_pickup_toast(GEM_BAG_FULL_NOTICE, REFUSED_COLOR);
        return false;
    }
    // Copied before the padding, since a resize may move the socket `held` points to.
    Gem gem = *held;
    _ensure_sockets();
    _f.rune_inventory.push_back(gem);
    _f.equipped_main->sockets[size_t(socket_index)].reset();
    _changed();
    _recalculate_stats();
    if (StatusNotices* n = _sink())
        n->show_pickup_toast(format_text("已取下：%s", gem_display_name(gem)), GEM_COLOR);
    return true;
}

bool PlayerStatus::discard_gem(int64_t gem_index) {
    if (gem_index < 0 || gem_index >= int64_t(_f.rune_inventory.size())) return false;
    // Kept for the notice, which is sent after the gem has gone. Gems in the bag have no part in
    // the statistics, so nothing is recalculated.
    Gem gem = _f.rune_inventory[size_t(gem_index)];
    _f.rune_inventory.erase(_f.rune_inventory.begin() + std::ptrdiff_t(gem_index));
    _changed();
    if (StatusNotices* n = _sink())
        n->show_pickup_toast(format_text("已丢弃：%s", gem_display_name(gem)), GEM_COLOR);
    return true;
}

namespace {

// What the weapon in hand does: the statistics it makes and the sums and flags combat reads.
struct EffectProfile {
    // profile_of fills these first six by position, so their order here and the order of its
    // initialiser must stay the same.
    int64_t attack_damage = 0, max_health = 0;
    double move_speed = 0, attack_cooldown = 0, attack_range = 0, pickup_range = 0;
    int64_t extra_hits = 0, arrows = 0, split = 0, pierce_targets = 0;
    bool sweep = false, throw_ = false, aoe = false;
    // Exact comparison suits the doubles: both profiles come from the same arithmetic, so a gem
    // that changes no input gives equal values.
    bool operator==(const EffectProfile&) const = default;
};

// Needs a weapon in hand. Counts are summed and flags are joined with "or", so a second explosion
// leaves `aoe` as it was while one more arrow shows up in `arrows`.
EffectProfile profile_of(const PlayerStatus& s) {
    EffectProfile p{s.attack_damage(),   s.max_health(),   s.move_speed(),
                    s.attack_cooldown(), s.attack_range(), s.pickup_range()};
    for (const WeaponBase& b : effective_bases(*s.equipped_main())) {
        p.extra_hits += b.extra_hits;
        p.arrows += b.arrows;
        p.split += b.split;
        p.pierce_targets += b.pierce_targets;
        p.sweep = p.sweep || b.sweep;
        p.throw_ = p.throw_ || b.throw_;
        p.aoe = p.aoe || b.aoe;
    }
    return p;
}

}  // namespace

bool PlayerStatus::socket_adds_nothing(int64_t gem_index, int64_t socket_index) const {
    const Gem* gem = _socketable(gem_index, socket_index);
    // False here means the gem cannot go in at all, so a false answer alone does not promise that
    // socketing would work.
    if (!gem) return false;
    // The weapon with that socket free, against the same weapon with the gem in it.
    PlayerStatus without = *this;
    // The copy may not be padded yet, so the socket is made to exist before it is indexed; max
    // keeps any further sockets.
    without._f.equipped_main->sockets.resize(
        std::max(without._f.equipped_main->sockets.size(), size_t(SOCKET_SLOTS)));
    without._f.equipped_main->sockets[size_t(socket_index)].reset();
    // The copied statistics still include whatever gem sat in the socket, so they are made anew
    // before the comparison. Copies carry no sink, and this record is left untouched.
    without._recalculate_stats();
    PlayerStatus with = without;
    with._f.equipped_main->sockets[size_t(socket_index)] = *gem;
    with._recalculate_stats();
    // At the cooldown floor, a base of 0.4 with fractions of -0.8 gives 0.08, raised to 0.1; a gem
    // adding -0.1 gives 0.04, raised to 0.1 as well. If nothing else differs, the answer is true.
    // Health is not compared.
    return profile_of(with) == profile_of(without);
}

}  // namespace eh::game
