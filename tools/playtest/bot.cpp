#include "bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui.h"
#include "engine/ui_testing.h"
#include "engine/ui_widgets.h"
#include "game/hud/build_panel.h"
#include "game/hud/camp_panel.h"
#include "game/hud/confirm_dialog.h"
#include "game/hud/death_panel.h"
#include "game/hud/decorate_panel.h"
#include "game/hud/game_over_panel.h"
#include "game/hud/hud.h"
#include "game/hud/inventory_panel.h"
#include "game/hud/item_detail_dialog.h"
#include "game/hud/level_up_panel.h"
#include "game/hud/merchant_panel.h"
#include "game/hud/panel_kit.h"
#include "game/hud/portal_panel.h"
#include "game/hud/return_confirm_panel.h"
#include "game/hud/skill_link_panel.h"
#include "game/hud/talent_panel.h"
#include "game/hud/tower_list_panel.h"
#include "game/hud/tower_panel.h"
#include "game/hud/victory_panel.h"
#include "game/playfield/main.h"
#include "game/world/camp.h"
#include "game/world/enemy.h"
#include "game/world/loot.h"
#include "game/world/main_weapon_drop.h"
#include "game/world/player.h"
#include "game/world/portal.h"
#include "game/world/resource_pickup.h"
#include "game/world/tower.h"
#include "game/world/tree.h"

