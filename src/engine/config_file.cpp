/*
 * Turns sectioned key=value text into an ordered list of sections, each an ordered list of pieces,
 * and writes that list back out. load and parse empty the store and share _parse, which sorts
 * lines into headings, entries and kept text; its entries go in through _put, as those given to
 * set do. to_string walks the same lists, and save passes the result to replace_file. Each
 * section's index holds positions in its pieces and _section_index holds positions in _sections,
 * so a change that shifts either vector must bring the matching map up to date. _sections.front()
 * must exist at all times.
 */
#include "engine/config_file.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <system_error>

#include "engine/replace_file.h"

namespace eh {

namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

bool is_control(char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the < 0x20 test;
    // the cast keeps accented text from counting as control bytes.
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

bool starts_with_bom(std::string_view s) {
    // substr clamps the count to the length, so a line shorter than the mark compares unequal and
    // needs no check of its own.
    return s.substr(0, UTF8_BOM.size()) == UTF8_BOM;
}

// Blanks and byte-order marks in any mix: files joined together, or editors that write a mark
// wherever they start saving, leave them at the start of lines.
std::string_view trim_line(std::string_view s) {
    // Each pass removes at least one byte or leaves the loop, so it ends on any input; mark,
    // space, mark, "[a]" comes out as "[a]".
    for (;;) {
        if (!s.empty() && is_blank(s.front()))
            s.remove_prefix(1);
        else if (starts_with_bom(s))
            s.remove_prefix(UTF8_BOM.size());
        else
            break;
    }
    return trim(s);
}

bool has_control(std::string_view s) {
    for (char c : s)
        if (is_control(c)) return true;
    return false;
}

// The kind picks the stored type: "5" becomes an int64, while "5.0" and "5e0" become doubles.
enum class NumberKind { INVALID, INTEGER, REAL };

// Stricter than from_chars alone: no "inf"/"nan"/hex, and a dangling exponent is an error rather
// than a silently shorter number.
NumberKind scan_number(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // Digits on both sides of the point share one count, so ".5" and "5." pass, while "." and a
    // lone sign fail the zero test below.
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    bool real = false;
    if (i < s.size() && s[i] == '.') {
        real = true;
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return NumberKind::INVALID;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        real = true;
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exp_digits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exp_digits;
        if (exp_digits == 0) return NumberKind::INVALID;
    }
    // The whole text must be used up: "12px" stops at 2 of 4 characters and is refused.
    if (i != s.size()) return NumberKind::INVALID;
    return real ? NumberKind::REAL : NumberKind::INTEGER;
}

// from_chars rejects a leading '+', which people do write by hand.
std::string_view drop_plus(std::string_view s) {
    // Removes one sign only. scan_number has already refused "+-5", so a second sign cannot slip
    // through here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    return s;
}

template <class T>
std::optional<T> to_number(std::string_view s) {
    s = drop_plus(s);
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A number too large for T is an error, not a clamped value: 9223372036854775808 is one past
    // the int64 range and gives nullopt.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(v)) return std::nullopt;
    }
    return v;
}

// Accepts whole numbers as well as reals, so the 300 in "Vec2(412.5, 300)" is fine. It reads
// straight into a float, matching the float text append_value writes.
std::optional<float> parse_component(std::string_view s) {
    s = trim(s);
    if (scan_number(s) == NumberKind::INVALID) return std::nullopt;
    return to_number<float>(s);
}

std::optional<Vec2> parse_vec2(std::string_view s) {
    constexpr std::string_view PREFIX = "Vec2";
    if (s.substr(0, PREFIX.size()) != PREFIX) return std::nullopt;
    s = trim(s.substr(PREFIX.size()));
    // The size test comes first because front() and back() need a non-empty view and the substr
    // below takes two characters off.
    if (s.size() < 2 || s.front() != '(' || s.back() != ')') return std::nullopt;
    s = s.substr(1, s.size() - 2);
    // Splits at the first comma only. With "1,2,3" the second part is "2,3", which scan_number
    // refuses, so extra components make the value malformed.
    auto comma = s.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto x = parse_component(s.substr(0, comma));
    auto y = parse_component(s.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return Vec2{*x, *y};
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes text that starts at the opening quote and must end at the closing one; i is the next
// unread character. Unknown escapes are refused rather than passed through.
std::optional<std::string> parse_quoted(std::string_view s) {
    if (s.empty() || s.front() != '"') return std::nullopt;
    std::string out;
    std::size_t i = 1;
    while (i < s.size()) {
        char c = s[i++];
        if (c == '"') {
            if (i != s.size()) return std::nullopt;  // text after the closing quote
            return out;
        }
        if (c == '\\') {
            if (i >= s.size()) return std::nullopt;
            char e = s[i++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'x': {
                    // Exactly two hex digits are needed. The bounds test stops a read past the
                    // end; if one of the two is the closing quote, hex_digit gives -1 and the
                    // value is refused.
                    if (i + 2 > s.size()) return std::nullopt;
                    int hi = hex_digit(s[i]), lo = hex_digit(s[i + 1]);
                    if (hi < 0 || lo < 0) return std::nullopt;
                    // "\x1B" gives 1 * 16 + 11 = 27.
                    out += static_cast<char>(hi * 16 + lo);
                    i += 2;
                    break;
                }
                default:
                    return std::nullopt;
            }
            continue;
        }
        // A raw control byte means binary junk, not text someone typed; a tab is fine.
        if (is_control(c) && c != '\t') return std::nullopt;
        out += c;
    }
    return std::nullopt;  // unterminated
}

// Expects text already trimmed at both ends. The first character picks the parser for strings and
// vectors, and a failure there is final: no other type is tried.
std::optional<ConfigValue> parse_value(std::string_view s) {
    if (s.empty()) return std::nullopt;
    if (s == "true") return ConfigValue{true};
    if (s == "false") return ConfigValue{false};
    if (s.front() == '"') {
        auto text = parse_quoted(s);
        if (!text) return std::nullopt;
        return ConfigValue{std::move(*text)};
    }
    if (s.front() == 'V') {
        auto v = parse_vec2(s);
        if (!v) return std::nullopt;
        return ConfigValue{*v};
    }
    switch (scan_number(s)) {
        case NumberKind::INTEGER:
            // Integer text outside the int64 range is malformed; it does not fall back to a
            // double, which would change both its type and its digits.
            if (auto v = to_number<int64_t>(s)) return ConfigValue{*v};
            return std::nullopt;
        case NumberKind::REAL:
            if (auto v = to_number<double>(s)) return ConfigValue{*v};
            return std::nullopt;
        case NumberKind::INVALID:
            break;
    }
    return std::nullopt;
}

// set needs this test because infinities and NaN have no text that scan_number would take back.
bool is_finite_value(const ConfigValue& v) {
    if (auto d = std::get_if<double>(&v)) return std::isfinite(*d);
    if (auto p = std::get_if<Vec2>(&v)) return std::isfinite(p->x) && std::isfinite(p->y);
    return true;
}

// Shortest text that reads back as the very same bits.
template <class T>
void append_number(std::string& out, T v) {
    // 64 bytes leave ample room: the shortest form of a double takes at most 24 characters and an
    // int64 at most 20.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) end = buf;
    out.append(buf, end);
}

void append_real(std::string& out, double v) {
    // out already holds earlier text that may contain dots, so the search must begin where this
    // number does. 5.0 is first written as "5" and then completed to "5.0"; -0.0 becomes "-0.0"
    // and keeps its sign.
    std::size_t start = out.size();
    append_number(out, v);
    // Without a '.' or exponent it would come back as an integer.
    if (out.find_first_of(".eE", start) == std::string::npos) out += ".0";
}

// The inverse of parse_quoted: whatever that refuses in raw form is escaped here. Bytes from 0x80
// up are copied unchanged, so UTF-8 stays readable.
void append_quoted(std::string& out, std::string_view s) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    out += '"';
    for (char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (is_control(c)) {
                    auto u = static_cast<unsigned char>(c);
                    out += "\\x";
                    // High half first, and always two digits, as parse_quoted expects: 0x1B gives
                    // 1 and B.
                    out += HEX[u >> 4];
                    out += HEX[u & 0xf];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void append_value(std::string& out, const ConfigValue& value) {
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                out += v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, int64_t>) {
                append_number(out, v);
            } else if constexpr (std::is_same_v<T, double>) {
                append_real(out, v);
            } else if constexpr (std::is_same_v<T, Vec2>) {
                out += "Vec2(";
                // The components skip the ".0" that append_real adds: "Vec2(" already tells the
                // type, and parse_component reads "300" as a float.
                append_number(out, v.x);
                out += ", ";
                append_number(out, v.y);
                out += ')';
            } else {
                // std::string is the one alternative left here. A type added to ConfigValue would
                // land in this branch too, so it needs its own case above.
                append_quoted(out, v);
            }
        },
        value);
}

// Folds "no such entry" and "entry of another type" into one empty result, which lets the typed
// getters finish with value_or.
template <class T>
std::optional<T> typed(const ConfigValue* v) {
    if (v == nullptr) return std::nullopt;
    if (auto p = std::get_if<T>(v)) return *p;
    return std::nullopt;
}

bool is_blank_line(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return trim_line(line).empty();
}

}  // namespace

// Shared by _parse and set, so a name that set accepts is one a heading can carry back. Inner
// blanks are allowed, surrounding ones are not, since reading trims them.
bool ConfigFile::is_valid_section_name(std::string_view name) {
    if (name.empty()) return true;  // the entries above the first heading
    if (has_control(name) || trim(name) != name) return false;
    return name.find_first_of("[]") == std::string_view::npos;
}

bool ConfigFile::is_valid_key(std::string_view key) {
    if (key.empty() || has_control(key) || trim(key) != key) return false;
    // _parse splits at the first '='. A key "a=b" with the value 1 would be written "a=b=1" and
    // read back as key "a" with the malformed value "b=1".
    if (key.find('=') != std::string_view::npos) return false;
    // Such a line would read back as a heading or a comment, or lose its mark.
    return key.front() != '[' && key.front() != ';' && key.front() != '#' && !starts_with_bom(key);
}

bool ConfigFile::load(const std::filesystem::path& path) {
    // Emptying first means each failing return below leaves an empty store, not the contents of an
    // earlier load.
    clear();
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return false;  // first run: nothing to say
    // status follows links, so a link to a regular file is accepted. Directories and devices stop
    // here, before fopen.
    if (!std::filesystem::is_regular_file(status)) {
        std::cerr << "config: " << path << " is not a regular file\n";
        return false;
    }
    // Binary mode keeps every CR and byte as stored, which the line-end handling in _parse relies
    // on.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        std::cerr << "config: cannot open " << path << ": " << std::generic_category().message(errno) << "\n";
        return false;
    }
    // Reading one chunk past the cap tells a file at the limit from a bigger one, and does not
    // trust a size that may change under us.
    std::string text;
    char chunk[1 << 16];
    bool too_big = false;
    while (std::size_t got = std::fread(chunk, 1, sizeof chunk, f)) {
        text.append(chunk, got);
        if (text.size() > MAX_FILE_BYTES) {
            too_big = true;
            break;
        }
    }
    // fread returns 0 both at the end of the file and on an error. Only the stream's error flag
    // tells them apart, and it must be read before fclose.
    bool read_error = std::ferror(f) != 0;
    std::fclose(f);
    if (read_error) {
        std::cerr << "config: cannot read " << path << "\n";
        return false;
    }
    if (too_big) {
        std::cerr << "config: " << path << " is larger than " << MAX_FILE_BYTES << " bytes; ignored\n";
        return false;
    }
    return _parse(text, path.string());
}

