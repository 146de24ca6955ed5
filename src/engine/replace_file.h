#pragma once
// Replacing a file whole: a reader finds the old contents or the new, never a mix, and nothing
// but the file itself is touched. The data files and the runner's results are written this way.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eh {

// Writes `bytes` into a new temporary file beside the file (created exclusively under a name of
// its own, never through a link), puts it on the disk and renames it over the file. A `path` that
// is a symbolic link is replaced where the link points, so the link survives; a replaced file
// keeps its permissions. Missing parent folders of `path` are made; anything but a regular file
// in the file's place is refused. Returns the reason when a step failed: the old file is then
// whole and no temporary file is left behind.
std::optional<std::string> replace_file(const std::filesystem::path& path, std::string_view bytes);

// The temporary files of `path` (of where it points, when it is a link) are named this, then a
// number from 0 that skips names already taken, then ".tmp": "settings.cfg.<pid>.<n>.tmp".
std::string temporary_name_stem(const std::filesystem::path& path);

}  // namespace eh
