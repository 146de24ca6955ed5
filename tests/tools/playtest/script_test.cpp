/*
 * Tests how playtest scripts are parsed and how error messages quote the words they complain
 * about. Most parser tests are tables of one-line scripts that expect_lines() feeds to
 * parse_script(), each row with a piece of the expected message or null for success. The pad names
 * are also matched against SDL's string tables and the engine's enums. The last tests check
 * echoed() directly and then its effect on the messages of scripts full of control bytes.
 */
#include "playtest/script.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sdl_input.h"

namespace eh::playtest {
namespace {

struct Line {
    const char* text;
    const char* error;  // a part of the message, or null when the line parses
};

void expect_lines(std::initializer_list<Line> cases) {
    for (const Line& c : cases) {
        Script s = parse_script(c.text);
        if (!c.error) {
            // The streamed message is evaluated only if the check fails, which is when s.error is
            // set, so a good row does not dereference an empty error.
            EXPECT_FALSE(s.error) << c.text << ": " << s.error->message;
            EXPECT_EQ(s.commands.size(), 1u) << c.text;
            continue;
        }
        // Leaves the function if the line parsed, because the checks below read the error; the
        // remaining rows are then not tried.
        ASSERT_TRUE(s.error) << c.text << " parsed";
        EXPECT_EQ(s.error->line, 1) << c.text;
        EXPECT_NE(s.error->message.find(c.error), std::string::npos) << c.text << ": " << s.error->message;
    }
}

// Both limits are inclusive, and 5184000 is 24 times the hour in the table. The huge numbers must
// be refused rather than wrap: 99999999999 does not fit 32 bits, 99999999999999999999 does not fit
// 64, and 1099511627776 is 2 to the 40th, whose low 32 bits are zero and would pass as finger 0.
TEST(ScriptParser, WaitsAndFingerIdsAreBoundedFarBeyondAnyRealScript) {
    expect_lines({
        {"wait 0", nullptr},
        {"wait 216000", nullptr},  // an hour
        {"wait 5184000", nullptr},
        {"wait 5184001", "wait '5184001' is over the limit of 5184000"},
        {"wait 99999999999", "over the limit of 5184000"},
        {"wait 99999999999999999999", "over the limit of 5184000"},
        {"wait -1", "negative"},
        {"wait soon", "wait needs a whole number, not 'soon'"},
        {"touch down 1000 1 2", nullptr},
        {"touch drag 1001 1 2", "touch ID '1001' is over the limit of 1000"},
        {"touch down 1099511627776 1 2", "over the limit of 1000"},
        {"touch up -3 1 2", "negative"},
    });
}

// Rarity and slot come as a pair, and affixes follow them. An affix needs a name before the equals
// sign and a number after it. Nine copies of one affix still parse, so neither repeats nor that
// count is refused here.
TEST(ScriptParser, SpawnLootTakesARaritySlotAndAffixesAsGrantItemDoes) {
    expect_lines({
        {"spawn loot 10 20", nullptr},
        {"spawn loot 10 20 rare gloves", nullptr},
        {"spawn loot 10 20 magic boots hp=12 spd=0.05", nullptr},
        {"spawn loot 10 20 rare gloves atk=1 atk=2 atk=3 atk=4 atk=5 atk=6 atk=7 atk=8 atk=9", nullptr},
        {"spawn loot 10 20 rare", "a rarity and a slot, or neither"},
        {"spawn loot 10 20 rare ring atk", "'atk' is no AFFIX=VALUE"},
        {"spawn loot 10 20 rare ring =5", "'=5' is no AFFIX=VALUE"},
        {"spawn loot 10 20 rare ring atk=lots", "'atk=lots' is no AFFIX=VALUE"},
        {"spawn normal 10 20 rare ring", "only spawn loot takes a rarity and a slot"},
        {"spawn normal 10 20 rare ring atk=5", "only spawn loot"},
        {"grant item rare ring atk", "'atk' is no AFFIX=VALUE"},
    });
}

// Names are matched with their case, and "guide" is refused although SDL knows such a button. Axis
// values are whole numbers in the signed 16-bit range, ends included; a fraction or a number too
// long for 64 bits gets the same range message.
TEST(ScriptParser, PadLinesNameTheInputsAsSdlDoesWithinItsRange) {
    expect_lines({
        {"pad connect", nullptr},
        {"pad disconnect", nullptr},
        {"pad button a down", nullptr},
        {"pad button dpright up", nullptr},
        {"pad axis leftx -32768", nullptr},
        {"pad axis righttrigger 32767", nullptr},
        {"pad axis lefty 0", nullptr},
        {"pad", "malformed command"},
        {"pad connect now", "pad connect takes nothing more"},
        {"pad press a", "pad takes connect, disconnect, button or axis"},
        {"pad button a", "takes a name and a state"},
        {"pad button A down", "'A' is no pad button name"},
        {"pad button guide down", "'guide' is no pad button name"},
        {"pad button start held", "down or up"},
        {"pad axis leftx", "takes a name and a value"},
        {"pad axis stick 5", "'stick' is no pad axis name"},
        {"pad axis leftx 32768", "from -32768 to 32767"},
        {"pad axis leftx -32769", "from -32768 to 32767"},
        {"pad axis leftx 0.5", "from -32768 to 32767"},
        {"pad axis leftx 99999999999999999999", "from -32768 to 32767"},
    });
}

// The runner hands the names to SDL; each must be one SDL knows and the game has a name for.
TEST(ScriptParser, EveryPadNameIsSdlsOwn) {
    // In the engine's order too, which the dump's binding names rely on.
    ASSERT_EQ(PAD_BUTTON_NAMES.size(), static_cast<size_t>(GamepadButton::Count));
    ASSERT_EQ(PAD_AXIS_NAMES.size(), static_cast<size_t>(GamepadAxis::Count));
    // The index doubles as the enum value, so a name in the wrong place fails even if SDL knows
    // it.
    for (size_t i = 0; i < PAD_BUTTON_NAMES.size(); ++i) {
        const std::string& n = PAD_BUTTON_NAMES[i];
        SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(n.c_str());
        EXPECT_TRUE(gamepad_button_from_sdl(b)) << n;
        EXPECT_EQ(gamepad_button_from_sdl(b), std::optional(static_cast<GamepadButton>(i))) << n;
        // SDL ignores case when it looks a name up, so turning the button back into a string pins
        // the exact spelling.
        EXPECT_EQ(SDL_GameControllerGetStringForButton(b), n);
    }
    for (size_t i = 0; i < PAD_AXIS_NAMES.size(); ++i) {
        const std::string& n = PAD_AXIS_NAMES[i];
        SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(n.c_str());
        EXPECT_TRUE(gamepad_axis_from_sdl(a)) << n;
        EXPECT_EQ(gamepad_axis_from_sdl(a), std::optional(static_cast<GamepadAxis>(i))) << n;
        EXPECT_EQ(SDL_GameControllerGetStringForAxis(a), n);
    }
}

TEST(ScriptParser, AByteOrderMarkOnlyAtTheStartIsNoPartOfTheScript) {
    // The escape ends at BF because w is no hex digit. The mark must neither become part of "wait"
    // nor shift the line numbers.
    Script s = parse_script("\xEF\xBB\xBFwait 3\ndump a.json\n");
    ASSERT_FALSE(s.error) << s.error->message;
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].name, "wait");
    EXPECT_EQ(s.commands[0].line, 1);
    EXPECT_EQ(s.commands[1].line, 2);

