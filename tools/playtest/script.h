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

bool parse_int(const std::string& s, long long& out);
bool parse_float(const std::string& s, float& out);

}  // namespace eh::playtest
