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
    return int64_t(bag.size()) >= INVENTORY_SIZE;
}

bool in_bag(const std::vector<InventoryEntry>& bag, int64_t index) {
    return index >= 0 && index < int64_t(bag.size());
}

// A weapon in the bag is one with a kind; the bag holds nothing but armour and weapons, so a gem
// (which has a kind too) can never be mistaken for one.
const MainWeapon* weapon_at(const std::vector<InventoryEntry>& bag, int64_t index) {
    if (!in_bag(bag, index)) return nullptr;
    const auto* w = std::get_if<MainWeapon>(&bag[size_t(index)]);
    return w && !w->kind.empty() ? w : nullptr;
}

std::string gem_name(const Gem& gem) {
    return gem.name.empty() ? "?" : gem.name;
}

}  // namespace

const EquipmentItem* PlayerStatus::equipped_in(std::string_view slot) const {
    for (const auto& [s, item] : _f.equipped)
        if (s == slot) return &item;
    return nullptr;
}

bool PlayerStatus::add_to_inventory(const EquipmentItem& item) {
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
    for (size_t i = _f.inventory.size(); i-- > 0;) {
        const auto* item = std::get_if<EquipmentItem>(&_f.inventory[i]);
        if (!item || rarity_rank(item->rarity) > threshold) continue;
        total += _item_sell_value(*item);
        _f.inventory.erase(_f.inventory.begin() + std::ptrdiff_t(i));
        sold = true;
    }
    if (total > 0) _f.gold += total;
    if (sold) _changed();
    return total;
}

bool PlayerStatus::equip_item(int64_t index) {
    if (!in_bag(_f.inventory, index)) return false;
    const auto* item = std::get_if<EquipmentItem>(&_f.inventory[size_t(index)]);
    if (!item || item->slot.empty()) return false;
    EquipmentItem piece = *item;
    _f.inventory.erase(_f.inventory.begin() + std::ptrdiff_t(index));
    auto worn = std::find_if(_f.equipped.begin(), _f.equipped.end(),
                             [&](const auto& e) { return e.first == piece.slot; });
    if (worn != _f.equipped.end()) {
        _f.inventory.emplace_back(std::move(worn->second));
        worn->second = std::move(piece);
    } else {
        std::string slot = piece.slot;
        _f.equipped.emplace_back(std::move(slot), std::move(piece));
    }
    _changed();
    _recalculate_stats();
    return true;
}

bool PlayerStatus::unequip_item(std::string_view slot) {
    auto worn =
        std::find_if(_f.equipped.begin(), _f.equipped.end(), [&](const auto& e) { return e.first == slot; });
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
    if (_f.equipped_main) _f.inventory.emplace_back(std::move(*_f.equipped_main));
    _f.equipped_main = std::move(next);
    _changed();
    _ensure_sockets();
    _recalculate_stats();
    return true;
}

bool PlayerStatus::unequip_main() {
    if (!_f.equipped_main || bag_full(_f.inventory)) return false;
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
    const int64_t* listed = MAIN_WEAPON_PRICES.find(kind);
    int64_t price = listed ? *listed : 100;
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
        n->show_pickup_toast(format_text("获得宝石：%s", gem_name(gem)), GEM_COLOR);
    return true;
}

bool PlayerStatus::is_dark_main() const {
    return _f.equipped_main && _f.equipped_main->dark;
}

void PlayerStatus::_ensure_sockets() {
    if (!is_dark_main()) return;
    if (int64_t(_f.equipped_main->sockets.size()) >= SOCKET_SLOTS) return;
    _f.equipped_main->sockets.resize(size_t(SOCKET_SLOTS));
    _changed();
}

bool PlayerStatus::socket_gem(int64_t gem_index, int64_t socket_index) {
    if (!is_dark_main()) return false;
    if (gem_index < 0 || gem_index >= int64_t(_f.rune_inventory.size())) return false;
    if (_f.rune_inventory[size_t(gem_index)].kind != _f.equipped_main->kind) return false;
    _ensure_sockets();
    auto& sockets = _f.equipped_main->sockets;
    if (socket_index < 0 || socket_index >= int64_t(sockets.size()) || sockets[size_t(socket_index)])
        return false;
    Gem gem = _f.rune_inventory[size_t(gem_index)];
    sockets[size_t(socket_index)] = gem;
    _f.rune_inventory.erase(_f.rune_inventory.begin() + std::ptrdiff_t(gem_index));
    _changed();
    _recalculate_stats();
    if (StatusNotices* n = _sink()) n->show_pickup_toast(format_text("已镶嵌：%s", gem_name(gem)), GEM_COLOR);
    return true;
}

bool PlayerStatus::unsocket_gem(int64_t socket_index) {
    if (!is_dark_main()) return false;
    _ensure_sockets();
    auto& sockets = _f.equipped_main->sockets;
    if (socket_index < 0 || socket_index >= int64_t(sockets.size()) || !sockets[size_t(socket_index)])
        return false;
    if (int64_t(_f.rune_inventory.size()) >= INVENTORY_SIZE) return false;
    Gem gem = *sockets[size_t(socket_index)];
    _f.rune_inventory.push_back(gem);
    sockets[size_t(socket_index)].reset();
    _changed();
    _recalculate_stats();
    if (StatusNotices* n = _sink()) n->show_pickup_toast(format_text("已取下：%s", gem_name(gem)), GEM_COLOR);
    return true;
}

}  // namespace eh::game