namespace eh::playtest {

using namespace eh::game;

namespace {

constexpr const char* MOVES[] = {"move_left", "move_right", "move_up", "move_down"};
// Close enough to strike without dancing on the spot.
constexpr float ARRIVE_DISTANCE = 36.0f;
// Enemies this close to the camp are hurting it: deal with them first.
constexpr float CAMP_THREAT_DISTANCE = 260.0f;
// No enemy this close: time for other work than fighting.
constexpr float QUIET_RADIUS = 380.0f;

// A straight walk passing closer than this to the camp's centre would run into its wall.
constexpr float CAMP_BLOCK = Camp::BODY_RADIUS + Player::BODY_RADIUS + 4.0f;
// The way around follows this circle, far enough out that eight walking directions clear the wall.
constexpr float CAMP_RING = CAMP_BLOCK + 34.0f;
// How far ahead along the circle the walk aims, so that it keeps turning instead of drifting out.
constexpr float RING_LOOK_AHEAD = 0.4f;
// The walk stays this far inside the map: at the edge the clamp would hold it still.
constexpr float MAP_MARGIN = 40.0f;

// Without getting closer for this many frames the goal is given up for a while.
constexpr uint64_t STALL_TICKS = 150;
constexpr float PROGRESS = 12.0f;
// Pressing keys without moving this far for this long means something holds the character.
constexpr uint64_t STILL_TICKS = 60;
constexpr float STILL_RADIUS = 6.0f;
constexpr uint64_t SHUN_TICKS = 600;
constexpr uint64_t STEP_AWAY_TICKS = 40;

template <class T, class Pred>
const Node2D* nearest(const std::vector<Node*>& nodes, Vec2 from, Pred&& usable) {
    const Node2D* best = nullptr;
    float best_d = std::numeric_limits<float>::max();
    for (Node* n : nodes) {
        auto* t = dynamic_cast<T*>(n);
        if (!t || n->is_queued_for_deletion() || !usable(*t)) continue;
        float d = t->global_position().distance_squared_to(from);
        if (d < best_d) {
            best_d = d;
            best = t;
        }
    }
    return best;
}

float distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.length_squared();
    float t = len2 > 0 ? std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
    return p.distance_to(a + ab * t);
}

Vec2 inside_margins(Vec2 p) {
    return {std::clamp(p.x, MAP_MARGIN, MAP_SIZE.x - MAP_MARGIN),
            std::clamp(p.y, MAP_MARGIN, MAP_SIZE.y - MAP_MARGIN)};
}

// The open panel's button that does `text`, clicked at its centre as a person would.
bool press(World& world, Control* panel, const char* text) {
    Control* button = find_control_by_text(panel, text);
    if (button) click_control(world, button);
    return button != nullptr;
}

// Whether a point has somewhere to go: a talent below its top level.
bool talent_open(const PlayerStatus& s) {
    for (const Talent& t : TALENTS())
        if (s.talent_level(t.id) < t.max_level) return true;
    return false;
}

void spend_talent_point(World& world, Control* panel) {
    // Strength first, then speed of attack, then whatever is left; close the panel when no point
    // is left to spend.
    std::vector<std::string> order{"atk", "aspd"};
    for (const Talent& t : TALENTS()) order.push_back(t.id);
    for (const std::string& id : order) {
        Node* row = nullptr;
        for (Button* b : find_buttons(panel))
            if (b->parent() && b->parent()->name() == TalentPanel::ROW_PREFIX + id) row = b->parent();
        Button* plus = row ? row->find_child_of_type<Button>() : nullptr;
        if (plus && !plus->disabled()) {
            click_control(world, plus);
            return;
        }
    }
    press(world, panel, CLOSE_TEXT);
}

void choose_boost(World& world, Control* panel) {
    // Like a player out to clear waves: harder hits first, then faster ones.
    std::vector<Button*> choices;
    for (Button* b : find_buttons(panel))
        if (b->is_visible_in_tree() && !b->disabled()) choices.push_back(b);
    Button* pick = choices.empty() ? nullptr : choices.front();
    for (const char* id : {"atk", "aspd"}) {
        std::string wanted;
        for (const Buff& buff : BUFFS())
            if (buff.id == id) wanted = buff.name;
        auto it = std::find_if(choices.begin(), choices.end(), [&](Button* b) {
            return b->text().find(wanted) != std::string::npos ||
                   (find_control_by_text(b, wanted) != nullptr);
        });
        if (it != choices.end()) {
            pick = *it;
            break;
        }
    }
    if (pick) click_control(world, pick);
}

// How much a piece helps a fighter: harder and faster hits first, then health and reach.
double piece_worth(const EquipmentItem& item) {
    double worth = 0;
    for (const Affix& a : item.affixes) {
        if (a.stat == STAT_ATTACK_DAMAGE) worth += a.value * 4;
        if (a.stat == STAT_MAX_HEALTH) worth += a.value;
        if (a.stat == STAT_ATTACK_RANGE) worth += a.value * 0.3;
        if (a.stat == STAT_MOVE_SPEED) worth += a.value * 100;
        if (a.stat == STAT_ATTACK_COOLDOWN) worth -= a.value * 150;
    }
    return worth;
}

// How much a weapon helps: a bow's reach first, then its effects and affixes.
double weapon_worth(const MainWeapon& w) {
    double worth = w.kind == "bow" ? 100 : 0;
    worth += 12 * double(w.bases.size());
    for (const Affix& a : w.affixes) {
        EquipmentItem as_piece;
        as_piece.affixes = {a};
        worth += piece_worth(as_piece);
    }
    return worth;
}

double held_weapon_worth(const PlayerStatus& s) {
    return s.equipped_main() ? weapon_worth(*s.equipped_main()) : -1;
}

// Room kept in the bag for weapons: bought ones, and those the other world's bosses leave.
constexpr int64_t BAG_ROOM_FOR_WEAPONS = INVENTORY_SIZE - 5;

// What to do with the bag's armour next: put on a better piece, or sell the least one when the
// bag runs short of room. Index -1 when nothing. Weapons are the weapon panel's.
struct BagAction {
    int64_t index = -1;
    const char* verb = "";  // the dialog's button, by its text's start
};

BagAction bag_action(const PlayerStatus& s) {
    for (size_t i = 0; i < s.inventory().size(); ++i) {
        if (const auto* item = std::get_if<EquipmentItem>(&s.inventory()[i])) {
            if (item->slot.empty()) continue;
            const EquipmentItem* worn = s.equipped_in(item->slot);
            if (!worn || piece_worth(*item) > piece_worth(*worn))
                return {int64_t(i), InventoryPanel::EQUIP_TEXT};
        }
    }
    // A bag filling up with armour not worth wearing keeps room for the weapons bosses leave:
    // the least of it is sold.
    if (int64_t(s.inventory().size()) < BAG_ROOM_FOR_WEAPONS) return {};
    int64_t worst = -1;
    double worst_worth = 0;
    for (size_t i = 0; i < s.inventory().size(); ++i)
        if (const auto* item = std::get_if<EquipmentItem>(&s.inventory()[i])) {
            double worth = piece_worth(*item);
            if (worst < 0 || worth < worst_worth) {
                worst = int64_t(i);
                worst_worth = worth;
            }
        }
    return worst < 0 ? BagAction{} : BagAction{worst, ItemDetailDialog::SELL_TEXT};
}

// The open control's button whose text starts with `prefix`, clicked at its centre.
bool press_prefix(World& world, Control* root, std::string_view prefix) {
    for (Button* b : find_buttons(root))
        if (b->is_visible_in_tree() && !b->disabled() && b->text().rfind(prefix, 0) == 0) {
            click_control(world, b);
            return true;
        }
    return false;
}

// Wears a better piece the way a person does: the bag's button, the entry's cell, then the
// dialog's equip button; the least piece is sold the same way when room runs short.
void answer_bag(World& world, Hud& hud, Control* panel) {
    auto* player = world.first<Player>("player");
    BagAction action = player ? bag_action(player->status()) : BagAction{};
    int64_t pick = action.index;
    if (Control* dialog = hud.modal_layer()->dialog_view()) {
        if (pick < 0 || !press_prefix(world, dialog, action.verb))
            press(world, dialog, ItemDetailDialog::CANCEL_TEXT);
        return;
    }
    Control* cell = pick >= 0
                        ? find_control_by_name(panel, InventoryPanel::BAG_CELL_PREFIX + std::to_string(pick))
                        : nullptr;
    if (cell)
        click_control(world, cell);
    else
        press(world, panel, CLOSE_TEXT);
}

// With a better piece in the bag, opens the bag through its button.
bool open_bag(World& world) {
    auto* hud = world.first<Hud>("hud");
    auto* player = world.first<Player>("player");
    if (!hud || !player || world.paused() || bag_action(player->status()).index < 0) return false;
    Button* bag = hud->widgets().inventory;
    if (!bag->is_visible_in_tree()) return false;
    click_control(world, bag);
    return true;
}

// ---- the main weapon panel

// What to do there next: equip a better weapon of the bag, sell one no better than the one in
// hand (both through the detail dialog), or set a gem that helps into a free socket of the dark
// weapon in hand.
struct WeaponAction {
    int64_t weapon = -1;    // bag index
    const char* verb = "";  // the dialog's button, by its text's start
    int64_t gem = -1;       // gem-bag index
    int64_t socket = -1;
    int64_t discard = -1;  // gem-bag index of a gem to throw away
};

// A gem bag this full gets a gem thrown away, so later finds still have room.
constexpr size_t GEM_BAG_TIDY = 25;

// The gem least worth keeping: the first that does not fit the weapon in hand, else the oldest.
int64_t gem_to_discard(const PlayerStatus& s) {
    if (s.rune_inventory().size() < GEM_BAG_TIDY) return -1;
    const std::string kind = s.equipped_main() ? s.equipped_main()->kind : "";
    for (size_t j = 0; j < s.rune_inventory().size(); ++j)
        if (s.rune_inventory()[j].kind != kind) return int64_t(j);
    return 0;
}

WeaponAction weapon_action(const PlayerStatus& s) {
    for (size_t i = 0; i < s.inventory().size(); ++i)
        if (const auto* weapon = std::get_if<MainWeapon>(&s.inventory()[i]))
            return {int64_t(i), weapon_worth(*weapon) > held_weapon_worth(s) ? InventoryPanel::EQUIP_TEXT
                                                                             : ItemDetailDialog::SELL_TEXT};
    int64_t free = -1;
    for (int64_t k = 0; s.is_dark_main() && k < SOCKET_SLOTS && free < 0; ++k)
        if (!s.socketed(k)) free = k;
    for (size_t j = 0; free >= 0 && j < s.rune_inventory().size(); ++j)
        if (s.rune_inventory()[j].kind == s.equipped_main()->kind && !s.socket_adds_nothing(int64_t(j), free))
            return {-1, "", int64_t(j), free};
    return {.discard = gem_to_discard(s)};
}

bool has_work(const WeaponAction& a) {
    return a.weapon >= 0 || a.gem >= 0 || a.discard >= 0;
}

// Clicks the panel's button when it shows inside the panel's list, else wheels the list toward it
// (the click waits for the next frame, as a person's eye would).
void click_in_list(World& world, Control* panel, Control* button) {
    auto* area = dynamic_cast<ScrollArea*>(find_control_by_name(panel, "SkillLinkScroll"));
    if (!button || !area) return;
    area->layout();
    Rect view = area->global_rect();
    Vec2 at = button->global_rect().center();
    if (view.contains(at)) {
        click_control(world, button);
        return;
    }
    world.push_input(WheelEvent{view.center(), at.y > view.center().y ? -1.0f : 1.0f});
}

void answer_weapons(World& world, Hud& hud, Control* panel) {
    auto* player = world.first<Player>("player");
    WeaponAction action = player ? weapon_action(player->status()) : WeaponAction{};
    if (Control* dialog = hud.modal_layer()->dialog_view()) {
        if (dialog->name() == ConfirmDialog::NAME)
            press(world, dialog,
                  action.discard >= 0 ? ConfirmDialog::CONFIRM_TEXT : ConfirmDialog::CANCEL_TEXT);
        else if (action.weapon < 0 || !press_prefix(world, dialog, action.verb))
            press(world, dialog, ItemDetailDialog::CANCEL_TEXT);
        return;
    }
    if (action.weapon >= 0) {
        click_in_list(
            world, panel,
            find_control_by_name(panel, SkillLinkPanel::WEAPON_PREFIX + std::to_string(action.weapon)));
    } else if (action.gem >= 0) {
        // The socket is chosen first, then the gem goes into it.
        std::string target = hud.socket_selected() == action.socket
                                 ? SkillLinkPanel::GEM_PREFIX + std::to_string(action.gem)
                                 : SkillLinkPanel::SOCKET_PREFIX + std::to_string(action.socket);
        click_in_list(world, panel, find_control_by_name(panel, target));
    } else if (action.discard >= 0) {
        click_in_list(
            world, panel,
            find_control_by_name(panel, SkillLinkPanel::DISCARD_PREFIX + std::to_string(action.discard)));
    } else {
        press(world, panel, CLOSE_TEXT);
    }
}

// With a weapon in the bag or a gem for the dark weapon in hand, opens the weapon panel through
// its button.
bool open_weapons(World& world) {
    auto* hud = world.first<Hud>("hud");
    auto* player = world.first<Player>("player");
    if (!hud || !player || world.paused() || !has_work(weapon_action(player->status()))) return false;
    Button* weapons = hud->widgets().main_weapon;
    if (!weapons->is_visible_in_tree()) return false;
    click_control(world, weapons);
    return true;
}

// Answers the panel on screen, known by its name; true when one is open (the walk waits).
bool answer_panel(World& world) {
    auto* hud = world.first<Hud>("hud");
    Control* panel = hud ? hud->open_panel() : nullptr;
    if (!panel) return false;
    const std::string& name = panel->name();
    if (name == InventoryPanel::NAME)
        answer_bag(world, *hud, panel);
    else if (name == SkillLinkPanel::NAME)
        answer_weapons(world, *hud, panel);
    else if (name == DeathPanel::NAME)
        press(world, panel, DeathPanel::REVIVE_TEXT);
    else if (name == GameOverPanel::NAME)
        press(world, panel, RESTART_TEXT);
    else if (name == TalentPanel::NAME)
        spend_talent_point(world, panel);
    else if (name == LevelUpPanel::NAME)
        choose_boost(world, panel);
    else
        // A panel the bot has no plan for is closed, so the run goes on.
        press(world, panel, CLOSE_TEXT);
    return true;
}

// With talent points to spend, opens the talent panel through its button.
bool open_talents(World& world) {
    auto* hud = world.first<Hud>("hud");
    auto* player = world.first<Player>("player");
    if (!hud || !player || player->status().talent_points() <= 0 || !talent_open(player->status()) ||
        world.paused())
        return false;
    Button* talents = hud->widgets().talent;
    if (!talents->is_visible_in_tree()) return false;
    click_control(world, talents);
    return true;
}

// After the last level is won the waves wait for their switch; a player out to fight turns it on.
bool switch_waves_on(World& world) {
    auto* hud = world.first<Hud>("hud");
    if (!hud || world.paused()) return false;
    Control* off = find_control_by_text(hud, Hud::SPAWN_SWITCH_OFF_TEXT);
    if (!off) return false;
    click_control(world, off);
    return true;
}

// ---- camp work

// Where towers go, around the camp: in reach of what attacks it, clear of its wall and of the
// merchant beside it.
constexpr Vec2 TOWER_SPOTS[] = {{-170, -110}, {170, -110}, {-170, 150}, {170, 150},
                                {0, -190},    {0, 210},    {-260, 20},  {260, 20}};
// Well inside the reach of the camp's button, and near enough for a tower's place to be on screen.
constexpr float CAMP_WORK_DISTANCE = Hud::CAMP_BUTTON_RANGE - 20.0f;
constexpr uint64_t FORGET_FAILED_SPOTS_TICKS = 3600;

bool click_named(World& world, Node* root, std::string_view name) {
    auto* b = dynamic_cast<Button*>(find_control_by_name(root, name));
    if (!b || !b->is_visible_in_tree() || b->disabled()) return false;
    click_control(world, b);
    return true;
}

// A press and release on the map at a screen point, with the pointer moved there first.
void click_map(World& world, Vec2 at) {
    world.push_input(MouseMotionEvent{at, at - world.input().mouse_position(), false});
    world.push_input(MouseButtonEvent{MouseButton::Left, true, at});
    world.push_input(MouseButtonEvent{MouseButton::Left, false, at});
}

std::vector<Tower*> towers_of(World& world) {
    std::vector<Tower*> out;
    for (Node* n : world.group("towers"))
        if (auto* t = dynamic_cast<Tower*>(n)) out.push_back(t);
    return out;
}

// The tower worth upgrading now: the lowest level the wood pays for, -1 when none.
int tower_to_upgrade(World& world, int64_t wood, int64_t at_level) {
    std::vector<Tower*> towers = towers_of(world);
    for (size_t i = 0; i < towers.size(); ++i)
        if (towers[i]->level == at_level && wood >= tower_upgrade_cost(at_level)) return int(i);
    return -1;
}

// ---- the merchant

// What the bot buys, and what it costs by the merchant's table.
constexpr std::string_view BOUGHT_KIND = "bow";
constexpr int64_t BOW_PRICE = *MAIN_WEAPON_PRICES.find(BOUGHT_KIND);
// With this much gold a bow already in hand is worth trying to better, once in this while.
constexpr int64_t SPARE_GOLD = 600;
constexpr uint64_t BETTER_BOW_TICKS = 18000;
// Well inside the reach of the merchant's button.
constexpr float MERCHANT_WORK_DISTANCE = Hud::MERCHANT_BUTTON_RANGE - 30.0f;

// `may_better`: whether a bow in hand is worth trying to better now.
bool wants_bow(World& world, bool may_better) {
    auto* player = world.first<Player>("player");
    auto* main = world.first<Main>("main");
    if (!player || !main || main->is_in_other_world() || !world.first_in_group("merchant")) return false;
    const PlayerStatus& s = player->status();
    if (s.gold() < BOW_PRICE || int64_t(s.inventory().size()) >= BAG_ROOM_FOR_WEAPONS) return false;
    bool bow_in_hand = s.equipped_main() && s.equipped_main()->kind == BOUGHT_KIND;
    return !bow_in_hand || (may_better && s.gold() >= SPARE_GOLD);
}

// The merchant's panel: a bow while the gold and the wish last, else close.
// True when the merchant's panel was open; `bought` tells whether a bow was bought.
bool answer_merchant(World& world, bool may_better, bool& bought) {
    bought = false;
    auto* hud = world.first<Hud>("hud");
    Control* panel = hud ? hud->open_panel() : nullptr;
    if (!panel || panel->name() != MerchantPanel::NAME) return false;
    auto* player = world.first<Player>("player");
    size_t before = player ? player->status().inventory().size() : 0;
    if (!wants_bow(world, may_better) ||
        !click_named(world, panel, MerchantPanel::BUY_BUTTON_PREFIX + std::string(BOUGHT_KIND))) {
        press(world, panel, CLOSE_TEXT);
        return true;
    }
    bought = player && player->status().inventory().size() > before;
    return true;
}

// Beside the merchant with the wish: its button.
bool visit_merchant(World& world) {
    auto* hud = world.first<Hud>("hud");
    auto* player = world.first<Player>("player");
    auto* merchant = world.first<Node2D>("merchant");
    if (!hud || !player || !merchant || world.paused()) return false;
    if (player->global_position().distance_to(merchant->global_position()) > MERCHANT_WORK_DISTANCE)
        return false;
    Button* button = hud->widgets().merchant;
    if (!button->is_visible_in_tree()) return false;
    click_control(world, button);
    return true;
}

// ---- trips

// Well inside the reach of the portal's button.
constexpr float PORTAL_WORK_DISTANCE = Hud::PORTAL_BUTTON_RANGE - 40.0f;
// Time at home between trips, for the camp's work and the free waves.
constexpr uint64_t TRIP_REST_TICKS = 1800;
// Home sooner than this only to mend: below the share of health a trip starts with, the bot
// waits for heal orbs up to the long rest.
constexpr uint64_t TRIP_LONG_REST_TICKS = 7200;
constexpr double TRIP_START_HEALTH = 0.6;
constexpr double RETURN_HEALTH = 0.35;

size_t weapons_in(const PlayerStatus& s) {
    size_t n = 0;
    for (const InventoryEntry& e : s.inventory()) n += std::holds_alternative<MainWeapon>(e);
    return n;
}

double health_share(const PlayerStatus& s) {
    return s.max_health() > 0 ? double(s.health()) / double(s.max_health()) : 0.0;
}

// A weapon or gem lying on the ground that its bag has room for.
const Node2D* drop_to_collect(World& world, Vec2 from) {
    auto* player = world.first<Player>("player");
    if (!player) return nullptr;
    const PlayerStatus& s = player->status();
    return nearest<MainWeaponDrop>(world.group("loot"), from, [&](const MainWeaponDrop& d) {
        return d.is_gem() ? !s.is_gem_bag_full() : !s.is_bag_full();
    });
}

bool click_visible(World& world, Button* b) {
    if (!b || !b->is_visible_in_tree() || b->disabled()) return false;
    click_control(world, b);
    return true;
}

}  // namespace

