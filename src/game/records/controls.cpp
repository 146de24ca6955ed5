/*
 * Holds the table of default bindings and the code that changes, reads and saves an action's
 * keyboard keys. Input itself is the record of the current keys: changes to an existing action go
 * through set_keys, which rewrites its whole binding list and carries the mouse and pad bindings
 * over. Saved text is parsed by read_entry before apply_saved_keys sets it, and save_keys turns
 * what Input holds back into text. ensure_actions has to run first, because applying and rebinding
 * skip actions that Input lacks.
 */
#include "game/records/controls.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <variant>

#include "game/records/settings.h"

namespace eh::game {

const std::vector<ActionDefault>& default_actions() {
    // Built on the first call and kept until the program ends, so pointers into it and views of
    // its names stay valid. The order matters beyond display: apply_saved_keys settles a key
    // claimed twice in favour of the earlier action.
    static const std::vector<ActionDefault> defaults = {
        {"move_left",
         "向左移动",
         {Binding::of(Key::A), Binding::of(Key::Left), Binding::of(GamepadButton::DPadLeft),
          Binding::of(GamepadAxis::LeftX, -1)}},
        {"move_right",
         "向右移动",
         {Binding::of(Key::D), Binding::of(Key::Right), Binding::of(GamepadButton::DPadRight),
          Binding::of(GamepadAxis::LeftX, 1)}},
        {"move_up",
         "向上移动",
         {Binding::of(Key::W), Binding::of(Key::Up), Binding::of(GamepadButton::DPadUp),
          Binding::of(GamepadAxis::LeftY, -1)}},
        {"move_down",
         "向下移动",
         {Binding::of(Key::S), Binding::of(Key::Down), Binding::of(GamepadButton::DPadDown),
          Binding::of(GamepadAxis::LeftY, 1)}},
        {"attack",
         "攻击",
         {Binding::of(Key::Space), Binding::of(MouseButton::Left), Binding::of(GamepadButton::A)}},
        {"toggle_talent", "天赋", {Binding::of(Key::Tab), Binding::of(GamepadButton::Y)}},
        {"toggle_inventory", "背包", {Binding::of(Key::B), Binding::of(GamepadButton::X)}},
        {"pause", "暂停", {Binding::of(Key::Escape), Binding::of(GamepadButton::Start)}},
    };
    return defaults;
}

const ActionDefault* find_default_action(std::string_view name) {
    for (const ActionDefault& a : default_actions())
        if (a.name == name) return &a;
    return nullptr;
}

void ensure_actions(Input& input) {
    for (const auto& a : default_actions()) {
        // Skipping the whole action, not just its missing bindings, keeps a player's rebinding
        // intact when this runs again.
        if (input.has_action(a.name)) continue;
        input.add_action(a.name);
        for (const Binding& b : a.bindings) input.action_add_binding(a.name, b);
    }
}

namespace {

bool is_key(const Binding& b) {
    return b.type == Binding::Type::Key;
}

std::vector<Key> keys_of(const std::vector<Binding>& bindings) {
    std::vector<Key> out;
    for (const Binding& b : bindings)
        if (is_key(b)) out.push_back(b.key);
    return out;
}

// The mouse and pad bindings stay, after the keys.
void set_keys(Input& input, std::string_view action, const std::vector<Key>& keys) {
    // The list is completed before it is set, since the bindings to keep are read from the same
    // action. Giving J to an action with Space, left mouse and pad A yields J, left mouse, pad A.
    std::vector<Binding> bindings;
    for (Key k : keys) bindings.push_back(Binding::of(k));
    for (const Binding& b : input.bindings(action))
        if (!is_key(b)) bindings.push_back(b);
    input.action_set_bindings(action, std::move(bindings));
}

bool drop_key(Input& input, std::string_view action, Key key) {
    std::vector<Key> keys = action_keys(input, action);
    // Nothing is rewritten unless the key was there, and the result tells bind_key whether this
    // action lost it.
    if (std::erase(keys, key) == 0) return false;
    set_keys(input, action, keys);
    return true;
}

// Text from the file as one short line: a hostile entry must not spill over the terminal.
std::string echoed(std::string_view text) {
    constexpr std::size_t MAX = 24;
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < MAX; ++i) {
        // Unsigned, because the bytes of a non-ASCII character could be negative as plain char and
        // would then pass for control characters.
        const auto c = static_cast<unsigned char>(text[i]);
        out += c < 0x20 || c == 0x7f ? '?' : char(c);
    }
    if (text.size() > MAX) {
        // Not in the middle of a character.
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xc0) == 0x80) out.pop_back();
        // The loop above has removed trailing continuation bytes, so a lead byte now at the end
        // has lost its character and goes too. One letter followed by three-byte characters is cut
        // two bytes into the eighth of them, and both bytes are dropped.
        if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xc0) out.pop_back();
        out += "...";
    }
    return "\"" + out + "\"";
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

void report(std::string_view action, const std::string& what) {
    std::cerr << "settings: [" << CONTROLS_SECTION << "] " << action << ": " << what << "\n";
}