bool ConfigFile::parse(std::string_view text) {
    clear();
    return _parse(text, "<text>");
}

// Expects a store just reset by clear(): reading starts in section 0, the headless one, and new
// sections are appended behind it.
bool ConfigFile::_parse(std::string_view text, std::string_view source) {
    // parse reaches this point with text of any size, so the limit has to be tested here as well
    // as in load.
    if (text.size() > MAX_FILE_BYTES) {
        std::cerr << "config: " << source << " is larger than " << MAX_FILE_BYTES << " bytes; ignored\n";
        return false;
    }

    std::size_t skipped = 0, first_bad_line = 0, line_no = 0;
    auto bad = [&] {
        if (skipped++ == 0) first_bad_line = line_no;
    };
    // The section that takes the lines read; under a heading that did not parse, one that is never
    // read, so that its entries cannot leak into the section above.
    std::size_t current = 0;
    // Where the comment lines that end the current section's last run of lines begin, if they do:
    // right above a new heading, they are that section's.
    std::optional<std::size_t> comments_from;
    auto keep_line = [&](std::string_view raw, bool comment) {
        // Looked up afresh on each call, because a new section can make _sections reallocate and
        // leave an older reference dangling.
        Section& s = _sections[current];
        // Consecutive non-entry lines share one piece; a new run begins only at the start of a
        // section or after an entry.
        if (s.pieces.empty() || s.pieces.back().entry) s.pieces.emplace_back();
        std::string& run = s.pieces.back().text;
        if (!comment)
            comments_from.reset();
        else if (!comments_from)
            comments_from = run.size();
        run.append(raw);
        // raw still has its CR on a CRLF line, so _end_after adds just the '\n' there.
        run += _end_after(raw);
    };
    auto start_section = [&](std::string name, bool readable, std::string_view raw) {
        std::string lead;
        if (comments_from) {
            Section& above = _sections[current];
            std::string& run = above.pieces.back().text;
            lead = run.substr(*comments_from);
            // With the run "\n; audio\n" and an offset of 1, the lead becomes "; audio\n" and the
            // run shrinks to "\n". A run left empty is dropped, since _ends_with_blank_line counts
            // on a run having at least one line.
            run.resize(*comments_from);
            if (run.empty()) above.pieces.pop_back();
            comments_from.reset();
        }
        _new_section(std::move(name), readable, std::string(raw), std::move(lead));
        current = _sections.size() - 1;
    };
    while (!text.empty()) {
        ++line_no;
        auto nl = text.find('\n');
        // raw keeps a trailing CR and outer blanks, for writing back; line is the stripped view
        // used for parsing. Without a newline, nl is npos and raw is all the remaining text.
        const std::string_view raw = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        std::string_view line = raw;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The first line alone decides, and only if it has an end; text without a line break
        // leaves _crlf false.
        if (line_no == 1 && nl != std::string_view::npos) _crlf = line.size() != raw.size();

        line = trim_line(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            keep_line(raw, !line.empty());
            continue;
        }
        if (line.front() == '[') {
            std::string_view name;
            // A lone "[" fails here, and the size test keeps size() - 2 from wrapping around.
            bool ok = line.size() >= 2 && line.back() == ']';
            if (ok) {
                name = trim(line.substr(1, line.size() - 2));
                // "[]" is refused although the empty name is valid elsewhere: it stands for the
                // headless section, which has no heading.
                ok = !name.empty() && is_valid_section_name(name);
            }
            if (!ok) {
                bad();
                start_section({}, false, raw);
            } else if (auto it = _section_index.find(name); it != _section_index.end()) {
                // Later lines join the existing section. Comments read just before this heading
                // stay where they were kept, so the offset, which refers to the section being
                // left, must be dropped.
                current = it->second;
                comments_from.reset();
            } else {
                // An empty section survives a round trip too.
                start_section(std::string(name), true, raw);
            }
            continue;
        }
        auto eq = line.find('=');
        if (eq == std::string_view::npos && line.back() == ']') {
            // A heading behind some other invisible character: unreadable, but what follows it is
            // not the section above's either.
            bad();
            start_section({}, false, raw);
            continue;
        }
        // Under an unreadable heading even well-formed entries count as skipped. Comments and
        // blank lines were handled above and do not count.
        if (eq == std::string_view::npos || !_sections[current].readable) {
            bad();
            keep_line(raw, false);
            continue;
        }
        // Only the first '=' separates, so a quoted value may contain more: name="a=b" has the key
        // "name".
        auto key = trim(line.substr(0, eq));
        auto value = parse_value(trim(line.substr(eq + 1)));
        if (!is_valid_key(key) || !value) {
            bad();
            keep_line(raw, false);
            continue;
        }
        // Needed even when a duplicate key adds no piece: the run would then stay last, and
        // comments from before this entry would be taken for the next heading's.
        comments_from.reset();
        // raw holds at least the '=', so it is never empty; _put takes an empty text to mean an
        // entry given to set.
        _put(_sections[current], key, std::move(*value), std::string(raw));
    }
    _skipped_lines = skipped;
    if (skipped > 0) {
        std::cerr << "config: " << source << ": skipped " << skipped << " malformed line"
                  << (skipped == 1 ? "" : "s") << " (first at line " << first_bad_line << ")\n";
    }
    return true;
}

