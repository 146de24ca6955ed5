/*
 * Formats printf-style lines and passes each to one replaceable sink, which starts out as
 * stdout_log_sink.
 */
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace eh {
namespace {

LogSink& current_sink() {
    // Built on first use, so logging works even during static initialisation.
    static LogSink sink = stdout_log_sink;
    return sink;
}

std::string vformat(const char* format, std::va_list args) {
    std::va_list again;
    // The measuring pass uses up `args`, so the writing pass needs its own copy.
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    std::string text;
    if (size > 0) {
        text.resize(static_cast<size_t>(size));
        // The extra byte is for the terminating zero, which lands on the string's own terminator.
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}

}  // namespace

void log_line(const char* format, ...) {
    const LogSink& sink = current_sink();
    if (!sink) return;
    std::va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    sink(line);
}

void stdout_log_sink(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

LogSink set_log_sink(LogSink sink) {
    return std::exchange(current_sink(), std::move(sink));
}

}  // namespace eh
