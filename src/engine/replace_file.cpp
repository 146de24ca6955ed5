#include "engine/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace eh {

namespace {

namespace fs = std::filesystem;

// As many as the kernel follows in one path.
constexpr int MAX_LINKS = 40;
// Names already taken are skipped: leftovers of a run that died, or another writer's.
constexpr int NAME_ATTEMPTS = 100;

std::string reason(int err) {
    return std::generic_category().message(err);
}

// Where the file's data lives: the path with the links of its last part followed, so that a
// linked file is replaced beside its target and the link itself stays.
std::optional<fs::path> follow_links(fs::path p, std::string& why) {
    for (int i = 0; i <= MAX_LINKS; ++i) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) {
            if (errno == ENOENT) return p;  // a new file, or a link to one yet to be made
            why = "cannot look at " + p.string() + ": " + reason(errno);
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) return p;
        std::error_code ec;
        fs::path target = fs::read_symlink(p, ec);
        if (ec) {
            why = "cannot read the link " + p.string() + ": " + ec.message();
            return std::nullopt;
        }
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    why = "cannot follow " + p.string() + ": " + reason(ELOOP);
    return std::nullopt;
}

// Creates a temporary file beside `target` that did not exist before; -1 (and `why`) if none.
int create_temporary(const fs::path& target, mode_t mode, fs::path& tmp, std::string& why) {
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string stem = temporary_name_stem(target);
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        tmp = dir / (stem + std::to_string(attempt) + ".tmp");
        // O_EXCL refuses any name that exists, a planted link included; O_NOFOLLOW says so twice.
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    why = "cannot create a temporary file beside " + target.string() + ": " + reason(errno);
    return -1;
}

int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

// So that the rename itself outlives a crash; a folder that cannot be synced costs only that.
void sync_folder(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string temporary_name_stem(const fs::path& path) {
    return path.filename().string() + "." + std::to_string(::getpid()) + ".";
}

std::optional<std::string> replace_file(const fs::path& path, std::string_view bytes) {
    if (path.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        if (ec) return "cannot make folder " + path.parent_path().string() + ": " + ec.message();
    }
    std::string why;
    const std::optional<fs::path> target = follow_links(path, why);
    if (!target) return why;

    struct stat old {};
    const bool replacing = ::stat(target->c_str(), &old) == 0;
    if (!replacing && errno != ENOENT) return "cannot look at " + target->string() + ": " + reason(errno);
    if (replacing && S_ISDIR(old.st_mode)) return target->string() + " is a folder, not a file";
    if (replacing && !S_ISREG(old.st_mode)) return target->string() + " is not a regular file";

    // A new file gets what the umask allows; a replaced one starts private and takes the old
    // file's permissions before anyone can find it under the old name.
    fs::path tmp;
    const int fd = create_temporary(*target, replacing ? S_IRUSR | S_IWUSR : 0666, tmp, why);
    if (fd < 0) return why;
    int err = write_all(fd, bytes);
    if (err == 0 && replacing && ::fchmod(fd, old.st_mode & 07777) != 0) err = errno;
    // The rename must not reach the disk before the data does.
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(tmp.c_str());
        return "cannot write " + tmp.string() + ": " + reason(err);
    }
    if (::rename(tmp.c_str(), target->c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        return "cannot replace " + target->string() + ": " + reason(err);
    }
    sync_folder(target->parent_path());
    return std::nullopt;
}

}  // namespace eh
