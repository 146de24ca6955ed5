/*
 * Exercises replacing a file's contents as a whole: after a call the target holds either all the
 * new data or what it had before, and no temporary file stays behind. The function returns nullopt
 * on success and a readable reason on failure. Each test works in a folder of its own and compares
 * contents, permissions and the names left in the folder, because a stray name is how a leaked
 * temporary file shows up. Links get special attention: one at the target path is followed to its
 * end, while one at a temporary name must not be.
 */
#include "engine/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "fixtures/file_bytes.h"
#include "fixtures/file_size_limit.h"

namespace eh {
namespace {

namespace fs = std::filesystem;

using test_files::read_file;

using test_files::write_file;

// Follows links, so it reports the mode of the file a link points to. The mask drops the file type
// and keeps the permission, set-id and sticky bits. If stat fails, the expectation is recorded and
// the zeroed struct makes the result 0.
mode_t mode_of(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Gives each test an empty folder under the system's temporary path and removes it afterwards,
// with helpers to list the folder and to work out temporary names.
class ReplaceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs apart. A process id can be reused, so
        // leftovers under the same name are cleared before the folder is made.
        _dir = fs::temp_directory_path() / ("emberhold-replace-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    // Every name in the folder, links included, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(_dir)) out.push_back(e.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted to make them
        // comparable with a fixed list.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Builds the n-th temporary name for a target: the stem the engine reports, the number and
    // ".tmp", in the target's own folder. It must match the engine's naming, or the planted
    // obstacles would stand in nobody's way.
    fs::path temporary(const fs::path& target, int n) const {
        return target.parent_path() / (temporary_name_stem(target) + std::to_string(n) + ".tmp");
    }

    fs::path _dir;
};

TEST_F(ReplaceFileTest, ReplacesTheFileWholeAndLeavesNothingElse) {
    const fs::path path = _dir / "settings.cfg";
    // Longer than the replacement on purpose: overwriting in place without truncating would leave
    // the old tail after "new\n".
    write_file(path, "old contents that are longer than the new\n");
    EXPECT_EQ(replace_file(path, "new\n"), std::nullopt);
    EXPECT_EQ(read_file(path), "new\n");
    EXPECT_EQ(names(), std::vector<std::string>{"settings.cfg"});
    // A new file, in folders yet to be made.
    EXPECT_EQ(replace_file(_dir / "a" / "b" / "dump.json", "{}"), std::nullopt);
    EXPECT_EQ(read_file(_dir / "a" / "b" / "dump.json"), "{}");
}

TEST_F(ReplaceFileTest, LinksPlantedAtTheTemporaryNamesAreNotFollowed) {
    const fs::path path = _dir / "settings.cfg";
    const fs::path victim = _dir / "victim";
    write_file(path, "old\n");
    write_file(victim, "keep me\n");
    // The first names this process would take: a link to a file, one to nowhere, a folder.
    fs::create_symlink(victim, temporary(path, 0));
    // Opening this name for writing with plain creation would follow the link and bring "nowhere"
    // into being, which is checked below.
    fs::create_symlink(_dir / "nowhere", temporary(path, 1));
    // The inner folder makes this one non-empty, so a simple remove could not clear it out of the
    // way; the replacement has to go on to a later number.
    fs::create_directories(temporary(path, 2) / "inner");
    EXPECT_EQ(replace_file(path, "new\n"), std::nullopt);
    EXPECT_EQ(read_file(path), "new\n");
    EXPECT_EQ(read_file(victim), "keep me\n");
    EXPECT_FALSE(fs::exists(_dir / "nowhere"));
    // The links are someone else's: left as they were.
    EXPECT_TRUE(fs::is_symlink(temporary(path, 0)));
    EXPECT_TRUE(fs::is_symlink(temporary(path, 1)));
    EXPECT_TRUE(fs::is_directory(temporary(path, 2) / "inner"));
    // Five names: settings.cfg, victim and the three planted obstacles. A sixth would be a
    // leftover temporary file.
    EXPECT_EQ(names().size(), 5u);
}

TEST_F(ReplaceFileTest, ALinkedFileIsReplacedWhereTheLinkPointsAndTheLinkStays) {
    struct Case {
        const char* name;
        // Makes the link at `path`; returns the file the data must reach.
        fs::path (*arrange)(const fs::path& dir, const fs::path& path);
    };
    const Case cases[] = {
        {"absolute",
         [](const fs::path& dir, const fs::path& path) {
             fs::create_directories(dir / "real");
             write_file(dir / "real" / "s.cfg", "old\n");
             fs::create_symlink(dir / "real" / "s.cfg", path);
             return dir / "real" / "s.cfg";
         }},
        {"relative_in_a_chain",
         [](const fs::path& dir, const fs::path& path) {
             fs::create_directories(dir / "real");
             write_file(dir / "real" / "s.cfg", "old\n");
             // The chain is settings.cfg to real/hop to s.cfg. The last step is relative to real,
             // the folder that holds hop; resolved against the folder of settings.cfg it would
             // miss the file.
             fs::create_symlink("s.cfg", dir / "real" / "hop");
             fs::create_symlink("real/hop", path);
             return dir / "real" / "s.cfg";
         }},
        {"dangling",
         [](const fs::path& dir, const fs::path& path) {
             fs::create_directories(dir / "real");
             // The folder exists but new.cfg does not, so the replacement must create the file at
             // the far end of the link.
             fs::create_symlink(dir / "real" / "new.cfg", path);
             return dir / "real" / "new.cfg";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = _dir / c.name;
        fs::create_directories(dir);
        const fs::path path = dir / "settings.cfg";
        const fs::path target = c.arrange(dir, path);
        // Taken before the call, so the check below can tell that the link still holds the same
        // text and was not remade.
        const fs::path link = fs::read_symlink(path);
        EXPECT_EQ(replace_file(path, "new\n"), std::nullopt);
        // Asserted rather than expected, because read_symlink throws when the path is no longer a
        // link.
        ASSERT_TRUE(fs::is_symlink(path));
        EXPECT_EQ(fs::read_symlink(path), link);
        EXPECT_EQ(read_file(target), "new\n");
        EXPECT_EQ(read_file(path), "new\n");
        // The temporary file was made beside the target, and is gone.
        for (const auto& e : fs::directory_iterator(target.parent_path()))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}

TEST_F(ReplaceFileTest, AReplacedFileKeepsItsPermissions) {
    const fs::path path = _dir / "settings.cfg";
    // The last mode, 0444, is read-only even for its owner; such a file must still be replaced and
    // come out read-only again.
    for (mode_t mode : {0600u, 0640u, 0604u, 0444u}) {
        // The trace prints in decimal: 0600 shows as 384 and 0444 as 292.
        SCOPED_TRACE(mode);
        write_file(path, "old\n");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        EXPECT_EQ(replace_file(path, "new\n"), std::nullopt);
        EXPECT_EQ(read_file(path), "new\n");
        EXPECT_EQ(mode_of(path), mode);
        // Each round starts without a file, and after the last one the path is free for the
        // new-file check below.
        fs::remove(path);
    }
    // A new file gets what the umask leaves.
    const mode_t mask = ::umask(022);
    EXPECT_EQ(replace_file(path, "new\n"), std::nullopt);
    ::umask(mask);
    EXPECT_EQ(mode_of(path), 0644u);
}

TEST_F(ReplaceFileTest, AFailureLeavesTheOldFileAndNoTemporaryFile) {
    struct Case {
        const char* name;
        fs::path (*arrange)(const fs::path& dir);
        bool old_file_at_path;
    };
    const Case cases[] = {
        {"target_is_a_folder",
         [](const fs::path& dir) {
             fs::create_directories(dir / "settings.cfg" / "inner");
             return dir / "settings.cfg";
         },
         false},
        {"link_to_a_folder",
         [](const fs::path& dir) {
             fs::create_directories(dir / "real");
             fs::create_symlink(dir / "real", dir / "settings.cfg");
             return dir / "settings.cfg";
         },
         false},
        {"parent_is_a_file",
         [](const fs::path& dir) {
             // A regular file stands where the parent folder should be, so no folder can be made
             // there and no temporary file opened.
             write_file(dir / "notadir", "x");
             return dir / "notadir" / "settings.cfg";
         },
         false},
        {"link_loop",
         [](const fs::path& dir) {
             // settings.cfg points to b and b back to settings.cfg, so following the links never
             // arrives at a file; the call must give up with a reason.
             fs::create_symlink("b", dir / "settings.cfg");
             fs::create_symlink("settings.cfg", dir / "b");
             return dir / "settings.cfg";
         },
         false},
        {"target_is_a_device",
         [](const fs::path& dir) {
             // The link ends at a device, not a regular file, and the call has to refuse it.
             fs::create_symlink("/dev/null", dir / "settings.cfg");
             return dir / "settings.cfg";
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = _dir / c.name;
        fs::create_directories(dir);
        const fs::path path = c.arrange(dir);
        std::vector<std::string> before;
        for (const auto& e : fs::directory_iterator(dir)) before.push_back(e.path().filename().string());
        const auto why = replace_file(path, std::string(64 << 10, 'x'));
        // The reason is dereferenced on the next line, so the test stops here if there is none.
        ASSERT_TRUE(why.has_value());
        EXPECT_FALSE(why->empty());
        std::vector<std::string> after;
        for (const auto& e : fs::directory_iterator(dir)) after.push_back(e.path().filename().string());
        EXPECT_EQ(after, before);
    }
}

TEST_F(ReplaceFileTest, AWriteThatFailsHalfWayLeavesTheOldFile) {
    const fs::path path = _dir / "settings.cfg";
    write_file(path, "old\n");
    std::optional<std::string> why;
    {
        // The data is 65536 bytes and the limit 4096, so writing starts well and then fails part
        // way. The inner scope ends the limit object before the checks run.
        FileSizeLimit full(4096);
        why = replace_file(path, std::string(64 << 10, 'x'));
    }
    ASSERT_TRUE(why.has_value());
    // The wording tells a failed write apart from a failure to open or to rename, which would not
    // test the half-way case.
    EXPECT_NE(why->find("cannot write"), std::string::npos) << *why;
    EXPECT_EQ(read_file(path), "old\n");
    EXPECT_EQ(names(), std::vector<std::string>{"settings.cfg"});
}

}  // namespace
}  // namespace eh