Bot::Errand Bot::_errand(World& world) const {
    auto* player = world.first<Player>("player");
    auto* camp = world.first<Camp>("camp");
    auto* main = world.first<Main>("main");
    if (!player || !camp || !main || main->is_in_other_world()) return Errand::None;
    int64_t wood = player->status().wood();
    if (wood >= 1 && camp->health * 2 < camp->max_health) return Errand::Repair;
    size_t towers = world.group_count("towers");
    if (towers < size_t(TOWER_MAX_COUNT) && wood >= TOWER_COST && _failed_spots < int(std::size(TOWER_SPOTS)))
        return Errand::Build;
    if (tower_to_upgrade(world, wood, 1) >= 0) return Errand::UpgradeTower;
    if (camp->level < CAMP_MAX_LEVEL && wood >= camp_upgrade_cost(camp->level)) return Errand::UpgradeCamp;
    if (tower_to_upgrade(world, wood, 2) >= 0) return Errand::UpgradeTower;
    return Errand::None;
}

bool Bot::_answer_camp_panels(World& world, Errand errand) {
    auto* hud = world.first<Hud>("hud");
    Control* panel = hud ? hud->open_panel() : nullptr;
    if (!panel) return false;
    const std::string& name = panel->name();
    auto* player = world.first<Player>("player");
    auto* camp = world.first<Camp>("camp");
    int64_t wood = player ? player->status().wood() : 0;
    if (name == CampPanel::NAME) {
        bool hurt = camp && camp->health < camp->max_health;
        if (camp && wood > 0 && (camp->health * 2 < camp->max_health || (_topping_up && hurt))) {
            _topping_up = true;
            if (click_named(world, panel, CampPanel::REPAIR_BUTTON)) {
                ++_work.repairs;
                return true;
            }
        }
        _topping_up = false;
        if (errand == Errand::UpgradeCamp && click_named(world, panel, CampPanel::UPGRADE_BUTTON)) {
            ++_work.camp_upgrades;
            return true;
        }
        if (errand == Errand::UpgradeTower && click_named(world, panel, CampPanel::TOWER_LIST_BUTTON))
            return true;
        press(world, panel, CLOSE_TEXT);
        return true;
    }
    if (name == BuildPanel::NAME) {
        if (errand == Errand::Build && click_named(world, panel, BuildPanel::BUILD_TOWER_BUTTON)) return true;
        press(world, panel, CLOSE_TEXT);
        return true;
    }
    if (name == TowerListPanel::NAME) {
        int pick = -1;
        if (errand == Errand::UpgradeTower) {
            pick = tower_to_upgrade(world, wood, 1);
            if (pick < 0) pick = tower_to_upgrade(world, wood, 2);
        }
        if (pick >= 0 && click_named(world, panel, TowerListPanel::TOWER_LINE_PREFIX + std::to_string(pick)))
            return true;
        press(world, panel, CLOSE_TEXT);
        return true;
    }
    if (name == TowerPanel::NAME) {
        if (errand == Errand::UpgradeTower && click_named(world, panel, TowerPanel::UPGRADE_BUTTON)) {
            ++_work.tower_upgrades;
            return true;
        }
        click_named(world, panel, TowerPanel::BACK_BUTTON);
        return true;
    }
    return false;
}

