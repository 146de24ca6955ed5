/*
 * Gives each test its own world and an empty temporary directory, with short helpers for sending
 * pointer events and reading the held actions back. A derived fixture calls this SetUp first and
 * then hands its control to add. A canvas that records circles lets tests compare the look of a
 * control as a list of shapes.
 */
#pragma once
// The touch controls in a bare world that has the move and attack actions, fed the events a touch
// screen and a mouse send, through World::push_input.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/world.h"

namespace eh::game::testing {

// The order here is the order in which moves() lists them. Each name must start with the five
// characters "move_", because moves() cuts off that many.
inline constexpr const char* MOVE_ACTIONS[] = {"move_left", "move_right", "move_up", "move_down"};

// Records the circles and rings drawn, in order.
class CircleCanvas : public NullCanvas {
public:
    // A filled circle is stored with ring false and width 0.
    struct Shape {
        bool ring;
        Vec2 center;
        float radius;
        Color color;
        float width;
        int points;
    };
    void draw_circle(Vec2 center, float radius, Color color, int points) override {
        shapes.push_back({false, center, radius, color, 0, points});
    }
    void draw_circle_outline(Vec2 center, float radius, Color color, float width, int points) override {
        shapes.push_back({true, center, radius, color, width, points});
    }
    std::vector<Shape> shapes;
};

// Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an empty
// string.
inline std::string read_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the bytes can be read back as soon
// as this returns.
inline void write_bytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

class TouchWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.set_root(std::make_unique<Node>("Root"));
        for (const char* a : MOVE_ACTIONS) world.input().add_action(a);
        world.input().add_action("attack");
        // The process id keeps test processes that run side by side out of each other's files. A
        // parameterised test has a slash in its name, which makes this a nested path, hence
        // create_directories.
        data_dir = std::filesystem::temp_directory_path() /
                   ("emberhold-touch-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(data_dir);
        std::filesystem::create_directories(data_dir);
    }
    void TearDown() override {
        // Destroys the controls before their directory goes; pointers kept by a derived fixture
        // are invalid from here on.
        world.clear();
        std::filesystem::remove_all(data_dir);
    }

    // The root takes ownership; the returned pointer is good until the control is removed or the
    // world is cleared.
    template <class T>
    T* add(std::unique_ptr<T> control) {
        return world.root()->add(std::move(control));
    }

    void down(int finger, Vec2 p) { world.push_input(TouchEvent{finger, true, p}); }
    void up(int finger, Vec2 p) { world.push_input(TouchEvent{finger, false, p}); }
    void drag(int finger, Vec2 p) { world.push_input(DragEvent{finger, p, {}}); }
    void mouse_down(Vec2 p) { world.push_input(MouseButtonEvent{MouseButton::Left, true, p}); }
    void mouse_up(Vec2 p) { world.push_input(MouseButtonEvent{MouseButton::Left, false, p}); }
    void mouse_move(Vec2 p) { world.push_input(MouseMotionEvent{p, {}, true}); }

    bool held(const char* action) const { return world.input().is_action_pressed(action); }
    // The move actions held, as "left+up"; "none" when none is.
    std::string moves() const {
        std::string out;
        for (const char* a : MOVE_ACTIONS)
            if (held(a)) out += (out.empty() ? "" : "+") + std::string(a + 5);
        return out.empty() ? "none" : out;
    }

    World world;
    std::filesystem::path data_dir;
};

}  // namespace eh::game::testing
