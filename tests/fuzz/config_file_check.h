#pragma once
// What the settings store promises for any bytes, as one check that both the fuzzer and the unit
// tests run.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/config_file.h"

namespace eh::fuzz {

// Parses `data` as a file; what parses must come back entry for entry (sections, keys, values to
// the bit) after saving and reloading, a byte-order mark at the start of each line or CRLF endings
// must change nothing, and no stored name may be one that set() refuses. The same bytes, cut at
// NULs into section, key and text, also go through set(): what it accepts must read back identical.
// With `save_dir` the round trip goes through save() and load() on disk; without, through the same
// text in memory. Returns what broke, or "" when every promise held. Never throws.
std::string check_config_file(std::string_view data, const std::filesystem::path* save_dir = nullptr);

}  // namespace eh::fuzz
