#pragma once
// The character's lasting record: progression, gold and wood, both bags, the worn gear and the
// weapon, and the statistics they make. Plain values with no world behind them, so it can be
// copied and tested bare. Every change goes through an operation and moves the change count,
// which is how the status display knows when to follow.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/records/status_notices.h"
#include "game/rules/game_data.h"

namespace eh::game {

class PlayerStatus {
public:
    struct Fields {
        // ---- statistics: the bases, and the current values that the recalculation makes of them
        int64_t base_attack_damage = 1;
        int64_t base_max_health = 10;
        double base_move_speed = 300.0;
        double base_attack_cooldown = 0.4;
        double base_attack_range = 70.0;
        double base_pickup_range = 80.0;
        int64_t attack_damage = 1;
        int64_t max_health = 10;
        int64_t health = 10;  // may fall to 0 or below, and stays there until the revival
        double move_speed = 300.0;
        double attack_cooldown = 0.4;
        double attack_range = 70.0;
        double pickup_range = 80.0;

        // ---- progression and belongings
        int64_t xp = 0;
        int64_t level = 1;
        int64_t talent_points = 0;
        std::vector<Buff> owned_buffs;
        std::vector<std::pair<std::string, int64_t>> talent_levels;  // in the order first bought
        std::vector<InventoryEntry> inventory;
        std::vector<std::pair<std::string, EquipmentItem>> equipped;  // in the order slots were first filled
        int64_t gold = 0;
        int64_t wood = 0;
        std::string auto_sell_rarity{AUTO_SELL_DEFAULT};
        std::optional<MainWeapon> equipped_main = starting_club();
        std::vector<Gem> rune_inventory;
        bool operator==(const Fields&) const = default;
    };

    PlayerStatus() = default;
    // A copy is a record of its own: it keeps the values and the count, never the owner's sink,
    // which need not outlive the copy.
    PlayerStatus(const PlayerStatus& other);
    PlayerStatus& operator=(const PlayerStatus& other);

    // Null silences the notices; the values change all the same.
    void set_notices(StatusNotices* sink) { _notices = sink; }
    // Moves with every change of any value; unchanged by refusals and by operations that change nothing.
    uint64_t revision() const { return _revision; }
    const Fields& fields() const { return _f; }
    // The one door for setting a scene up by hand (the runner's grants, tests). Counted as a change.
    template <class Fn>
    void edit(Fn&& fn) {
        fn(_f);
        ++_revision;
    }

    // ---- reading
    int64_t base_attack_damage() const { return _f.base_attack_damage; }
    int64_t base_max_health() const { return _f.base_max_health; }
    double base_move_speed() const { return _f.base_move_speed; }
    double base_attack_cooldown() const { return _f.base_attack_cooldown; }
    double base_attack_range() const { return _f.base_attack_range; }
    double base_pickup_range() const { return _f.base_pickup_range; }
    int64_t attack_damage() const { return _f.attack_damage; }
    int64_t max_health() const { return _f.max_health; }
    int64_t health() const { return _f.health; }
    double move_speed() const { return _f.move_speed; }
    double attack_cooldown() const { return _f.attack_cooldown; }
    double attack_range() const { return _f.attack_range; }
    double pickup_range() const { return _f.pickup_range; }
    int64_t xp() const { return _f.xp; }
    int64_t level() const { return _f.level; }
    int64_t talent_points() const { return _f.talent_points; }
    const std::vector<Buff>& owned_buffs() const { return _f.owned_buffs; }
    const std::vector<std::pair<std::string, int64_t>>& talent_levels() const { return _f.talent_levels; }
    const std::vector<InventoryEntry>& inventory() const { return _f.inventory; }
    // No room for another entry in the item bag.
    bool is_bag_full() const;
    // No room for another gem in the gem bag.
    bool is_gem_bag_full() const;
    const std::vector<std::pair<std::string, EquipmentItem>>& equipped() const { return _f.equipped; }
    int64_t gold() const { return _f.gold; }
    int64_t wood() const { return _f.wood; }
    const std::string& auto_sell_rarity() const { return _f.auto_sell_rarity; }
    const std::optional<MainWeapon>& equipped_main() const { return _f.equipped_main; }
    const std::vector<Gem>& rune_inventory() const { return _f.rune_inventory; }