std::string ConfigFile::to_string() const {
    std::string out;
    for (std::size_t i = 0; i < _sections.size(); ++i) {
        const Section& section = _sections[i];
        out += section.lead;
        // Section 0 has no heading. A section made by set has no heading text and gets one from
        // its name; an unreadable one always has its raw line, so it is never written as "[]".
        if (i > 0) {
            if (section.heading.empty()) {
                out += '[';
                out += section.name;
                out += ']';
                out += _line_end();
            } else {
                out += section.heading;
                out += _end_after(section.heading);
            }
        }
        for (const Piece& piece : section.pieces) {
            if (!piece.entry) {
                // Runs carry their line ends inside; an entry's text does not, so its end is added
                // below.
                out += piece.text;
            } else if (!piece.text.empty()) {
                out += piece.text;
                out += _end_after(piece.text);
            } else {
                out += piece.key;
                out += '=';
                append_value(out, piece.value);
                out += _line_end();
            }
        }
    }
    return out;
}

bool ConfigFile::save(const std::filesystem::path& path) const {
    auto fail = [&path](std::string_view why) {
        std::cerr << "config: cannot save " << path << ": " << why << "\n";
        return false;
    };
    std::string text = to_string();
    // Writing what load() would refuse would lose the whole file on the next start.
    if (text.size() > MAX_FILE_BYTES) return fail("contents exceed the size limit");
    if (auto why = replace_file(path, text)) return fail(*why);
    return true;
}

