#include "output.h"

#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "engine/replace_file.h"

namespace eh::playtest {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string reason() {
    return std::strerror(errno);
}

// A growing in-memory stream for SDL's writers.
struct MemoryStream {
    std::string bytes;
    size_t at = 0;
};

MemoryStream& stream_of(SDL_RWops* rw) {
    return *static_cast<MemoryStream*>(rw->hidden.unknown.data1);
}

Sint64 stream_size(SDL_RWops* rw) {
    return Sint64(stream_of(rw).bytes.size());
}

Sint64 stream_seek(SDL_RWops* rw, Sint64 offset, int whence) {
    MemoryStream& s = stream_of(rw);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(s.at) : Sint64(s.bytes.size());
    if (base + offset < 0) return SDL_SetError("seek before the start");
    s.at = size_t(base + offset);
    return Sint64(s.at);
}

size_t stream_read(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t stream_write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    MemoryStream& s = stream_of(rw);
    size_t n = size * count;
    if (s.bytes.size() < s.at + n) s.bytes.resize(s.at + n);
    std::memcpy(s.bytes.data() + s.at, data, n);
    s.at += n;
    return count;
}

int stream_close(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

std::optional<std::string> write_file(const std::filesystem::path& path, std::string_view bytes) {
    return replace_file(path, bytes);
}

std::optional<std::string> png_bytes(SDL_Surface* surface, std::string& error) {
    if (!surface) {
        error = "nothing was rendered";
        return std::nullopt;
    }
    MemoryStream stream;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        error = SDL_GetError();
        return std::nullopt;
    }
    rw->size = stream_size;
    rw->seek = stream_seek;
    rw->read = stream_read;
    rw->write = stream_write;
    rw->close = stream_close;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &stream;
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) {
        error = IMG_GetError();
        return std::nullopt;
    }
    return std::move(stream.bytes);
}

std::optional<std::string> read_file(const std::filesystem::path& path, std::string& error,
                                     std::size_t max_bytes) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = path.string() + " is a folder, not a file";
        return std::nullopt;
    }
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        error = "cannot open " + path.string() + ": " + reason();
        return std::nullopt;
    }
    // One byte past the limit tells a file at the limit from a larger one, whatever size the
    // file claims.
    std::string text;
    char buf[65536];
    while (text.size() <= max_bytes) {
        size_t n = std::fread(buf, 1, std::min(sizeof buf, max_bytes + 1 - text.size()), f.get());
        if (n == 0) break;
        text.append(buf, n);
    }
    if (std::ferror(f.get())) {
        error = "cannot read " + path.string() + ": " + reason();
        return std::nullopt;
    }
    if (text.size() > max_bytes) {
        error = path.string() + " is larger than " + std::to_string(max_bytes) + " bytes";
        return std::nullopt;
    }
    return text;
}

}  // namespace eh::playtest
