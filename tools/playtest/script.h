#pragma once
// The runner's script: one command a line, '#' starts a comment.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eh::playtest {

struct Command {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
};

struct ParseError {
    int line = 0;
    std::string message;
};

struct Script {
    std::vector<Command> commands;
    std::optional<ParseError> error;
};

// Splits into commands and checks each against the known commands and their argument counts.
Script parse_script(const std::string& text);

// Argument shapes of the known commands; a table so that new commands are one entry each.
struct CommandSpec {
    const char* name;
    int min_args;
    int max_args;
    const char* usage;
};
const std::vector<CommandSpec>& command_specs();

// The most gold or wood a run may hold, and the most one heal or hurt may move: far beyond any
// real run, far below where the game's sums could overflow.
inline constexpr long long MAX_AMOUNT = 1'000'000'000;
// One grant of experience walks the level-up loop once per level gained; this reaches about
// level 800 from the start and still takes no time.
inline constexpr long long MAX_XP_GRANT = 10'000'000;

bool parse_int(const std::string& s, long long& out);
bool parse_float(const std::string& s, float& out);

}  // namespace eh::playtest
