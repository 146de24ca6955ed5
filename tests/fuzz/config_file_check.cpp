/*
 * Checks ConfigFile against arbitrary bytes and describes the first broken rule in words; an empty
 * answer means that all rules held. The bytes are first parsed as a whole file: the store must be
 * well formed, survive saving and loading, and read the same with byte-order marks or CRLF endings
 * added. Input with two NULs is then also split into a section, a key and a value that go through
 * set(). Helpers pass complaints up as strings, and exceptions are turned into complaints at the
 * outermost call.
 */
#include "config_file_check.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

#include "engine/config_file.h"
#include "printable.h"

namespace eh::fuzz {
namespace {

namespace fs = std::filesystem;

// The UTF-8 byte-order mark, three bytes long. It is put in front of lines to test the parser and
// looked for at the start of keys, where it must not survive.
constexpr std::string_view BOM = "\xEF\xBB\xBF";

// Both names can hold any bytes the input had, so they go through printable() before they enter a
// message.
std::string where(std::string_view section, std::string_view key) {
    // Appended rather than "[" + ...: GCC 12 wrongly warns (-Wrestrict) about that form at -O3.
    std::string out = "[";
    out += printable(section);
    out += "] ";
    out += printable(key);
    return out;
}

// Only the number and vector kinds can hold NaN or infinity; values of other kinds pass.
bool finite(const ConfigValue& v) {
    if (auto d = std::get_if<double>(&v)) return std::isfinite(*d);
    if (auto p = std::get_if<Vec2>(&v)) return std::isfinite(p->x) && std::isfinite(p->y);
    return true;
}

// "" when both stores hold the same sections and keys in the same order with identical values.
std::string difference(const ConfigFile& a, const ConfigFile& b) {
    if (a.sections() != b.sections()) return "the sections differ";
    for (const auto& s : a.sections()) {
        if (a.section_keys(s) != b.section_keys(s)) return "the keys of [" + printable(s) + "] differ";
        for (const auto& k : a.section_keys(s)) {
            auto va = a.get(s, k), vb = b.get(s, k);
            // Must come before the comparison below, which dereferences both values.
            if (!va || !vb) return where(s, k) + " is listed but cannot be read";
            if (!identical(*va, *vb)) return where(s, k) + " holds another value";
        }
    }
    return "";
}

// What a parsed store must look like whatever the input: every name one that set() accepts, so
// that it is written back readable, each listed once, and the headless section first.
std::string malformed_store(const ConfigFile& cfg) {
    auto sections = cfg.sections();
    std::set<std::string> seen_sections;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const auto& s = sections[i];
        if (!seen_sections.insert(s).second) return "section [" + printable(s) + "] is listed twice";
        if (!ConfigFile::is_valid_section_name(s))
            return "kept section name [" + printable(s) + "] is unusable";
        // An empty name marks the keys that stand before any header. Written anywhere but first,
        // they would fall under the section above them on the next read.
        if (s.empty() && i != 0) return "the headless section is not first";
        if (!cfg.has_section(s)) return "listed section [" + printable(s) + "] is not found";
        std::set<std::string> seen_keys;
        for (const auto& k : cfg.section_keys(s)) {
            if (!seen_keys.insert(k).second) return where(s, k) + " is listed twice";
            if (!ConfigFile::is_valid_key(k)) return "kept key " + where(s, k) + " is unusable";
            // For a key shorter than the mark substr gives what there is, so the comparison is
            // simply false.
            if (k.substr(0, BOM.size()) == BOM)
                return "kept key " + where(s, k) + " starts with a byte-order mark";
            auto v = cfg.get(s, k);
            // Listing, get and has_key must agree on every key, and v has to be present before it
            // is dereferenced below.
            if (!v || !cfg.has_key(s, k)) return where(s, k) + " is listed but cannot be read";
            if (!finite(*v)) return where(s, k) + " holds a non-finite number";
        }
    }
    return "";
}

// The text "a", newline, "b" gets a mark before a and another before b. Text that ends in a
// newline gains a mark after it, with nothing following.
std::string with_bom_per_line(std::string_view text) {
    std::string out(BOM);
    for (char c : text) {
        out += c;
        if (c == '\n') out += BOM;
    }
    return out;
}

// Expects text without carriage returns, since an existing CRLF would come out with two of them;
// check_parse tests for that first.
std::string with_crlf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Binary mode keeps line endings as they are on disk. A file that cannot be opened reads as empty.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Saves and reloads `cfg` the way the game does: through the file, or through its text.
std::string round_trip(const ConfigFile& cfg, const fs::path* save_dir, ConfigFile& back) {
    const std::string text = cfg.to_string();
    if (save_dir == nullptr) {
        if (text.size() > ConfigFile::MAX_FILE_BYTES) return "";  // save() refuses these; checked on disk
        if (!back.parse(text)) return "its saved text does not parse";
        return "";
    }
    const fs::path path = *save_dir / "store.cfg";
    std::error_code ec;
    // The name is the same for every input, so an older file goes first; otherwise it could be
    // mistaken for the result of this save. The error code keeps a missing file from throwing.
    fs::remove(path, ec);
    const bool saved = cfg.save(path);
    if (text.size() > ConfigFile::MAX_FILE_BYTES) {
        if (saved) return "save() wrote text over the size limit that load() refuses";
        return "";
    }
    if (!saved) return "save() failed";
    // Any other entry counts as a leftover of save(), so the directory must exist and be used for
    // nothing else.
    for (const auto& e : fs::directory_iterator(*save_dir))
        if (e.path() != path) return "save() left " + e.path().filename().string() + " behind";
    if (read_file(path) != text) return "the saved file is not the store's text";
    if (!back.load(path)) return "the saved file does not load";
    return "";
}

std::string check_parse(std::string_view data, const fs::path* save_dir) {
    ConfigFile cfg;
    const bool parsed = cfg.parse(data);
    // Oversized text must be refused with nothing kept, not cut off at the limit.
    if (data.size() > ConfigFile::MAX_FILE_BYTES) {
        if (parsed || !cfg.sections().empty()) return "text over the size limit was not refused whole";
        return "";
    }
    // Within the limit parse() has to accept any bytes at all, however malformed the lines are.
    if (!parsed) return "text within the size limit was refused";
    if (auto e = malformed_store(cfg); !e.empty()) return e;

    ConfigFile back;
    if (auto e = round_trip(cfg, save_dir, back); !e.empty()) return e;
    // Above the limit round_trip returns without filling back, so there would be nothing to
    // compare.
    if (cfg.to_string().size() <= ConfigFile::MAX_FILE_BYTES) {
        if (auto e = difference(cfg, back); !e.empty()) return "after saving and reloading, " + e;
        if (back.to_string() != cfg.to_string()) return "the saved text changes when saved again";
    }

    // Marks and line endings that editors add must not change what is read.
    std::string marked = with_bom_per_line(data);
    // Each line start adds three bytes, so input near the limit can outgrow it. Such a variant
    // would rightly be refused and is skipped.
    if (marked.size() <= ConfigFile::MAX_FILE_BYTES) {
        ConfigFile other;
        if (!other.parse(marked)) return "text with byte-order marks was refused";
        if (auto e = difference(cfg, other); !e.empty())
            return "with a byte-order mark starting each line, " + e;
    }
    // Input that already holds a carriage return is left out, because converting it would change
    // more than its line endings.
    if (data.find('\r') == std::string_view::npos) {
        std::string crlf = with_crlf(data);
        if (crlf.size() <= ConfigFile::MAX_FILE_BYTES) {
            ConfigFile other;
            if (!other.parse(crlf)) return "text with CRLF endings was refused";
            if (auto e = difference(cfg, other); !e.empty()) return "with CRLF line endings, " + e;
        }
    }
    return "";
}

// One value through set(): taken exactly when its names are usable and it is finite, and then it
// reads back identical from the saved text. A refusal leaves the store as it was.
std::string check_set(std::string_view section, std::string_view key, const ConfigValue& value) {
    ConfigFile cfg;
    cfg.set(section, key, value);
    const bool usable =
        ConfigFile::is_valid_section_name(section) && ConfigFile::is_valid_key(key) && finite(value);
    if (!usable) {
        // The store was empty before the call, so any section at all means the refused value left
        // a trace.
        if (!cfg.sections().empty()) return "set() of unusable " + where(section, key) + " changed the store";
        return "";
    }
    // Reached only for keys that is_valid_key accepted, so this tests that rule as well as set().
    if (key.substr(0, BOM.size()) == BOM)
        return "set() took key " + where(section, key) + " after a byte-order mark";
    auto got = cfg.get(section, key);
    if (!got) return "set() refused usable " + where(section, key);
    if (!identical(*got, value)) return "set() changed the value of " + where(section, key);
    ConfigFile back;
    if (!back.parse(cfg.to_string())) return "the text after set() does not parse";
    if (auto e = difference(cfg, back); !e.empty()) return "after set() of " + where(section, key) + ", " + e;
    return "";
}

// Copies the leading bytes because a view into the input need not be aligned for T. Too few bytes
// give no value and extra ones are ignored; T must be trivially copyable.
template <class T>
std::optional<T> from_bytes(std::string_view s) {
    if (s.size() < sizeof(T)) return std::nullopt;
    T v;
    std::memcpy(&v, s.data(), sizeof v);
    return v;
}

std::string check_sets(std::string_view data) {
    // Input with two NULs also reads as section NUL key NUL value.
    std::vector<std::string_view> parts;
    std::string_view rest = data;
    // Splits at the first two NULs only, so the value part may itself contain more of them.
    for (int i = 0; i < 2; ++i) {
        auto nul = rest.find('\0');
        if (nul == std::string_view::npos) break;
        parts.push_back(rest.substr(0, nul));
        rest.remove_prefix(nul + 1);
    }
    parts.push_back(rest);
    if (parts.size() < 3) return "";  // plain files are the parse check's
    const std::string_view section = parts[0], key = parts[1], text = parts[2];
    // The same third part is tried as each kind of value. With 5 bytes it serves as text alone;
    // with 8 or more also as an integer, a double and a vector.
    if (auto e = check_set(section, key, std::string(text)); !e.empty()) return e;
    if (auto i = from_bytes<int64_t>(text)) {
        if (auto e = check_set(section, key, *i); !e.empty()) return e;
    }
    // Raw bytes can spell NaN or infinity, which sends check_set down its path for refused values.
    if (auto d = from_bytes<double>(text)) {
        if (auto e = check_set(section, key, *d); !e.empty()) return e;
    }
    // The second float starts at byte 4. The min keeps that offset within the text, as substr
    // throws for a start beyond the end; a 3-byte text yields an empty rest and no vector.
    if (auto x = from_bytes<float>(text),
        y = from_bytes<float>(text.substr(std::min(text.size(), sizeof(float))));
        x && y) {
        if (auto e = check_set(section, key, Vec2{*x, *y}); !e.empty()) return e;
    }
    return "";
}

}  // namespace

// With a null save_dir the round trip stays in memory; otherwise it goes through a real file in
// that directory.
std::string check_config_file(std::string_view data, const fs::path* save_dir) {
    try {
        if (auto e = check_parse(data, save_dir); !e.empty()) return e;
        return check_sets(data);
    } catch (const std::exception& e) {
        return std::string("threw: ") + e.what();
    } catch (...) {
        return "threw something that is no std::exception";
    }
}

}  // namespace eh::fuzz