// The keys an entry gives its action, or nothing when it gives none it could take.
std::optional<std::vector<Key>> read_entry(std::string_view action, const ConfigValue& value,
                                           const std::map<Key, std::string_view>& taken) {
    const std::string* text = std::get_if<std::string>(&value);
    if (!text) {
        report(action, "not a text of key names; its keys stay");
        return std::nullopt;
    }
    if (text->size() > MAX_KEYS_TEXT) {
        report(action, "too long; its keys stay");
        return std::nullopt;
    }
    // Only a blank text unbinds. Text that names no usable key ends in the nullopt below instead.
    if (trimmed(*text).empty()) return std::vector<Key>{};
    std::vector<Key> keys;
    std::string problems;
    // Problems are gathered so that an entry gives one line however many of its names fail.
    auto problem = [&](const std::string& p) { problems += (problems.empty() ? "" : "; ") + p; };
    std::string_view rest = *text;
    while (true) {
        const std::size_t comma = rest.find(',');
        // Without a comma the position is npos, and substr then takes all that is left, so the
        // last name needs no case of its own.
        const std::string_view item = trimmed(rest.substr(0, comma));
        const std::optional<Key> key = key_from_name(item);
        if (!key) {
            problem("no key is named " + echoed(item));
        } else if (auto it = taken.find(*key); it != taken.end()) {
            problem(std::string(key_name(*key)) + " is " + std::string(it->second) + "'s");
        } else if (std::find(keys.begin(), keys.end(), *key) != keys.end()) {
            // Said twice: once is what was meant.
        } else if (keys.size() >= KEY_CELLS) {
            problem("more keys than " + std::to_string(KEY_CELLS));
            break;
        } else {
            keys.push_back(*key);
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // With no key taken there is at least one problem to report, since a repeat is passed over
    // only when a key is already in the list.
    if (keys.empty()) {
        report(action, problems + "; its keys stay");
        return std::nullopt;
    }
    if (!problems.empty()) report(action, problems + "; left out");
    return keys;
}

}  // namespace

std::vector<Key> action_keys(const Input& input, std::string_view action) {
    return keys_of(input.bindings(action));
}

std::vector<std::string> bind_key(Input& input, std::string_view action, std::size_t cell, Key key) {
    std::vector<std::string> losers;
    // An action Input lacks, or an unknown key, changes nothing and gives an empty result.
    if (!input.has_action(action) || key == Key::Unknown) return losers;
    // The key leaves the other actions first, so it never sits on two at once. The losers do not
    // include `action` itself, so a caller saving the change has to add it.
    for (const std::string& other : input.actions())
        if (other != action && drop_key(input, other, key)) losers.push_back(other);
    std::vector<Key> keys = action_keys(input, action);
    // The cells as they show, so that the key's old cell empties rather than shifts.
    std::vector<std::optional<Key>> cells(keys.begin(), keys.end());
    // A cell past the end pads the list with empty cells; they are dropped again below, which puts
    // the key right after the last one.
    if (cell >= cells.size()) cells.resize(cell + 1);
    for (auto& c : cells)
        if (c == key) c.reset();
    // Written after the clearing, which would otherwise wipe it as well. With A and Left bound,
    // putting Left in cell 0 empties cell 1 and replaces A, leaving just Left.
    cells[cell] = key;
    keys.clear();
    for (const auto& c : cells)
        if (c) keys.push_back(*c);
    set_keys(input, action, keys);
    return losers;
}

void unbind_key(Input& input, std::string_view action, std::size_t cell) {
    std::vector<Key> keys = action_keys(input, action);
    // An empty cell has nothing to give up.
    if (cell >= keys.size()) return;
    keys.erase(keys.begin() + std::ptrdiff_t(cell));
    set_keys(input, action, keys);
}

void restore_default_keys(Input& input) {
    // No key appears under two actions in the defaults, so restoring all of them needs no check
    // for clashes.
    for (const ActionDefault& a : default_actions())
        if (input.has_action(a.name)) set_keys(input, a.name, keys_of(a.bindings));
}

std::string keys_text(const std::vector<Key>& keys) {
    // No keys give an empty text, which read_entry takes as unbound, so that state survives saving
    // and loading.
    std::string out;
    for (Key k : keys) {
        if (!out.empty()) out += ",";
        out += key_name(k);
    }
    return out;
}

// Works in two passes: the first reads all entries and notes which keys they claim, the second
// changes Input. An action without an entry must give way even to entries further down the table:
// with only pause="W" saved, move_up comes first but still loses W and keeps Up.
void apply_saved_keys(Input& input, const Settings& settings) {
    for (const std::string& name : settings.keys(CONTROLS_SECTION))
        if (!find_default_action(name)) report(name, "no action has this name; ignored");
    // Entries first, in the defaults' order: the first to name a key keeps it.
    std::map<Key, std::string_view> taken;
    std::map<std::string_view, std::vector<Key>> saved;
    for (const ActionDefault& a : default_actions()) {
        const std::optional<ConfigValue> value = settings.find(CONTROLS_SECTION, a.name);
        if (!value) continue;
        std::optional<std::vector<Key>> keys = read_entry(a.name, *value, taken);
        // An entry that was refused counts as none, so the second pass can still take from its
        // action the keys that other entries claimed.
        if (!keys) continue;
        // Recorded before the next entry is read, so that a later claim on the same key is
        // reported with this action's name.
        for (Key k : *keys) taken.emplace(k, a.name);
        saved.emplace(a.name, std::move(*keys));
    }
    for (const ActionDefault& a : default_actions()) {
        if (!input.has_action(a.name)) continue;
        // An empty saved list is found here too, and takes all keyboard keys off the action.
        if (auto it = saved.find(a.name); it != saved.end()) {
            set_keys(input, a.name, it->second);
            continue;
        }
        std::vector<Key> keys = action_keys(input, a.name);
        if (std::erase_if(keys, [&](Key k) { return taken.count(k) > 0; }) > 0) set_keys(input, a.name, keys);
    }
}

// An action without keys is written as an empty text rather than skipped; without an entry it
// would come back with its default keys.
void save_keys(Settings& settings, const Input& input, const std::vector<std::string>& actions) {
    for (const std::string& a : actions)
        settings.set(SettingKey<std::string_view>{CONTROLS_SECTION, a, ""}, keys_text(action_keys(input, a)));
}

}  // namespace eh::game
