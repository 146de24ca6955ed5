#pragma once
// Where the game keeps the user's files and where it finds its art.

#include <filesystem>
#include <optional>

namespace eh {

// The per-user data folder (created on first use). SDL picks it, so XDG_DATA_HOME is honoured;
// when that fails a folder under the system temp directory stands in.
std::filesystem::path user_data_dir();

// The folder that plays "assets/": beside the executable, else ../share/emberhold/assets
// relative to it, else $EMBERHOLD_ASSETS. When none exists, says so once on stderr and
// returns the folder beside the executable, so later messages name a sensible path.
std::filesystem::path find_asset_root();

// The first of <exe_dir>/assets and <exe_dir>/../share/emberhold/assets that is a folder.
std::optional<std::filesystem::path> asset_root_near(const std::filesystem::path& exe_dir);

}  // namespace eh