bool Bot::_start_errand(World& world, Errand errand) {
    auto* hud = world.first<Hud>("hud");
    auto* player = world.first<Player>("player");
    auto* camp = world.first<Camp>("camp");
    if (!hud || !player || !camp || world.paused()) return false;
    if (player->global_position().distance_to(camp->global_position()) > CAMP_WORK_DISTANCE) return false;
    Button* button = errand == Errand::Build ? hud->widgets().build : hud->widgets().camp_button;
    if (!button->is_visible_in_tree()) return false;
    click_control(world, button);
    return true;
}

void Bot::_place_tower(World& world) {
    auto* main = world.first<Main>("main");
    auto* player = world.first<Player>("player");
    auto* camp = world.first<Camp>("camp");
    auto* hud = world.first<Hud>("hud");
    if (!main || !player || !camp || !hud) return;
    // Pinned on the last frame: confirm, and if the mode is still on next time, the place was refused.
    if (main->is_build_preview_pinned() && _spot >= 0) {
        if (Button* ok = main->build_confirm_button()) {
            int64_t before = int64_t(world.group_count("towers"));
            click_control(world, ok);
            if (int64_t(world.group_count("towers")) > before) {
                ++_work.towers_built;
                _failed_spots = 0;
                _spot = -1;
                return;
            }
        }
        _spot = -1;
        if (++_failed_spots >= int(std::size(TOWER_SPOTS))) {
            if (Button* no = main->build_cancel_button()) click_control(world, no);
        }
        return;
    }
    // The first place around the camp that is free of towers and of the character, on screen, and
    // not under one of the HUD's buttons.
    std::vector<Tower*> towers = towers_of(world);
    for (int i = 0; i < int(std::size(TOWER_SPOTS)); ++i) {
        int k = (i + _failed_spots) % int(std::size(TOWER_SPOTS));
        Vec2 spot = camp->global_position() + TOWER_SPOTS[k];
        bool taken = std::any_of(towers.begin(), towers.end(),
                                 [&](Tower* t) { return t->global_position().distance_to(spot) < 80; });
        if (taken || player->global_position().distance_to(spot) < 70) continue;
        Vec2 at = world.world_to_screen(spot);
        if (at.x < 60 || at.y < 60 || at.x > World::SCREEN_SIZE.x - 160 || at.y > World::SCREEN_SIZE.y - 60)
            continue;
        bool under_button = false;
        for (Button* b : find_buttons(hud))
            if (b->is_visible_in_tree() && b->global_rect().contains(at)) under_button = true;
        if (under_button) continue;
        click_map(world, at);
        _spot = k;
        return;
    }
    // Nowhere to put it from here: leave the mode and come back later.
    if (Button* no = main->build_cancel_button()) click_control(world, no);
    ++_failed_spots;
}

