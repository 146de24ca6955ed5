/*
 * Checks that log_line formats its arguments into one string and passes it to the installed sink,
 * and that set_log_sink swaps sinks and returns the one it replaced. The fixture collects lines in
 * a vector from SetUp until TearDown, while the stdout sink is called directly under gtest's
 * capture.
 */
#include "engine/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eh {
namespace {

// Captures the lines for one test and puts the previous sink back afterwards.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this, so it must be uninstalled before the fixture dies; TearDown does
        // that.
        _previous = set_log_sink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { set_log_sink(std::move(_previous)); }
    std::vector<std::string> lines;

private:
    LogSink _previous;
};

TEST_F(LogTest, FormatsOneLineWithoutItsNewline) {
    log_line("第 %lld 关开始", 3LL);
    log_line("玩家死亡！");
    log_line("%s", "");
    EXPECT_EQ(lines, (std::vector<std::string>{"第 3 关开始", "玩家死亡！", ""}));
}

TEST_F(LogTest, KeepsALineLongerThanAnyFixedBuffer) {
    const std::string long_text(5000, 'x');
    log_line("<%s>", long_text.c_str());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "<" + long_text + ">");
}

TEST_F(LogTest, AnEmptySinkDropsLinesAndTheOldSinkComesBack) {
    LogSink capturing = set_log_sink({});
    log_line("dropped");
    // One call reinstalls the capturing sink and returns the empty one, which converts to false.
    EXPECT_FALSE(set_log_sink(std::move(capturing)));
    log_line("kept");
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
}

TEST(StdoutLogSink, WritesTheLineAndANewlineToStdout) {
    ::testing::internal::CaptureStdout();
    stdout_log_sink("升级！等级 2，天赋点 3");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "升级！等级 2，天赋点 3\n");
}

}  // namespace
}  // namespace eh
