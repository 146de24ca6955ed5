/*
 * Drives the key settings panel through the running HUD with clicks and pushed key events, then
 * checks the result in the cells' text, in the key lists held by the world's input and in the
 * bytes of settings.cfg. A spy layer under the modal one records which keys the panels let
 * through, so a test can tell a key the panel consumed from one it ignored. A new program start is
 * imitated by clearing the world and its input while the settings file stays on disk, so changed
 * keys seen after it must have come from that file.
 */
#include "game/hud/key_settings_panel.h"

#include <gtest/gtest.h>

#include "engine/ui_testing.h"
#include "fixtures/file_bytes.h"
#include "fixtures/hud_fixture.h"
#include "game/hud/settings_panel.h"
#include "game/records/controls.h"

namespace eh::game::testing {
namespace {

using test_files::read_file;
using test_files::write_file;
using Keys = std::vector<Key>;

// Below the modal layer, above nothing of the game: hears the keys the panels let through.
class KeySpy : public ScreenLayer {
public:
    KeySpy() : ScreenLayer("KeySpy") { set_layer_index(ModalHost::LAYER_INDEX - 1); }
    // Presses and releases are both recorded, so one tap that gets through adds its key twice.
    // Returning false reports the event as not taken.
    bool dispatch_input(const InputEvent& ev) override {
        if (auto* k = std::get_if<KeyEvent>(&ev)) heard.push_back(k->key);
        return false;
    }
    std::vector<Key> heard;
};

class KeySettingsPanelTest : public HudTest {
protected:
    // Through the settings, as a player gets there with the mouse.
    void open_keys() {
        // A failed ASSERT leaves only this helper, not the test that called it, and it compiles
        // only because the function returns void.
        ASSERT_TRUE(click(w().settings));
        ASSERT_EQ(panel_name(), "SettingsPanel");
        ASSERT_TRUE(click(button_in(panel(), SettingsPanel::KEYS_TEXT)));
        ASSERT_EQ(panel_name(), KeySettingsPanel::NAME);
    }
    // The name is the prefix, the action and the index: "move_up" and 0 end in "move_up_0". A
    // control that is no Button gives null, which cell_text turns into a readable mismatch instead
    // of a crash.
    Button* cell(const std::string& action, int index) const {
        return dynamic_cast<Button*>(
            named(panel(), KeySettingsPanel::CELL_PREFIX + action + "_" + std::to_string(index)));
    }
    std::string cell_text(const std::string& action, int index) const {
        Button* b = cell(action, index);
        return b ? b->text() : "(no cell)";
    }
    // The fallback text differs from "", so a test that expects an empty notice cannot pass
    // because the label is missing.
    std::string notice() const {
        auto* l = dynamic_cast<Label*>(named(panel(), "Notice"));
        return l ? l->text() : "(no notice line)";
    }
    void tap_key(Key k) {
        world.push_input(KeyEvent{k, true});
        world.push_input(KeyEvent{k, false});
    }
    Keys keys(const std::string& action) const { return action_keys(world.input(), action); }
    // The next program's start: what the world's input held goes with the program.
    void new_program() {
        // Without a fresh Input, bindings changed before this call could survive in memory, and
        // the checks after the next start would prove nothing about the file.
        world.clear();
        world.input() = Input();
    }
    KeySpy* add_spy() { return main_node()->add(std::make_unique<KeySpy>()); }
    std::filesystem::path file() const { return data_dir / "settings.cfg"; }
};

TEST_F(KeySettingsPanelTest, TheSettingsLeadToItAndItListsEveryActionWithTwoCells) {
    start_hud();
    open_keys();
    EXPECT_TRUE(world.paused());
    EXPECT_EQ(named(panel(), "Title") ? dynamic_cast<Label*>(named(panel(), "Title"))->text() : "",
              "按键设置");
    for (const ActionDefault& a : default_actions()) {
        SCOPED_TRACE(a.name);
        EXPECT_NE(find_control_by_text(panel(), a.label), nullptr);
        const Keys k = keys(a.name);
        // Cells past the end of the key list show the unset text: an action with one key has its
        // name in cell 0 and "未设置" in cell 1.
        for (int i = 0; i < int(KEY_CELLS); ++i)
            EXPECT_EQ(cell_text(a.name, i), i < int(k.size()) ? std::string(key_name(k[i])) : "未设置");
    }
    EXPECT_EQ(cell_text("move_up", 0), "W");
    EXPECT_EQ(cell_text("move_up", 1), "Up");
    // The mouse button is shown, not offered.
    EXPECT_NE(find_control_by_text(panel(), "鼠标左键"), nullptr);
    // Back to the settings it was opened from.
    EXPECT_TRUE(click(button_in(panel(), "返回")));
    EXPECT_EQ(panel_name(), "SettingsPanel");
    EXPECT_TRUE(world.paused());
}

TEST_F(KeySettingsPanelTest, AClickedCellTakesTheNextKeyAndSavesIt) {
    start_hud();
    KeySpy* spy = add_spy();
    open_keys();
    ASSERT_TRUE(click(cell("move_up", 0)));
    EXPECT_EQ(cell_text("move_up", 0), KeySettingsPanel::CAPTURE_TEXT);
    tap_key(Key::I);
    EXPECT_EQ(cell_text("move_up", 0), "I");
    // Only the clicked cell changes; the second key, Up, keeps its place.
    EXPECT_EQ(keys("move_up"), (Keys{Key::I, Key::Up}));
    // The file names just the changed action, but with its whole key list, including the untouched
    // Up.
    EXPECT_EQ(read_file(file()), "[controls]\nmove_up=\"I,Up\"\n");
    // The press and its release were the panel's.
    EXPECT_TRUE(spy->heard.empty());
    // No longer waiting: the next key is the game's.
    tap_key(Key::K);
    EXPECT_EQ(spy->heard, (std::vector<Key>{Key::K, Key::K}));
    EXPECT_EQ(keys("move_up"), (Keys{Key::I, Key::Up}));
    EXPECT_TRUE(click(button_in(panel(), "返回")));
    world.push_input(KeyEvent{Key::I, true});
    frames(1);
    EXPECT_TRUE(world.input().is_action_pressed("move_up"));
    world.push_input(KeyEvent{Key::I, false});
    world.push_input(KeyEvent{Key::W, true});
    EXPECT_FALSE(world.input().is_action_pressed("move_up"));
}

TEST_F(KeySettingsPanelTest, EscapeGivesUpAndDeleteOrBackspaceEmptiesTheCell) {
    struct Case {
        const char* name;
        Key key;
        Keys move_up;
        bool saved;
    };
    // Emptying cell 0 closes the gap instead of leaving a hole: {W, Up} becomes {Up}, so Up moves
    // into cell 0 and cell 1 reads unset. Escape changes nothing, so no file is written either.
    const Case cases[] = {
        {"escape", Key::Escape, {Key::W, Key::Up}, false},
        {"delete", Key::Delete, {Key::Up}, true},
        {"backspace", Key::Backspace, {Key::Up}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file left by the case before would load its bindings into this one and would make the
        // exists() check below pass or fail for the wrong reason.
        std::filesystem::remove(file());
        new_program();
        start_hud();
        KeySpy* spy = add_spy();
        open_keys();
        ASSERT_TRUE(click(cell("move_up", 0)));
        tap_key(c.key);
        EXPECT_EQ(keys("move_up"), c.move_up);
        // Indexing [0] relies on every case leaving at least one key.
        EXPECT_EQ(cell_text("move_up", 0), std::string(key_name(c.move_up[0])));
        EXPECT_EQ(cell_text("move_up", 1), c.move_up.size() > 1 ? "Up" : "未设置");
        EXPECT_EQ(std::filesystem::exists(file()), c.saved);
        // Nothing else heard it: the panel is still open and waits for nothing.
        EXPECT_TRUE(spy->heard.empty());
        EXPECT_EQ(panel_name(), KeySettingsPanel::NAME);
        // With no cell waiting, even Escape is not taken: its press and release both reach the
        // spy.
        tap_key(Key::Escape);
        EXPECT_EQ(spy->heard, (std::vector<Key>{Key::Escape, Key::Escape}));
    }
}

TEST_F(KeySettingsPanelTest, AKeyOfAnotherActionMovesHereAndThePanelSaysSo) {
    start_hud();
    open_keys();
    ASSERT_TRUE(click(cell("attack", 0)));
    tap_key(Key::W);
    EXPECT_EQ(cell_text("attack", 0), "W");
    // W leaves move_up when attack takes it, and Up slides from cell 1 to cell 0.
    EXPECT_EQ(cell_text("move_up", 0), "Up");
    EXPECT_EQ(cell_text("move_up", 1), "未设置");
    EXPECT_EQ(notice(), "W 已从“向上移动”改到“攻击”");
    // Both the action that lost the key and the one that gained it are saved. move_up comes first
    // although attack was the one edited, so the file does not follow the order of edits.
    EXPECT_EQ(read_file(file()), "[controls]\nmove_up=\"Up\"\nattack=\"W\"\n");
    // A second click on a waiting cell gives up too; another cell takes over the wait.
    ASSERT_TRUE(click(cell("move_down", 1)));
    ASSERT_TRUE(click(cell("move_down", 1)));
    EXPECT_EQ(cell_text("move_down", 1), "Down");
    ASSERT_TRUE(click(cell("move_down", 1)));
    ASSERT_TRUE(click(cell("move_left", 0)));
    EXPECT_EQ(cell_text("move_down", 1), "Down");
    EXPECT_EQ(cell_text("move_left", 0), KeySettingsPanel::CAPTURE_TEXT);
    // J is taken from no other action, so the notice about W must be gone by the end. move_down
    // was clicked three times and still has both its keys.
    tap_key(Key::J);
    EXPECT_EQ(keys("move_left"), (Keys{Key::J, Key::Left}));
    EXPECT_EQ(keys("move_down"), (Keys{Key::S, Key::Down}));
    EXPECT_EQ(notice(), "");
}

TEST_F(KeySettingsPanelTest, RestoringTheDefaultsSavesThemAndTheNextStartTakesTheSavedKeys) {
    start_hud();
    open_keys();
    ASSERT_TRUE(click(cell("move_up", 0)));
    tap_key(Key::I);
    ASSERT_TRUE(click(cell("toggle_talent", 0)));
    tap_key(Key::Delete);
    new_program();

    start_hud();
    EXPECT_EQ(keys("move_up"), (Keys{Key::I, Key::Up}));
    // An emptied action has to stay empty across a start; falling back to Tab would mean the empty
    // list was not kept as the player's choice.
    EXPECT_EQ(keys("toggle_talent"), Keys{});
    open_keys();
    EXPECT_EQ(cell_text("move_up", 0), "I");
    ASSERT_TRUE(click(button_in(panel(), "恢复默认")));
    EXPECT_EQ(cell_text("move_up", 0), "W");
    EXPECT_EQ(cell_text("toggle_talent", 0), "Tab");
    new_program();

    start_hud();
    // Checked after another start, so the restored defaults must have survived on disk. Only key
    // bindings go into the expected list, since action_keys returns keys and a default may also
    // hold a binding of another type.
    for (const ActionDefault& a : default_actions()) {
        Keys want;
        for (const Binding& b : a.bindings)
            if (b.type == Binding::Type::Key) want.push_back(b.key);
        EXPECT_EQ(keys(a.name), want) << a.name;
    }
}

TEST_F(KeySettingsPanelTest, ARestartKeepsTheKeysInForceAndSaysNothingAgain) {
    // Written before the HUD starts so that the start reads it. The "jump" line draws a message on
    // stderr, yet the move_up line beside it still takes effect.
    write_file(file(), "[controls]\nmove_up=\"I\"\njump=\"J\"\n");
    ::testing::internal::CaptureStderr();
    start_hud();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("jump"), std::string::npos) << err;
    EXPECT_EQ(keys("move_up"), Keys{Key::I});
    ::testing::internal::CaptureStderr();
    // Restarting the node is not a new program: the input keeps its bindings, and the message
    // about "jump" must not be printed a second time.
    main_node()->restart();
    frames(2);
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "");
    EXPECT_EQ(keys("move_up"), Keys{Key::I});
}

}  // namespace
}  // namespace eh::game::testing
