/*
 * Sorts a path into missing, refused or usable, loading the store only when something is there.
 */
#include "game/records/data_file.h"

#include <iostream>
#include <system_error>

namespace eh::game {

FileState read_data_file(const std::filesystem::path& path, ConfigFile& store, std::string_view owner) {
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    // Tested before `ec`, which may be set for an absent file too; the other order could report
    // Refused.
    if (st.type() == std::filesystem::file_type::not_found) return FileState::Missing;
    if (ec) {
        std::cerr << owner << ": cannot look at " << path << ": " << ec.message() << "\n";
        return FileState::Refused;
    }
    if (!store.load(path) || store.skipped_lines() > 0) return FileState::Refused;
    return FileState::Usable;
}

}  // namespace eh::game
