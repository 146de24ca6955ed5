#pragma once
// Writing the runner's results (dumps, screenshots) so that a failed write is never missed.

#include <SDL.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eh::playtest {

// Replaces the file whole with `bytes` (replace_file: a new temporary file, then a rename), making
// missing parent folders; the reason when any step failed, and then the old file is still whole.
std::optional<std::string> write_file(const std::filesystem::path& path, std::string_view bytes);

// The surface as PNG bytes, encoded in memory so that the file is written by write_file.
std::optional<std::string> png_bytes(SDL_Surface* surface, std::string& error);

// The whole file; the reason when it is no readable file (a folder, a read error) or holds more
// than `max_bytes`, found without reading past that (an endless device is refused at once).
std::optional<std::string> read_file(const std::filesystem::path& path, std::string& error,
                                     std::size_t max_bytes);

}  // namespace eh::playtest
