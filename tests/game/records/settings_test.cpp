/*
 * Checks the settings store against real files: what it reads at start, what a save leaves on
 * disk, and what is in force when a save is not possible. Each test has a data directory of its
 * own, writes a file there, opens `Settings` on it, makes changes and compares the bytes
 * afterwards. Two kinds of trouble are kept apart throughout. A file that cannot be trusted is
 * refused for the rest of the run while changes hold in memory; a save that fails takes the change
 * back, and the next one is tried again.
 */
#include "game/records/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "case_names.h"
#include "fixtures/file_bytes.h"
#include "fixtures/file_size_limit.h"

namespace eh::game::testing {
namespace {

namespace fs = std::filesystem;

// A flag of a section of its own and one in another user's section of the same file.
constexpr SettingKey<bool> HIDDEN{"joystick", "hide_visual", false};
// The last value is the fallback, returned when the file gives no usable value. It is neither 0
// nor a number the tests store, so it is easy to tell from both.
constexpr SettingKey<int64_t> VOLUME{"audio", "volume", 7};

using test_files::read_file;
using test_files::write_file;

// Continues one character after each match, so overlapping matches count too: "aa" is found twice
// in "aaa".
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Gives each test an empty data directory and removes it afterwards; the store itself is created
// in the tests, because most need the file in place first.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, the test name the tests
        // within one. For a parameterised case gtest's name contains a slash, so the path is one
        // level deeper and `create_directories` has to make both.
        data_dir =
            fs::temp_directory_path() / ("emberhold-settings-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a directory from an earlier run may still be
        // there.
        fs::remove_all(data_dir);
        fs::create_directories(data_dir);
    }
    void TearDown() override {
        // The owner's access is put back first, as a directory without it could not be emptied.
        fs::permissions(data_dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(data_dir);
    }
    fs::path file() const { return data_dir / "settings.cfg"; }
    // The names in the data directory: no temporary file may stay.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(data_dir)) out.push_back(e.path().filename().string());
        // A directory is listed in no set order, so the names are sorted before they are compared.
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path data_dir;
};

TEST_F(SettingsTest, AMissingFileReadsAsTheFallbacksAndTheFirstChangeMakesIt) {
    Settings s(data_dir);
    EXPECT_EQ(s.path(), file());
    EXPECT_FALSE(s.get(HIDDEN));
    EXPECT_EQ(s.get(VOLUME), 7);
    // `set` returns the value in force after the call, which is how the caller learns whether the
    // change held.
    EXPECT_TRUE(s.set(HIDDEN, true));
    EXPECT_EQ(read_file(file()), "[joystick]\nhide_visual=true\n");
    EXPECT_EQ(s.set(VOLUME, int64_t{3}), 3);
    // A new section goes to the end of the file, set off by an empty line.
    EXPECT_EQ(read_file(file()), "[joystick]\nhide_visual=true\n\n[audio]\nvolume=3\n");
    EXPECT_EQ(names(), std::vector<std::string>{"settings.cfg"});
    // The next start reads what was saved.
    Settings next(data_dir);
    EXPECT_TRUE(next.get(HIDDEN));
    EXPECT_EQ(next.get(VOLUME), 3);
    EXPECT_FALSE(next.take_refusal_notice());
}

// Comments, spacing, order and unknown keys belong to the user. A change may replace the line of
// its own key or add one, and the rest must come back byte for byte.
TEST_F(SettingsTest, ASaveKeepsWhatItDoesNotOwn) {
    const std::string readable =
        "; made by hand\n"
        "[audio]\n"
        "volume = 5\n"
        "\n"
        "# the stick\n"
        "[joystick]\n"
        "size=2\n"
        "hide_visual=false\n"
        "; last words\n";
    write_file(file(), readable);
    Settings s(data_dir);
    // Stops here if the sample itself is refused, since the comparisons below would then fail for
    // another reason.
    ASSERT_FALSE(s.is_file_refused());
    EXPECT_TRUE(s.set(HIDDEN, true));
    EXPECT_EQ(read_file(file()),
              "; made by hand\n[audio]\nvolume = 5\n\n# the stick\n[joystick]\nsize=2\nhide_visual=true\n"
              "; last words\n");
    // A key of its own that the file lacks goes after the section's last entry.
    s.set(SettingKey<double>{"joystick", "scale", 1.0}, 1.5);
    // "Last entry" does not mean the end of the file: `scale` goes in before the closing comment.
    EXPECT_EQ(read_file(file()),
              "; made by hand\n[audio]\nvolume = 5\n\n# the stick\n[joystick]\nsize=2\nhide_visual=true\n"
              "scale=1.5\n; last words\n");
}

TEST_F(SettingsTest, TheFileIsReadOnceAndWhatItHoldsNowIsWrittenBackWithAChange) {
    write_file(file(), "[joystick]\nhide_visual=true\n");
    // The file is read here, in the constructor; `get` does not look at it again.
    Settings s(data_dir);
    // Someone edits the file while the game runs: the setting in force stays.
    write_file(file(), "[joystick]\nhide_visual=false\n[keys]\nattack=\"Space\"\n");
    EXPECT_TRUE(s.get(HIDDEN));
    // The save starts from the file as it is now and adds just the changed key. Writing back what
    // was read at start would undo the user's edit and lose the `[keys]` section.
    EXPECT_EQ(s.set(VOLUME, int64_t{2}), 2);
    EXPECT_EQ(read_file(file()),
              "[joystick]\nhide_visual=false\n[keys]\nattack=\"Space\"\n\n[audio]\nvolume=2\n");
}

struct FileCase {
    const char* name;
    std::string text;
    // For a file that is not trusted this is the fallback, even if the text holds a valid
    // `hide_visual=true`: nothing is taken from such a file.
    bool hidden;   // as read at start
    // A file with an odd value can still be trusted, as with `hide_visual=1`; one line that cannot
    // be read spoils the whole file.
    bool trusted;  // a change may write the file
};

class SettingsFile : public SettingsTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(SettingsFile, OnlyTrueAndFalseCountAndAnUntrustedFileIsNeverWrittenOver) {
    const FileCase& c = GetParam();
    write_file(file(), c.text);
    ::testing::internal::CaptureStderr();
    Settings s(data_dir);
    EXPECT_EQ(s.get(HIDDEN), c.hidden);
    // Three changes: each holds for the run either way, and a refusal is told once.
    s.set(HIDDEN, !c.hidden);
    // Going back and forth makes sure that at least one call differs from the value in force, and
    // the run ends on the opposite of what was read.
    s.set(HIDDEN, c.hidden);
    EXPECT_EQ(s.set(HIDDEN, !c.hidden), !c.hidden);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.get(HIDDEN), !c.hidden);
    EXPECT_EQ(s.is_file_refused(), !c.trusted);
    // Three changes and the start itself could each complain; one message in total is the rule.
    EXPECT_EQ(count(err, "cannot be trusted"), c.trusted ? 0u : 1u) << err;
    EXPECT_EQ(s.take_refusal_notice(), !c.trusted);
    // Asking takes the notice, so a second question finds none.
    EXPECT_FALSE(s.take_refusal_notice());
    if (c.trusted) {
        ConfigFile back;
        ASSERT_TRUE(back.load(file()));
        // The fallback passed here is the wrong answer on purpose: were the key missing from the
        // file, the check would fail instead of passing by chance.
        EXPECT_EQ(back.get_bool("joystick", "hide_visual", c.hidden), !c.hidden);
    } else {
        EXPECT_EQ(read_file(file()), c.text);
    }
    EXPECT_EQ(names(), std::vector<std::string>{"settings.cfg"});
    ::testing::internal::CaptureStderr();
    // A fresh store sees the change if it was saved, and otherwise just what the first one saw.
    // The capture around it takes in the message a refused file causes again.
    EXPECT_EQ(Settings(data_dir).get(HIDDEN), c.trusted ? !c.hidden : c.hidden);
    ::testing::internal::GetCapturedStderr();
}

// The length is passed explicitly because the text starts with a zero byte. Built from the pointer
// alone the string would be empty, and an empty file is trusted.
std::string binary_junk() {
    static constexpr char BYTES[] = "\x00\xff\x13[joy\x00stick]\n\x80\x81=\x02\nhide_visual=true\n";
    return std::string(BYTES, sizeof BYTES - 1);
}

// Each line is valid, so size is the one reason left to refuse the file. A padding line is 1008
// bytes long, and the loop stops with the first one that passes the limit.
std::string oversized() {
    std::string s = "[joystick]\nhide_visual=true\n[padding]\n";
    while (s.size() <= ConfigFile::MAX_FILE_BYTES) s += "line=\"" + std::string(1000, 'x') + "\"\n";
    return s;
}

// Three groups: files read as meant, files that can be read but hold no flag under this key, and
// files with something unreadable. The first two may be written, the last may not.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsFile,
    ::testing::Values(FileCase{"true", "[joystick]\nhide_visual=true\n", true, true},
                      FileCase{"false", "[joystick]\nhide_visual=false\n", false, true},
                      FileCase{"spaces_and_crlf", "[joystick]\r\n  hide_visual = true  \r\n", true, true},
                      FileCase{"comments", "; mine\n[joystick]\n# on\nhide_visual=true\n", true, true},
                      FileCase{"empty", "", false, true},
                      FileCase{"other_section_only", "[display]\nhide_visual=true\n", false, true},
                      // Values the store reads, but no flag: the fallback.
                      FileCase{"number_one", "[joystick]\nhide_visual=1\n", false, true},
                      FileCase{"quoted_true", "[joystick]\nhide_visual=\"true\"\n", false, true},
                      // Lines the store cannot read: the file is not all there.
                      FileCase{"yes", "[joystick]\nhide_visual=yes\n", false, false},
                      FileCase{"capital_true", "[joystick]\nhide_visual=TRUE\n", false, false},
                      FileCase{"true_with_a_comment", "[joystick]\nhide_visual=true ; on\n", false, false},
                      FileCase{"a_broken_line_elsewhere",
                               "[joystick]\nhide_visual=true\n[audio]\nvolume=loud\n", false, false},
                      FileCase{"a_broken_heading", "[joystick\nhide_visual=true\n", false, false},
                      FileCase{"truncated", "[joystick]\nhide_vis", false, false},
                      FileCase{"binary", binary_junk(), false, false},
                      FileCase{"over_the_size_limit", oversized(), false, false}),
    test_cases::ByName());

