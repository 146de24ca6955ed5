#pragma once
// decorations.cfg in the user's data directory: the places the player gave trees, the home portal
// and the merchant figure. It is read when a playfield is built and written after every confirmed
// move, through the file store, which keeps the sections, keys and comments it does not own.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace eh::game {

struct DecorationPlaces {
    std::vector<std::pair<int64_t, Vec2>> trees;  // by tree id, in the file's order
    Vec2 portal;                                  // (0, 0) = not set
    Vec2 merchant;                                // (0, 0) = not set
};

class DecorationsFile {
public:
    static constexpr const char* FILE_NAME = "decorations.cfg";
    static constexpr const char* TREES = "trees";
    static constexpr const char* PORTALS = "portals";
    static constexpr const char* MERCHANTS = "merchants";
    static constexpr const char* POS = "pos";
    // A hand-made file cannot plant a forest that stops the frame; the rest is skipped.
    static constexpr size_t MAX_FIXED_TREES = 200;
    // Nine digits at most: plain decimal that never overflows, with room for a long run's ids.
    static constexpr int64_t MAX_TREE_ID = 999'999'999;
    // Shown once when a file of theirs was not taken whole.
    static constexpr const char* IGNORED_NOTICE = "装饰文件部分内容无法使用，已忽略";
    // Shown once per run when a place could not be written down.
    static constexpr const char* UNSAVED_NOTICE = "装饰未能保存，仅本局有效";

    enum class Save : uint8_t {
        Saved,
        // No data directory: nothing is kept, nothing to tell.
        NoFile,
        // The file could not be read whole, so it is left as it is.
        HeldBack,
        Failed,
    };

    // Without a data directory nothing is read or written.
    explicit DecorationsFile(std::filesystem::path data_dir) : _data_dir(std::move(data_dir)) {}

    // The places the file holds. Points are taken onto the map's margin; entries that are not a
    // point, ids that are not plain decimal within range, and trees past the bound are skipped,
    // and standard error says what.
    DecorationPlaces load();
    // Entries (or the whole file) the last load could not take.
    size_t ignored() const { return _ignored; }
    Save save(const DecorationPlaces& places) const;

    std::filesystem::path path() const;
    // "7" is 7; "07", "-1", "+1", "7 ", "abc" and ids over the range are none.
    static std::optional<int64_t> parse_tree_id(std::string_view key);

private:
    std::filesystem::path _data_dir;
    size_t _ignored = 0;
};

}  // namespace eh::game
