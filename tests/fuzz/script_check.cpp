/*
 * Parses the input as a script and holds the result against a list of promises, then feeds the
 * same bytes to the number parsers. Each checking step returns the first broken promise as text,
 * or an empty string, and check() stops at the first text it gets. The order matters:
 * check_commands() proves line numbers and argument counts, and later steps index and search on
 * the strength of that. The script is then parsed twice more, once cut before its error and once
 * written back from its commands, and both must give the same commands. check_script() turns
 * anything thrown into a failure text as well.
 */
#include "script_check.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <sstream>

#include "playtest/script.h"
#include "printable.h"

namespace eh::fuzz {
namespace {

using playtest::Command;
using playtest::Script;

std::string describe(const Command& c) {
    std::string out = "line " + std::to_string(c.line) + " '" + printable(c.name);
    // Appended rather than " " + ...: GCC 12 wrongly warns (-Wrestrict) about that form at -O3.
    for (const auto& a : c.args) {
        out += ' ';
        out += printable(a);
    }
    return out + "'";
}

// Lines as the script reader counts them: a last line without its newline still counts.
int line_count(std::string_view text) {
    // "a\nb" has one newline and an open last line, so 2; "a\n" gives 1 and an empty text 0. With
    // 0 lines, any command or error fails its range check.
    std::size_t n = 0;
    for (char c : text) n += c == '\n';
    if (!text.empty() && text.back() != '\n') ++n;
    return static_cast<int>(n);
}

// Spelled out instead of calling std::isspace, which depends on the locale and is undefined for
// the negative values a plain char can hold.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Words must be non-empty and free of whitespace because check() joins them with single spaces: an
// empty or split word would change the argument count on the way back.
bool is_word(std::string_view w) {
    if (w.empty()) return false;
    for (char c : w)
        if (is_space(c) || c == '#') return false;
    return true;
}

// The value of a decimal word, or nothing when it is not one or does not fit 64 bits.
std::optional<long long> decimal(std::string_view w) {
    // `digits` is used just to validate the form, while `w` keeps its minus sign for the
    // conversion. One sign is allowed, so "-5" passes and "+-5" does not.
    std::string_view digits = w;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // std::from_chars accepts a minus but no plus. `w` can't be empty here, since it holds at
    // least one digit.
    if (w[0] == '+') w.remove_prefix(1);
    long long v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // A well-formed number can still be too large: 9223372036854775808 is one past the maximum and
    // ends here as no value.
    if (ec != std::errc() || end != w.data() + w.size()) return std::nullopt;
    return v;
}

bool same_commands(const std::vector<Command>& a, const std::vector<Command>& b, bool same_lines) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].args != b[i].args) return false;
        if (same_lines && a[i].line != b[i].line) return false;
    }
    return true;
}

// The longest usage line and a cut word fit well inside this, whatever the line held.
constexpr std::size_t MAX_MESSAGE_BYTES = 512;

// The runner takes these on trust once the parser has passed them: it sums amounts without
// checking for overflow and reads numbers without looking at the result.
std::string unbounded_argument(const Command& c) {
    // Both ends are included: 0 and `most` pass, -1 and `most` + 1 fail.
    auto amount_within = [&](const std::string& a, long long most) {
        long long n = -1;
        return playtest::parse_int(a, n) && n >= 0 && n <= most;
    };
    auto is_float = [](const std::string& a) {
        float f = 0;
        return playtest::parse_float(a, f) && std::isfinite(f);
    };
    // The indexes below have no size check of their own. They rely on check_commands() having
    // compared the argument count with the command's spec first, so a spec's minimum must cover
    // every index used here.
    const auto& a = c.args;
    if (c.name == "wait" && !amount_within(a[0], playtest::MAX_WAIT_FRAMES)) return "frames";
    if ((c.name == "click" || c.name == "move") && (!is_float(a[0]) || !is_float(a[1]))) return "position";
    if (c.name == "touch" &&
        (!amount_within(a[1], playtest::MAX_TOUCH_ID) || !is_float(a[2]) || !is_float(a[3])))
        return "touch";
    if (c.name == "spawn" && (!is_float(a[1]) || !is_float(a[2]))) return "position";
    if (c.name == "grant" && (a[0] == "gold" || a[0] == "wood") && !amount_within(a[1], playtest::MAX_AMOUNT))
        return "amount";
    if (c.name == "grant" && a[0] == "xp" && !amount_within(a[1], playtest::MAX_XP_GRANT)) return "amount";
    if ((c.name == "hurt" || c.name == "heal") && !amount_within(a[1], playtest::MAX_AMOUNT)) return "amount";
    // The axis form needs exactly three arguments, which the command's general range need not
    // ensure, so the size is tested before a[2] is read.
    if (c.name == "pad" && a[0] == "axis") {
        long long v = 0;
        if (a.size() != 3 || !playtest::parse_int(a[2], v) || v < playtest::PAD_AXIS_MIN ||
            v > playtest::PAD_AXIS_MAX)
            return "axis value";
    }
    return "";
}

