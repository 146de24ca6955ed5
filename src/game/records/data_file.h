#pragma once
// How a file of the user's data directory stands before it is read or written over.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/config_file.h"

namespace eh::game {

enum class FileState : uint8_t {
    Missing,
    Usable,
    // Present but not read whole: writing it back would lose what could not be read.
    Refused,
};

// Loads the file into `store`. It is refused when it is not a regular file, cannot be looked at,
// opened or read, is over the store's size limit, or has any line the store could not parse (the
// store says why on standard error; `owner` names the file's user in the lines written here).
FileState read_data_file(const std::filesystem::path& path, ConfigFile& store, std::string_view owner);

}  // namespace eh::game