bool Bot::_shunned(const Node* n) const {
    for (const Shunned& s : _shunned_goals)
        if (s.node == n && _tick < s.until) return true;
    return false;
}

const Node2D* Bot::_pick_goal(World& world, Vec2 from) const {
    // Goals given up lately are passed over while anything else is left.
    for (bool shun : {true, false}) {
        auto usable = [&](const Node& n) { return !shun || !_shunned(&n); };
        auto alive = [&](const Enemy& e) { return !e.is_dying() && usable(e); };
        if (auto* camp = world.first<Node2D>("camp")) {
            Vec2 c = camp->global_position();
            const Node2D* threat = nearest<Enemy>(world.group("enemies"), c, alive);
            if (threat && threat->global_position().distance_to(c) < CAMP_THREAT_DISTANCE) return threat;
        }
        const Node2D* e = nearest<Enemy>(world.group("enemies"), from, alive);
        // With towers guarding the camp, a quiet moment nearby goes to felling a tree for wood.
        if (world.group_count("towers") >= 2 && (!e || e->global_position().distance_to(from) > QUIET_RADIUS))
            if (const Node2D* tree = nearest<Tree>(world.group("trees"), from, [&](const Tree& t) {
                    return !t.is_dead() && usable(t) && t.global_position().distance_to(from) < QUIET_RADIUS;
                }))
                return tree;
        if (e) return e;
        if (auto* main = world.first<Main>("main")) {
            std::vector<Node*> pickups;
            for (auto& c : main->children()) pickups.push_back(c.get());
            if (const Node2D* chest = nearest<ResourcePickup>(pickups, from, [&](const ResourcePickup& p) {
                    return p.pickup_type == "chest" && usable(p);
                }))
                return chest;
            // Wood and the like, dropped where a tree fell, before they fade.
            if (const Node2D* drop = nearest<ResourcePickup>(pickups, from, usable)) return drop;
            // Weapons and gems, as abroad.
            if (const Node2D* drop = drop_to_collect(world, from)) return drop;
            // Armour, while the bag has room for it.
            auto* player = world.first<Player>("player");
            bool room = player && (int64_t(player->status().inventory().size()) < INVENTORY_SIZE ||
                                   !player->status().auto_sell_rarity().empty());
            if (room)
                if (const Node2D* loot = nearest<Loot>(pickups, from, usable)) return loot;
        }
        if (const Node2D* tree = nearest<Tree>(world.group("trees"), from,
                                               [&](const Tree& t) { return !t.is_dead() && usable(t); }))
            return tree;
    }
    return nullptr;
}

