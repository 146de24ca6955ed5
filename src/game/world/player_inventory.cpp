// The two bags and the gear: taking drops in, auto-sell, wearing and taking off, selling, buying,
// and the gems in a dark weapon's sockets.

#include <algorithm>

#include "game/rules/item_text.h"
#include "game/rules/text_format.h"
#include "game/world/hud_port.h"
#include "game/world/player.h"

namespace eh::game {

namespace {

constexpr Color WEAPON_NOTICE_DEFAULT{1.0f, 0.85f, 0.4f};

bool bag_full(const std::vector<InventoryEntry>& bag) {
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

// Only for the toasts, so a gem without a name still gives a readable line; the gem itself is left
// unchanged.
std::string gem_name(const Gem& gem) {
    return gem.name.empty() ? "?" : gem.name;
}

}  // namespace

// Searches the worn pieces in order and returns null for a bare slot. The pointer leads into
// equipped itself, so it must not be kept across equip_item or unequip_item.
const EquipmentItem* Player::equipped_in(std::string_view slot) const {
    for (const auto& [s, item] : equipped)
        if (s == slot) return &item;
    return nullptr;
}

// Takes a drop in, or turns it straight into gold. The auto-sell test comes before the space test,
// so a full bag still lets cheap drops be sold; false means that the piece was neither sold nor
// stored.
bool Player::add_to_inventory(const EquipmentItem& item) {
    HudPort* h = hud();
    // The chosen rarity is itself sold, since the ranks are compared with <=. An empty setting
    // switches auto-sell off.
    if (!auto_sell_rarity.empty() && rarity_rank(item.rarity) <= rarity_rank(auto_sell_rarity)) {
        gold += _item_sell_value(item);
        _refresh_hud();
        if (h) h->show_item_pickup(item, true);
        return true;
    }
    if (bag_full(inventory)) return false;
    inventory.emplace_back(item);
    if (h) h->show_item_pickup(item, false);
    return true;
}

// Applies the same rarity test as add_to_inventory to what is already in the bag, and returns the
// gold earned. Weapons are skipped whatever their rarity.
int64_t Player::auto_sell_inventory() {
    if (auto_sell_rarity.empty()) return 0;
    int64_t threshold = rarity_rank(auto_sell_rarity);
    int64_t total = 0;
    // Walks from the back, so an erase shifts only entries already looked at. With three entries i
    // takes 2, 1, 0; with an empty bag the test fails before the decrement can matter.
    for (size_t i = inventory.size(); i-- > 0;) {
        const auto* item = std::get_if<EquipmentItem>(&inventory[i]);
        if (!item || rarity_rank(item->rarity) > threshold) continue;
        total += _item_sell_value(*item);
        inventory.erase(inventory.begin() + std::ptrdiff_t(i));
    }
    if (total > 0) {
        gold += total;
        _refresh_hud();
    }
    return total;
}

// Swaps a bag piece with whatever is worn in its slot. The bag never ends up larger than it was,
// so no space test is needed even when it is full.
bool Player::equip_item(int64_t index) {
    if (!in_bag(inventory, index)) return false;
    const auto* item = std::get_if<EquipmentItem>(&inventory[size_t(index)]);
    if (!item || item->slot.empty()) return false;
    // A copy, because item points into the bag and the erase below invalidates it.
    EquipmentItem piece = *item;
    inventory.erase(inventory.begin() + std::ptrdiff_t(index));
    auto worn =
        std::find_if(equipped.begin(), equipped.end(), [&](const auto& e) { return e.first == piece.slot; });
    if (worn != equipped.end()) {
        inventory.emplace_back(std::move(worn->second));
        worn->second = std::move(piece);
    } else {
        // The key is copied out first, so it does not depend on piece, which is moved from in the
        // same call.
        std::string slot = piece.slot;
        equipped.emplace_back(std::move(slot), std::move(piece));
    }
    _recalculate_stats();
    _refresh_hud();
    return true;
}

// Unlike a swap, this makes the bag grow by one, so it is refused when the bag is full and the
// piece stays on.
bool Player::unequip_item(std::string_view slot) {
    auto worn =
        std::find_if(equipped.begin(), equipped.end(), [&](const auto& e) { return e.first == slot; });
    if (worn == equipped.end() || bag_full(inventory)) return false;
    inventory.emplace_back(std::move(worn->second));
    equipped.erase(worn);
    _recalculate_stats();
    _refresh_hud();
    return true;
}

int64_t Player::sell_item(int64_t index) {
    // Armour only: a weapon keeps its own price and goes through sell_main_weapon.
    if (!in_bag(inventory, index) || !std::holds_alternative<EquipmentItem>(inventory[size_t(index)]))
        return 0;
    // Priced before the erase, after which the index would name the following entry or none.
    int64_t value = _item_sell_value(inventory[size_t(index)]);
    inventory.erase(inventory.begin() + std::ptrdiff_t(index));
    gold += value;
    _refresh_hud();
    return value;
}

bool Player::add_main_weapon(const MainWeapon& weapon) {
    // A weapon without a kind is refused: weapon_at would not recognise it, so it could be neither
    // equipped nor sold.
    if (weapon.kind.empty() || bag_full(inventory)) return false;
    inventory.emplace_back(weapon);
    _refresh_hud();
    if (HudPort* h = hud()) {
        std::string name = weapon.name.empty() ? "?" : weapon.name;
        if (weapon.dark)
            h->show_pickup_toast("★ 获得暗金武器：" + name, weapon.color.value_or(DARK_WEAPON_COLOR));
        else
            h->show_pickup_toast("获得主武器：" + name, weapon.color.value_or(WEAPON_NOTICE_DEFAULT));
    }
    return true;
}

bool Player::equip_main_from_inventory(int64_t index) {
    const MainWeapon* w = weapon_at(inventory, index);
    if (!w) return false;
    // Copied out because w points into the bag. Erasing before the old weapon is put back keeps a
    // full bag within its limit.
    MainWeapon next = *w;
    inventory.erase(inventory.begin() + std::ptrdiff_t(index));
    if (equipped_main) inventory.emplace_back(std::move(*equipped_main));
    equipped_main = std::move(next);
    // Works on the equipped weapon, so it has to follow the assignment above.
    _ensure_sockets();
    _recalculate_stats();
    _refresh_hud();
    return true;
}

bool Player::unequip_main() {
    if (!equipped_main || bag_full(inventory)) return false;
    // Goes to the front, unlike other additions, so each entry already in the bag moves up by one
    // and indexes taken earlier are stale.
    inventory.insert(inventory.begin(), InventoryEntry{std::move(*equipped_main)});
    // Moving the weapon out leaves the optional still engaged; without the reset an emptied weapon
    // would count as equipped.
    equipped_main.reset();
    _recalculate_stats();
    _refresh_hud();
    return true;
}

int64_t Player::sell_main_weapon(int64_t index) {
    const MainWeapon* w = weapon_at(inventory, index);
    if (!w) return 0;
    int64_t value = _main_sell_value(*w);
    inventory.erase(inventory.begin() + std::ptrdiff_t(index));
    gold += value;
    _refresh_hud();
    return value;
}

bool Player::buy_main_weapon(std::string_view kind) {
    const int64_t* listed = MAIN_WEAPON_PRICES.find(kind);
    // A kind missing from the price list costs 100.
    int64_t price = listed ? *listed : 100;
    if (gold < price || bag_full(inventory)) return false;
    gold -= price;
    // The player's own roll_main_weapon is used when it is set, otherwise the free function of the
    // same name.
    inventory.emplace_back(roll_main_weapon ? roll_main_weapon(kind) : game::roll_main_weapon(kind));
    _refresh_hud();
    return true;
}

bool Player::add_gem(const Gem& gem) {
    // Gems have a bag of their own with the same limit, so a full gear bag does not keep them out.
    if (gem.base_id.empty() || int64_t(rune_inventory.size()) >= INVENTORY_SIZE) return false;
    rune_inventory.push_back(gem);
    _refresh_hud();
    if (HudPort* h = hud()) h->show_pickup_toast(format_text("获得宝石：%s", gem_name(gem)), GEM_COLOR);
    return true;
}

bool Player::is_dark_main() const {
    return equipped_main && equipped_main->dark;
}

// Brings a dark weapon's sockets up to SOCKET_SLOTS. It only ever adds empty ones, so gems already
// set stay where they are and repeated calls do no harm.
void Player::_ensure_sockets() {
    if (!is_dark_main()) return;
    if (int64_t(equipped_main->sockets.size()) < SOCKET_SLOTS)
        equipped_main->sockets.resize(size_t(SOCKET_SLOTS));
}

// Moves a gem from the gem bag into an empty socket of the equipped dark weapon. All checks come
// before the first change to the gem bag, so a refusal costs no gem.
bool Player::socket_gem(int64_t gem_index, int64_t socket_index) {
    if (!is_dark_main()) return false;
    if (gem_index < 0 || gem_index >= int64_t(rune_inventory.size())) return false;
    if (rune_inventory[size_t(gem_index)].kind != equipped_main->kind) return false;
    // Must precede the range check below, which relies on the number of sockets.
    _ensure_sockets();
    auto& sockets = equipped_main->sockets;
    // A filled socket is refused rather than overwritten; its gem has to come out through
    // unsocket_gem first.
    if (socket_index < 0 || socket_index >= int64_t(sockets.size()) || sockets[size_t(socket_index)])
        return false;
    Gem gem = rune_inventory[size_t(gem_index)];
    sockets[size_t(socket_index)] = gem;
    rune_inventory.erase(rune_inventory.begin() + std::ptrdiff_t(gem_index));
    _recalculate_stats();
    _refresh_hud();
    if (HudPort* h = hud()) h->show_pickup_toast(format_text("已镶嵌：%s", gem_name(gem)), GEM_COLOR);
    return true;
}

bool Player::unsocket_gem(int64_t socket_index) {
    if (!is_dark_main()) return false;
    _ensure_sockets();
    auto& sockets = equipped_main->sockets;
    if (socket_index < 0 || socket_index >= int64_t(sockets.size()) || !sockets[size_t(socket_index)])
        return false;
    // Tested before the socket is touched, so a full gem bag leaves the gem set.
    if (int64_t(rune_inventory.size()) >= INVENTORY_SIZE) return false;
    Gem gem = *sockets[size_t(socket_index)];
    rune_inventory.push_back(gem);
    sockets[size_t(socket_index)].reset();
    _recalculate_stats();
    _refresh_hud();
    if (HudPort* h = hud()) h->show_pickup_toast(format_text("已取下：%s", gem_name(gem)), GEM_COLOR);
    return true;
}

}  // namespace eh::game
