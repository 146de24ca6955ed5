#pragma once
// The game's diagnostic lines ("a level starts", "the character died"). They go to stdout, one
// flushed line each, so that a script reading the pipe sees them as they happen. Tools whose own
// output is stdout (the benchmark's JSON) send them elsewhere or drop them.

#include <functional>
#include <string>

namespace eh {

// Formats like printf and hands the line, without its newline, to the sink.
[[gnu::format(printf, 1, 2)]] void log_line(const char* format, ...);

// Receives each line without its newline. An empty sink drops the lines.
using LogSink = std::function<void(const std::string& line)>;
// Writes the line and a newline to stdout and flushes: where lines go until a tool says otherwise.
void stdout_log_sink(const std::string& line);
// Replaces where the lines go and returns the sink it replaced, so that a caller can put it back.
LogSink set_log_sink(LogSink sink);

}  // namespace eh