// When the straight way crosses the camp (the one large obstacle; trees are small enough to
// slide past), aims at a point a little ahead on a circle around it, on the goal's side: from
// afar that is just past where the tangent touches the circle, and once on the circle it keeps
// the walk on it, so a detour never grows beyond the circle.
Vec2 Bot::_way(World& world, Vec2 from, Vec2 to) {
    to = inside_margins(to);
    if (auto* camp = world.first<Camp>("camp")) {
        Vec2 c = camp->global_position() + Camp::BODY_OFFSET;
        Vec2 q = to - c;
        // A goal pressed against the camp is met at the wall in front of it.
        if (q.length() < CAMP_BLOCK + 8) {
            Vec2 out = q.length() > 1 ? q.normalized() : (from - c).normalized();
            to = c + out * (CAMP_BLOCK + 8);
        }
        if (distance_to_segment(c, from, to) < CAMP_BLOCK) {
            Vec2 p = from - c;
            float r = p.length();
            float side = p.cross(to - c) >= 0 ? 1.0f : -1.0f;
            float tangent = r > CAMP_RING ? std::acos(CAMP_RING / r) : 0.0f;
            to = c + p.normalized().rotated(side * (tangent + RING_LOOK_AHEAD)) * CAMP_RING;
        }
    }
    Vec2 dir = to - from;
    if (dir.length() < 1.0f) return {};
    dir = dir.normalized();
    // Eight walking directions can still point out of the map near its edge.
    if ((from.x <= MAP_MARGIN && dir.x < 0) || (from.x >= MAP_SIZE.x - MAP_MARGIN && dir.x > 0)) dir.x = 0;
    if ((from.y <= MAP_MARGIN && dir.y < 0) || (from.y >= MAP_SIZE.y - MAP_MARGIN && dir.y > 0)) dir.y = 0;
    return dir.length() > 0 ? dir.normalized() : Vec2{};
}

bool Bot::_check_stuck(Vec2 from, const Node2D* goal, float distance) {
    if (_tick < _away_until) return true;
    // After a pause (a panel, nothing to do, standing at a goal) the watch starts afresh.
    bool walking_on = _walk_tick + 1 == _tick;
    _walk_tick = _tick;
    if (!walking_on) {
        _anchor = from;
        _anchor_tick = _tick;
    }
    if (!walking_on || goal != _goal || distance < _best_distance - PROGRESS) {
        _goal = goal;
        _best_distance = distance;
        _best_tick = _tick;
    }
    if (from.distance_to(_anchor) > STILL_RADIUS) {
        _anchor = from;
        _anchor_tick = _tick;
    }
    if (_tick - _best_tick < STALL_TICKS && _tick - _anchor_tick < STILL_TICKS) return false;
    // Give the goal up for a while and step aside, toward the open middle of the map.
    _shunned_goals.erase(std::remove_if(_shunned_goals.begin(), _shunned_goals.end(),
                                        [&](const Shunned& s) { return s.until <= _tick; }),
                         _shunned_goals.end());
    _shunned_goals.push_back({goal, _tick + SHUN_TICKS});
    Vec2 toward = (goal->global_position() - from).normalized();
    Vec2 aside{-toward.y, toward.x};
    if (aside.dot(MAP_SIZE * 0.5f - from) < 0) aside = -aside;
    _away = from + aside * 200.0f;
    _away_until = _tick + STEP_AWAY_TICKS;
    _goal = nullptr;
    return true;
}

// ---------------------------------------------------------------- trips

void Bot::_watch_trip(World& world) {
    auto* main = world.first<Main>("main");
    auto* player = world.first<Player>("player");
    if (!main || !player) return;
    bool abroad = main->is_in_other_world();
    int64_t level = abroad ? main->get_other_level() : 0;
    size_t weapons = weapons_in(player->status());
    if (abroad && !_abroad) {
        ++_work.trips;
        if (level == 2) ++_work.level2_from_home;
    }
    if (abroad && level == 2 && _level_abroad != 2) ++_work.level2_entries;
    if (!abroad && _abroad) {
        ++_work.returns;
        _returned_tick = _tick;
        _next_trip_tick = _tick + TRIP_REST_TICKS;
    }
    bool boss = main->get_other_boss() != nullptr;
    // The boss gone while the level stays: it fell.
    if (abroad && _abroad && level == _level_abroad && _boss_alive && !boss) ++_work.other_bosses_killed;
    if (abroad && _abroad && weapons > _weapons_in_bag)
        _work.weapons_collected += int64_t(weapons - _weapons_in_bag);
    size_t gems = player->status().rune_inventory().size();
    if (_gems_in_bag && gems > *_gems_in_bag) _work.gems_collected += int64_t(gems - *_gems_in_bag);
    _gems_in_bag = gems;
    _abroad = abroad;
    _level_abroad = level;
    _boss_alive = boss;
    _weapons_in_bag = weapons;
}

