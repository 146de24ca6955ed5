/*
 * Keeps the settings of this run in memory and mirrors each change to the settings file. Reads are
 * answered from _in_force alone, while a write goes through _set to _store, which changes
 * _in_force first and then re-reads, alters and saves the file. Once a read has refused the file,
 * _refused stays set and later changes remain in memory only.
 */
#include "game/records/settings.h"

#include <iostream>
#include <sstream>
#include <variant>

#include "game/records/data_file.h"

namespace eh::game {

namespace {

// The getter is picked at compile time from the key's type, and the last branch serves double.
// Text keys bypass this template because their fallback is a string_view while the result is an
// owned string.
template <class T>
T read_as(const ConfigFile& store, const SettingKey<T>& key) {
    if constexpr (std::is_same_v<T, bool>)
        return store.get_bool(key.section, key.key, key.fallback);
    else if constexpr (std::is_same_v<T, int64_t>)
        return store.get_int(key.section, key.key, key.fallback);
    else
        return store.get_real(key.section, key.key, key.fallback);
}

std::string shown(bool v) {
    return v ? "true" : "false";
}
std::string shown(int64_t v) {
    return std::to_string(v);
}
// Streaming gives the short form, 0.5 rather than the 0.500000 of std::to_string.
std::string shown(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
std::string shown(const std::string& v) {
    return "\"" + v + "\"";
}

}  // namespace

Settings::Settings(std::filesystem::path data_dir) : _data_dir(std::move(data_dir)) {
    if (_data_dir.empty()) return;
    ConfigFile file;
    switch (read_data_file(path(), file, "settings")) {
        // _in_force stays empty, so every get returns its key's fallback.
        case FileState::Missing:
            break;
        case FileState::Usable:
            _in_force = std::move(file);
            break;
        case FileState::Refused:
            // Nothing of it is taken: every setting starts at its fallback.
            _refuse();
            break;
    }
}

std::filesystem::path Settings::path() const {
    return _data_dir.empty() ? std::filesystem::path() : _data_dir / FILE_NAME;
}

bool Settings::get(const SettingKey<bool>& key) const {
    return read_as(_in_force, key);
}

int64_t Settings::get(const SettingKey<int64_t>& key) const {
    return read_as(_in_force, key);
}

double Settings::get(const SettingKey<double>& key) const {
    return read_as(_in_force, key);
}

std::string Settings::get(const SettingKey<std::string_view>& key) const {
    return _in_force.get_text(key.section, key.key, key.fallback);
}

// The value is read back only after _store, which may have rolled it back. If the file lacks a key
// with fallback 0.5 and saving 0.8 fails, the caller gets 0.5.
template <class T>
auto Settings::_set(const SettingKey<T>& key, ConfigValue value) {
    const bool saved = _store(key.section, key.key, value);
    auto now = get(key);
    if (!saved) {
        std::cerr << "settings: [" << key.section << "] " << key.key << " could not be saved; it stays "
                  << shown(now) << "\n";
    }
    return now;
}

bool Settings::set(const SettingKey<bool>& key, bool value) {
    return _set(key, value);
}

int64_t Settings::set(const SettingKey<int64_t>& key, int64_t value) {
    return _set(key, value);
}

double Settings::set(const SettingKey<double>& key, double value) {
    return _set(key, value);
}

std::string Settings::set(const SettingKey<std::string_view>& key, std::string_view value) {
    // The view is copied into a string, so the stored value does not depend on the caller's
    // buffer.
    return _set(key, std::string(value));
}

bool Settings::_store(std::string_view section, std::string_view key, const ConfigValue& value) {
    // In force for this run whatever becomes of the file.
    _in_force.set(section, key, value);
    // True here means that nothing failed to save and the new value stays in force, not that it
    // was written.
    if (_data_dir.empty() || _refused) return true;
    // Read again: whatever the file holds now, hand edits made meanwhile included, is written
    // back with the change.
    ConfigFile file;
    if (read_data_file(path(), file, "settings") == FileState::Refused) {
        _refuse();
        return true;
    }
    // The old value must be taken before set overwrites it, since the rollback below needs it.
    // Only this key is ever copied back to _in_force; hand edits to other keys are kept in the
    // file but do not take effect in this run.
    const std::optional<ConfigValue> held = file.get(section, key);
    file.set(section, key, value);
    if (file.save(path())) return true;
    if (held)
        _in_force.set(section, key, *held);
    else
        _in_force.erase_key(section, key);
    return false;
}

// Only the first refusal logs and raises the notice, so later calls cannot make the player see it
// again.
void Settings::_refuse() {
    if (_refused) return;
    _refused = true;
    _notice_pending = true;
    std::cerr << "settings: " << path()
              << " cannot be trusted, so it is left as it is; settings changed now last until the "
                 "program ends\n";
}

bool Settings::take_refusal_notice() {
    const bool pending = _notice_pending;
    _notice_pending = false;
    return pending;
}

}  // namespace eh::game
