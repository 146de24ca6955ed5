#include "script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace eh::playtest {

const std::vector<CommandSpec>& command_specs() {
    static const std::vector<CommandSpec> specs = {
        {"wait", 1, 1, "wait FRAMES"},
        {"press", 1, 1, "press ACTION"},
        {"release", 1, 1, "release ACTION"},
        {"key", 1, 1, "key SDL_KEY_NAME"},
        {"keydown", 1, 1, "keydown SDL_KEY_NAME"},
        {"keyup", 1, 1, "keyup SDL_KEY_NAME"},
        {"click", 2, 3, "click X Y [right]"},
        {"move", 2, 2, "move X Y"},
        {"mouse", 3, 4, "mouse down|up|drag X Y [right]  or  mouse wheel X Y NOTCHES"},
        {"touch", 4, 4, "touch down|up|drag ID X Y"},
        {"pad", 1, 3, "pad connect|disconnect  or  pad button NAME down|up  or  pad axis NAME VALUE"},
        {"screenshot", 1, 1, "screenshot PATH"},
        {"dump", 1, 1, "dump PATH"},
        {"quit", 0, 0, "quit"},
        {"grant", 2, 12,
         "grant gold|wood|xp N  or  grant weapon|spare club|bow [EFFECT ...]  or  grant weapon|spare dark ID "
         " "
         "or  grant weapon none  or  grant item RARITY SLOT [AFFIX=VALUE ...]  or  grant gem KIND EFFECT"},
        {"hurt", 2, 2, "hurt player|camp N"},
        {"heal", 2, 2, "heal player|camp N"},
        {"god", 1, 1, "god on|off"},
        {"bot", 1, 1, "bot on|off"},
        {"travel", 1, 1, "travel home|other1|other2"},
        // As many affixes as grant item takes.
        {"spawn", 3, 14,
         "spawn normal|ranged|rare|boss|wood|heal|chest X Y  or  spawn loot X Y [RARITY SLOT [AFFIX=VALUE "
         "...]]  or  spawn weapon X Y [club|bow [EFFECT ...] | dark ID]  or  spawn gem X Y [KIND EFFECT]"},
    };
    return specs;
}

bool parse_int(const std::string& s, long long& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || end != s.c_str() + s.size()) return false;
    out = v;
    return true;
}

bool parse_float(const std::string& s, float& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

namespace {

// Bytes of the UTF-8 character at s[i], or 0 where the bytes there are no whole character.
size_t utf8_length(std::string_view s, size_t i) {
    auto u = static_cast<unsigned char>(s[i]);
    size_t n = u < 0x80 ? 1 : (u >> 5) == 0x6 ? 2 : (u >> 4) == 0xe ? 3 : (u >> 3) == 0x1e ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return 0;
    return n;
}

// C0 and C1 controls, which a terminal would act on rather than show, and a stray byte-order
// mark, which it would show as nothing.
bool is_unshown(std::string_view s, size_t i, size_t n) {
    auto u = static_cast<unsigned char>(s[i]);
    if (n == 1) return u < 0x20 || u == 0x7f;
    if (n == 3) return s.substr(i, 3) == "\xEF\xBB\xBF";
    return n == 2 && u == 0xc2 && static_cast<unsigned char>(s[i + 1]) < 0xa0;
}

}  // namespace

std::string echoed(std::string_view word) {
    std::string out = "'";
    size_t at = 0;
    for (size_t chars = 0; at < word.size() && chars < ECHO_CHARS; ++chars) {
        size_t n = utf8_length(word, at);
        if (n > 0 && !is_unshown(word, at, n)) {
            out.append(word.substr(at, n));
            at += n;
            continue;
        }
        for (size_t k = 0; k < std::max<size_t>(n, 1); ++k) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(word[at++]));
            out += hex;
        }
    }
    if (at == word.size()) return out + "'";
    return out + "…' (cut from " + std::to_string(word.size()) + " bytes)";
}