    // ---- experience, resources, health
    void gain_exp(int64_t amount);
    // Income; a negative amount is taken as it is (spenders go through spend_wood).
    void add_gold(int64_t amount);
    void add_wood(int64_t amount);
    // False, and nothing taken, when the wood held is below the cost (or the cost is negative).
    bool spend_wood(int64_t cost);
    void heal(int64_t amount);
    // Health falls by the amount, never below 1 with `keep_alive` (the runner's god mode). True when
    // the character is down (0 or below) after the hit.
    bool take_damage(int64_t amount, bool keep_alive = false);
    void respawn();
    void apply_buff(const Buff& buff);
    bool spend_talent_point(std::string_view id);
    int64_t talent_level(std::string_view id) const;

    // ---- bags and gear. Refusals change nothing and answer false or 0 gold.
    // Keeps the piece, or sells it at once when auto-sell takes its rarity; false while the bag is full.
    bool add_to_inventory(const EquipmentItem& item);
    void set_auto_sell_rarity(std::string_view threshold);
    // Sells every armour piece in the bag at or below the threshold; weapons and worn armour stay.
    int64_t auto_sell_inventory();
    // Wears the bag's piece; the one it replaces goes to the end of the bag.
    bool equip_item(int64_t index);
    bool unequip_item(std::string_view slot);
    int64_t sell_item(int64_t index);
    bool add_main_weapon(const MainWeapon& weapon);
    // Takes the bag's weapon in hand; the one held goes to the end of the bag.
    bool equip_main_from_inventory(int64_t index);
    // Puts the weapon in hand at the front of the bag; a full bag refuses, with a notice.
    bool unequip_main();
    int64_t sell_main_weapon(int64_t index);
    // Pays for a freshly rolled weapon of the kind, which goes to the bag.
    bool buy_main_weapon(std::string_view kind);
    // Makes the weapon a purchase brings; tests put a fixed weapon in its place. Empty: the real roll.
    void set_roll_main_weapon(std::function<MainWeapon(std::string_view kind)> roll) {
        _roll_main_weapon = std::move(roll);
    }
    bool add_gem(const Gem& gem);
    // Sets the bag's gem into the socket of the dark weapon in hand. A gem already there goes to
    // the end of the gem bag after the new one has left it, so a swap needs no free room.
    bool socket_gem(int64_t gem_index, int64_t socket_index);
    // Takes the socket's gem to the end of the gem bag; a full gem bag refuses, with a notice.
    bool unsocket_gem(int64_t socket_index);
    // Throws the gem away for good.
    bool discard_gem(int64_t gem_index);
    // The gem in the socket of the dark weapon in hand, or null for a free socket.
    const Gem* socketed(int64_t socket_index) const;
    // True when the gem could go into the socket but the weapon would do nothing more with it than
    // with the socket free: a second explosion, a faster attack past the interval's floor.
    bool socket_adds_nothing(int64_t gem_index, int64_t socket_index) const;
    // Gives a dark weapon in hand its full set of sockets, free ones empty.
    void _ensure_sockets();
    bool is_dark_main() const;
    // The piece worn in the slot, or null.
    const EquipmentItem* equipped_in(std::string_view slot) const;

    // Recomputes the six statistics from the bases and every modifier held; health moves with the
    // ceiling.
    void _recalculate_stats();

private:
    // The bag's gem when it fits the dark weapon in hand and the socket index is one of its sockets.
    const Gem* _socketable(int64_t gem_index, int64_t socket_index) const;
    void _changed() { ++_revision; }
    StatusNotices* _sink() const { return _notices; }

    Fields _f;
    uint64_t _revision = 0;
    std::function<MainWeapon(std::string_view kind)> _roll_main_weapon;
    StatusNotices* _notices = nullptr;
};

}  // namespace eh::game