bool ConfigFile::has_section(std::string_view section) const {
    // The headless section always exists, so it counts only once it has an entry. A named section
    // counts even when empty.
    if (section.empty()) return !_sections.front().index.empty();
    return _section_index.find(section) != _section_index.end();
}

bool ConfigFile::has_key(std::string_view section, std::string_view key) const {
    return _find(section, key) != nullptr;
}

std::vector<std::string> ConfigFile::sections() const {
    std::vector<std::string> out;
    out.reserve(_section_index.size() + 1);
    if (has_section("")) out.emplace_back();
    // Unreadable sections have no name to report, though to_string still writes them.
    for (std::size_t i = 1; i < _sections.size(); ++i)
        if (_sections[i].readable) out.push_back(_sections[i].name);
    return out;
}

std::vector<std::string> ConfigFile::section_keys(std::string_view section) const {
    std::vector<std::string> out;
    if (const Section* s = _find_section(section)) {
        out.reserve(s->index.size());
        // Walks the pieces because the index is sorted by key and would lose the file's order.
        for (const Piece& piece : s->pieces)
            if (piece.entry) out.push_back(piece.key);
    }
    return out;
}

std::optional<ConfigValue> ConfigFile::get(std::string_view section, std::string_view key) const {
    if (const ConfigValue* v = _find(section, key)) return *v;
    return std::nullopt;
}