bool Bot::_answer_trip_panels(World& world) {
    auto* hud = world.first<Hud>("hud");
    auto* main = world.first<Main>("main");
    Control* panel = hud ? hud->open_panel() : nullptr;
    if (!panel || !main) return false;
    const std::string& name = panel->name();
    if (name == VictoryPanel::NAME) {
        press(world, panel, VictoryPanel::CONTINUE_TEXT);
        return true;
    }
    if (name == ReturnConfirmPanel::NAME) {
        press(world, panel, ReturnConfirmPanel::CONFIRM_TEXT);
        return true;
    }
    if (name != PortalPanel::NAME) return false;
    if (main->is_in_other_world()) {
        // The boss's weapon first; the way on after.
        auto* player = world.first<Player>("player");
        bool drop_left = player && drop_to_collect(world, player->global_position());
        if (drop_left || !press(world, panel, PortalPanel::LEVEL2_TEXT))
            press(world, panel, PortalPanel::CANCEL_TEXT);
        return true;
    }
    // By turns level 1 and level 2 once level 2 is offered.
    bool second = _work.trips % 2 == 1 && find_control_by_text(panel, PortalPanel::LEVEL2_TEXT);
    if (!press(world, panel, second ? PortalPanel::LEVEL2_TEXT : PortalPanel::LEVEL1_TEXT))
        press(world, panel, PortalPanel::CANCEL_TEXT);
    return true;
}

bool Bot::_wants_trip(World& world) const {
    auto* main = world.first<Main>("main");
    auto* player = world.first<Player>("player");
    auto* camp = world.first<Camp>("camp");
    if (!main || !player || !camp || main->is_in_other_world() || !world.first_in_group("portal"))
        return false;
    if (_tick < _next_trip_tick || camp->health * 2 < camp->max_health) return false;
    bool rested = health_share(player->status()) >= TRIP_START_HEALTH;
    return rested || _tick - _returned_tick >= TRIP_LONG_REST_TICKS;
}

const Node2D* Bot::_trip_goal(World& world, Vec2 from, bool& acted) {
    acted = false;
    auto* main = world.first<Main>("main");
    auto* hud = world.first<Hud>("hud");
    auto* player = world.first<Player>("player");
    if (!main || !hud || !player || world.paused() || main->is_trip_pending()) return nullptr;
    auto at_portal = [&](const Node2D* portal) {
        if (portal->global_position().distance_to(from) > PORTAL_WORK_DISTANCE) return false;
        return click_visible(world, hud->widgets().portal);
    };
    if (!main->is_in_other_world()) {
        if (!_wants_trip(world)) return nullptr;
        auto* portal = world.first<Node2D>("portal");
        if (at_portal(portal)) acted = true;
        return portal;
    }
    bool done = main->get_other_level() == 2 && !main->get_other_boss();
    if (health_share(player->status()) < RETURN_HEALTH || (done && !drop_to_collect(world, from))) {
        acted = click_visible(world, hud->widgets().return_camp);
        return nullptr;
    }
    if (const Node2D* drop = drop_to_collect(world, from)) return drop;
    if (main->is_other_level2_portal_waiting()) {
        auto* portal = world.first<Node2D>("portal");
        if (portal && at_portal(portal)) acted = true;
        return portal;
    }
    return nullptr;
}

// ---------------------------------------------------------------- tidying

// A tree this near is in the way; it goes this much further from the camp.
constexpr float TIDY_NEAR = 120.0f;
constexpr float TIDY_FURTHER = 220.0f;

bool Bot::_start_tidy(World& world, Vec2 from) {
    auto* main = world.first<Main>("main");
    auto* hud = world.first<Hud>("hud");
    auto* camp = world.first<Camp>("camp");
    if (_tidy_step != Tidy::None || !main || !hud || !camp || main->is_in_other_world() ||
        hud->_modal_open() || world.paused() || world.group_count("towers") < 2)
        return false;
    for (Node* n : world.group("enemies"))
        if (auto* e = dynamic_cast<Node2D*>(n); e && e->global_position().distance_to(from) < QUIET_RADIUS)
            return false;
    Button* decorate = hud->widgets().decorate;
    if (!decorate->is_visible_in_tree() || decorate->text() != "装饰") return false;
    for (Node* n : world.group("trees")) {
        auto* t = dynamic_cast<Tree*>(n);
        if (!t || t->is_dead() || t->global_position().distance_to(from) > TIDY_NEAR) continue;
        // A tree the player placed stays where it is.
        const auto& fixed = main->run().tree_fixed_pos;
        if (std::any_of(fixed.begin(), fixed.end(), [&](const auto& e) { return e.first == t->tree_id; }))
            continue;
        // Out past where it stands, seen from the camp, and where it can be put down on screen.
        Vec2 away = t->global_position() - camp->global_position();
        Vec2 to = t->global_position() + (away.length() > 0 ? away.normalized() : Vec2{1, 0}) * TIDY_FURTHER;
        Vec2 at = world.world_to_screen(to);
        const Vec2 lo{100, 160}, hi = World::SCREEN_SIZE - Vec2{200, 100};
        at = {std::clamp(at.x, lo.x, hi.x), std::clamp(at.y, lo.y, hi.y)};
        to = world.screen_to_world(at);
        Vec2 tree_at = world.world_to_screen(t->global_position());
        if (tree_at.x < lo.x || tree_at.y < lo.y || tree_at.x > hi.x || tree_at.y > hi.y) continue;
        if (to.distance_to(from) < 80 || to.distance_to(t->global_position()) < 60) continue;
        _tidy_tree = t->id();
        _tidy_to = to;
        click_control(world, decorate);
        _tidy_step = Tidy::Panel;
        return true;
    }
    return false;
}

