#pragma once
// Sectioned key-value store for the small files kept in the user's data directory.
//
// Text form (UTF-8, one entry per line, CRLF accepted):
//   ; comment          (also "#"; whole lines only)
//   [section]
//   flag=true          (true / false)
//   count=-42          (decimal int64)
//   ratio=0.5          (real: has '.', or an exponent; written so that it reads back bit-exact)
//   pos=Vec2(412.5, 300)
//   name="a \"quoted\" \\ text\n"   (escapes \" \\ \n \t \r \xHH)
// Entries before the first heading belong to the section "". Blanks and UTF-8 byte-order marks
// at the start of any line are ignored. A line that does not parse is skipped; entries under a
// heading that does not parse (a line starting with '[', or one ending with ']' that has no '=')
// are skipped up to the next good heading, so they cannot leak into the section above. Duplicate
// keys: the last value wins, in the first one's place (the later lines go on save); a repeated
// heading continues its section where it first stood. Non-finite numbers are malformed.
//
// A file is written back as it was read except for what was changed: comments, blank lines,
// lines that were skipped and entries whose value was not changed keep their text and their
// places (a missing last line end is added). A changed entry is written anew in place, a new key
// after the last entry of its section, a new section at the end; the comment lines right above a
// heading go with its section when the section is erased.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math.h"

namespace eh {

using ConfigValue = std::variant<bool, int64_t, double, Vec2, std::string>;

// Same type and the same bits: -0.0 is not 0.0, and a nudged float is a lost value.
bool identical(const ConfigValue& a, const ConfigValue& b);

class ConfigFile {
public:
    // Larger files are refused whole rather than half-read.
    static constexpr std::size_t MAX_FILE_BYTES = 4u << 20;

    // Loads a file; returns false (and leaves the store empty) when it is missing or unreadable.
    // Garbage lines are skipped; a diagnostic per file (not per line) goes to stderr for malformed content.
    // A readable file counts as loaded even if every line was skipped; text over MAX_FILE_BYTES fails.
    bool load(const std::filesystem::path& path);
    bool parse(std::string_view text);  // same rules as load, from memory
    // Lines the last load or parse skipped as malformed: a file read with some is not all there.
    std::size_t skipped_lines() const { return _skipped_lines; }
    std::string to_string() const;  // the file's text
    // Replaces the file whole (replace_file: a fresh temporary file, never through a link, then a
    // rename); creates parent directories; false on failure (stderr message).
    bool save(const std::filesystem::path& path) const;
    bool has_section(std::string_view section) const;
    bool has_key(std::string_view section, std::string_view key) const;
    std::vector<std::string> sections() const;                              // file order
    std::vector<std::string> section_keys(std::string_view section) const;  // file order
    std::optional<ConfigValue> get(std::string_view section, std::string_view key) const;
    // Typed reads: the default when absent OR when the entry holds another type (a wrong-typed entry
    // reads as absent).
    bool get_bool(std::string_view section, std::string_view key, bool def) const;
    int64_t get_int(std::string_view section, std::string_view key, int64_t def) const;
    // An int entry also reads as a real.
    double get_real(std::string_view section, std::string_view key, double def) const;
    Vec2 get_vec2(std::string_view section, std::string_view key, Vec2 def) const;
    std::string get_text(std::string_view section, std::string_view key, std::string_view def) const;
    // Keeps the key's place (and its text when the value is the same); new keys go after the
    // section's last entry. Refused (stderr message, store unchanged) when the
    // entry could not be read back: a non-finite number, a key that is empty, has '=', control
    // characters or surrounding blanks or starts with '[', ';', '#' or a byte-order mark, a section
    // name with '[', ']', control characters or surrounding blanks.
    void set(std::string_view section, std::string_view key, ConfigValue value);
    void erase_key(std::string_view section, std::string_view key);
    void erase_section(std::string_view section);
    void clear();

    static bool is_valid_section_name(std::string_view name);
    static bool is_valid_key(std::string_view key);

private:
    // Part of a section's lines: one entry, or a run of other lines (comments, blanks, lines that
    // did not parse), each with its line end, written back as they were read.
    struct Piece {
        // The entry's line as read, without its end; empty when it is to be written anew.
        std::string text;
        bool entry = false;
        std::string key;
        ConfigValue value;
    };
    struct Section {
        std::string name;
        // False under a heading that did not parse: its lines are kept, never read.
        bool readable = true;
        // Comment lines right above the heading.
        std::string lead;
        // The heading as read, without its end; written from the name when empty.
        std::string heading;
        std::vector<Piece> pieces;
        std::map<std::string, std::size_t, std::less<>> index;  // key -> its piece
    };

    const ConfigValue* _find(std::string_view section, std::string_view key) const;
    Section* _find_section(std::string_view section);
    const Section* _find_section(std::string_view section) const;
    Section& _section_for_write(std::string_view section);
    Section& _new_section(std::string name, bool readable, std::string heading, std::string lead);
    void _put(Section& section, std::string_view key, ConfigValue value, std::string text);
    void _reindex_sections();
    bool _parse(std::string_view text, std::string_view source);
    bool _ends_with_blank_line() const;
    std::string_view _line_end() const { return _crlf ? "\r\n" : "\n"; }
    // The end of a line kept as read: a CRLF line kept its CR; the last one may have had no end.
    std::string_view _end_after(std::string_view raw) const {
        return !raw.empty() && raw.back() == '\r' ? "\n" : _line_end();
    }

    // The first is the headless section, always there (a section only once it has an entry).
    std::vector<Section> _sections{1};
    std::map<std::string, std::size_t, std::less<>> _section_index;  // the readable named ones
    std::size_t _skipped_lines = 0;
    // The file's lines end in CRLF: lines written anew do too.
    bool _crlf = false;
};

}  // namespace eh
