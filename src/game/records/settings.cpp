#include "game/records/settings.h"

#include <iostream>
#include <sstream>
#include <system_error>
#include <variant>

namespace eh::game {

namespace {

enum class FileState : uint8_t {
    Missing,
    Usable,
    // Present but not read whole: writing it back would lose what could not be read.
    Refused,
};

// The file as it stands now. It is refused when it is not a regular file, cannot be looked at,
// opened or read, is over the store's size limit, or has any line the store could not parse (the
// store says why on standard error).
FileState read_file(const std::filesystem::path& path, ConfigFile& store) {
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    if (st.type() == std::filesystem::file_type::not_found) return FileState::Missing;
    if (ec) {
        std::cerr << "settings: cannot look at " << path << ": " << ec.message() << "\n";
        return FileState::Refused;
    }
    if (!store.load(path) || store.skipped_lines() > 0) return FileState::Refused;
    return FileState::Usable;
}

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
    switch (read_file(path(), file)) {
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
    return _set(key, std::string(value));
}

bool Settings::_store(std::string_view section, std::string_view key, const ConfigValue& value) {
    // In force for this run whatever becomes of the file.
    _in_force.set(section, key, value);
    if (_data_dir.empty() || _refused) return true;
    // Read again: whatever the file holds now, hand edits made meanwhile included, is written
    // back with the change.
    ConfigFile file;
    if (read_file(path(), file) == FileState::Refused) {
        _refuse();
        return true;
    }
    const std::optional<ConfigValue> held = file.get(section, key);
    file.set(section, key, value);
    if (file.save(path())) return true;
    if (held)
        _in_force.set(section, key, *held);
    else
        _in_force.erase_key(section, key);
    return false;
}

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
