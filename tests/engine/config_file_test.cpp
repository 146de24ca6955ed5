/*
 * Tests ConfigFile, a store of typed values under sections and keys, through its text form and
 * through files on disk. Table-driven cases cover value types, order, editing and malformed lines,
 * while seeded generators build random files and random set calls. Most tests share one pattern:
 * fill a store, write it with to_string() or save(), read the text into a second store and compare
 * the two. The generators stack up, from nasty() through value_text() and line_prefix() to
 * random_file(), and draw from one engine, so adding or removing a draw changes the inputs that
 * follow it. Disk tests run in a directory made by the fixture.
 */
#include "engine/config_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>

#include "fixtures/file_bytes.h"
#include "fuzz/config_file_check.h"

namespace eh {
namespace {

namespace fs = std::filesystem;

using test_files::read_file;

// A literal with embedded NUL bytes, all of it.
template <std::size_t N>
std::string bytes(const char (&s)[N]) {
    // N counts the literal's closing NUL, so one is taken off. Building from the pointer alone
    // would stop at the first embedded NUL.
    return std::string(s, N - 1);
}

// Bytes outside printable ASCII as \xHH, for failure messages.
std::string printable(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Where char is signed, a byte such as 0xEF is negative, and \x%02X would print it
        // sign-extended.
        auto u = static_cast<unsigned char>(c);
        // The backslash is escaped as well, so a real newline, shown as \x0A, cannot be confused
        // with those four characters written out in the text.
        if (u >= 0x20 && u < 0x7f && c != '\\') {
            out += c;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            out += buf;
        }
    }
    return out;
}

using test_files::write_file;

// Gives a test its own empty directory under the system's temporary one and removes it afterwards.
// The process id and the test name are both in the path, so tests running in parallel processes do
// not share files.
class ConfigFileDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = fs::temp_directory_path() / ("eh_config_" + std::to_string(::getpid()) + "_" + info->name());
        // A crashed run with the same process id may have left files here.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override {
        std::error_code ec;
        // A test may have taken away write permission on the directory, and without it the entries
        // could not be removed. Errors go into ec, so cleaning up does not throw.
        fs::permissions(_dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(_dir, ec);
    }
    fs::path _dir;
};

// ---------------------------------------------------------------------------------------------
// Values

struct RoundTripCase {
    // Also the key the value is stored under, so it must be a valid key and unique in the table.
    const char* name;
    ConfigValue value;
};

// Picks the ends of the ranges and values whose type or sign is easily lost in text: 100.0 must
// not come back as an integer, -0.0 must keep its sign, and text that looks like a heading or a
// comment must stay text. Built anew on each call, so the test's two loops see equal lists.
std::vector<RoundTripCase> round_trip_cases() {
    return {
        {"true", true},
        {"false", false},
        {"zero", int64_t{0}},
        {"negative", int64_t{-42}},
        {"int_max", std::numeric_limits<int64_t>::max()},
        {"int_min", std::numeric_limits<int64_t>::min()},
        {"whole_real_stays_real", 100.0},
        {"tenth", 0.1},
        {"third", 1.0 / 3.0},
        {"negative_zero", -0.0},
        {"huge", DBL_MAX},
        {"tiny_subnormal", std::numeric_limits<double>::denorm_min()},
        {"large_exponent", 1e300},
        {"float_widened", static_cast<double>(0.1f)},
        {"vec2_plain", Vec2{412.5f, 300.0f}},
        {"vec2_tenths", Vec2{0.1f, -0.7f}},
        {"vec2_extremes", Vec2{FLT_MAX, std::numeric_limits<float>::denorm_min()}},
        {"vec2_negative_zero", Vec2{-0.0f, 1e-30f}},
        {"text_empty", std::string()},
        {"text_escapes", std::string("quote \" backslash \\ newline \n tab \t return \r end")},
        {"text_controls", bytes("nul \0 bell \x07 del \x7f")},
        {"text_chinese", std::string("隐藏移动摇杆")},
        {"text_looks_like_syntax", std::string("[x] k=1 ; # Vec2(1, 2) true")},
    };
}

TEST(ConfigFileValues, EveryTypeRoundTripsExactlyThroughText) {
    ConfigFile cfg;
    for (const auto& c : round_trip_cases()) cfg.set("values", c.name, c.value);
    ConfigFile back;
    ASSERT_TRUE(back.parse(cfg.to_string()));
    for (const auto& c : round_trip_cases()) {
        SCOPED_TRACE(c.name);
        auto got = back.get("values", c.name);
        ASSERT_TRUE(got.has_value());
        // Plain == would take 0.0 for -0.0, so values are compared with identical().
        EXPECT_TRUE(identical(*got, c.value)) << cfg.to_string();
    }
    // Writing what was read must give the same text again, which also covers the order of the
    // entries.
    EXPECT_EQ(back.to_string(), cfg.to_string());
}