bool ConfigFile::get_bool(std::string_view section, std::string_view key, bool def) const {
    return typed<bool>(_find(section, key)).value_or(def);
}

int64_t ConfigFile::get_int(std::string_view section, std::string_view key, int64_t def) const {
    return typed<int64_t>(_find(section, key)).value_or(def);
}

double ConfigFile::get_real(std::string_view section, std::string_view key, double def) const {
    const ConfigValue* v = _find(section, key);
    // Integers beyond 2^53 may be rounded: 9007199254740993 reads as 9007199254740992. There is no
    // reverse path: get_int on an entry holding 3.0 returns the default.
    if (auto i = typed<int64_t>(v)) return static_cast<double>(*i);
    return typed<double>(v).value_or(def);
}

Vec2 ConfigFile::get_vec2(std::string_view section, std::string_view key, Vec2 def) const {
    return typed<Vec2>(_find(section, key)).value_or(def);
}

std::string ConfigFile::get_text(std::string_view section, std::string_view key, std::string_view def) const {
    // typed has already copied the string, so the move empties that copy and not the stored value.
    if (auto s = typed<std::string>(_find(section, key))) return std::move(*s);
    return std::string(def);
}

void ConfigFile::set(std::string_view section, std::string_view key, ConfigValue value) {
    // Both checks must come before _section_for_write, which creates a missing section; otherwise
    // a refused entry would leave an empty heading behind.
    if (!is_valid_section_name(section) || !is_valid_key(key)) {
        std::cerr << "config: refused entry [" << section << "] \"" << key << "\": unusable name\n";
        return;
    }
    if (!is_finite_value(value)) {
        std::cerr << "config: refused entry [" << section << "] " << key << ": non-finite number\n";
        return;
    }
    _put(_section_for_write(section), key, std::move(value), {});
}

