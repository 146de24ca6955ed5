#include "game/records/controls.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "fixtures/file_bytes.h"
#include "game/records/settings.h"

namespace eh::game::testing {
namespace {

namespace fs = std::filesystem;
using test_files::read_file;
using test_files::write_file;
using Keys = std::vector<Key>;

// The defaults' keys, action by action.
std::map<std::string, Keys> default_keys() {
    std::map<std::string, Keys> out;
    for (const ActionDefault& a : default_actions()) {
        Keys keys;
        for (const Binding& b : a.bindings)
            if (b.type == Binding::Type::Key) keys.push_back(b.key);
        out[a.name] = keys;
    }
    return out;
}

std::map<std::string, Keys> keys_of(const Input& input) {
    std::map<std::string, Keys> out;
    for (const ActionDefault& a : default_actions()) out[a.name] = action_keys(input, a.name);
    return out;
}

bool has_left_button(const Input& input) {
    for (const Binding& b : input.bindings("attack"))
        if (b == Binding::of(MouseButton::Left)) return true;
    return false;
}

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_dir =
            fs::temp_directory_path() / ("emberhold-controls-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data_dir);
        fs::create_directories(data_dir);
        ensure_actions(input);
    }
    void TearDown() override { fs::remove_all(data_dir); }
    fs::path file() const { return data_dir / "settings.cfg"; }
    // A start with the file as it is: fresh settings over a fresh input; what it said on stderr.
    std::string start_from_file(Input& fresh) {
        ensure_actions(fresh);
        ::testing::internal::CaptureStderr();
        Settings settings(data_dir);
        apply_saved_keys(fresh, settings);
        return ::testing::internal::GetCapturedStderr();
    }

