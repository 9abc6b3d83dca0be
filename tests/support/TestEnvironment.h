#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Console.h"
#include "foundation/Data.h"

namespace testing_support {

/// A directory under the system's temporary folder, removed with everything in it on destruction.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Sets an environment variable (none: unsets it) for the scope and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

/// A console or system-log sink that keeps every line, for assertions.
class CapturingSink final : public foundation::LineSink {
public:
    void write(std::string_view line) override;
    std::vector<std::string> lines() const;
    bool contains(std::string_view fragment) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

/// Captures the console for its lifetime and restores the previous sink afterwards.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const CapturingSink& sink() const { return *sink_; }
    std::vector<std::string> lines() const { return sink_->lines(); }
    bool contains(std::string_view fragment) const { return sink_->contains(fragment); }

private:
    std::shared_ptr<CapturingSink> sink_ = std::make_shared<CapturingSink>();
    std::shared_ptr<foundation::LineSink> previous_;
};

/// The folder of checked-in test fixtures (tests/fixtures).
std::filesystem::path fixturesDirectory();

/// The bytes of a text, for writing and comparing files.
foundation::Data bytesOf(std::string_view text);

/// A file's content as text (at most 1 MiB), or "<unreadable>".
std::string contentOf(const std::filesystem::path& path);

/// The per-process scratch folder the test main points the device's storage at.
std::filesystem::path processScratchDirectory();

} // namespace testing_support
