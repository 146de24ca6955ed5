#include "script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace eh::playtest {

const std::vector<CommandSpec>& command_specs() {
    static const std::vector<CommandSpec> specs = {
        {"wait", 1, 1, "wait FRAMES"},
        {"press", 1, 1, "press ACTION"},
        {"release", 1, 1, "release ACTION"},
        {"key", 1, 1, "key SDL_KEY_NAME"},
        {"click", 2, 3, "click X Y [right]"},
        {"move", 2, 2, "move X Y"},
        {"touch", 4, 4, "touch down|up|drag ID X Y"},
        {"screenshot", 1, 1, "screenshot PATH"},
        {"dump", 1, 1, "dump PATH"},
        {"quit", 0, 0, "quit"},
        {"grant", 2, 12,
         "grant gold|wood|xp N  or  grant weapon club|bow [EFFECT ...]  or  grant weapon none  or  grant "
         "item "
         "RARITY SLOT [AFFIX=VALUE ...]"},
        {"hurt", 2, 2, "hurt player|camp N"},
        {"heal", 2, 2, "heal player|camp N"},
        {"god", 1, 1, "god on|off"},
        {"bot", 1, 1, "bot on|off"},
        {"spawn", 3, 5,
         "spawn normal|ranged|rare|boss|wood|heal|chest X Y  or  spawn loot X Y [RARITY SLOT]"},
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

std::optional<std::string> check_args(const Command& c) {
    long long i = 0;
    float f = 0;
    auto need_int = [&](size_t k, const char* what) -> std::optional<std::string> {
        if (!parse_int(c.args[k], i) || i < 0) return std::string(what) + " must be a whole number ≥ 0";
        return std::nullopt;
    };
    auto need_amount = [&](size_t k, long long most) -> std::optional<std::string> {
        const std::string& a = c.args[k];
        std::string what = c.name + " " + c.args[0];
        bool negative = a[0] == '-';
        bool digits = a.size() > size_t(negative) &&
                      a.find_first_not_of("0123456789", negative ? 1 : 0) == std::string::npos;
        if (!digits) return what + " needs a whole number, not '" + a + "'";
        if (negative) return what + " refuses a negative amount (" + a + ")";
        // Digits that do not fit 64 bits are still a number, just far out of range.
        if (!parse_int(a, i) || i > most)
            return what + " " + a + " is over the limit of " + std::to_string(most);
        return std::nullopt;
    };
    auto need_float = [&](size_t k) -> std::optional<std::string> {
        if (!parse_float(c.args[k], f)) return "'" + c.args[k] + "' is not a number";
        return std::nullopt;
    };
    if (c.name == "wait") return need_int(0, "FRAMES");
    if (c.name == "click") {
        if (auto e = need_float(0)) return e;
        if (auto e = need_float(1)) return e;
        if (c.args.size() == 3 && c.args[2] != "right") return "the third argument may only be 'right'";
    }
    if (c.name == "move") {
        if (auto e = need_float(0)) return e;
        if (auto e = need_float(1)) return e;
    }
    if (c.name == "touch") {
        if (c.args[0] != "down" && c.args[0] != "up" && c.args[0] != "drag")
            return "touch takes down, up or drag";
        if (auto e = need_int(1, "ID")) return e;
        if (auto e = need_float(2)) return e;
        if (auto e = need_float(3)) return e;
    }
    if (c.name == "grant") {
        const std::string& what = c.args[0];
        if (what == "gold" || what == "wood" || what == "xp") {
            if (c.args.size() != 2) return "grant " + what + " takes one whole number";
            if (auto e = need_amount(1, what == "xp" ? MAX_XP_GRANT : MAX_AMOUNT)) return e;
        } else if (what == "spare") {
            if (c.args[1] != "club" && c.args[1] != "bow") return "grant spare takes club or bow";
        } else if (what == "weapon") {
            const std::string& kind = c.args[1];
            if (kind != "club" && kind != "bow" && kind != "none")
                return "grant weapon takes club, bow or none";
            if (kind == "none" && c.args.size() > 2) return "grant weapon none takes no effects";
        } else if (what == "item") {
            if (c.args.size() < 3) return "grant item takes a rarity and a slot";
            for (size_t k = 3; k < c.args.size(); ++k) {
                const std::string& a = c.args[k];
                size_t eq = a.find('=');
                if (eq == std::string::npos || eq == 0 || !parse_float(a.substr(eq + 1), f))
                    return "'" + a + "' is no AFFIX=VALUE";
            }
        } else {
            return "grant takes gold, wood, xp, weapon, spare or item";
        }
    }
    if (c.name == "hurt" || c.name == "heal") {
        if (c.args[0] != "player" && c.args[0] != "camp") return c.name + " takes player or camp";
        if (auto e = need_amount(1, MAX_AMOUNT)) return e;
    }
    if (c.name == "spawn") {
        static const std::vector<std::string> kinds = {"normal", "ranged", "rare",  "boss",
                                                       "wood",   "heal",   "chest", "loot"};
        if (std::find(kinds.begin(), kinds.end(), c.args[0]) == kinds.end())
            return "spawn takes normal, ranged, rare, boss, wood, heal, chest or loot";
        if (c.args.size() == 4 || (c.args.size() == 5 && c.args[0] != "loot"))
            return "only spawn loot takes a rarity and a slot";
        if (auto e = need_float(1)) return e;
        if (auto e = need_float(2)) return e;
    }
    if (c.name == "god" || c.name == "bot") {
        if (c.args[0] != "on" && c.args[0] != "off") return c.name + " takes on or off";
    }
    return std::nullopt;
}

}  // namespace

Script parse_script(const std::string& text) {
    Script script;
    std::istringstream in(text);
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
            script.error = ParseError{line_no, "unknown command '" + c.name + "'"};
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
