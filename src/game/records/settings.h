#pragma once
// The one owner of settings.cfg in the user's data directory. It reads the file once, when the
// program starts, and hands each user the entries of its own section; every change is written at
// once through the file store, which keeps what the file holds besides: other sections, other
// keys, comments. The object outlives restarts of the run (the playfield's options carry it), so a
// restart neither reads the file again nor loses a setting that holds for this run only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/config_file.h"

namespace eh::game {

// One setting: its place in the file, and what it reads as when the file lacks it or holds
// another type there (only the words true and false are a flag: "1" reads as the fallback).
template <class T>
struct SettingKey {
    std::string_view section;
    std::string_view key;
    T fallback;
};

class Settings {
public:
    static constexpr const char* FILE_NAME = "settings.cfg";
    // Shown once in game when the file cannot be trusted.
    // Short enough for the notice list, which starts at x 820 of the 1280-wide screen.
    static constexpr const char* REFUSED_NOTICE = "设置文件无法读取，已保留原样，改动仅本次有效";

    // Reads the file in `data_dir`. Without a data directory nothing is read or written, and every
    // setting lasts until the program ends.
    explicit Settings(std::filesystem::path data_dir = {});

    bool get(const SettingKey<bool>& key) const;
    int64_t get(const SettingKey<int64_t>& key) const;
    double get(const SettingKey<double>& key) const;
    std::string get(const SettingKey<std::string_view>& key) const;

    // For a user that reads a whole section of its own: its keys in file order, and an entry as it
    // stands, whatever its type.
    std::vector<std::string> keys(std::string_view section) const { return _in_force.section_keys(section); }
    std::optional<ConfigValue> find(std::string_view section, std::string_view key) const {
        return _in_force.get(section, key);
    }

    // Puts the value in force and saves it at once; returns what is in force afterwards. A file
    // that cannot be trusted is left as it is and the value holds until the program ends; when the
    // save fails, what the file still holds is in force again, as the next start would read it.
    bool set(const SettingKey<bool>& key, bool value);
    int64_t set(const SettingKey<int64_t>& key, int64_t value);
    double set(const SettingKey<double>& key, double value);
    std::string set(const SettingKey<std::string_view>& key, std::string_view value);

    // Empty without a data directory.
    std::filesystem::path path() const;
    // The file could not be trusted when last looked at; it is not written again in this run.
    bool is_file_refused() const { return _refused; }
    // True once after the file was refused, so that the player is told once, also when that
    // happened before anything could show it.
    bool take_refusal_notice();

private:
    // What is in force afterwards, as get() reads it.
    template <class T>
    auto _set(const SettingKey<T>& key, ConfigValue value);
    // False when the file was readable but the save failed (what it holds is in force again).
    bool _store(std::string_view section, std::string_view key, const ConfigValue& value);
    void _refuse();

    std::filesystem::path _data_dir;
    ConfigFile _in_force;
    bool _refused = false;
    bool _notice_pending = false;
};

}  // namespace eh::game
