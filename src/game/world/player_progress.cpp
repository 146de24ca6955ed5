#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"
#include "game/world/camp.h"
#include "game/world/hud_port.h"
#include "game/world/player.h"

namespace eh::game {

void Player::gain_exp(int64_t amount) {
    xp += amount;
    int64_t gained = 0;
    while (xp >= exp_to_next_level(level)) {
        xp -= exp_to_next_level(level);
        ++level;
        ++gained;
    }
    if (gained > 0) {
        talent_points += gained * TALENT_POINTS_PER_LEVEL;
        log_line("升级！等级 %lld，天赋点 %lld", static_cast<long long>(level),
                 static_cast<long long>(talent_points));
        // One offer however many levels this gain brought.
        if (HudPort* h = hud()) h->show_level_up_choice(gained);
    }
    _refresh_hud();
}

void Player::add_gold(int64_t amount) {
    gold += amount;
    _refresh_hud();
}

// Spenders check the balance themselves before passing a negative amount.
void Player::add_wood(int64_t amount) {
    wood += amount;
    _refresh_hud();
}

void Player::heal(int64_t amount) {
    health = std::min(health + amount, max_health);
    _refresh_hud();
}

void Player::take_damage(int64_t amount) {
    health -= amount;
    if (god_mode) health = std::max<int64_t>(health, 1);
    _hurt_flash = HURT_FLASH_TIME;
    _refresh_hud();
    // A hit while already down dies again; the HUD shows its death panel only once.
    if (health <= 0) _die();
}

// Hits arrive as reals; the character's health is whole, so the fraction is dropped
// (truncation toward zero).
void Player::take_damage(double amount, Vec2) {
    take_damage(static_cast<int64_t>(amount));
}

void Player::_die() {
    log_line("玩家死亡！");
    if (HudPort* h = hud(); h && h->show_death_options()) return;
    // Nobody to ask: revive on the spot.
    respawn();
}

void Player::respawn() {
    health = max_health;
    _refresh_hud();
}

void Player::apply_buff(const Buff& buff) {
    owned_buffs.push_back(buff);
    _recalculate_stats();
    _refresh_hud();
}

int64_t Player::talent_level(std::string_view id) const {
    for (const auto& [talent_id, lv] : talent_levels)
        if (talent_id == id) return lv;
    return 0;
}

bool Player::spend_talent_point(std::string_view id) {
    std::optional<Talent> talent = find_talent(id);
    if (talent_points <= 0 || !talent) return false;
    auto it = std::find_if(talent_levels.begin(), talent_levels.end(),
                           [&](const auto& entry) { return entry.first == id; });
    int64_t current = it == talent_levels.end() ? 0 : it->second;
    if (current >= talent->max_level) return false;
    --talent_points;
    if (it == talent_levels.end())
        talent_levels.emplace_back(std::string(id), 1);
    else
        it->second = current + 1;
    _recalculate_stats();
    _refresh_hud();
    return true;
}

bool Player::repair_camp() {
    if (wood <= 0) return false;
    Camp* camp = world() ? world()->first<Camp>("camp") : nullptr;
    if (!camp) return false;
    wood -= 1;
    camp->repair(CAMP_REPAIR_PER_WOOD);
    _refresh_hud();
    return true;
}

}  // namespace eh::game