void ConfigFile::erase_key(std::string_view section, std::string_view key) {
    Section* s = _find_section(section);
    if (s == nullptr) return;
    auto it = s->index.find(key);
    if (it == s->index.end()) return;
    s->pieces.erase(s->pieces.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Erasing a piece moves those after it down by one, so their stored positions are stale and
    // the index is rebuilt. Comments above the erased entry stay, and so does the section when its
    // last entry goes.
    s->index.clear();
    for (std::size_t i = 0; i < s->pieces.size(); ++i)
        if (s->pieces[i].entry) s->index.emplace(s->pieces[i].key, i);
}

void ConfigFile::erase_section(std::string_view section) {
    if (section.empty()) {
        if (!has_section(section)) return;
        // Emptied rather than removed, because position 0 must remain the headless section. Its
        // comments go too, but if it has no entries the return above leaves them alone.
        _sections.front().pieces.clear();
        _sections.front().index.clear();
        return;
    }
    auto it = _section_index.find(section);
    if (it == _section_index.end()) return;
    _sections.erase(_sections.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Sections behind the erased one have moved down by one position.
    _reindex_sections();
}

void ConfigFile::clear() {
    // Leaves one empty section, not none: _find_section and has_section call front() without
    // checking.
    _sections.assign(1, Section{});
    _section_index.clear();
    _skipped_lines = 0;
    _crlf = false;
}

// The pointer leads into the section's pieces, so it holds only until the store is next changed.
const ConfigValue* ConfigFile::_find(std::string_view section, std::string_view key) const {
    const Section* s = _find_section(section);
    if (s == nullptr) return nullptr;
    auto it = s->index.find(key);
    return it == s->index.end() ? nullptr : &s->pieces[it->second].value;
}

// Gives null for an unknown name, but never for "".
ConfigFile::Section* ConfigFile::_find_section(std::string_view section) {
    if (section.empty()) return &_sections.front();
    auto it = _section_index.find(section);
    return it == _section_index.end() ? nullptr : &_sections[it->second];
}

const ConfigFile::Section* ConfigFile::_find_section(std::string_view section) const {
    if (section.empty()) return &_sections.front();
    auto it = _section_index.find(section);
    return it == _section_index.end() ? nullptr : &_sections[it->second];
}

ConfigFile::Section& ConfigFile::_section_for_write(std::string_view section) {
    if (Section* s = _find_section(section)) return *s;
    // A blank line apart from what stands above, as a person would write it.
    std::string lead = _ends_with_blank_line() ? std::string() : std::string(_line_end());
    return _new_section(std::string(section), true, {}, std::move(lead));
}

ConfigFile::Section& ConfigFile::_new_section(std::string name, bool readable, std::string heading,
                                              std::string lead) {
    // Growing _sections can move its elements, so references to sections taken before this call
    // are no longer valid.
    Section& s = _sections.emplace_back();
    s.name = std::move(name);
    s.readable = readable;
    s.heading = std::move(heading);
    s.lead = std::move(lead);
    // Unreadable sections stay out of the index, which is why lookups and set cannot reach them.
    // Callers have already found the name absent, so emplace does insert.
    if (readable) _section_index.emplace(s.name, _sections.size() - 1);
    return s;
}

// Shared by reading and set. An empty read_text marks an entry from set, which to_string then
// writes from its key and value.
void ConfigFile::_put(Section& section, std::string_view key, ConfigValue value, std::string read_text) {
    auto it = section.index.find(key);
    if (it != section.index.end()) {
        Piece& piece = section.pieces[it->second];
        // An entry set to what it holds keeps its text.
        if (identical(piece.value, value)) return;
        piece.value = std::move(value);
        piece.text.clear();  // its old text says something else now
        return;
    }
    // An entry read from the file comes after what was read before it; one set here goes after
    // the section's last entry, above any comments that close the section.
    std::size_t at = section.pieces.size();
    // This has to be a loop: erase_key can remove the entry between two runs and leave them side
    // by side.
    if (read_text.empty()) {
        while (at > 0 && !section.pieces[at - 1].entry) --at;
    }
    Piece piece;
    piece.text = std::move(read_text);
    piece.entry = true;
    piece.key = std::string(key);
    piece.value = std::move(value);
    // Only non-entry pieces can stand at or after this place, so no indexed position shifts. With
    // entry, entry, run, the new entry goes in at 2 and the run moves to 3.
    section.pieces.insert(section.pieces.begin() + static_cast<std::ptrdiff_t>(at), std::move(piece));
    section.index.emplace(std::string(key), at);
}

void ConfigFile::_reindex_sections() {
    _section_index.clear();
    // Starts at 1 because the headless section is found by position, not by name.
    for (std::size_t i = 1; i < _sections.size(); ++i)
        if (_sections[i].readable) _section_index.emplace(_sections[i].name, i);
}

bool ConfigFile::_ends_with_blank_line() const {
    const Section& last = _sections.back();
    if (last.pieces.empty()) return _sections.size() == 1;  // nothing written yet, or a heading
    const Piece& piece = last.pieces.back();
    if (piece.entry) return false;
    std::string_view run = piece.text;
    run.remove_suffix(1);  // every kept line has its end
    auto nl = run.rfind('\n');
    // For "; x\n\n" the final '\n' is already gone, the search finds the one at 3, and the text
    // after it is empty, so the line is blank.
    return is_blank_line(nl == std::string_view::npos ? run : run.substr(nl + 1));
}

bool identical(const ConfigValue& a, const ConfigValue& b) {
    // An int 1 and a real 1.0 differ here. Past this test both hold the same type, so the std::get
    // calls on b cannot throw.
    if (a.index() != b.index()) return false;
    if (auto d = std::get_if<double>(&a)) return std::memcmp(d, &std::get<double>(b), sizeof(double)) == 0;
    if (auto v = std::get_if<Vec2>(&a)) {
        const Vec2& w = std::get<Vec2>(b);
        return std::memcmp(&v->x, &w.x, sizeof(float)) == 0 && std::memcmp(&v->y, &w.y, sizeof(float)) == 0;
    }
    return a == b;
}

}  // namespace eh