    fs::path data_dir;
    Input input;
};

TEST_F(ControlsTest, EveryActionHasALabelAndAtMostTwoKeysByDefault) {
    for (const ActionDefault& a : default_actions()) {
        SCOPED_TRACE(a.name);
        EXPECT_NE(std::string(a.label), "");
        EXPECT_LE(action_keys(input, a.name).size(), KEY_CELLS);
        EXPECT_EQ(find_default_action(a.name), &a);
    }
    EXPECT_EQ(find_default_action("jump"), nullptr);
}

TEST_F(ControlsTest, BindingPutsTheKeyInItsCellAndTakesItFromWhereverItWas) {
    struct Case {
        const char* name;
        const char* action;
        std::size_t cell;
        Key key;
        std::map<std::string, Keys> changed;  // the actions whose keys are no longer the defaults
        std::vector<std::string> losers;
    };
    const Case cases[] = {
        {"replaces_the_cells_key", "move_up", 0, Key::I, {{"move_up", {Key::I, Key::Up}}}, {}},
        {"fills_an_empty_cell", "toggle_inventory", 1, Key::I, {{"toggle_inventory", {Key::B, Key::I}}}, {}},
        {"past_the_last_key_goes_after_it",
         "toggle_talent",
         5,
         Key::T,
         {{"toggle_talent", {Key::Tab, Key::T}}},
         {}},
        {"moves_from_another_action",
         "attack",
         0,
         Key::W,
         {{"attack", {Key::W}}, {"move_up", {Key::Up}}},
         {"move_up"}},
        {"moves_from_the_other_cell_of_the_same_action", "move_up", 1, Key::W, {{"move_up", {Key::W}}}, {}},
        {"the_same_key_again_changes_nothing", "move_up", 0, Key::W, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input in;
        ensure_actions(in);
        EXPECT_EQ(bind_key(in, c.action, c.cell, c.key), c.losers);
        std::map<std::string, Keys> want = default_keys();
        for (const auto& [action, keys] : c.changed) want[action] = keys;
        EXPECT_EQ(keys_of(in), want);
        // The mouse button is no key: it stays.
        EXPECT_TRUE(has_left_button(in));
    }
}

TEST_F(ControlsTest, AReboundActionHearsItsNewKeyAndNotItsOldOne) {
    input.handle_event(KeyEvent{Key::W, true});
    ASSERT_TRUE(input.is_action_pressed("move_up"));
    bind_key(input, "attack", 0, Key::W);
    // The key held when it moved lets go of the action it left and holds its new one from its
    // next press.
    EXPECT_FALSE(input.is_action_pressed("move_up"));
    EXPECT_FALSE(input.is_action_pressed("attack"));
    input.handle_event(KeyEvent{Key::W, false});
    input.handle_event(KeyEvent{Key::W, true});
    EXPECT_TRUE(input.is_action_pressed("attack"));
    EXPECT_FALSE(input.is_action_pressed("move_up"));
    input.handle_event(KeyEvent{Key::Space, true});
    input.handle_event(KeyEvent{Key::W, false});
    EXPECT_FALSE(input.is_action_pressed("attack"));
}

TEST_F(ControlsTest, UnbindingEmptiesTheCellAndDefaultsComeBack) {
    unbind_key(input, "move_up", 0);
    EXPECT_EQ(action_keys(input, "move_up"), (Keys{Key::Up}));
    unbind_key(input, "move_up", 1);  // a cell past the keys: nothing
    EXPECT_EQ(action_keys(input, "move_up"), (Keys{Key::Up}));
    unbind_key(input, "move_up", 0);
    unbind_key(input, "attack", 0);
    EXPECT_EQ(action_keys(input, "move_up"), Keys{});
    EXPECT_EQ(action_keys(input, "attack"), Keys{});
    input.handle_event(KeyEvent{Key::W, true});
    EXPECT_FALSE(input.is_action_pressed("move_up"));
    // Unbound of keys, attack still answers the mouse.
    input.handle_event(MouseButtonEvent{MouseButton::Left, true, {}});
    EXPECT_TRUE(input.is_action_pressed("attack"));
    bind_key(input, "toggle_talent", 0, Key::B);
    restore_default_keys(input);
    EXPECT_EQ(keys_of(input), default_keys());
    EXPECT_TRUE(has_left_button(input));
}

TEST_F(ControlsTest, SavedKeysHoldInTheNextStartAndTheRestOfTheFileStays) {
    const std::string mine = "; mine\n[joystick]\nhide_visual=true\n";
    write_file(file(), mine);
    {
        Settings settings(data_dir);
        bind_key(input, "move_up", 0, Key::I);
        unbind_key(input, "toggle_talent", 0);
        save_keys(settings, input, {"move_up", "toggle_talent"});
        EXPECT_TRUE(settings.get(SettingKey<bool>{"joystick", "hide_visual", false}));
    }
    EXPECT_EQ(read_file(file()), mine + "\n[controls]\nmove_up=\"I,Up\"\ntoggle_talent=\"\"\n");
    Input next;
    EXPECT_EQ(start_from_file(next), "");
    std::map<std::string, Keys> want = default_keys();
    want["move_up"] = {Key::I, Key::Up};
    // Saved empty: unbound, not the defaults.
    want["toggle_talent"] = {};
    EXPECT_EQ(keys_of(next), want);
    EXPECT_EQ(keys_text({Key::I, Key::Up}), "I,Up");
}

TEST_F(ControlsTest, HostileEntriesAreLeftOutWithOneLineEachAndTheDefaultsFillIn) {
    struct Case {
        const char* name;
        std::string section;
        std::map<std::string, Keys> changed;
        int lines;  // of [controls]
        const char* says = "";
    };
    const std::string too_long = "move_up=\"" + std::string(MAX_KEYS_TEXT + 1, 'I') + "\"\n";
    const Case cases[] = {
        {"unknown_action", "jump=\"J\"\n", {}, 1, "jump: no action"},
        {"unknown_key", "move_up=\"Foo\"\n", {}, 1, "move_up: no key is named \"Foo\"; its keys stay"},
        {"one_unknown_of_two", "move_up=\"Foo,I\"\n", {{"move_up", {Key::I}}}, 1},
        {"a_key_for_two_actions",
         "move_down=\"I,K\"\nmove_up=\"I\"\n",
         {{"move_up", {Key::I}}, {"move_down", {Key::K}}},
         1,
         "move_down: I is move_up's; left out"},
        {"a_key_for_two_actions_and_nothing_else",
         "move_up=\"I\"\nmove_down=\"i\"\n",
         {{"move_up", {Key::I}}},
         1},
        {"more_keys_than_cells", "move_up=\"I,J,K,L\"\n", {{"move_up", {Key::I, Key::J}}}, 1},
        {"a_number", "move_up=5\n", {}, 1, "not a text"},
        {"a_flag", "move_up=true\n", {}, 1},
        {"too_long", too_long, {}, 1, "too long"},
        {"control_bytes", "move_up=\"\\n\\x01\\x1b[2J\"\n", {}, 1},
        {"said_twice_and_spaced", "move_up=\" I , i ,Up \"\n", {{"move_up", {Key::I, Key::Up}}}, 0},
        {"a_default_key_taken_leaves_its_action",
         "attack=\"W\"\n",
         {{"attack", {Key::W}}, {"move_up", {Key::Up}}},
         0},
        {"blank_means_unbound", "move_up=\" \"\n", {{"move_up", {}}}, 0},
        // A line the file store cannot read: the settings refuse the file whole.
        {"unquoted", "move_up=I\n", {}, 0, "cannot be trusted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(file(), "[controls]\n" + c.section);
        Input in;
        const std::string err = start_from_file(in);
        std::map<std::string, Keys> want = default_keys();
        for (const auto& [action, keys] : c.changed) want[action] = keys;
        EXPECT_EQ(keys_of(in), want);
        EXPECT_TRUE(has_left_button(in));
        int lines = 0;
        for (std::size_t at = err.find("[controls]"); at != std::string::npos;
             at = err.find("[controls]", at + 1)) {
            ++lines;
            // The line names the entry and ends there.
            EXPECT_NE(err.find('\n', at), std::string::npos);
        }
        EXPECT_EQ(lines, c.lines) << err;
        EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        if (c.lines > 0) {
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.lines) << err;
        }
    }
}

}  // namespace
}  // namespace eh::game::testing