// Here the file is good at start and broken before the first change, so the trouble can be noticed
// only when saving. The changes still hold for the run, and the message and the notice come once.
TEST_F(SettingsTest, AFileThatGoesBadWhileTheGameRunsIsLeftAsItIs) {
    write_file(file(), "[joystick]\nhide_visual=false\n");
    Settings s(data_dir);
    EXPECT_FALSE(s.take_refusal_notice());
    const std::string bad = "[joystick]\nhide_visual=false\n[audio]\nvolume=loud\n";
    write_file(file(), bad);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(s.set(HIDDEN, true));
    s.set(HIDDEN, false);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(err, "cannot be trusted"), 1u) << err;
    EXPECT_EQ(read_file(file()), bad);
    EXPECT_TRUE(s.take_refusal_notice());
    EXPECT_FALSE(s.take_refusal_notice());
    // Mended by hand, it is still not written in this run: what it says was never read.
    write_file(file(), "[joystick]\nhide_visual=false\n");
    // The refusal lasts as long as this store does, so the mended file keeps its `false` although
    // `true` is set.
    s.set(HIDDEN, true);
    EXPECT_EQ(read_file(file()), "[joystick]\nhide_visual=false\n");
    EXPECT_FALSE(s.take_refusal_notice());
}

TEST_F(SettingsTest, WhatStandsInTheFilesPlaceIsLeftAlone) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*arrange)(const fs::path& file);
    };
    const Case cases[] = {
        {"a_folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
        {"unreadable",
         [](const fs::path& f) {
             write_file(f, "[joystick]\nhide_visual=true\n");
             fs::permissions(f, fs::perms::none);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string_view(c.name) == "unreadable" && ::geteuid() == 0) continue;  // root reads anyway
        // Clears away what the case before put in this place.
        fs::remove_all(file());
        c.arrange(file());
        // The time of the last write stands in for the content, which cannot be compared for a
        // folder or a file without read permission.
        const fs::file_time_type before = fs::last_write_time(file());
        ::testing::internal::CaptureStderr();
        Settings s(data_dir);
        EXPECT_FALSE(s.get(HIDDEN));
        EXPECT_TRUE(s.set(HIDDEN, true));
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("cannot be trusted"), std::string::npos) << err;
        EXPECT_TRUE(s.take_refusal_notice());
        EXPECT_EQ(fs::last_write_time(file()), before);
        EXPECT_EQ(names(), std::vector<std::string>{"settings.cfg"});
        // Undoes the missing permissions of the second case, so that cleaning up does not depend
        // on them.
        fs::permissions(file(), fs::perms::owner_all, fs::perm_options::add);
    }
}

