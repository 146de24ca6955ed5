// Every seed of the fuzzers and every input they ever broke on goes through the same checks here,
// so a fixed fault stays fixed without a fuzzing run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "case_names.h"
#include "fixtures/file_bytes.h"
#include "fuzz/config_file_check.h"
#include "fuzz/script_check.h"

namespace eh::fuzz {
namespace {

namespace fs = std::filesystem;

// The inputs in a folder, in name order; files starting with '.' hold no input.
std::vector<fs::path> inputs(const fs::path& dir) {
    std::vector<fs::path> out;
    if (!fs::is_directory(dir)) return out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().filename().string().front() != '.') out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

struct Target {
    const char* name;
    std::string (*check)(std::string_view data, const fs::path& scratch);
};
using eh::test_cases::PrintTo;

// Saves go to disk here: a handful of files can afford what every fuzzing run cannot.
std::string config_file_on_disk(std::string_view data, const fs::path& scratch) {
    return check_config_file(data, &scratch);
}
std::string script(std::string_view data, const fs::path&) {
    return check_script(data);
}

class FuzzInputs : public ::testing::TestWithParam<Target> {
protected:
    void SetUp() override {
        _scratch =
            fs::temp_directory_path() / ("eh_fuzz_" + std::to_string(::getpid()) + "_" + GetParam().name);
        fs::remove_all(_scratch);
        fs::create_directories(_scratch);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(_scratch, ec);
    }
    void check_folder(const fs::path& dir) {
        for (const auto& p : inputs(dir)) {
            SCOPED_TRACE(p.string());
            EXPECT_EQ(GetParam().check(test_files::read_file(p), _scratch), "");
        }
    }
    fs::path _scratch;
};

TEST_P(FuzzInputs, SeedCorpusKeepsEveryPromise) {
    const fs::path dir = fs::path(EH_FUZZ_DIR) / "corpus" / GetParam().name;
    // A wrong path would pass on no input at all.
    ASSERT_FALSE(inputs(dir).empty()) << dir;
    check_folder(dir);
}

TEST_P(FuzzInputs, EveryInputTheFuzzerBrokeOnStaysFixed) {
    check_folder(fs::path(EH_FUZZ_DIR) / "regressions" / GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs,
                         ::testing::Values(Target{"config_file", config_file_on_disk},
                                           Target{"script", script}),
                         eh::test_cases::ByName());

}  // namespace
}  // namespace eh::fuzz
