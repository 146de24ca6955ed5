/*
 * Drives the settings panel through a running HUD and compares three things: what the switch
 * shows, whether the joystick is hidden, and what settings.cfg in the test's data directory holds.
 * A file that the game should find at its start is written before start_hud(); the panel is then
 * opened with a click on the HUD's button, and the switch is clicked in it. The later tests use a
 * file that cannot be saved or cannot be read whole. Its text must then stay exactly as it was,
 * and an unreadable one is also told to the player in a notice.
 */
#include "game/hud/settings_panel.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/ui_testing.h"
#include "fixtures/file_size_limit.h"
#include "fixtures/hud_fixture.h"
#include "fixtures/touch_fixture.h"
#include "game/hud/panel_kit.h"
#include "game/records/settings.h"
#include "game/touch/joystick.h"

namespace eh::game::testing {
namespace {

// The helpers look the panel, switch and joystick up anew on each call, so they still work after a
// restart has replaced the nodes, provided `real` has been pointed at the new HUD.
class SettingsPanelTest : public HudTest {
protected:
    // ASSERT_ macros return from the function they stand in, so a failure here ends this helper
    // but not the test that called it.
    void open_settings() {
        ASSERT_TRUE(click(w().settings));
        ASSERT_EQ(panel_name(), "SettingsPanel");
    }
    // Null when the control found under that text is not a CheckButton.
    CheckButton* hide_switch() const {
        return dynamic_cast<CheckButton*>(find_control_by_text(panel(), SettingsPanel::HIDE_STICK_TEXT));
    }
    // Null once the joystick has left the world, which the test without a stick relies on.
    Joystick* stick() const { return world.first<Joystick>("joystick"); }
    std::filesystem::path file() const { return data_dir / "settings.cfg"; }
};

TEST_F(SettingsPanelTest, TheSettingsButtonOpensItUnderTheModalRule) {
    start_hud();
    open_settings();
    EXPECT_TRUE(world.paused());
    EXPECT_TRUE(real->_modal_open());
    ASSERT_NE(find_control_by_text(panel(), "设置"), nullptr);
    // The lookup by text has to land on the heading and not on another control with the same
    // words.
    EXPECT_EQ(find_control_by_text(panel(), "设置")->name(), "Title");
    ASSERT_NE(hide_switch(), nullptr);
    EXPECT_FALSE(hide_switch()->checked());
    std::vector<std::string> buttons;
    for (Button* b : panel_buttons()) buttons.push_back(b->text());
    // The whole list is compared in order, so a button that is added, removed or moved fails here.
    EXPECT_EQ(buttons, (std::vector<std::string>{SettingsPanel::KEYS_TEXT, "关闭"}));
    // The overlay keeps the HUD's own buttons from opening anything else.
    EXPECT_TRUE(click(w().inventory));
    // click() gave true although nothing opened: its result does not tell whether the button under
    // the overlay acted.
    EXPECT_EQ(panel_name(), "SettingsPanel");
    EXPECT_TRUE(click(button_in(panel(), "关闭")));
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(world.paused());
    // Dropped while another panel is open.
    real->_toggle_talent_panel();
    real->_open_settings_panel();
    EXPECT_EQ(panel_name(), "TalentPanel");
}

TEST_F(SettingsPanelTest, TheSwitchHidesTheStickAndSavesEachChangeAtOnce) {
    start_hud();
    open_settings();
    EXPECT_TRUE(click(hide_switch()));
    EXPECT_TRUE(hide_switch()->checked());
    EXPECT_TRUE(stick()->is_hide_visual());
    // The comparison covers the entire file, so an extra key, section or blank line written by the
    // save would fail too.
    EXPECT_EQ(read_file(file()), "[joystick]\nhide_visual=true\n");
    EXPECT_TRUE(click(hide_switch()));
    EXPECT_FALSE(hide_switch()->checked());
    EXPECT_FALSE(stick()->is_hide_visual());
    EXPECT_EQ(read_file(file()), "[joystick]\nhide_visual=false\n");
    // A third click leaves the stick hidden, so the last check can tell a kept state from one that
    // was reset on closing.
    EXPECT_TRUE(click(hide_switch()));
    // Closing saves nothing further.
    std::filesystem::remove(file());
    EXPECT_TRUE(click(button_in(panel(), "关闭")));
    // With the file removed beforehand, any save made by closing would have created it again.
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_TRUE(stick()->is_hide_visual());
}

TEST_F(SettingsPanelTest, TheSwitchStartsFromTheSavedSettingAndOpeningWritesNothing) {
    // The comment line and the foreign [audio] section would be the first things lost or reordered
    // by a rewrite, so comparing the full text shows that opening the panel did not save.
    const std::string text = "; my settings\n[joystick]\nhide_visual=true\n[audio]\nvolume=3\n";
    write_file(file(), text);
    start_hud();
    open_settings();
    EXPECT_TRUE(hide_switch()->checked());
    EXPECT_EQ(read_file(file()), text);
}

TEST_F(SettingsPanelTest, AfterARestartTheSwitchShowsOnAgain) {
    start_hud();
    open_settings();
    EXPECT_TRUE(click(hide_switch()));
    EXPECT_TRUE(click(button_in(panel(), "关闭")));
    // Kept for comparison alone; the restart replaces the joystick, so this pointer must not be
    // dereferenced afterwards.
    Joystick* old_stick = stick();
    main_node()->restart();
    frames(1);
    // The restart brings a new HUD as well, and the fixture's pointer still refers to the old one
    // until it is fetched again.
    real = world.first<Hud>("hud");
    ASSERT_NE(stick(), old_stick);
    EXPECT_TRUE(stick()->is_hide_visual());
    open_settings();
    EXPECT_TRUE(hide_switch()->checked());
}

TEST_F(SettingsPanelTest, WithoutAStickTheSwitchShowsOffAndDoesNothing) {
    start_hud();
    stick()->queue_free();
    // queue_free() takes effect between frames, so the stick is gone only after this one.
    frames(1);
    ASSERT_EQ(stick(), nullptr);
    open_settings();
    EXPECT_FALSE(hide_switch()->checked());
    EXPECT_TRUE(click(hide_switch()));
    // With no stick to hide, the click has no lasting effect: the switch reads off again and no
    // file appears.
    EXPECT_FALSE(hide_switch()->checked());
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(SettingsPanelTest, TheSwitchShowsWhatWasKept) {
    // checked_after is expected of the switch and the stick alike. file_unchanged also decides the
    // error output: a message is due exactly when the file kept its old text.
    struct Case {
        const char* name;
        std::string file_text;
        bool disk_full;
        bool checked_after;
        bool file_unchanged;
    };
    // Longer than the full disk takes; standard error still fits.
    const std::string long_comment = "; " + std::string(5000, '-') + "\n";
    // long_comment has 2 + 5000 + 1 = 5003 characters, so rewriting the first row's file cannot
    // fit in the 4096 given to FileSizeLimit below.
    const Case cases[] = {
        // Nothing could be written: the switch goes back to what the file holds.
        {"save_fails", long_comment + "[joystick]\nhide_visual=false\n", true, false, true},
        // A file not read whole is left alone; the stick is hidden for this run.
        {"file_not_read_whole", "[joystick]\nhide_visual=false\n[audio]\nvolume=loud\n", false, true, true},
        {"file_readable", "[joystick]\nhide_visual=false\n", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(file(), c.file_text);
        ::testing::internal::CaptureStderr();
        start_hud();
        open_settings();
        {
            // The limit exists only inside this block, and only for a full-disk row. It is lifted
            // before the captured output is read and before the next row writes its file.
            std::optional<FileSizeLimit> full;
            if (c.disk_full) full.emplace(4096);
            EXPECT_TRUE(click(hide_switch()));
        }
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(hide_switch()->checked(), c.checked_after);
        EXPECT_EQ(stick()->is_hide_visual(), c.checked_after);
        EXPECT_EQ(read_file(file()) == c.file_text, c.file_unchanged);
        // For "file_readable" the file changes, so err must be empty; for the other two rows the
        // file stays and err must hold something.
        EXPECT_EQ(err.empty(), !c.file_unchanged) << err;
        // Clears the world so that start_hud() builds a fresh one for the next row.
        world.clear();
    }
}

// The labels under `root`, depth first.
std::vector<Label*> labels_of(Node* root) {
    std::vector<Label*> out;
    if (auto* l = dynamic_cast<Label*>(root)) out.push_back(l);
    // `root` must not be null: its children are read without a check. The recursion puts a label
    // ahead of those below it.
    for (auto& child : root->children())
        for (Label* l : labels_of(child.get())) out.push_back(l);
    return out;
}

// Gives one entry per label, not per notice, so a notice with two labels would add two texts.
std::vector<std::string> notice_texts(const HudWidgets& w) {
    std::vector<std::string> out;
    for (Control* n : w.notices->notices())
        for (Label* l : labels_of(n)) out.push_back(l->text());
    return out;
}

TEST_F(SettingsPanelTest, AnUntrustedFileIsToldOnceInGame) {
    const std::string bad = "[joystick]\nhide_visual=true\n[audio]\nvolume=loud\n";
    write_file(file(), bad);
    ::testing::internal::CaptureStderr();
    start_hud();
    // This capture covers the start alone; the second one below begins empty, so the message found
    // here cannot be mistaken for a repeat.
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot be trusted"), std::string::npos) << err;
    EXPECT_EQ(notice_texts(w()), std::vector<std::string>{Settings::REFUSED_NOTICE});
    // at() throws on an empty list, which fails the test instead of reading past the end.
    Label* line = labels_of(w().notices->notices().at(0)).at(0);
    EXPECT_EQ(line->color(), REFUSED_COLOR);
    // Not again: neither for a change nor after a restart, which keeps the settings.
    open_settings();
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(click(hide_switch()));
    EXPECT_TRUE(click(button_in(panel(), "关闭")));
    main_node()->restart();
    frames(1);
    real = world.first<Hud>("hud");
    frames(200);
    // Covers the click, the closing, the restart and 200 frames, so a late repeat of the message
    // would be caught as well.
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("cannot be trusted"), std::string::npos) << err;
    EXPECT_TRUE(notice_texts(w()).empty());
    // The hidden stick comes from the click, not from the file. Had hide_visual=true been taken
    // from the refused file, the one click would have switched it off.
    EXPECT_TRUE(stick()->is_hide_visual());
    EXPECT_EQ(read_file(file()), bad);
}

TEST_F(SettingsPanelTest, AFileThatWentBadIsToldWhenTheSwitchFindsIt) {
    write_file(file(), "[joystick]\nhide_visual=false\n");
    start_hud();
    EXPECT_TRUE(notice_texts(w()).empty());
    // The entry that spoils the file lies in [keys], outside the switch's own section, yet the
    // whole file is then left alone.
    const std::string bad = "[joystick]\nhide_visual=false\n[keys]\nattack=Space\n";
    write_file(file(), bad);
    open_settings();
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(click(hide_switch()));
    // The second click meets the same bad file again, but the list below must still hold a single
    // notice.
    EXPECT_TRUE(click(hide_switch()));
    frames(1);
    ::testing::internal::GetCapturedStderr();
    // Under the panel, which keeps the world paused.
    EXPECT_EQ(panel_name(), "SettingsPanel");
    EXPECT_EQ(notice_texts(w()), std::vector<std::string>{Settings::REFUSED_NOTICE});
    EXPECT_EQ(read_file(file()), bad);
}

TEST_F(SettingsPanelTest, TheButtonAndTheSwitchAnswerTaps) {
    start_hud();
    // A tap is a press and a release at one point. layout() runs first so that the centre is taken
    // from the control's current place.
    auto tap = [&](Control* c) {
        c->layout();
        const Vec2 at = c->global_rect().center();
        world.push_input(TouchEvent{0, true, at});
        world.push_input(TouchEvent{0, false, at});
    };
    tap(w().settings);
    ASSERT_EQ(panel_name(), "SettingsPanel");
    tap(hide_switch());
    EXPECT_TRUE(stick()->is_hide_visual());
    EXPECT_TRUE(hide_switch()->checked());
}

}  // namespace
}  // namespace eh::game::testing