namespace {

// AFFIX=VALUE words from `from` on, as grant item and spawn loot take them.
std::optional<std::string> check_affixes(const Command& c, size_t from) {
    float f = 0;
    for (size_t k = from; k < c.args.size(); ++k) {
        const std::string& a = c.args[k];
        size_t eq = a.find('=');
        if (eq == std::string::npos || eq == 0 || !parse_float(a.substr(eq + 1), f))
            return echoed(a) + " is no AFFIX=VALUE";
    }
    return std::nullopt;
}

std::optional<std::string> check_args(const Command& c) {
    long long i = 0;
    float f = 0;
    // A whole number from 0 to `most`; `what` names it in the message.
    auto need_count = [&](size_t k, const std::string& what, long long most) -> std::optional<std::string> {
        const std::string& a = c.args[k];
        bool negative = a[0] == '-';
        bool digits = a.size() > size_t(negative) &&
                      a.find_first_not_of("0123456789", negative ? 1 : 0) == std::string::npos;
        if (!digits) return what + " needs a whole number, not " + echoed(a);
        if (negative) return what + " refuses a negative number (" + echoed(a) + ")";
        // Digits that do not fit 64 bits are still a number, just far out of range.
        if (!parse_int(a, i) || i > most)
            return what + " " + echoed(a) + " is over the limit of " + std::to_string(most);
        return std::nullopt;
    };
    auto need_float = [&](size_t k) -> std::optional<std::string> {
        if (!parse_float(c.args[k], f)) return echoed(c.args[k]) + " is not a number";
        return std::nullopt;
    };
    if (c.name == "wait") return need_count(0, "wait", MAX_WAIT_FRAMES);
    if (c.name == "click") {
        if (auto e = need_float(0)) return e;
        if (auto e = need_float(1)) return e;
        if (c.args.size() == 3 && c.args[2] != "right") return "the third argument may only be 'right'";
    }
    if (c.name == "move") {
        if (auto e = need_float(0)) return e;
        if (auto e = need_float(1)) return e;
    }
    if (c.name == "mouse") {
        if (c.args[0] != "down" && c.args[0] != "up" && c.args[0] != "drag" && c.args[0] != "wheel")
            return "mouse takes down, up, drag or wheel";
        if (auto e = need_float(1)) return e;
        if (auto e = need_float(2)) return e;
        if (c.args[0] == "wheel") {
            if (c.args.size() != 4) return "mouse wheel takes X Y NOTCHES";
            if (auto e = need_float(3)) return e;
            if (std::fabs(f) > MAX_WHEEL_NOTCHES) return "mouse wheel turns at most 100 notches at once";
            return std::nullopt;
        }
        if (c.args.size() == 4 && (c.args[3] != "right" || c.args[0] == "drag"))
            return "only mouse down and up take 'right'";
    }
    if (c.name == "touch") {
        if (c.args[0] != "down" && c.args[0] != "up" && c.args[0] != "drag")
            return "touch takes down, up or drag";
        if (auto e = need_count(1, "touch ID", MAX_TOUCH_ID)) return e;
        if (auto e = need_float(2)) return e;
        if (auto e = need_float(3)) return e;
    }
    if (c.name == "pad") {
        const std::string& what = c.args[0];
        if (what == "connect" || what == "disconnect") {
            if (c.args.size() != 1) return "pad " + what + " takes nothing more";
        } else if (what == "button" || what == "axis") {
            if (c.args.size() != 3)
                return "pad " + what + " takes a name and a " + (what == "button" ? "state" : "value");
            const auto& names = what == "button" ? PAD_BUTTON_NAMES : PAD_AXIS_NAMES;
            if (std::find(names.begin(), names.end(), c.args[1]) == names.end())
                return echoed(c.args[1]) + " is no pad " + what + " name";
            if (what == "button" && c.args[2] != "down" && c.args[2] != "up")
                return "pad button takes down or up";
            if (what == "axis") {
                const std::string& v = c.args[2];
                bool negative = v[0] == '-';
                bool digits = v.size() > size_t(negative) &&
                              v.find_first_not_of("0123456789", negative ? 1 : 0) == std::string::npos;
                if (!digits || !parse_int(v, i) || i < PAD_AXIS_MIN || i > PAD_AXIS_MAX)
                    return "pad axis takes a whole number from -32768 to 32767, not " + echoed(v);
            }
        } else {
            return "pad takes connect, disconnect, button or axis";
        }
    }
    if (c.name == "grant") {
        const std::string& what = c.args[0];
        if (what == "gold" || what == "wood" || what == "xp") {
            if (c.args.size() != 2) return "grant " + what + " takes one whole number";
            if (auto e = need_count(1, "grant " + what, what == "xp" ? MAX_XP_GRANT : MAX_AMOUNT)) return e;
        } else if (what == "spare" || what == "weapon") {
            const std::string& kind = c.args[1];
            if (kind != "club" && kind != "bow" && kind != "dark" && (what == "spare" || kind != "none"))
                return "grant " + what + " takes club or bow, or dark ID" +
                       (what == "spare" ? "" : ", or none");
            if (kind == "none" && c.args.size() > 2) return "grant weapon none takes no effects";
            if (kind == "dark" && c.args.size() != 3)
                return "grant " + what + " dark takes one dark weapon id";
        } else if (what == "item") {
            if (c.args.size() < 3) return "grant item takes a rarity and a slot";
            if (auto e = check_affixes(c, 3)) return e;
        } else if (what == "gem") {
            if (c.args.size() != 3) return "grant gem takes a kind and an effect";
            if (c.args[1] != "club" && c.args[1] != "bow") return "grant gem takes club or bow";
        } else {
            return "grant takes gold, wood, xp, weapon, spare, item or gem";
        }
    }
    if (c.name == "hurt" || c.name == "heal") {
        if (c.args[0] != "player" && c.args[0] != "camp") return c.name + " takes player or camp";
        if (auto e = need_count(1, c.name + " " + c.args[0], MAX_AMOUNT)) return e;
    }
    if (c.name == "spawn") {
        static const std::vector<std::string> kinds = {"normal", "ranged", "rare", "boss",   "wood",
                                                       "heal",   "chest",  "loot", "weapon", "gem"};
        const std::string& what = c.args[0];
        if (std::find(kinds.begin(), kinds.end(), what) == kinds.end())
            return "spawn takes normal, ranged, rare, boss, wood, heal, chest, loot, weapon or gem";
        const size_t more = c.args.size() - 3;
        if (what == "loot") {
            if (more == 1) return "spawn loot takes a rarity and a slot, or neither";
        } else if (what == "gem") {
            if (more != 0 && more != 2) return "spawn gem takes a kind and an effect, or neither";
            if (more == 2 && c.args[3] != "club" && c.args[3] != "bow") return "spawn gem takes club or bow";
        } else if (what == "weapon") {
            if (more > 0 && c.args[3] != "club" && c.args[3] != "bow" && c.args[3] != "dark")
                return "spawn weapon takes club or bow, or dark ID, or neither";
            if (more > 0 && c.args[3] == "dark" && more != 2)
                return "spawn weapon dark takes one dark weapon id";
        } else if (more > 0) {
            return "only spawn loot takes a rarity and a slot, and only weapon and gem their records";
        }
        if (auto e = need_float(1)) return e;
        if (auto e = need_float(2)) return e;
        if (what == "loot")
            if (auto e = check_affixes(c, 5)) return e;
    }
    if (c.name == "travel") {
        if (c.args[0] != "home" && c.args[0] != "other1" && c.args[0] != "other2")
            return "travel takes home, other1 or other2";
    }
    if (c.name == "god" || c.name == "bot") {
        if (c.args[0] != "on" && c.args[0] != "off") return c.name + " takes on or off";
    }
    return std::nullopt;
}

}  // namespace

Script parse_script(const std::string& text) {
    Script script;
    // Some editors start a file with a byte-order mark; it is no part of the first command.
    constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
    std::string_view body = text;
    if (body.starts_with(UTF8_BOM)) body.remove_prefix(UTF8_BOM.size());
    std::istringstream in{std::string(body)};
    std::string raw;
    int line_no = 0;
    while (std::getline(in, raw)) {
        ++line_no;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        Command c;
        c.line = line_no;
        if (!(words >> c.name)) continue;
        for (std::string w; words >> w;) c.args.push_back(w);
        const CommandSpec* known = nullptr;
        for (auto& s : command_specs())
            if (c.name == s.name) known = &s;
        if (!known) {
            script.error = ParseError{line_no, "unknown command " + echoed(c.name)};
            return script;
        }
        int n = int(c.args.size());
        if (n < known->min_args || n > known->max_args) {
            script.error = ParseError{line_no, std::string("malformed command, expected: ") + known->usage};
            return script;
        }
        if (auto e = check_args(c)) {
            script.error = ParseError{line_no, *e + " (expected: " + known->usage + ")"};
            return script;
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

}  // namespace eh::playtest
