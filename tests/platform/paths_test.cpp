/*
 * Checks, on real folders under the temporary directory, that asset_root_near prefers an assets
 * folder beside the executable, then takes the one in share, and otherwise returns nothing.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace eh {
namespace {

namespace fs = std::filesystem;

class AssetRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs at the same time apart.
        top = fs::temp_directory_path() / ("eh-paths-test-" + std::to_string(getpid()));
        fs::create_directories(top / "bin");
    }
    void TearDown() override {
        std::error_code ec;
        // Reports a failure in ec instead of throwing.
        fs::remove_all(top, ec);
    }
    fs::path top;
};

TEST_F(AssetRootTest, BesideTheExecutableFirstThenTheInstalledShare) {
    EXPECT_EQ(asset_root_near(top / "bin"), std::nullopt);
    fs::create_directories(top / "share" / "emberhold" / "assets");
    // Paths compare element by element, so a result spelled with bin/.. would not match.
    EXPECT_EQ(asset_root_near(top / "bin"), top / "share" / "emberhold" / "assets");
    fs::create_directories(top / "bin" / "assets");
    EXPECT_EQ(asset_root_near(top / "bin"), top / "bin" / "assets");
}

TEST_F(AssetRootTest, AFileNamedAssetsIsNotAnAssetFolder) {
    std::ofstream(top / "bin" / "assets") << "not a folder";
    EXPECT_EQ(asset_root_near(top / "bin"), std::nullopt);
}

}  // namespace
}  // namespace eh