std::string check_commands(const Script& script, int lines) {
    int last_line = 0;
    for (const auto& c : script.commands) {
        if (c.line <= last_line || c.line > lines) return describe(c) + " is out of order or past the text";
        last_line = c.line;
        const playtest::CommandSpec* known = nullptr;
        for (const auto& s : playtest::command_specs())
            if (c.name == s.name) known = &s;
        if (known == nullptr) return describe(c) + " is no known command";
        const auto n = static_cast<int>(c.args.size());
        if (n < known->min_args || n > known->max_args)
            return describe(c) + " has the wrong number of arguments";
        if (!is_word(c.name)) return describe(c) + " has a name that is no word";
        for (const auto& a : c.args)
            if (!is_word(a)) return describe(c) + " has an argument that is no word";
        // Must stay after the argument count test, as unbounded_argument() indexes the arguments
        // directly.
        if (auto e = unbounded_argument(c); !e.empty()) return describe(c) + " passed with an unusable " + e;
    }
    if (script.error) {
        const auto& e = *script.error;
        if (e.line < 1 || e.line > lines)
            return "error on line " + std::to_string(e.line) + " of a text of " + std::to_string(lines) +
                   " lines";
        // The error has to come after every accepted command, and not on the same line as one: a
        // line gives either a command or the error.
        if (e.line <= last_line)
            return "error on line " + std::to_string(e.line) + " before the last command";
        if (e.message.empty()) return "error without a message";
        if (e.message.size() > MAX_MESSAGE_BYTES)
            return "an error message of " + std::to_string(e.message.size()) +
                   " bytes: " + printable(e.message.substr(0, 200));
        // The cast keeps bytes from 0x80 up, as in UTF-8 text, out of the control range; as signed
        // chars they would be negative and compare below 0x20.
        for (char ch : e.message)
            if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
                return "a control byte in the error message " + printable(e.message);
    }
    return "";
}

std::string check_numbers(std::string_view data) {
    std::istringstream words{std::string(data)};
    int seen = 0;
    // Splits at whitespace without regard to lines. The limit of 64 words bounds the time spent on
    // one large input.
    for (std::string w; seen < 64 && words >> w; ++seen) {
        // A marker value: a failed parse must leave its output alone, so the number has to be
        // there still. 0.25f below does the same and is exact in binary, so comparing it with !=
        // is sound.
        long long n = 12345;
        const bool int_ok = playtest::parse_int(w, n);
        // decimal() works out the expected answer without parse_int, so acceptance, refusal and
        // value are each compared with a second opinion.
        auto expect = decimal(w);
        if (int_ok != expect.has_value() || (int_ok && n != *expect))
            return "parse_int('" + printable(w) + "') gave " + (int_ok ? std::to_string(n) : "no number");
        if (!int_ok && n != 12345) return "parse_int('" + printable(w) + "') failed but changed its result";
        float f = 0.25f;
        if (playtest::parse_float(w, f)) {
            if (!std::isfinite(f)) return "parse_float('" + printable(w) + "') gave a non-finite number";
        } else if (f != 0.25f) {
            return "parse_float('" + printable(w) + "') failed but changed its result";
        }
    }
    // Numbers as the runner's own output or a person writes them read back exactly.
    if (data.size() >= sizeof(long long)) {
        long long v;
        // Copied bytewise because the input has no alignment for a long long. Inputs shorter than
        // the type skip the step.
        std::memcpy(&v, data.data(), sizeof v);
        long long back = 0;
        if (!playtest::parse_int(std::to_string(v), back) || back != v)
            return "parse_int does not read back " + std::to_string(v);
    }
    if (data.size() >= sizeof(float)) {
        float v;
        std::memcpy(&v, data.data(), sizeof v);
        // Subnormals are refused as out of range, which no script needs.
        if (std::isnormal(v) || v == 0.0f) {
            char buf[64];
            // Without a precision, std::to_chars writes the shortest text that reads back to the
            // same float, so any difference comes from parse_float. The bits are compared because
            // == would take -0 for 0.
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
            std::string text(buf, end);
            float back = 0;
            if (ec != std::errc() || !playtest::parse_float(text, back) ||
                std::memcmp(&back, &v, sizeof v) != 0)
                return "parse_float does not read back " + text;
        }
    }
    return "";
}

std::string check(std::string_view data) {
    const std::string text(data);
    const Script script = playtest::parse_script(text);
    const int lines = line_count(text);
    if (auto e = check_commands(script, lines); !e.empty()) return e;

    // The lines before an error hold a script of their own.
    if (script.error) {
        std::size_t end = 0;
        for (int l = 1; l < script.error->line; ++l) end = text.find('\n', end) + 1;
        const Script before = playtest::parse_script(text.substr(0, end));
        if (before.error)
            return "the lines before the error on line " + std::to_string(script.error->line) +
                   " fail on line " + std::to_string(before.error->line);
        // The prefix keeps its original numbering, so here the line numbers must agree too.
        if (!same_commands(before.commands, script.commands, true))
            return "the lines before the error give other commands";
    }

    // Commands written back one a line are the same script.
    std::string written;
    for (const auto& c : script.commands) {
        written += c.name;
        for (const auto& a : c.args) written += " " + a;
        written += "\n";
    }
    const Script again = playtest::parse_script(written);
    if (again.error)
        return "the commands written back fail on line " + std::to_string(again.error->line) + ": " +
               printable(again.error->message);
    if (!same_commands(again.commands, script.commands, false))
        return "the commands written back read otherwise";

    // Runs over all the bytes, including whatever follows a script error.
    return check_numbers(data);
}

}  // namespace

std::string check_script(std::string_view data) {
    try {
        return check(data);
    } catch (const std::exception& e) {
        return std::string("threw: ") + e.what();
    } catch (...) {
        return "threw something that is no std::exception";
    }
}

}  // namespace eh::fuzz
