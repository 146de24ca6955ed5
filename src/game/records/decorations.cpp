/*
 * Turns the decorations file into a DecorationPlaces and back. Loading takes each tree, portal and
 * merchant entry that passes its checks and counts the rest in `_ignored`, so one bad entry does
 * not cost the others. Saving reads the file afresh, changes its own entries in that copy and
 * writes the copy back, or holds back when the file could not be read whole. Both ways go through
 * read_data_file, and both do nothing without a data directory.
 */
#include "game/records/decorations.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <variant>

#include "engine/config_file.h"
#include "game/records/data_file.h"
#include "game/rules/game_data.h"

namespace eh::game {

namespace {

constexpr std::string_view OWNER = "decorations";
// Past this many, a hostile file's skipped entries are only counted.
constexpr size_t MAX_TOLD = 5;

// Tells of the first MAX_TOLD skipped entries one by one and of the others as a single number when
// it goes out of scope: with 8 skips, five lines and then "3 more entries skipped". It holds the
// path by reference, so the path must outlive it.
class SkipLog {
public:
    explicit SkipLog(const std::filesystem::path& path) : _path(path) {}
    ~SkipLog() {
        if (_count > MAX_TOLD)
            std::cerr << OWNER << ": " << _path << ": " << (_count - MAX_TOLD) << " more entries skipped\n";
    }
    SkipLog(const SkipLog&) = delete;
    SkipLog& operator=(const SkipLog&) = delete;

    void skip(std::string_view section, std::string_view key, std::string_view why) {
        if (++_count <= MAX_TOLD)
            std::cerr << OWNER << ": " << _path << ": [" << section << "] " << key << " skipped: " << why
                      << "\n";
    }
    size_t count() const { return _count; }

private:
    const std::filesystem::path& _path;
    size_t _count = 0;
};

// The point of an entry, onto the map's margin; none when it is not a point.
std::optional<Vec2> place_of(const ConfigFile& file, std::string_view section, std::string_view key,
                             const std::filesystem::path& path) {
    const std::optional<ConfigValue> v = file.get(section, key);
    // A missing key and a value of another type both end as null here. The pointer leads into `v`,
    // so it is good only while `v` lives.
    const Vec2* p = v ? std::get_if<Vec2>(&*v) : nullptr;
    if (!p) return std::nullopt;
    const Vec2 on_map = clamp_to_map_margin(*p);
    if (on_map != *p)
        std::cerr << OWNER << ": " << path << ": [" << section << "] " << key
                  << " lies off the map; taken as (" << on_map.x << ", " << on_map.y << ")\n";
    return on_map;
}

}  // namespace

std::filesystem::path DecorationsFile::path() const {
    return _data_dir.empty() ? std::filesystem::path() : _data_dir / FILE_NAME;
}

std::optional<int64_t> DecorationsFile::parse_tree_id(std::string_view key) {
    // Only the spelling std::to_string would give is taken, so no two keys name the same tree and
    // save can match ids to keys as text. The length check comes before the sum, which therefore
    // cannot overflow.
    if (key.empty() || key.size() > 9 || (key.size() > 1 && key.front() == '0')) return std::nullopt;
    int64_t id = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return std::nullopt;
        id = id * 10 + (c - '0');
    }
    if (id > MAX_TREE_ID) return std::nullopt;
    return id;
}

DecorationPlaces DecorationsFile::load() {
    _ignored = 0;
    DecorationPlaces places;
    if (_data_dir.empty()) return places;
    const std::filesystem::path file_path = path();
    ConfigFile file;
    const FileState state = read_data_file(file_path, file, OWNER);
    if (state == FileState::Missing) return places;
    SkipLog log(file_path);
    // Lines the store could not parse (a non-finite number among them) are gone already; a file
    // that could not be read at all counts as one.
    _ignored = file.skipped_lines();
    // A refused file does not end the load: entries the store did parse are still used. The count
    // is raised to 1 so that ignored() is never 0 for such a file.
    if (state == FileState::Refused && _ignored == 0) _ignored = 1;

    for (const std::string& key : file.section_keys(TREES)) {
        const std::optional<int64_t> id = parse_tree_id(key);
        if (!id) {
            log.skip(TREES, key, "not a tree id");
            continue;
        }
        const std::optional<Vec2> at = place_of(file, TREES, key, file_path);
        if (!at) {
            log.skip(TREES, key, "not a point");
            continue;
        }
        // Checked last, so entries that are no tree id or no point do not use up the bound.
        if (places.trees.size() >= MAX_FIXED_TREES) {
            log.skip(TREES, key, "more fixed trees than " + std::to_string(MAX_FIXED_TREES));
            continue;
        }
        places.trees.emplace_back(*id, *at);
    }
    for (auto [section, out] : {std::pair{PORTALS, &places.portal}, std::pair{MERCHANTS, &places.merchant}}) {
        // An absent place is normal and stays (0, 0); only one that is present but unusable counts
        // as skipped.
        if (!file.has_key(section, POS)) continue;
        if (std::optional<Vec2> at = place_of(file, section, POS, file_path))
            *out = *at;
        else
            log.skip(section, POS, "not a point");
    }
    _ignored += log.count();
    return places;
}

DecorationsFile::Save DecorationsFile::save(const DecorationPlaces& places) const {
    if (_data_dir.empty()) return Save::NoFile;
    const std::filesystem::path file_path = path();
    // Read again, so that whatever else the file holds now goes back into it.
    ConfigFile file;
    // Missing passes this test, so the first save starts from an empty store.
    if (read_data_file(file_path, file, OWNER) == FileState::Refused) {
        std::cerr << OWNER << ": " << file_path
                  << " could not be read whole, so it is left as it is; the new places last for this run\n";
        return Save::HeldBack;
    }
    // Entries keep their places (and the comments among them stay); the rest go.
    std::vector<std::string> keep;
    // keep[i] is the key of places.trees[i]; the loop that sets the points relies on the two
    // running in step. With 3, 7 and 9 in the file and 7 and 12 in `places`, 3 and 9 are erased, 7
    // is set anew and 12 is added.
    for (const auto& [id, pos] : places.trees) keep.push_back(std::to_string(id));
    for (const std::string& key : file.section_keys(TREES))
        if (std::find(keep.begin(), keep.end(), key) == keep.end()) file.erase_key(TREES, key);
    if (places.trees.empty()) file.erase_section(TREES);
    for (size_t i = 0; i < keep.size(); ++i) file.set(TREES, keep[i], places.trees[i].second);
    for (auto [section, at] : {std::pair{PORTALS, places.portal}, std::pair{MERCHANTS, places.merchant}}) {
        // Zero means not set, so the section goes and the next load finds no place.
        if (at.is_zero())
            file.erase_section(section);
        else
            file.set(section, POS, at);
    }
    if (file.save(file_path)) return Save::Saved;
    std::cerr << OWNER << ": " << file_path << " could not be saved; the new places last for this run\n";
    return Save::Failed;
}

}  // namespace eh::game