    // A script holding nothing but the mark counts as empty, not as an error.
    EXPECT_FALSE(parse_script("\xEF\xBB\xBF").error);
    EXPECT_TRUE(parse_script("\xEF\xBB\xBF").commands.empty());
    // Anywhere else it is a stray byte of a word.
    for (const char* text : {"wait 1\n\xEF\xBB\xBFwait 2\n", "\xEF\xBB\xBF\xEF\xBB\xBFwait 1\n"}) {
        Script later = parse_script(text);
        ASSERT_TRUE(later.error) << text;
        // In the second script only the first mark is dropped and the other sticks to "wait". The
        // doubled backslashes look for the escapes as visible text, since the raw bytes would
        // print as nothing.
        EXPECT_NE(later.error->message.find("unknown command '\\xEF\\xBB\\xBF"), std::string::npos)
            << later.error->message;
    }
}

TEST(ScriptEcho, WordsAreCutAfterFortyCharactersAndShowTheirControlBytes) {
    std::string forty_han;
    // Forty characters of three bytes each, 120 bytes, are just within the limit and shown whole.
    // One more makes 123 bytes, the length the cut note reports for the whole word.
    for (int i = 0; i < 40; ++i) forty_han += "中";
    struct Case {
        std::string word;
        std::string shown;
    };
    for (const Case& c : {
             Case{"jump", "'jump'"},
             Case{"", "''"},
             Case{"é中", "'é中'"},
             Case{forty_han, "'" + forty_han + "'"},
             // A character is never split, however many bytes it takes.
             Case{forty_han + "中", "'" + forty_han + "…' (cut from 123 bytes)"},
             Case{std::string(41, 'x'), "'" + std::string(40, 'x') + "…' (cut from 41 bytes)"},
             Case{"\x1b[2J", "'\\x1B[2J'"},
             Case{"a\x7f"
                  "b",
                  "'a\\x7Fb'"},
             // C1 controls, which some terminals act on too, and bytes that are no UTF-8.
             Case{"a\xc2\x9b"
                  "b",
                  "'a\\xC2\\x9Bb'"},
             Case{"\xff\xfe", "'\\xFF\\xFE'"},
             // A byte-order mark inside a word would show as nothing.
             Case{"a\xef\xbb\xbf"
                  "b",
                  "'a\\xEF\\xBB\\xBFb'"},
             Case{"\xe4\xb8", "'\\xE4\\xB8'"},
         })
        EXPECT_EQ(echoed(c.word), c.shown);
}

TEST(ScriptEcho, AGarbageLineGivesAShortMessage) {
    std::string garbage = "fly";
    // Each round adds four bytes, the terminal sequence that clears the screen, so the word grows
    // to 8003 bytes.
    for (int i = 0; i < 2000; ++i) garbage += "\x1b[2J";
    // The long word stands in turn as the command, as a number and as an affix, so each of these
    // messages must shorten it.
    for (const std::string& text : {garbage + " 1 2\n", "wait 1\nwait " + garbage + "\n",
                                    "spawn loot 1 2 rare ring " + garbage + "\n"}) {
        Script s = parse_script(text);
        ASSERT_TRUE(s.error);
        // Even 40 bytes all shown as four-character escapes would take 160, which leaves room for
        // the wording and the cut note.
        EXPECT_LT(s.error->message.size(), 400u) << s.error->message;
        EXPECT_NE(s.error->message.find("(cut from "), std::string::npos) << s.error->message;
        // A raw escape byte here would act on the terminal that prints the message.
        EXPECT_EQ(s.error->message.find('\x1b'), std::string::npos);
    }
}

}  // namespace
}  // namespace eh::playtest