TEST(ConfigFileValues, DoublesRoundTripBitExactOverManyPatterns) {
    // The fixed seed gives the same patterns on each run, so a failure can be repeated.
    std::mt19937_64 gen(7);
    ConfigFile cfg;
    std::vector<double> doubles;
    std::vector<Vec2> points;
    for (int i = 0; i < 2000; ++i) {
        // Raw bits rather than a numeric range, so that tiny, huge and subnormal numbers turn up
        // as well as ordinary ones.
        uint64_t bits = gen();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        uint32_t fx = static_cast<uint32_t>(gen()), fy = static_cast<uint32_t>(gen());
        Vec2 p;
        std::memcpy(&p.x, &fx, sizeof fx);
        std::memcpy(&p.y, &fy, sizeof fy);
        // NaN and infinity are refused by set(), so rounds that drew one are skipped. One double
        // pattern in 2048 and one float pattern in 256 is not finite, so only a few of the 2000
        // rounds are lost.
        if (!std::isfinite(d) || !std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        // The current length is the key, taken before the push below. Skipped rounds leave no gap,
        // and key i belongs to element i in the loop that checks.
        cfg.set("d", std::to_string(doubles.size()), d);
        cfg.set("v", std::to_string(points.size()), p);
        doubles.push_back(d);
        points.push_back(p);
    }
    ConfigFile back;
    ASSERT_TRUE(back.parse(cfg.to_string()));
    for (std::size_t i = 0; i < doubles.size(); ++i) {
        auto key = std::to_string(i);
        ASSERT_TRUE(identical(*back.get("d", key), doubles[i])) << doubles[i];
        ASSERT_TRUE(identical(*back.get("v", key), points[i])) << points[i].x << ", " << points[i].y;
    }
}

TEST(ConfigFileValues, ReadsHandWrittenText) {
    ConfigFile cfg;
    // The text mixes what an editor or a person may leave behind: a leading byte-order mark, CRLF
    // line ends, blanks around headings, keys and values, and a last line without an end.
    ASSERT_TRUE(
        cfg.parse("\xEF\xBB\xBF; comment\r\n"
                  "# another comment\r\n"
                  "\r\n"
                  "  [ trees ]  \r\n"
                  "7 = Vec2( 412.5 ,300 )\r\n"
                  "[joystick]\r\n"
                  "hide_visual=true\r\n"
                  "[misc]\r\n"
                  "count = +42\r\n"
                  "neg=-7\r\n"
                  "ratio=0.5\r\n"
                  "half=.5\r\n"
                  "five=5.\r\n"
                  "big=1E3\r\n"
                  "name=\"text with \\\"escapes\\\" and \\\\ and \\n\"\r\n"
                  "hex=\"\\x41\\x7e\"\r\n"
                  "spaced=  \"  kept  \"  \r\n"
                  "tab=\"a\tb\""));
    EXPECT_EQ(cfg.get_vec2("trees", "7", {}), (Vec2{412.5f, 300.0f}));
    EXPECT_TRUE(cfg.get_bool("joystick", "hide_visual", false));
    EXPECT_EQ(cfg.get_int("misc", "count", 0), 42);
    EXPECT_EQ(cfg.get_int("misc", "neg", 0), -7);
    // 0.5 is exact in binary, so comparing with == is sound here.
    EXPECT_EQ(cfg.get_real("misc", "ratio", 0), 0.5);
    EXPECT_EQ(cfg.get_real("misc", "half", 0), 0.5);
    // The stored type is checked directly, because get_real also answers for an integer entry and
    // would hide "5." being read as the integer 5.
    EXPECT_TRUE(std::holds_alternative<double>(*cfg.get("misc", "five")));
    EXPECT_TRUE(std::holds_alternative<double>(*cfg.get("misc", "big")));
    EXPECT_EQ(cfg.get_real("misc", "big", 0), 1000.0);
    EXPECT_EQ(cfg.get_text("misc", "name", ""), "text with \"escapes\" and \\ and \n");
    // 0x41 is 'A' and 0x7E is '~'; the second escape also shows that lower-case hex digits are
    // accepted.
    EXPECT_EQ(cfg.get_text("misc", "hex", ""), "A~");
    // Blanks around the quotes are dropped and those inside are kept.
    EXPECT_EQ(cfg.get_text("misc", "spaced", ""), "  kept  ");
    EXPECT_EQ(cfg.get_text("misc", "tab", ""), "a\tb");
    // The comments and the blank line ahead of the first heading must not create a section without
    // a name.
    EXPECT_EQ(cfg.sections(), (std::vector<std::string>{"trees", "joystick", "misc"}));
}

TEST(ConfigFileValues, CanonicalTextIsStable) {
    ConfigFile cfg;
    // The section with the empty name has no heading, so its entries have to open the file.
    cfg.set("", "top", int64_t{1});
    cfg.set("trees", "7", Vec2{412.5f, 300.0f});
    // Written as 2.0 and not 2, since the bare digit would read back as an integer.
    cfg.set("misc", "ratio", 2.0);
    cfg.set("misc", "name", std::string("a\"b"));
    cfg.set("empty_later", "k", true);
    // Erasing the last key leaves the section in place, so its heading still appears in the
    // expected text.
    cfg.erase_key("empty_later", "k");
    EXPECT_EQ(cfg.to_string(),
              "top=1\n"
              "\n[trees]\n7=Vec2(412.5, 300)\n"
              "\n[misc]\nratio=2.0\nname=\"a\\\"b\"\n"
              "\n[empty_later]\n");
}

struct WrongTypeCase {
    const char* key;  // holds a value of the named type
    // Which getters return the stored value rather than the default, in the order of the getters
    // called below.
    bool reads_bool, reads_int, reads_real, reads_vec2, reads_text;
};

TEST(ConfigFileValues, WrongTypedEntryReadsAsDefault) {
    ConfigFile cfg;
    ASSERT_TRUE(cfg.parse("[s]\nbool=true\nint=5\nreal=2.5\nvec2=Vec2(1, 2)\ntext=\"hi\"\n"));
    const WrongTypeCase cases[] = {
        {"bool", true, false, false, false, false}, {"int", false, true, true, false, false},
        {"real", false, false, true, false, false}, {"vec2", false, false, false, true, false},
        {"text", false, false, false, false, true}, {"missing", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(cfg.get_bool("s", c.key, false), c.reads_bool);
        // The defaults differ from what the entries hold, so a result equal to the default means
        // the getter refused the entry. For the key "int" the stored 5 differs from -99, so
        // reads_int is true.
        EXPECT_EQ(cfg.get_int("s", c.key, -99) != -99, c.reads_int);
        EXPECT_EQ(cfg.get_real("s", c.key, -99.0) != -99.0, c.reads_real);
        EXPECT_EQ(cfg.get_vec2("s", c.key, Vec2{-9, -9}) != (Vec2{-9, -9}), c.reads_vec2);
        EXPECT_EQ(cfg.get_text("s", c.key, "default") != "default", c.reads_text);
        // A default of true must also survive a wrong type, not only false.
        if (!c.reads_bool) {
            EXPECT_TRUE(cfg.get_bool("s", c.key, true));
        }
    }
    // Reading goes one way: an integer entry answers get_real, while the real entry above does not
    // answer get_int.
    EXPECT_EQ(cfg.get_real("s", "int", 0.0), 5.0);
    EXPECT_FALSE(cfg.get_bool("nosection", "bool", false));
}

struct RefusedSetCase {
    const char* name;
    std::string section, key;
    ConfigValue value;
};

TEST(ConfigFileValues, SetRefusesWhatCouldNotBeReadBack) {
    const RefusedSetCase cases[] = {
        {"nan", "s", "k", std::nan("")},
        {"infinity", "s", "k", HUGE_VAL},
        {"vec2_nan", "s", "k", Vec2{std::nanf(""), 1}},
        {"vec2_inf", "s", "k", Vec2{1, -HUGE_VALF}},
        {"empty_key", "s", "", int64_t{1}},
        {"key_with_equals", "s", "a=b", int64_t{1}},
        {"key_with_newline", "s", "a\nb", int64_t{1}},
        {"key_padded", "s", " a", int64_t{1}},
        {"key_like_heading", "s", "[a", int64_t{1}},
        {"key_like_comment", "s", ";a", int64_t{1}},
        {"key_like_hash_comment", "s", "#a", int64_t{1}},
        // A byte-order mark at the start of a line is dropped on reading, so it cannot start a key.
        {"key_after_bom_first_line", "", "\xEF\xBB\xBFk", int64_t{1}},
        {"key_after_bom", "s", "\xEF\xBB\xBFk", int64_t{1}},
        {"section_with_bracket", "a]b", "k", int64_t{1}},
        {"section_with_newline", "a\nb", "k", int64_t{1}},
        {"section_padded", "a ", "k", int64_t{1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigFile cfg;
        // Gives a refused call something to damage: a bad value for "k" must not replace the 7,
        // and a bad section or key must not leave an empty heading behind.
        cfg.set("s", "k", int64_t{7});
        cfg.set(c.section, c.key, c.value);
        // The whole text is compared, so a partly applied change shows as well.
        EXPECT_EQ(cfg.to_string(), "[s]\nk=7\n");
    }
}

// ---------------------------------------------------------------------------------------------
// Order and editing

TEST(ConfigFileOrder, SectionsAndKeysKeepFileOrder) {
    ConfigFile cfg;
    // Neither the sections nor the keys are in alphabetical order, so a store that sorted them
    // would fail.
    ASSERT_TRUE(cfg.parse("[zeta]\nb=1\na=2\n[alpha]\nz=1\n[mid]\n"));
    EXPECT_EQ(cfg.sections(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(cfg.section_keys("zeta"), (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(cfg.has_section("mid"));  // an empty section is still a section
    EXPECT_TRUE(cfg.section_keys("mid").empty());
    EXPECT_TRUE(cfg.section_keys("absent").empty());

    cfg.set("zeta", "b", int64_t{10});  // existing key keeps its place
    cfg.set("zeta", "c", int64_t{3});   // new key goes last
    cfg.set("new", "k", true);          // new section goes last
    EXPECT_EQ(cfg.section_keys("zeta"), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(cfg.get_int("zeta", "b", 0), 10);
    EXPECT_EQ(cfg.sections(), (std::vector<std::string>{"zeta", "alpha", "mid", "new"}));
}

TEST(ConfigFileOrder, DuplicatesKeepFirstPlaceWithLastValue) {
    ConfigFile cfg;
    // x is set to 1 and later 3, and the second [a] joins the first, adding z and changing y to 5.
    // The order is by first appearance, which gives x, y, z with the values 3, 5, 4.
    ASSERT_TRUE(cfg.parse("[a]\nx=1\ny=2\nx=3\n[b]\nk=1\n[a]\nz=4\ny=5\n"));
    EXPECT_EQ(cfg.sections(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(cfg.section_keys("a"), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(cfg.get_int("a", "x", 0), 3);
    EXPECT_EQ(cfg.get_int("a", "y", 0), 5);
}

TEST(ConfigFileOrder, EntriesBeforeAnyHeadingStayFirst) {
    ConfigFile cfg;
    ASSERT_TRUE(cfg.parse("top=1\n[s]\nk=2\n"));
    EXPECT_EQ(cfg.sections(), (std::vector<std::string>{"", "s"}));
    EXPECT_EQ(cfg.get_int("", "top", 0), 1);

    // Added later, the headless section still has to come first in the text, so it does here too.
    ConfigFile late;
    // The named section is added first on purpose. Written in that order, top=1 would land under
    // [s] and read back as s/top.
    late.set("s", "k", int64_t{2});
    late.set("", "top", int64_t{1});
    EXPECT_EQ(late.sections(), (std::vector<std::string>{"", "s"}));
    ConfigFile back;
    ASSERT_TRUE(back.parse(late.to_string()));
    EXPECT_EQ(back.sections(), late.sections());
    EXPECT_EQ(back.get_int("", "top", 0), 1);
    EXPECT_EQ(back.get_int("s", "k", 0), 2);
}

TEST(ConfigFileOrder, EraseKeepsTheRestAddressable) {
    ConfigFile cfg;
    ASSERT_TRUE(cfg.parse("[a]\nk1=1\nk2=2\nk3=3\n[b]\nx=1\n[c]\ny=2\n"));
    // Erasing the first key moves those behind it up, so the lookups of k2 and k3 check that their
    // positions were brought up to date.
    cfg.erase_key("a", "k1");
    EXPECT_FALSE(cfg.has_key("a", "k1"));
    EXPECT_EQ(cfg.get_int("a", "k2", 0), 2);
    EXPECT_EQ(cfg.get_int("a", "k3", 0), 3);
    cfg.set("a", "k1", int64_t{9});  // comes back at the end
    EXPECT_EQ(cfg.section_keys("a"), (std::vector<std::string>{"k2", "k3", "k1"}));

    // The same check one level up: c sits behind the erased section and must still be found by
    // name.
    cfg.erase_section("b");
    EXPECT_FALSE(cfg.has_section("b"));
    EXPECT_FALSE(cfg.has_key("b", "x"));
    EXPECT_EQ(cfg.get_int("c", "y", 0), 2);  // a later section is still found
    EXPECT_EQ(cfg.sections(), (std::vector<std::string>{"a", "c"}));
    // An erased section that is set again counts as new and goes last, giving a, c, b.
    cfg.set("b", "x", int64_t{5});
    EXPECT_EQ(cfg.sections(), (std::vector<std::string>{"a", "c", "b"}));

    cfg.erase_key("absent", "k");  // no-ops
    cfg.erase_key("a", "absent");
    cfg.erase_section("absent");
    // The three calls above must neither drop a section nor create the absent one.
    EXPECT_EQ(cfg.sections().size(), 3u);

    cfg.clear();
    EXPECT_TRUE(cfg.sections().empty());
    EXPECT_EQ(cfg.to_string(), "");
}

// ---------------------------------------------------------------------------------------------
// Keeping the file's text

std::vector<std::string> all_entries(const ConfigFile& cfg) {
    // An entry of the unnamed section comes out as "/key". A section without keys adds nothing, so
    // comparing these lists does not notice an empty heading.
    std::vector<std::string> out;
    for (const auto& s : cfg.sections())
        for (const auto& k : cfg.section_keys(s)) out.push_back(s + "/" + k);
    return out;
}

struct KeptTextCase {
    const char* name;
    std::string text;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*edit)(ConfigFile& cfg);
    std::string after;
};

TEST(ConfigFileText, ASaveChangesOnlyWhatWasChanged) {
    // Spacing differs between the lines on purpose: "hide_visual = true" has blanks around the
    // sign and "size=2" has none, which shows whether a line was kept or written anew.
    const std::string hand =
        "; kept by hand\n"
        "[joystick]\n"
        "# why it is hidden\n"
        "hide_visual = true\n"
        "size=2\n"
        "; end of the stick\n"
        "\n"
        "; the sound\n"
        "[audio]\n"
        "volume=0.5\n";
    // An untouched line keeps its spelling, and so does one set to the value it already holds; a
    // changed line is written in the plain form, so "hide_visual = true" becomes
    // "hide_visual=false". In the CRLF case the last line has no end: adding y=2 supplies the
    // missing end and uses the file's own \r\n for both. The duplicate case edits nothing, so the
    // folding comes from reading and writing alone.
    const KeptTextCase cases[] = {
        {"nothing_changed", hand, [](ConfigFile&) {}, hand},
        {"set_to_what_it_holds", hand, [](ConfigFile& c) { c.set("joystick", "hide_visual", true); }, hand},
        {"changed_in_place", hand, [](ConfigFile& c) { c.set("joystick", "hide_visual", false); },
         "; kept by hand\n[joystick]\n# why it is hidden\nhide_visual=false\nsize=2\n; end of the stick\n\n"
         "; the sound\n[audio]\nvolume=0.5\n"},
        {"new_key_after_the_last_entry", hand, [](ConfigFile& c) { c.set("joystick", "kind", int64_t{1}); },
         "; kept by hand\n[joystick]\n# why it is hidden\nhide_visual = true\nsize=2\nkind=1\n"
         "; end of the stick\n\n; the sound\n[audio]\nvolume=0.5\n"},
        {"new_section_at_the_end", hand, [](ConfigFile& c) { c.set("keys", "attack", std::string("Space")); },
         hand + "\n[keys]\nattack=\"Space\"\n"},
        // The comments right above a heading are its section's; those above them stay.
        {"erased_section_takes_its_comments", hand, [](ConfigFile& c) { c.erase_section("audio"); },
         "; kept by hand\n[joystick]\n# why it is hidden\nhide_visual = true\nsize=2\n"
         "; end of the stick\n\n"},
        {"erased_key", hand, [](ConfigFile& c) { c.erase_key("joystick", "size"); },
         "; kept by hand\n[joystick]\n# why it is hidden\nhide_visual = true\n; end of the stick\n\n"
         "; the sound\n[audio]\nvolume=0.5\n"},
        // Lines that did not parse are kept as they were, and stay unread.
        {"skipped_lines_stay", "[a]\nx=yes\n[b\ny=1\n[c]\nz=1\n",
         [](ConfigFile& c) { c.set("c", "z", int64_t{2}); }, "[a]\nx=yes\n[b\ny=1\n[c]\nz=2\n"},
        {"crlf_and_a_missing_last_end", "; hi\r\n[a]\r\nx = 1",
         [](ConfigFile& c) { c.set("a", "y", int64_t{2}); }, "; hi\r\n[a]\r\nx = 1\r\ny=2\r\n"},
        // A later duplicate goes, its value in the first one's place.
        {"duplicates_fold_into_the_first", "[a]\nx=1\n; two\nx=2\n", [](ConfigFile&) {}, "[a]\nx=2\n; two\n"},
    };
    for (const KeptTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigFile cfg;
        // Succeeds for the case with broken lines too: parse skips such lines and does not fail
        // because of them.
        ASSERT_TRUE(cfg.parse(c.text));
        c.edit(cfg);
        // Compared in escaped form so that a failure shows the difference between \r\n and \n.
        EXPECT_EQ(printable(cfg.to_string()), printable(c.after));
        // What is kept reads back as the store holds it.
        ConfigFile back;
        ASSERT_TRUE(back.parse(cfg.to_string()));
        EXPECT_EQ(all_entries(back), all_entries(cfg));
        EXPECT_EQ(back.to_string(), cfg.to_string());
    }
}

// ---------------------------------------------------------------------------------------------
// Hostile input

struct HostileCase {
    const char* name;
    std::string text;
    // Entries that must survive, as "section/key"; nothing else may be in the store.
    std::vector<std::string> survivors;
};

// Inputs with broken lines around at least one good entry, apart from the last few, which hold no
// entries. Later tests reuse the struct and compare against survivors in file order.
std::vector<HostileCase> hostile_cases() {
    // The literal is split after \x7f because a hex escape takes as many hex digits as follow, and
    // the E of ELF is one.
    std::string binary =
        "\x7f"
        "ELF\x02\x01\x01";
    // Goes through bytes() because the NULs inside would otherwise cut the text short.
    binary += bytes("\0\0\0=\0\0[\0]\xff\xfe\n\x89PNG\r\n\x1a\n=\"\0\"\n");
    // Range cases sit right at the edge: 9223372036854775807 is the largest int64 and is kept, one
    // more is skipped. 1e400 is too big for a double, and 1e39 for the floats of a Vec2, whose
    // maximum is about 3.4e38. The Vec2 list also shows how far the reader bends: a blank before
    // the bracket is accepted, a lower-case name is not.
    return {
        {"garbage_words", "hello world\n%%%\n===\n[ok]\nk=1\n", {"ok/k"}},
        {"binary_with_nul", binary + "\n[ok]\nk=1\n", {"ok/k"}},
        {"nul_inside_entry", bytes("[ok]\nk=1\nbad=2\0\nalso=\"a\0b\"\n"), {"ok/k"}},
        {"truncated_vec2", "[ok]\nk=1\nv=Vec2(1,", {"ok/k"}},
        {"truncated_escape", "[ok]\nk=1\ns=\"abc\\", {"ok/k"}},
        {"unterminated_string", "[ok]\ns=\"abc\nk=1\n", {"ok/k"}},
        {"text_after_string", "[ok]\ns=\"abc\" tail\nk=1\n", {"ok/k"}},
        {"unknown_escape", "[ok]\ns=\"a\\qb\"\nh=\"\\x4\"\nk=1\n", {"ok/k"}},
        // Entries under a broken heading must not leak into the section above it.
        {"unterminated_bracket", "[ok]\nk=1\n[trees\n7=Vec2(1, 2)\n[more]\nm=1\n", {"ok/k", "more/m"}},
        {"empty_heading", "[]\nx=1\n[ok]\nk=1\n", {"ok/k"}},
        {"nested_brackets", "[a[b]]\nx=1\n[ok]\nk=1\n", {"ok/k"}},
        {"nan_and_inf",
         "[ok]\na=nan\nb=inf\nc=-inf\nd=Vec2(nan, 1)\ne=Vec2(1, inf)\nf=NaN\ng=1e400\nh=Vec2(1e39, 0)\nk=1\n",
         {"ok/k"}},
        {"int_out_of_range",
         "[ok]\na=9223372036854775808\nb=-9223372036854775809\nc=99999999999999999999999\n"
         "k=9223372036854775807\nm=-9223372036854775808\n",
         {"ok/k", "ok/m"}},
        {"malformed_numbers", "[ok]\na=1.2.3\nb=1e\nc=--1\nd=0x10\ne=+\nf=.\ng=1 2\nk=1\n", {"ok/k"}},
        {"malformed_vec2",
         "[ok]\na=Vec2(1)\nb=Vec2(1,2,3)\nc=Vec2 1, 2\nd=Vec2()\ne=vec2(1, 2)\nf=Vec2(a, b)\nk=Vec2 (1, 2)\n",
         {"ok/k"}},
        {"missing_parts", "[ok]\n=1\nk2=\nnovalue\n k = true \n", {"ok/k"}},
        {"bad_words", "[ok]\na=True\nb=yes\nc=hello\nk=false\n", {"ok/k"}},
        {"controls_in_key", "[ok]\nk\x01=1\nk=1\n", {"ok/k"}},
        {"only_newlines", std::string(10000, '\n'), {}},
        {"lone_carriage_returns", std::string(10000, '\r'), {}},
        {"empty", "", {}},
    };
}

TEST(ConfigFileHostile, MalformedLinesAreSkippedAndTheRestKept) {
    for (const auto& c : hostile_cases()) {
        SCOPED_TRACE(c.name);
        ConfigFile cfg;
        cfg.set("stale", "x", true);  // parse replaces what was there
        // Bad lines alone do not make parse return false, not even when nothing usable is left.
        EXPECT_TRUE(cfg.parse(c.text));
        // The list has to match in full and in order, so an entry that should have been dropped
        // fails the case just as a lost one does.
        EXPECT_EQ(all_entries(cfg), c.survivors) << cfg.to_string();
        // Whatever was kept writes out as text that reads back the same.
        ConfigFile back;
        // The kept text still holds the broken lines, so this also checks that they are skipped
        // again and do not turn into entries.
        ASSERT_TRUE(back.parse(cfg.to_string()));
        EXPECT_EQ(back.to_string(), cfg.to_string());
    }
}

TEST(ConfigFileHostile, TheSkippedLinesOfTheLastReadAreCounted) {
    struct Case {
        const char* text;
        size_t skipped;
    };
    // Shared by the cases so that a count carried over from the text before would show.
    ConfigFile cfg;
    // One store read again and again: each count is that text's own.
    for (Case c : {Case{"[a]\nx=1\n", 0}, Case{"[a]\nx=yes\ny\n[b\nz=1\n", 4}, Case{"", 0},
                   Case{"; only a comment\n", 0}, Case{"[a]\nx=\"open\n", 1}}) {
        SCOPED_TRACE(c.text);
        ::testing::internal::CaptureStderr();
        // The capture around the call keeps what parse writes to stderr out of the test's output.
        EXPECT_TRUE(cfg.parse(c.text));
        ::testing::internal::GetCapturedStderr();
        // The second text counts 4: "x=yes" is no value, "y" has no '=', "[b" is no heading, and
        // "z=1" falls under that broken heading.
        EXPECT_EQ(cfg.skipped_lines(), c.skipped);
    }
    ::testing::internal::CaptureStderr();
    cfg.parse("junk\n");
    ::testing::internal::GetCapturedStderr();
    // The count belongs to the last read, so emptying the store resets it as well.
    cfg.clear();
    EXPECT_EQ(cfg.skipped_lines(), 0u);
}

TEST(ConfigFileHostile, AbsurdlyLongLinesAndManyEntries) {
    std::string long_key(1 << 20, 'k');
    // Three lines of over a million bytes each: one without '=', one with a valid key of 2^20
    // characters, and one with a string that is not closed. Only the second is an entry, and the
    // short line after them must still be read.
    std::string text = "[ok]\n" + std::string(1 << 20, '\xAB') + "\n" + long_key + "=1\n" + "s=\"" +
                       std::string(1 << 20, 'x') + "\n" + "k=2\n";
    ConfigFile cfg;
    ASSERT_TRUE(cfg.parse(text));
    EXPECT_EQ(cfg.get_int("ok", long_key, 0), 1);
    EXPECT_EQ(cfg.get_int("ok", "k", 0), 2);
    EXPECT_FALSE(cfg.has_key("ok", "s"));

    // Close to the cap in distinct keys and headings: must stay linear-ish, not quadratic.
    std::string many;
    // The 64 bytes of slack leave room for the last line, which is at most 14 characters long for
    // an int counter, so the text stays under the cap. Every fourth line is a heading: [s0] holds
    // k1, k2 and k3, and then [s4] opens.
    for (int i = 0; many.size() < ConfigFile::MAX_FILE_BYTES - 64; ++i)
        many += (i % 4 == 0 ? "[s" + std::to_string(i) + "]\n" : "k" + std::to_string(i) + "=1\n");
    ASSERT_TRUE(cfg.parse(many));
    EXPECT_GT(cfg.sections().size(), 50000u);
    EXPECT_TRUE(cfg.has_key("s0", "k1"));
}

TEST(ConfigFileHostile, TextOverTheCapIsRefusedWhole) {
    std::string text = "[ok]\nk=1\n";
    // With the 9 bytes above, the text ends up 9 over the cap. The filling is a single comment, so
    // size is the only reason to refuse it.
    text += std::string(ConfigFile::MAX_FILE_BYTES, ';');
    ConfigFile cfg;
    cfg.set("stale", "x", true);
    EXPECT_FALSE(cfg.parse(text));
    // A refused text also clears what the store held before, and the good entry at its start is
    // not taken over.
    EXPECT_TRUE(cfg.sections().empty());

    text.resize(ConfigFile::MAX_FILE_BYTES);  // exactly at the cap is still read
    EXPECT_TRUE(cfg.parse(text));
    EXPECT_TRUE(cfg.has_key("ok", "k"));
}

TEST(ConfigFileHostile, RandomBytesNeverBreakTheStore) {
    std::mt19937_64 gen(2024);
    // Characters the format gives a meaning to, so that random picks come close to valid lines far
    // more often than plain random bytes do.
    const std::string alphabet = bytes("[]=\"\\;#.,()+-eE0123456789Vec2 truefalsnx\t\r\n\0\x01\xff");
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // 0 to 199 characters, so empty input is among the rounds.
        std::size_t len = gen() % 200;
        // Odd rounds use arbitrary bytes and even rounds use the alphabet above.
        for (std::size_t i = 0; i < len; ++i)
            text += round % 2 ? static_cast<char>(gen()) : alphabet[gen() % alphabet.size()];
        ConfigFile cfg;
        ASSERT_TRUE(cfg.parse(text));
        std::string canonical = cfg.to_string();
        ConfigFile back;
        ASSERT_TRUE(back.parse(canonical));
        // The first store's own text is the reference. The raw input would not do, since
        // duplicates in it are folded when it is written.
        ASSERT_EQ(back.to_string(), canonical) << "input #" << round;
    }
}

// ---------------------------------------------------------------------------------------------
// Cases found by fuzzing, and the property that found them

// Two files joined, or an editor that writes a byte-order mark into the middle: the mark is not
// part of the line, and a heading behind it is a heading, not entries for the section above.
std::vector<HostileCase> fuzz_finds() {
    // In the comment case the mark is followed by "; [b]", which is a comment and not a heading,
    // so y stays in section a. In the broken heading case y belongs to no readable section and is
    // dropped, and reading resumes at [c].
    return {
        {"bom_before_heading_mid_file", "[a]\nx=1\n\xEF\xBB\xBF[b]\ny=2\n", {"a/x", "b/y"}},
        {"joined_files", "\xEF\xBB\xBF[a]\r\nx=1\r\n\xEF\xBB\xBF[b]\r\ny=2\r\n", {"a/x", "b/y"}},
        {"bom_among_blanks_before_heading", "[a]\nx=1\n \xEF\xBB\xBF\t[b]\ny=2\n", {"a/x", "b/y"}},
        {"bom_before_entry", "[a]\n\xEF\xBB\xBFx=1\n\xEF\xBB\xBF\xEF\xBB\xBFy=2\n", {"a/x", "a/y"}},
        {"bom_before_comment", "[a]\nx=1\n\xEF\xBB\xBF; [b]\ny=2\n", {"a/x", "a/y"}},
        {"bom_before_broken_heading", "[a]\nx=1\n\xEF\xBB\xBF[b\ny=2\n[c]\nz=3\n", {"a/x", "c/z"}},
        // Some other invisible character before a heading: it cannot be read, but its entries must
        // not land in the section above either.
        {"heading_behind_zero_width_space", "[a]\nx=1\n\xE2\x80\x8B[b]\ny=2\n[c]\nz=3\n", {"a/x", "c/z"}},
        {"heading_behind_no_break_space", "[a]\nx=1\n\xC2\xA0[b]\ny=2\n", {"a/x"}},
    };
}

TEST(ConfigFileFuzzFinds, ByteOrderMarksStartingLinesAreIgnored) {
    for (const auto& c : fuzz_finds()) {
        SCOPED_TRACE(c.name);
        ConfigFile cfg;
        EXPECT_TRUE(cfg.parse(c.text));
        EXPECT_EQ(all_entries(cfg), c.survivors) << cfg.to_string();
        ConfigFile back;
        ASSERT_TRUE(back.parse(cfg.to_string()));
        // Entries are compared here instead of the text, so the test does not depend on whether a
        // mark is kept in what is written.
        EXPECT_EQ(all_entries(back), c.survivors);
    }
    ConfigFile cfg;
    ASSERT_TRUE(cfg.parse("[a]\nx=1\n\xEF\xBB\xBF[b]\ny=2\n"));
    // Looks at the store itself for one case: the entry has its value under b, and section a has
    // not gained a copy.
    EXPECT_EQ(cfg.get_int("b", "y", 0), 2);
    EXPECT_FALSE(cfg.has_key("a", "y"));
}

TEST(ConfigFileFuzzFinds, AKeyStartingWithAByteOrderMarkIsRefusedNotMangled) {
    // It used to be accepted and written first in the file, where loading took the mark for the
    // file's own and came back with "k".
    ConfigFile cfg;
    cfg.set("", "\xEF\xBB\xBFk", int64_t{1});
    EXPECT_FALSE(ConfigFile::is_valid_key("\xEF\xBB\xBFk"));
    // The refused call must not even leave an empty unnamed section behind.
    EXPECT_TRUE(cfg.sections().empty());
    // Elsewhere in a key the same bytes are plain text and survive.
    const std::string elsewhere[] = {"k\xEF\xBB\xBF", std::string("a\xEF\xBB\xBF") + "b"};
    // The second key is joined from two strings because "\xBFb" in one literal would be read as a
    // single, too large hex escape.
    for (const std::string& key : elsewhere) {
        SCOPED_TRACE(printable(key));
        ConfigFile one;
        one.set("", key, int64_t{1});
        ConfigFile back;
        ASSERT_TRUE(back.parse(one.to_string()));
        EXPECT_EQ(back.section_keys(""), std::vector<std::string>{key});
    }
}

// Bytes that mean something to the format, or to a reader that gets it wrong.
const std::vector<std::string>& nasty_pieces() {
    // Some pieces are fragments, such as "Vec2(" or an escape with one hex digit, which make valid
    // or broken values only when joined with others. The NUL goes through bytes(), since a string
    // built from "\0" would be empty. Built once, because nasty() asks for the list again for each
    // piece.
    static const std::vector<std::string> pieces = {
        "\xEF\xBB\xBF",
        "\r",
        "\r\n",
        "\n",
        "=",
        "[",
        "]",
        ";",
        "#",
        "\"",
        "\\",
        bytes("\0"),
        "\x01",
        "\x7f",
        "\xff",
        "\xC3\xA9",
        "\xE2\x80\x8B",
        " ",
        "\t",
        "a",
        "b",
        "k",
        "1",
        "-",
        ".",
        "e",
        "Vec2(",
        ",",
        ")",
        "true",
        "\\x4",
        "\\n",
    };
    return pieces;
}

std::string nasty(std::mt19937_64& gen, std::size_t max_pieces) {
    std::string out;
    // 0 to max_pieces inclusive, so the result can be empty, and a single piece may be several
    // bytes long.
    const std::size_t n = gen() % (max_pieces + 1);
    for (std::size_t i = 0; i < n; ++i) out += nasty_pieces()[gen() % nasty_pieces().size()];
    return out;
}

// A value as a person might write it, right or slightly wrong.
std::string value_text(std::mt19937_64& gen) {
    // Cases 6 and 7 both fall to the default, so a quarter of the values are unquoted junk.
    switch (gen() % 8) {
        case 0:
            return gen() % 2 ? "true" : "false";
        case 1:
            return std::to_string(static_cast<int64_t>(gen()));
        case 2:
            // Dividing by 64 leaves at most six decimals (1/64 = 0.015625), which is just what
            // std::to_string prints, so no digits are cut off.
            return std::to_string(static_cast<double>(static_cast<int32_t>(gen())) / 64.0);
        case 3:
            return "Vec2(" + std::to_string(static_cast<int16_t>(gen())) + ", 0.5)";
        case 4: {
            ConfigFile one;  // a correctly quoted nasty text
            one.set("", "k", nasty(gen, 8));
            std::string line = one.to_string();
            // The store writes k="a" and a newline, 6 characters. Skipping the first 2 and taking
            // 6 - 3 = 3 leaves "a" with its quotes.
            return line.substr(2, line.size() - 3);
        }
        case 5:
            // Unlike case 4 nothing is escaped, so a quote, backslash or line end inside may break
            // the value.
            return "\"" + nasty(gen, 6) + "\"";
        default:
            return nasty(gen, 6);
    }
}

// Blanks and marks a line may start with.
std::string line_prefix(std::mt19937_64& gen) {
    // The empty prefix is listed three times so that three lines in eight begin without blanks or
    // a mark.
    static const char* const PREFIXES[] = {
        "", "", "", "\xEF\xBB\xBF", " ", "\t", " \xEF\xBB\xBF", "\xEF\xBB\xBF "};
    return PREFIXES[gen() % std::size(PREFIXES)];
}

// Joins 0 to 11 lines with one kind of line end, and starts about a quarter of the files with a
// byte-order mark. Pieces may contain line ends themselves, so the file can hold more lines than
// the counter says, with mixed ends.
std::string random_file(std::mt19937_64& gen) {
    std::string text = gen() % 4 == 0 ? "\xEF\xBB\xBF" : "";
    const std::size_t lines = gen() % 12;
    const char* eol = gen() % 3 == 0 ? "\r\n" : "\n";
    for (std::size_t i = 0; i < lines; ++i) {
        text += line_prefix(gen);
        // Half of the lines are shaped like entries; headings, comments and plain junk take a
        // sixth each.
        switch (gen() % 6) {
            case 0:
                text += "[" + nasty(gen, 4) + "]";
                break;
            case 1:
            case 2:
            case 3:
                text += nasty(gen, 4) + "=" + value_text(gen);
                break;
            case 4:
                text += gen() % 2 ? ";" : "#";
                text += nasty(gen, 4);
                break;
            default:
                text += nasty(gen, 8);
        }
        text += eol;
    }
    return text;
}

// Same sections and keys in the same order, and identical values.
void expect_same_entries(const ConfigFile& a, const ConfigFile& b, const std::string& context) {
    // ASSERT leaves only this helper, not the test that called it, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_EQ(a.sections(), b.sections()) << context;
    for (const auto& s : a.sections()) {
        // Checked ahead of the values, because the loop below dereferences both lookups and relies
        // on the key being present in b too.
        ASSERT_EQ(a.section_keys(s), b.section_keys(s)) << context;
        for (const auto& k : a.section_keys(s))
            ASSERT_TRUE(identical(*a.get(s, k), *b.get(s, k))) << "[" << s << "] " << k << "\n" << context;
    }
}

TEST(ConfigFileProperty, ParsedFilesComeBackTheSameAfterSaving) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        std::mt19937_64 gen(seed);
        for (int round = 0; round < 2000; ++round) {
            const std::string text = random_file(gen);
            // Carries the seed, the round and the escaped input, so a failing file can be rebuilt
            // from the message alone.
            const std::string context = "seed " + std::to_string(seed) + " round " + std::to_string(round) +
                                        ": \"" + printable(text) + "\"";
            ConfigFile cfg;
            ASSERT_TRUE(cfg.parse(text)) << context;
            // A first pass may change the text, for example by folding duplicates. What must hold
            // is that entries survive the trip and that a second pass changes nothing more.
            ConfigFile back;
            ASSERT_TRUE(back.parse(cfg.to_string())) << context;
            ASSERT_NO_FATAL_FAILURE(expect_same_entries(cfg, back, context));
            ASSERT_EQ(back.to_string(), cfg.to_string()) << context;
        }
    }
}

TEST(ConfigFileProperty, WhatSetAcceptsComesBackIdentical) {
    for (uint64_t seed : {11u, 12u, 13u}) {
        std::mt19937_64 gen(seed);
        for (int round = 0; round < 1000; ++round) {
            ConfigFile cfg;
            // Names that should be in the store. A pair drawn twice is listed twice, which does no
            // harm, since only its presence is checked.
            std::vector<std::pair<std::string, std::string>> accepted;
            const std::size_t sets = 1 + gen() % 6;
            for (std::size_t i = 0; i < sets; ++i) {
                // A third of the calls use the unnamed section outright; nasty() can come out
                // empty as well.
                std::string section = gen() % 3 == 0 ? std::string() : nasty(gen, 3);
                std::string key = nasty(gen, 3);
                ConfigValue value;
                switch (gen() % 4) {
                    case 0:
                        value = static_cast<int64_t>(gen());
                        break;
                    case 1:
                        // Dividing by 1024 is exact in a double, so the value is finite and has a
                        // fractional part that must survive.
                        value = static_cast<double>(static_cast<int32_t>(gen())) / 1024.0;
                        break;
                    case 2:
                        // The first part is exact in a float, while 0.1f is not a round number in
                        // binary and needs enough digits to read back the same.
                        value = Vec2{static_cast<float>(static_cast<int16_t>(gen())) / 8.0f, 0.1f};
                        break;
                    default:
                        value = nasty(gen, 8);
                }
                cfg.set(section, key, value);
                const bool valid =
                    ConfigFile::is_valid_section_name(section) && ConfigFile::is_valid_key(key);
                // The four kinds of value above are all storable, so the names alone decide. This
                // ties set() to the two is_valid functions: it must accept exactly the pairs they
                // accept.
                ASSERT_EQ(cfg.has_key(section, key), valid) << printable(section) << " / " << printable(key);
                if (valid) accepted.emplace_back(section, key);
            }
            const std::string context = "seed " + std::to_string(seed) + " round " + std::to_string(round) +
                                        ": \"" + printable(cfg.to_string()) + "\"";
            ConfigFile back;
            ASSERT_TRUE(back.parse(cfg.to_string())) << context;
            ASSERT_NO_FATAL_FAILURE(expect_same_entries(cfg, back, context));
            // Names the accepted pairs one by one, where the comparison above only shows that the
            // two stores agree with each other.
            for (const auto& [section, key] : accepted) ASSERT_TRUE(back.has_key(section, key)) << context;
        }
    }
}

TEST_F(ConfigFileDirTest, RandomFilesSurviveSaveAndLoad) {
    std::mt19937_64 gen(99);
    const fs::path path = _dir / "fuzz.cfg";
    // Few rounds: each save waits for the disk.
    for (int round = 0; round < 30; ++round) {
        const std::string text = random_file(gen);
        write_file(path, text);
        ConfigFile cfg;
        // The bytes go to disk unchanged and come back through load, so this covers the path
        // through save and load that the in-memory tests do not touch.
        ASSERT_TRUE(cfg.load(path));
        ASSERT_TRUE(cfg.save(path));
        ConfigFile back;
        ASSERT_TRUE(back.load(path));
        ASSERT_NO_FATAL_FAILURE(expect_same_entries(
            cfg, back, "round " + std::to_string(round) + ": \"" + printable(text) + "\""));
    }
}

// ---------------------------------------------------------------------------------------------
// Files

TEST_F(ConfigFileDirTest, SaveAndLoadRoundTripKeepsUnknownSections) {
    fs::path path = _dir / "decorations.cfg";
    write_file(path,
               "[mods]\nlevel=3\n[trees]\n1=Vec2(100, 100)\n[portals]\npos=Vec2(500, 500)\n"
               "[zz_later]\nnote=\"keep me\"\n");

    // The decorations write: drop and rewrite trees, drop an unset portal, keep the rest.
    ConfigFile cfg;
    ASSERT_TRUE(cfg.load(path));
    // Erasing before setting drops the old tree 1 and moves the section: set() adds it again at
    // the end, which gives the order mods, zz_later, trees.
    cfg.erase_section("trees");
    cfg.set("trees", "7", Vec2{412.5f, 300.0f});
    cfg.set("trees", "2", Vec2{60.0f, 1290.0f});
    cfg.erase_section("portals");
    ASSERT_TRUE(cfg.save(path));
    // The directory may hold nothing but the saved file, so a leftover temporary file would fail
    // here.
    for (const auto& e : fs::directory_iterator(_dir)) EXPECT_EQ(e.path().filename(), "decorations.cfg");

    ConfigFile back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.sections(), (std::vector<std::string>{"mods", "zz_later", "trees"}));
    EXPECT_EQ(back.get_int("mods", "level", 0), 3);
    EXPECT_EQ(back.get_text("zz_later", "note", ""), "keep me");
    EXPECT_EQ(back.section_keys("trees"), (std::vector<std::string>{"7", "2"}));
    EXPECT_EQ(back.get_vec2("trees", "7", {}), (Vec2{412.5f, 300.0f}));
    // The file holds exactly the text the store gives, with nothing added on the way to disk.
    EXPECT_EQ(read_file(path), cfg.to_string());
}

TEST_F(ConfigFileDirTest, SaveCreatesMissingDirectories) {
    // Two levels are missing, so creating just the direct parent would not be enough.
    fs::path path = _dir / "a" / "b" / "settings.cfg";
    ConfigFile cfg;
    cfg.set("joystick", "hide_visual", true);
    ASSERT_TRUE(cfg.save(path));
    EXPECT_EQ(read_file(path), "[joystick]\nhide_visual=true\n");

    cfg.set("joystick", "hide_visual", false);  // and overwrites an existing file
    ASSERT_TRUE(cfg.save(path));
    ConfigFile back;
    ASSERT_TRUE(back.load(path));
    // The default is true, so false can only have come from the file.
    EXPECT_FALSE(back.get_bool("joystick", "hide_visual", true));
}

TEST_F(ConfigFileDirTest, LoadFailuresLeaveTheStoreEmpty) {
    // 9 bytes over the cap, and the surplus is one long comment, so only the size speaks against
    // the file. The good entry in front must still not be loaded.
    write_file(_dir / "huge.cfg", "[ok]\nk=1\n" + std::string(ConfigFile::MAX_FILE_BYTES, '#'));
    // A directory under a config file's name exists and yet cannot be read as a file.
    fs::create_directories(_dir / "dir.cfg");
    const char* names[] = {"missing.cfg", "huge.cfg", "dir.cfg"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ConfigFile cfg;
        // Shows that a failed load empties the store and does not leave the earlier contents in
        // it.
        cfg.set("stale", "x", true);
        EXPECT_FALSE(cfg.load(_dir / name));
        EXPECT_TRUE(cfg.sections().empty());
    }
    // A refused file is left as it was.
    EXPECT_EQ(fs::file_size(_dir / "huge.cfg"), ConfigFile::MAX_FILE_BYTES + 9);

    write_file(_dir / "garbage.cfg", bytes("\0\xff\xfe garbage\n[ok]\nk=1\n"));
    ConfigFile cfg;
    EXPECT_TRUE(cfg.load(_dir / "garbage.cfg"));  // readable, so the good lines count
    EXPECT_EQ(cfg.get_int("ok", "k", 0), 1);
}

struct SaveFailureCase {
    const char* name;
    // Arranges the directory so that saving to the returned path fails.
    fs::path (*arrange)(const fs::path& dir);
};

const SaveFailureCase SAVE_FAILURES[] = {
    {"target_is_directory",
     [](const fs::path& dir) {
         // The target already exists as a directory with something in it, so no file can take its
         // place.
         fs::create_directories(dir / "settings.cfg" / "inner");
         return dir / "settings.cfg";
     }},
    {"parent_is_a_file",
     [](const fs::path& dir) {
         // A regular file stands where the parent directory would have to be, so that directory
         // cannot be created.
         write_file(dir / "notadir", "x");
         return dir / "notadir" / "settings.cfg";
     }},
};

// A failed save with an old file in place: SaveRefusesContentsThatCouldNotBeLoaded and
// ReadOnlyDirectoryKeepsTheOldFile here, a write failing half-way in replace_file's tests.
TEST_F(ConfigFileDirTest, AFailedSaveLeavesNoTemporaryFile) {
    ConfigFile cfg;
    cfg.set("joystick", "hide_visual", false);
    // 64 << 10 is 65536 bytes of text, so that a save has more to write than a few short lines.
    cfg.set("big", "text", std::string(64 << 10, 'x'));
    for (const auto& c : SAVE_FAILURES) {
        SCOPED_TRACE(c.name);
        // One directory per case, so a file left by one cannot be blamed on the other.
        fs::path case_dir = _dir / c.name;
        fs::create_directories(case_dir);
        fs::path path = c.arrange(case_dir);
        EXPECT_FALSE(cfg.save(path));
        // Lists only the top level of the case's directory, where both arrangements put their
        // obstacle.
        for (const auto& e : fs::directory_iterator(case_dir))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}

TEST_F(ConfigFileDirTest, SaveRefusesContentsThatCouldNotBeLoaded) {
    fs::path path = _dir / "settings.cfg";
    write_file(path, "[joystick]\nhide_visual=true\n");
    ConfigFile cfg;
    // The text alone fills the cap, and the heading, the key and the quotes push the file over it,
    // so load would refuse what save had written.
    cfg.set("big", "text", std::string(ConfigFile::MAX_FILE_BYTES, 'x'));
    EXPECT_FALSE(cfg.save(path));
    // The refusal has to come before the old file is touched.
    EXPECT_EQ(read_file(path), "[joystick]\nhide_visual=true\n");
}

TEST_F(ConfigFileDirTest, ReadOnlyDirectoryKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes through directory permissions";
    fs::path path = _dir / "settings.cfg";
    write_file(path, "[joystick]\nhide_visual=true\n");
    // Without write permission no entry can be created or replaced in the directory, while the old
    // file can still be read for the check below. TearDown gives the permission back.
    fs::permissions(_dir, fs::perms::owner_read | fs::perms::owner_exec);
    ConfigFile cfg;
    cfg.set("joystick", "hide_visual", false);
    EXPECT_FALSE(cfg.save(path));
    EXPECT_EQ(read_file(path), "[joystick]\nhide_visual=true\n");
}

}  // namespace
}  // namespace eh