TEST_F(SettingsTest, AFailedSaveIsToldAndWhatTheFileHoldsIsInForceAgain) {
    // Longer than the disk allows; what is told on standard error still fits.
    const std::string text = "; " + std::string(5000, '-') + "\n[joystick]\nhide_visual=true\n";
    // The text is 5031 bytes long, so writing it out again cannot fit into the 4096 allowed below.
    write_file(file(), text);
    Settings s(data_dir);
    ::testing::internal::CaptureStderr();
    {
        // The limit holds for this block only; the save after it has to succeed.
        FileSizeLimit full(4096);
        // The flag goes back to the `true` in the file. `volume` is not in the file, so it goes
        // back to its fallback of 7 and not to the 2 just asked for.
        EXPECT_TRUE(s.set(HIDDEN, false));
        // A key the file lacks is gone again.
        EXPECT_EQ(s.set(VOLUME, int64_t{2}), 7);
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(s.get(HIDDEN));
    EXPECT_EQ(read_file(file()), text);
    // The attempt that broke off must not leave a half-written file beside the real one.
    EXPECT_EQ(names(), std::vector<std::string>{"settings.cfg"});
    EXPECT_NE(err.find("cannot save"), std::string::npos) << err;
    EXPECT_NE(err.find("[joystick] hide_visual could not be saved; it stays true"), std::string::npos) << err;
    EXPECT_NE(err.find("[audio] volume could not be saved; it stays 7"), std::string::npos) << err;
    // A failed save is no refusal: once the way is clear, the next change is stored.
    EXPECT_FALSE(s.take_refusal_notice());
    // False is the new value here, not a sign of failure; the file compared next shows that it was
    // stored.
    EXPECT_FALSE(s.set(HIDDEN, false));
    EXPECT_EQ(read_file(file()), "; " + std::string(5000, '-') + "\n[joystick]\nhide_visual=false\n");
}

TEST_F(SettingsTest, AFailedFirstSaveLeavesTheFallback) {
    // The data directory cannot be made: a file stands where it would be.
    const fs::path blocker = data_dir / "blocker";
    write_file(blocker, "not a folder");
    // The path runs through an ordinary file, so neither the directory nor the settings file can
    // be created.
    Settings s(blocker / "emberhold");
    ::testing::internal::CaptureStderr();
    // No value was ever stored, so the one to return to is the fallback.
    EXPECT_FALSE(s.set(HIDDEN, true));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(s.get(HIDDEN));
    EXPECT_NE(err.find("it stays false"), std::string::npos) << err;
    EXPECT_EQ(read_file(blocker), "not a folder");
}

TEST_F(SettingsTest, ALinkedFileKeepsItsLinkAndItsTargetIsUpdated) {
    fs::create_directories(data_dir / "dotfiles");
    write_file(data_dir / "dotfiles" / "emberhold.cfg", "; shared\n[joystick]\nhide_visual=false\n");
    // The target is relative and is resolved from the folder of the link, not from the working
    // directory.
    fs::create_symlink("dotfiles/emberhold.cfg", file());
    Settings s(data_dir);
    s.set(HIDDEN, true);
    // Putting a new file in place of the path would replace the link and leave the shared file
    // behind with its old value.
    ASSERT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(fs::read_symlink(file()), "dotfiles/emberhold.cfg");
    EXPECT_EQ(read_file(data_dir / "dotfiles" / "emberhold.cfg"), "; shared\n[joystick]\nhide_visual=true\n");
    EXPECT_TRUE(Settings(data_dir).get(HIDDEN));
}

TEST_F(SettingsTest, WithoutADataDirectoryASettingLastsForTheRun) {
    // Without a directory there is no file to read or write, and this is no error: no message and
    // no notice.
    Settings s;
    EXPECT_TRUE(s.path().empty());
    // The working directory may already hold a file of this name, so the test asks that nothing
    // changes there, not that it is absent.
    const bool here_before = fs::exists("settings.cfg");
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(s.set(HIDDEN, true));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(s.get(HIDDEN));
    EXPECT_FALSE(s.take_refusal_notice());
    EXPECT_EQ(fs::exists("settings.cfg"), here_before);
}

}  // namespace
}  // namespace eh::game::testing
