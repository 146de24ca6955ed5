#include <gtest/gtest.h>

#include "platform/app.h"

namespace eh {
namespace {

TEST(FrameStats, OneLineASecondWithRateMeanAndLongestFrame) {
    FrameStats stats;
    // 96 frames of 10 ms and one of 30 ms: 0.99 s, no line yet; one of 20 ms passes the second.
    for (int i = 0; i < 95; ++i) EXPECT_EQ(stats.add(0.010, 0.004), "") << i;
    EXPECT_EQ(stats.add(0.030, 0.004), "");
    EXPECT_EQ(stats.add(0.010, 0.004), "");
    EXPECT_EQ(stats.add(0.020, 0.004),
              "emberhold: 97.0 fps, frame mean 10.31 ms, max 30.00 ms, work mean 4.00 ms");
    // A fresh second starts from nothing.
    for (int i = 0; i < 59; ++i) EXPECT_EQ(stats.add(1.0 / 60, 0.002), "");
    EXPECT_NE(stats.add(1.0 / 60 + 1e-6, 0.002).find("max 16.67 ms"), std::string::npos);
}

}  // namespace
}  // namespace eh
