// Experience and levels, boosts and talents, gold and wood, health.

#include <algorithm>

#include "engine/log.h"
#include "game/records/player_status.h"

namespace eh::game {

// Each pass takes the current level's threshold off xp and carries the rest over, so one gain can
// bring several levels. From level 1 with 0 xp, a gain of 100 pays 5, then 85, and stops at level
// 3 with 10 xp left of the 115 needed; gained is 2.
void PlayerStatus::gain_exp(int64_t amount) {
    if (amount == 0) return;
    _f.xp += amount;
    int64_t gained = 0;
    while (_f.xp >= exp_to_next_level(_f.level)) {
        _f.xp -= exp_to_next_level(_f.level);
        ++_f.level;
        ++gained;
    }
    _changed();
    if (gained > 0) {
        _f.talent_points += gained * TALENT_POINTS_PER_LEVEL;
        log_line("升级！等级 %lld，天赋点 %lld", static_cast<long long>(_f.level),
                 static_cast<long long>(_f.talent_points));
        if (StatusNotices* n = _sink()) n->show_level_up_choice(gained);
    }
}

void PlayerStatus::add_gold(int64_t amount) {
    if (amount == 0) return;
    _f.gold += amount;
    _changed();
}

void PlayerStatus::add_wood(int64_t amount) {
    if (amount == 0) return;
    _f.wood += amount;
    _changed();
}

// A negative cost is refused because subtracting it would add wood. A cost of 0 succeeds without
// reporting a change.
bool PlayerStatus::spend_wood(int64_t cost) {
    if (cost < 0 || _f.wood < cost) return false;
    if (cost > 0) {
        _f.wood -= cost;
        _changed();
    }
    return true;
}

void PlayerStatus::heal(int64_t amount) {
    int64_t healed = std::min(_f.health + amount, _f.max_health);
    if (healed == _f.health) return;
    _f.health = healed;
    _changed();
}

// Health has no floor at 0: 8 damage on 5 health leaves -3 and returns true. With keep_alive the
// same hit leaves 1 and returns false.
bool PlayerStatus::take_damage(int64_t amount, bool keep_alive) {
    int64_t left = _f.health - amount;
    if (keep_alive) left = std::max<int64_t>(left, 1);
    if (left != _f.health) {
        _f.health = left;
        _changed();
    }
    return _f.health <= 0;
}

void PlayerStatus::respawn() {
    if (_f.health == _f.max_health) return;
    _f.health = _f.max_health;
    _changed();
}

// Nothing checks for duplicates, so taking the same boost twice keeps two entries.
void PlayerStatus::apply_buff(const Buff& buff) {
    _f.owned_buffs.push_back(buff);
    _changed();
    _recalculate_stats();
}

int64_t PlayerStatus::talent_level(std::string_view id) const {
    for (const auto& [talent_id, lv] : _f.talent_levels)
        if (talent_id == id) return lv;
    return 0;
}

// Every refusal comes before the first write, so a failed call costs no point. "spd" stops at
// level 5: from 4 it rises to 5, and the next try returns false.
bool PlayerStatus::spend_talent_point(std::string_view id) {
    std::optional<Talent> talent = find_talent(id);
    if (_f.talent_points <= 0 || !talent) return false;
    auto it = std::find_if(_f.talent_levels.begin(), _f.talent_levels.end(),
                           [&](const auto& entry) { return entry.first == id; });
    int64_t current = it == _f.talent_levels.end() ? 0 : it->second;
    if (current >= talent->max_level) return false;
    --_f.talent_points;
    // A talent has no entry until its first point, which is why talent_level reads a missing id as
    // 0.
    if (it == _f.talent_levels.end())
        _f.talent_levels.emplace_back(std::string(id), 1);
    else
        it->second = current + 1;
    _changed();
    _recalculate_stats();
    return true;
}

}  // namespace eh::game
