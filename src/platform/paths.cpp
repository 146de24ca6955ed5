/*
 * Finds the two folders the game depends on, one for art and one for the user's files. Each search
 * tries its candidates in a fixed order and ends in a fallback path, with a message on stderr,
 * instead of failing. The public getters keep the first answer in a static, so later changes to
 * the environment or the disk have no effect on it.
 */
#include "platform/paths.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <system_error>

namespace eh {

namespace {

// The executable's folder, or the working directory when SDL cannot tell.
std::filesystem::path base_dir() {
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path p(base);
        // SDL allocated the string, so it is copied into the path before being freed.
        SDL_free(base);
        return p;
    }
    std::error_code ec;
    return std::filesystem::current_path(ec);
}

bool is_dir(const std::filesystem::path& p) {
    std::error_code ec;
    // With an error code, an unreadable or missing path counts as "not a folder" instead of
    // throwing.
    return !p.empty() && std::filesystem::is_directory(p, ec);
}

// Folders near the executable win over $EMBERHOLD_ASSETS, so the variable matters only when
// neither of them exists. A variable that names no folder is reported and the search falls through
// to the default.
std::filesystem::path locate_assets() {
    const std::filesystem::path base = base_dir();
    if (auto near = asset_root_near(base)) return *near;
    if (const char* env = std::getenv("EMBERHOLD_ASSETS"); env && *env) {
        if (is_dir(env)) return std::filesystem::path(env);
        std::cerr << "emberhold: EMBERHOLD_ASSETS=" << env << " is not a folder\n";
    }
    const std::filesystem::path beside = base / "assets";
    std::cerr << "emberhold: no art found (looked for " << beside.string() << ", "
              << (base / ".." / "share" / "emberhold" / "assets").lexically_normal().string()
              << " and $EMBERHOLD_ASSETS); build the project so that the art generator draws it into "
                 "build/assets\n";
    return beside;
}

std::filesystem::path locate_user_data() {
    if (char* pref = SDL_GetPrefPath("emberhold", "emberhold")) {
        std::filesystem::path p(pref);
        SDL_free(pref);
        // A path such as "a/emberhold/" has an empty file name, and its parent is "a/emberhold"
        // without the separator.
        if (!p.has_filename()) p = p.parent_path();  // SDL ends it with a separator
        std::error_code ec;
        std::filesystem::create_directories(p, ec);
        // Checked on disk, since creating the folder may have failed quietly; then the temp folder
        // takes over.
        if (is_dir(p)) return p;
    }
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    tmp /= "emberhold";
    std::filesystem::create_directories(tmp, ec);
    std::cerr << "emberhold: no user data folder (" << SDL_GetError() << "); using " << tmp.string() << "\n";
    return tmp;
}

}  // namespace

std::optional<std::filesystem::path> asset_root_near(const std::filesystem::path& exe_dir) {
    const std::filesystem::path beside = exe_dir / "assets";
    if (is_dir(beside)) return beside;
    // For an executable in /usr/bin this becomes /usr/share/emberhold/assets once the ".." is
    // resolved.
    const std::filesystem::path installed =
        (exe_dir / ".." / "share" / "emberhold" / "assets").lexically_normal();
    if (is_dir(installed)) return installed;
    return std::nullopt;
}

std::filesystem::path user_data_dir() {
    static const std::filesystem::path dir = locate_user_data();
    return dir;
}

std::filesystem::path find_asset_root() {
    // The static is initialised on the first call only, which also keeps the "no art" message to a
    // single print.
    static const std::filesystem::path root = locate_assets();
    return root;
}

}  // namespace eh
