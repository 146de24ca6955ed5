#pragma once
// What the runner's script parser promises for any text, as one check that both the fuzzer and
// the unit tests run.

#include <string>
#include <string_view>

namespace eh::fuzz {

// Parses `data` as a script: the result is commands, then at most one error on a line within the
// text, its message short and free of control bytes however long the line; every command is a
// known one with an argument count in its range and the amounts the runner takes on trust (frames,
// finger ids, gold and the like) in their bounds; the commands before an error parse the same without it, and
// commands written back out one a line parse to themselves. parse_int and parse_float are also fed
// each word and numbers made from the bytes. Returns what broke, or "" when every promise held.
std::string check_script(std::string_view data);

}  // namespace eh::fuzz
