/*
 * Routes console and system-log lines to replaceable sinks held in one shared Sinks record. print
 * and systemLog copy the installed sink under its mutex, or a lazily built stdout or stderr
 * StreamSink when none is installed, and write after the lock is released. setConsoleSink and
 * setSystemLogSink swap the slot and hand back whatever was in effect. fatalError skips the sinks
 * and writes to stderr itself.
 */
#include "foundation/Console.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace foundation {
namespace {

class StreamSink final : public LineSink {
public:
    StreamSink(std::FILE* stream, std::string_view prefix) : stream_(stream), prefix_(prefix) {}

    void write(std::string_view line) override {
        // Precision-limited %s prints a string_view, which need not end in a null byte.
        std::fprintf(stream_, "%.*s%.*s\n", static_cast<int>(prefix_.size()), prefix_.data(),
                     static_cast<int>(line.size()), line.data());
        std::fflush(stream_);
    }

private:
    std::FILE* stream_;
    std::string_view prefix_;
};

struct Sinks {
    std::mutex mutex;
    std::shared_ptr<LineSink> console;
    std::shared_ptr<LineSink> systemLog;
};

Sinks& sinks() {
    static Sinks instance;
    return instance;
}

std::shared_ptr<LineSink> defaultConsole() {
    static auto sink = std::make_shared<StreamSink>(stdout, "");
    return sink;
}

std::shared_ptr<LineSink> defaultSystemLog() {
    static auto sink = std::make_shared<StreamSink>(stderr, "[system] ");
    return sink;
}

std::shared_ptr<LineSink> swapSink(std::shared_ptr<LineSink>& slot, std::shared_ptr<LineSink> replacement,
                                   std::shared_ptr<LineSink> (*fallback)()) {
    std::lock_guard lock(sinks().mutex);
    // With nothing installed the default is returned, so reinstalling the returned sink later
    // keeps the same output.
    auto previous = slot ? slot : fallback();
    slot = std::move(replacement);
    return previous;
}

std::shared_ptr<LineSink> currentSink(std::shared_ptr<LineSink>& slot, std::shared_ptr<LineSink> (*fallback)()) {
    std::lock_guard lock(sinks().mutex);
    return slot ? slot : fallback();
}

} // namespace

void print(std::string_view line) {
    // The shared_ptr copy keeps the sink alive while it writes, even if another thread replaces it
    // meanwhile.
    currentSink(sinks().console, defaultConsole)->write(line);
}

void systemLog(std::string_view line) {
    currentSink(sinks().systemLog, defaultSystemLog)->write(line);
}

std::shared_ptr<LineSink> setConsoleSink(std::shared_ptr<LineSink> sink) {
    return swapSink(sinks().console, std::move(sink), defaultConsole);
}

std::shared_ptr<LineSink> setSystemLogSink(std::shared_ptr<LineSink> sink) {
    return swapSink(sinks().systemLog, std::move(sink), defaultSystemLog);
}

void fatalError(std::string_view message) {
    std::fprintf(stderr, "Fatal error: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

} // namespace foundation
