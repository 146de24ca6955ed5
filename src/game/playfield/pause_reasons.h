#pragma once
// Why the world stands still. Each owner holds and releases its own reason; the world runs when
// none is held.

#include <string_view>

namespace eh::game {

inline constexpr std::string_view PAUSE_PANEL = "panel";
inline constexpr std::string_view PAUSE_LEVEL_UP = "level_up";
inline constexpr std::string_view PAUSE_DIALOG = "dialog";
inline constexpr std::string_view PAUSE_BUILD_MODE = "build_mode";
inline constexpr std::string_view PAUSE_DECORATE_MODE = "decorate_mode";
inline constexpr std::string_view PAUSE_MENU = "pause_menu";

}  // namespace eh::game
