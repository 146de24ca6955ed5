#pragma once
// Where the character's record sends what the user should hear about a change: a find, a sale, a
// gem moved, a level gained. The HUD offers it; a record without one stays silent.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/math.h"
#include "game/rules/game_data.h"

namespace eh::game {

// Refusals the record explains: nothing moved, for want of room.
inline constexpr const char* BAG_FULL_NOTICE = "背包已满";
inline constexpr const char* GEM_BAG_FULL_NOTICE = "宝石背包已满";

class StatusNotices {
public:
    virtual ~StatusNotices() = default;
    virtual void show_pickup_toast(const std::string& text, std::optional<Color> color = std::nullopt) = 0;
    virtual void show_item_pickup(const EquipmentItem& item, bool recycled = false) = 0;
    // One offer however many levels one gain brought.
    virtual void show_level_up_choice(int64_t levels_gained) = 0;
};

}  // namespace eh::game
