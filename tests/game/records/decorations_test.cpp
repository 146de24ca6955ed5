/*
 * Checks how DecorationsFile keeps tree, portal and merchant positions in a text file, using real
 * files in a directory made for each test. Places are saved and then loaded through a fresh
 * object, or text is put down by hand through the fixture and loaded, so what is compared has been
 * through the disk. Damaged texts run as a table against the places that should survive them. The
 * closing tests cover the saves that write nothing: HeldBack, Failed and NoFile.
 */
#include "game/records/decorations.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "case_names.h"
#include "engine/config_file.h"
#include "game/rules/game_data.h"

namespace eh::game {
namespace {

using test_cases::PrintTo;

// Gives each test its own directory, named from the process id and the test's name, so that test
// processes running side by side do not delete each other's files.
class DecorationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("emberhold-decor-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        // The name of a parameterised test contains a slash, so the path can be two new levels
        // deep; create_directory would fail on the missing parent.
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path file() const { return dir / DecorationsFile::FILE_NAME; }
    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
    // statement, so a load right after it sees the whole text.
    void write(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }
    std::string read() const {
        std::ifstream in(file(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path dir;
};

DecorationPlaces sample() {
    DecorationPlaces p;
    // The ids are out of order, so sorting them would show, and 999'999'999 is the largest id
    // parse_tree_id takes. The portal's 1600.125 needs seven digits, one more than a stream prints
    // by default. No point lies outside the map margin, or loading would move it.
    p.trees = {{7, {100.5f, 200.25f}}, {3, {2340, 60}}, {999'999'999, {0.1f + 600, 1289.9f}}};
    p.portal = {1600.125f, 500};
    p.merchant = {300, 1000.75f};
    return p;
}

void expect_same(const DecorationPlaces& got, const DecorationPlaces& want) {
    EXPECT_EQ(got.trees, want.trees);
    EXPECT_EQ(got.portal, want.portal);
    EXPECT_EQ(got.merchant, want.merchant);
}

TEST_F(DecorationsTest, PlacesComeBackBitForBitInTheirOrder) {
    const DecorationsFile f(dir);
    ASSERT_EQ(f.save(sample()), DecorationsFile::Save::Saved);
    DecorationsFile again(dir);
    // Loading through a second object shows that the values come from the file and not from
    // anything f holds.
    expect_same(again.load(), sample());
    EXPECT_EQ(again.ignored(), 0u);

    // Emptied again, the sections go.
    ASSERT_EQ(f.save({}), DecorationsFile::Save::Saved);
    const std::string text = read();
    for (const char* section : {"[trees]", "[portals]", "[merchants]"})
        EXPECT_EQ(text.find(section), std::string::npos) << text;
    expect_same(again.load(), {});
}

TEST_F(DecorationsTest, ASaveKeepsForeignSectionsCommentsAndTheOrderOfKnownTrees) {
    write(
        "; made by hand\n"
        "[window]\n"
        "; a note\n"
        "size=Vec2(800, 600)\n"
        "[trees]\n"
        "; the old oak\n"
        "5=Vec2(400, 400)\n"
        "2=Vec2(500, 500)\n"
        "9=Vec2(600, 600)\n");
    DecorationsFile f(dir);
    DecorationPlaces p = f.load();
    ASSERT_EQ(p.trees.size(), 3u);
    // 2 moved, 9 gone from the list, 11 new.
    p.trees = {{5, {400, 400}}, {2, {700, 800}}, {11, {900, 900}}};
    ASSERT_EQ(f.save(p), DecorationsFile::Save::Saved);
    const std::string text = read();
    for (const char* kept :
         {"; made by hand", "[window]", "; a note", "size=Vec2(800, 600)", "; the old oak"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " lost:\n" << text;
    EXPECT_EQ(text.find("9="), std::string::npos) << text;
    // Known trees keep the order they had in the file and the new one follows them: 5, 2, 11.
    expect_same(DecorationsFile(dir).load(), p);
}

struct HostileDecorationsCase {
    const char* name;
    std::string text;
    DecorationPlaces want;
    bool ignores;  // the player is told
};

DecorationPlaces trees_only(std::vector<std::pair<int64_t, Vec2>> t) {
    DecorationPlaces p;
    p.trees = std::move(t);
    return p;
}
DecorationPlaces portal_at(Vec2 v) {
    DecorationPlaces p;
    p.portal = v;
    return p;
}

std::string binary_bytes() {
    std::string s;
    for (int round = 0; round < 8; ++round)
        for (int b = 0; b < 256; ++b) s += char(b);
    return s;
}

std::string many_ids(int n) {
    std::string s = "[trees]\n";
    for (int i = 0; i < n; ++i)
        s += std::to_string(i) + "=Vec2(" + std::to_string(100 + i % 2000) + ", 300)\n";
    return s;
}

// Repeats the formula of many_ids and must stay in step with it. Its x runs from 100 to 2099 at
// most, inside the margin, so no position is clamped.
std::vector<std::pair<int64_t, Vec2>> first_ids(int n) {
    std::vector<std::pair<int64_t, Vec2>> out;
    for (int i = 0; i < n; ++i) out.emplace_back(i, Vec2{float(100 + i % 2000), 300});
    return out;
}

class HostileFile : public DecorationsTest, public ::testing::WithParamInterface<HostileDecorationsCase> {};

TEST_P(HostileFile, IsTakenOnlyAsFarAsItCanBeTrustedAndNothingLandsOffTheMap) {
    const HostileDecorationsCase& c = GetParam();
    write(c.text);
    DecorationsFile f(dir);
    DecorationPlaces got = f.load();
    expect_same(got, c.want);
    EXPECT_EQ(f.ignored() > 0, c.ignores) << f.ignored();
    // A zero position stands for no portal or no merchant. It lies outside the margin, so clamping
    // would move it and the check would fail.
    for (Vec2 p : {got.portal, got.merchant})
        if (!p.is_zero()) {
            EXPECT_EQ(clamp_to_map_margin(p), p);
        }
    for (const auto& [id, p] : got.trees) EXPECT_EQ(clamp_to_map_margin(p), p) << id;
}

// An entry that cannot be read is dropped alone: in NotANumber tree 1 goes and tree 4 stays. A
// position off the map is pulled in to the margin, and of two equal keys the last wins; neither
// counts as ignored. Of 5000 ids the first 200 are kept.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileFile,
    ::testing::Values(
        HostileDecorationsCase{"Garbage", "hello world\n[[[\n=}{\n", {}, true},
        HostileDecorationsCase{"Binary", binary_bytes(), {}, true},
        HostileDecorationsCase{"NotANumber", "[trees]\n1=Vec2(nan, 5)\n4=Vec2(300, 300)\n",
                               trees_only({{4, {300, 300}}}), true},
        HostileDecorationsCase{
            "Infinite", "[portals]\npos=Vec2(inf, 500)\n[merchants]\npos=Vec2(1e999, 1)\n", {}, true},
        HostileDecorationsCase{"FarOffTheMap",
                               "[portals]\npos=Vec2(1e9, 1e9)\n[trees]\n3=Vec2(-500, 99999)\n",
                               [] {
                                   // Each coordinate is clamped by itself: (1e9, 1e9) ends at
                                   // (2340, 1290) and (-500, 99999) at (60, 1290).
                                   DecorationPlaces p = portal_at({2340, 1290});
                                   p.trees = {{3, {60, 1290}}};
                                   return p;
                               }(),
                               false},
        HostileDecorationsCase{"DuplicateKeys", "[trees]\n4=Vec2(100, 100)\n4=Vec2(200, 200)\n",
                               trees_only({{4, {200, 200}}}), false},
        HostileDecorationsCase{
            "BadIds",
            "[trees]\nabc=Vec2(1, 1)\n99999999999=Vec2(100, 100)\n07=Vec2(100, 100)\n-1=Vec2(100, 100)\n"
            "5=Vec2(100, 100)\n",
            trees_only({{5, {100, 100}}}), true},
        HostileDecorationsCase{
            "WrongTypes", "[trees]\n2=true\n[portals]\npos=\"here\"\n[merchants]\npos=12\n", {}, true},
        HostileDecorationsCase{"ThousandsOfIds", many_ids(5000), trees_only(first_ids(200)), true},
        HostileDecorationsCase{"Huge", std::string(ConfigFile::MAX_FILE_BYTES + 10, '#'), {}, true}),
    test_cases::ByName());

// 99999999999 would fit an int64_t, so it is the range, ending at 999999999, that rules it out.
// Refusing 07 and +1 leaves an id a single spelling.
TEST(TreeIdText, OnlyPlainDecimalWithinTheRangeIsAnId) {
    const std::pair<const char*, std::optional<int64_t>> cases[] = {{"0", 0},
                                                                    {"7", 7},
                                                                    {"999999999", 999'999'999},
                                                                    {"1000000000", std::nullopt},
                                                                    {"99999999999", std::nullopt},
                                                                    {"07", std::nullopt},
                                                                    {"-1", std::nullopt},
                                                                    {"+1", std::nullopt},
                                                                    {"abc", std::nullopt},
                                                                    {"7 ", std::nullopt},
                                                                    {"", std::nullopt},
                                                                    {"1e3", std::nullopt}};
    for (const auto& [text, want] : cases) EXPECT_EQ(DecorationsFile::parse_tree_id(text), want) << text;
}

// Both files load with something ignored, the second because it is 14 bytes over the size limit. A
// save would then lose what the load did not take in, so it is held back.
TEST_F(DecorationsTest, AFileNotReadWholeIsNeverWrittenOver) {
    const std::string cases[] = {
        "[keep]\nmine=1\n[trees]\n1=Vec2(nan, 1)\n",
        "[keep]\nmine=1\n" + std::string(ConfigFile::MAX_FILE_BYTES, ';'),
    };
    for (const std::string& text : cases) {
        write(text);
        DecorationsFile f(dir);
        f.load();
        EXPECT_GT(f.ignored(), 0u);
        EXPECT_EQ(f.save(sample()), DecorationsFile::Save::HeldBack);
        // EXPECT_EQ would print both texts on a failure, and the second is longer than
        // MAX_FILE_BYTES.
        EXPECT_TRUE(read() == text) << "the file was changed";
    }
}

TEST_F(DecorationsTest, ASaveThatCannotBeMadeSaysSo) {
    // The data directory is a plain file: nothing can be written under it.
    const std::filesystem::path not_a_dir = dir / "plain";
    // A path below a plain file cannot be opened even by root, which taking away write permission
    // would not ensure.
    std::ofstream(not_a_dir) << "x";
    EXPECT_EQ(DecorationsFile(not_a_dir).save(sample()), DecorationsFile::Save::Failed);
    EXPECT_EQ(DecorationsFile({}).save(sample()), DecorationsFile::Save::NoFile);
}

}  // namespace
}  // namespace eh::game