bool Bot::_tidy(World& world) {
    if (_tidy_step == Tidy::None || _tidy_step == Tidy::Done) return false;
    auto* main = world.first<Main>("main");
    auto* hud = world.first<Hud>("hud");
    if (!main || !hud) {
        _tidy_step = Tidy::Done;
        return false;
    }
    auto* tree = world.find<Tree>(_tidy_tree);
    // Something went otherwise than planned: the mode is left, and the tidying is not tried again.
    auto give_up = [&] {
        if (main->is_decorate_mode() && !hud->_modal_open()) click_control(world, hud->widgets().decorate);
        _tidy_step = Tidy::Done;
        return true;
    };
    switch (_tidy_step) {
        case Tidy::Panel:
            if (!hud->open_panel() || hud->open_panel_name() != DecoratePanel::NAME) return give_up();
            if (!click_named(world, hud->open_panel(), "MoveTreesButton")) return give_up();
            _tidy_step = Tidy::Choosing;
            return true;
        case Tidy::Choosing: {
            if (!main->is_decorate_mode() || hud->_modal_open() || !tree) return give_up();
            const Vec2 at = world.world_to_screen(tree->global_position());
            world.push_input(MouseMotionEvent{at, at - world.input().mouse_position(), false});
            world.push_input(MouseButtonEvent{MouseButton::Left, true, at});
            _tidy_step = Tidy::Carrying;
            return true;
        }
        case Tidy::Carrying: {
            if (!tree || main->picked_obj() != tree) return give_up();
            const Vec2 at = world.world_to_screen(_tidy_to);
            world.push_input(MouseMotionEvent{at, at - world.input().mouse_position(), true});
            world.push_input(MouseButtonEvent{MouseButton::Left, false, at});
            _tidy_step = Tidy::Confirming;
            return true;
        }
        case Tidy::Confirming:
            if (!main->decorate_confirm_button()) return give_up();
            click_control(world, main->decorate_confirm_button());
            _tidy_step = Tidy::Ending;
            return true;
        case Tidy::Ending: {
            // Refused (over the character): it goes back.
            if (Button* no = main->decorate_cancel_button()) {
                click_control(world, no);
                return true;
            }
            const auto& fixed = main->run().tree_fixed_pos;
            if (tree && std::any_of(fixed.begin(), fixed.end(),
                                    [&](const auto& e) { return e.first == tree->tree_id; }))
                ++_work.trees_moved;
            return give_up();
        }
        case Tidy::None:
        case Tidy::Done:
            break;
    }
    return false;
}

void Bot::reset() {
    Chores work = _work;
    *this = Bot{};
    _work = work;
}

void Bot::release(World& world) {
    for (const char* a : MOVES) world.input().action_release(a);
}

void Bot::steer(World& world) {
    ++_tick;
    // Places refused a while ago are worth another try: the character or a tower may have moved on.
    if (_tick % FORGET_FAILED_SPOTS_TICKS == 0) _failed_spots = 0;
    Errand errand = _errand(world);
    if (auto* main = world.first<Main>("main"); main && main->is_build_mode()) {
        auto* hud = world.first<Hud>("hud");
        if (!hud || !hud->_modal_open()) {
            _place_tower(world);
            return;
        }
    }
    if (_tidy(world)) return;
    _watch_trip(world);
    bool bought = false;
    if (_answer_trip_panels(world) || _answer_camp_panels(world, errand) ||
        answer_merchant(world, _tick >= _next_better_bow_tick, bought) || answer_panel(world) ||
        open_talents(world) || open_bag(world) || open_weapons(world) || switch_waves_on(world)) {
        if (bought) {
            ++_work.bows_bought;
            // A person tries their luck with the merchant now and then, not with every coin.
            _next_better_bow_tick = _tick + BETTER_BOW_TICKS;
        }
        return;
    }
    if (errand != Errand::None && _start_errand(world, errand)) return;
    bool shopping = errand == Errand::None && wants_bow(world, _tick >= _next_better_bow_tick);
    if (shopping && visit_merchant(world)) return;
    auto* player = world.first<Player>("player");
    if (!player) return;
    release(world);
    Vec2 from = player->global_position();
    if (errand == Errand::None && !shopping && _work.trees_moved == 0 && _start_tidy(world, from)) return;
    bool acted = false;
    const Node2D* trip = errand == Errand::None && !shopping ? _trip_goal(world, from, acted) : nullptr;
    if (acted) return;
    const Node2D* goal = errand != Errand::None ? world.first<Node2D>("camp")
                         : shopping             ? world.first<Node2D>("merchant")
                         : trip                 ? trip
                                                : _pick_goal(world, from);
    if (!goal) return;
    float dist = goal->global_position().distance_to(from);
    Vec2 target = goal->global_position();
    float arrive = errand != Errand::None                      ? CAMP_WORK_DISTANCE * 0.8f
                   : shopping                                  ? MERCHANT_WORK_DISTANCE * 0.6f
                   : trip && dynamic_cast<const Portal*>(trip) ? PORTAL_WORK_DISTANCE * 0.6f
                                                               : ARRIVE_DISTANCE;
    if (dist <= arrive) return;
    if (_check_stuck(from, goal, dist)) target = _away;
    Vec2 d = _way(world, from, target);
    // An axis is pressed when it carries a fair share of the way, so the walk is straight or diagonal.
    constexpr float SHARE = 0.38f;
    Input& in = world.input();
    if (d.x < -SHARE) in.action_press("move_left");
    if (d.x > SHARE) in.action_press("move_right");
    if (d.y < -SHARE) in.action_press("move_up");
    if (d.y > SHARE) in.action_press("move_down");
}

}  // namespace eh::playtest
