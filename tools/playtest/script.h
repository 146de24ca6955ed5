#pragma once
// The runner's script: one command a line, '#' starts a comment.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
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
// One wait of a day of play (an hour is 216,000 frames): more is a typo, and would run for days.
inline constexpr long long MAX_WAIT_FRAMES = 24 * 216'000;
// Finger ids are labels; a screen tracks ten or so fingers, and no script needs more than a few.
inline constexpr long long MAX_TOUCH_ID = 1'000;
// One mouse wheel command turns the wheel at most this many notches either way.
inline constexpr float MAX_WHEEL_NOTCHES = 100;
// The pad's inputs as SDL names them, those the game has a name for, in the order of the engine's
// GamepadButton and GamepadAxis (the dump names bindings by them); an axis is SDL's 16 bits.
inline const std::vector<std::string> PAD_BUTTON_NAMES = {"a",
                                                          "b",
                                                          "x",
                                                          "y",
                                                          "back",
                                                          "start",
                                                          "leftstick",
                                                          "rightstick",
                                                          "leftshoulder",
                                                          "rightshoulder",
                                                          "dpup",
                                                          "dpdown",
                                                          "dpleft",
                                                          "dpright"};
inline const std::vector<std::string> PAD_AXIS_NAMES = {"leftx",  "lefty",       "rightx",
                                                        "righty", "lefttrigger", "righttrigger"};
inline constexpr long long PAD_AXIS_MIN = -32768;
inline constexpr long long PAD_AXIS_MAX = 32767;
// Scripts are a few kilobytes; a file past this is no script (/dev/zero, a wrong path), and is
// refused before it is read whole.
inline constexpr std::size_t MAX_SCRIPT_BYTES = 4u << 20;
// Characters of a script's word shown in an error, so that a garbage line cannot flood the terminal.
inline constexpr std::size_t ECHO_CHARS = 40;

// `word` in quotes for an error message: control bytes, a byte-order mark and broken UTF-8 shown
// as \xNN, and past ECHO_CHARS characters cut, with the mark "…" and the word's whole size.
std::string echoed(std::string_view word);

bool parse_int(const std::string& s, long long& out);
bool parse_float(const std::string& s, float& out);

}  // namespace eh::playtest
