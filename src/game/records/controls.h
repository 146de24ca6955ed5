#pragma once
// The named input actions the game reads, the keys and buttons each has by default, and the rules
// by which a player rebinds their keyboard keys and keeps them in the settings.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"

namespace eh::game {

class Settings;

struct ActionDefault {
    const char* name;
    // What the key settings call it.
    const char* label;
    std::vector<Binding> bindings;
};

// In the order a player would look for them.
const std::vector<ActionDefault>& default_actions();
// Null for a name of no action.
const ActionDefault* find_default_action(std::string_view name);
// Adds every action `input` lacks, with its default bindings; actions it has keep theirs.
void ensure_actions(Input& input);

// ---- keyboard keys: a player rebinds only these; mouse and pad bindings stay as they are.
inline constexpr std::size_t KEY_CELLS = 2;

// The keys bound to `action`, in their order; its cells show the first KEY_CELLS.
std::vector<Key> action_keys(const Input& input, std::string_view action);
// Puts `key` in the cell (past the last key: after it), replacing the key there. A key can hold one
// action only, so every other action and this action's other cell let go of it. Returns the other
// actions that lost it.
std::vector<std::string> bind_key(Input& input, std::string_view action, std::size_t cell, Key key);
// The keys after the cell move up into it.
void unbind_key(Input& input, std::string_view action, std::size_t cell);
// Every action gets its default keys back.
void restore_default_keys(Input& input);

// ---- in the settings: section [controls], one entry per action whose keys were set, its keys'
// names separated by commas (move_up="I,Up"). An empty text means unbound; an action with no entry
// keeps its default keys.
inline constexpr std::string_view CONTROLS_SECTION = "controls";
// Longer texts are ignored whole: no action has that many keys.
inline constexpr std::size_t MAX_KEYS_TEXT = 64;

std::string keys_text(const std::vector<Key>& keys);
// Gives each action with an entry its saved keys, over what it holds now. What cannot be taken (an
// unknown action or key name, a key already taken by an action above it in the defaults' order,
// more keys than cells, a value that is no text) is left out with one line on standard error per
// entry; an entry left with no key it could take keeps the action's keys. A key taken by an entry
// leaves the actions without one.
void apply_saved_keys(Input& input, const Settings& settings);
// Saves the actions' keys as they are now.
void save_keys(Settings& settings, const Input& input, const std::vector<std::string>& actions);

}  // namespace eh::game
