#pragma once
// Records built by hand for the bags: armour pieces, weapons and gems, and a HUD double that keeps
// the notices the player sends.

#include <string>
#include <vector>

#include "game/game_data.h"
#include "playfield_fixture.h"

namespace eh::game::testing {

// A piece as the roll would name and colour it, with the affixes given.
inline EquipmentItem piece(const std::string& slot, const std::string& rarity,
                           std::vector<Affix> affixes = {}) {
    EquipmentItem item;
    item.slot = slot;
    item.rarity = rarity;
    std::optional<Rarity> r = find_rarity(rarity);
    std::optional<EquipSlot> s = find_slot(slot);
    item.name = (r ? r->name : rarity) + (s ? s->name : slot);
    item.color = r ? r->color : colors::WHITE;
    item.affixes = std::move(affixes);
    return item;
}

inline Affix atk(double v) {
    return {"attack_damage", "add", "攻击力", v};
}
inline Affix hp(double v) {
    return {"max_health", "add", "生命值", v};
}
inline Affix aspd(double v) {
    return {"attack_cooldown", "mul", "攻击速度", v};
}

inline MainWeapon weapon(const std::string& kind, std::vector<std::string> bases = {}, bool dark = false) {
    MainWeapon w;
    w.kind = kind;
    w.name =
        dark ? "暗金" + std::string(MAIN_WEAPON_KIND_NAMES[kind]) : std::string(MAIN_WEAPON_KIND_NAMES[kind]);
    w.bases = std::move(bases);
    w.dark = dark;
    if (dark) w.color = DARK_WEAPON_COLOR;
    return w;
}

inline Gem gem(const std::string& kind, const std::string& base_id, const std::string& name = "宝石") {
    return {kind, base_id, name, GEM_COLOR};
}

struct Toast {
    std::string text;
    std::optional<Color> color;
};
struct ItemNotice {
    std::string name;
    bool recycled;
};

class NoticeHud : public RecordingHud {
public:
    void show_pickup_toast(const std::string& text, std::optional<Color> color) override {
        toasts.push_back({text, color});
    }
    void show_item_pickup(const EquipmentItem& item, bool recycled) override {
        items.push_back({item.name, recycled});
    }
    std::vector<Toast> toasts;
    std::vector<ItemNotice> items;
};

class InventoryTest : public PlayfieldTest {
protected:
    Player* start_bags() {
        notices = start_with<NoticeHud>(QUIET);
        return player();
    }
    // Fills the bag with normal helmets up to `n` entries.
    void fill_bag(size_t n) {
        while (player()->inventory.size() < n)
            player()->inventory.emplace_back(piece("helmet", "normal", {hp(5)}));
    }

    NoticeHud* notices = nullptr;
};

}  // namespace eh::game::testing
