#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace foundation {

/// Where console and system-log lines go. The product writes the console to stdout and the system log
/// to stderr with a "[system] " prefix; tests install a capturing sink.
class LineSink {
public:
    virtual ~LineSink() = default;
    /// Receives one line without its newline. Called from any thread, one line at a time.
    virtual void write(std::string_view line) = 0;
};

/// Prints one line to the console: the text, then a newline.
void print(std::string_view line);

/// Sends one line to the system log.
void systemLog(std::string_view line);

/// Replaces the console or system-log sink; null restores the default. Returns the previous sink.
std::shared_ptr<LineSink> setConsoleSink(std::shared_ptr<LineSink> sink);
std::shared_ptr<LineSink> setSystemLogSink(std::shared_ptr<LineSink> sink);

/// Stops the program with `message` on stderr: for programming errors only. Never returns.
[[noreturn]] void fatalError(std::string_view message);

} // namespace foundation
