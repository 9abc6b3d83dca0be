/*
 * Gives tests scoped control over process state that is put back afterwards: a uniquely named
 * temporary directory removed with its contents, an environment variable set or unset and then
 * restored, and the console sink swapped for a line-collecting one. The collecting sink guards its
 * lines with a mutex, so lines may be written from several threads while a test reads them. The
 * per-process scratch folder is a function-local static, created on first use and removed when
 * static objects are destroyed at exit.
 */
#include "support/TestEnvironment.h"

#include "foundation/AtomicFile.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <system_error>

namespace testing_support {
namespace {

// Tries up to 100 random suffixes below 10^9; create_directories returns false when the candidate
// already exists, so a taken name is retried, and the process aborts after the 100th failure. The
// new directory is narrowed to owner-only permissions, and an error there is ignored.
std::filesystem::path makeUniqueDirectory(const std::filesystem::path& parent, const std::string& stem) {
    std::random_device device;
    std::mt19937_64 generator(device());
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = parent / (stem + std::to_string(generator() % 1000000000ULL));
        std::error_code error;
        if (std::filesystem::create_directories(candidate, error)) {
            std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, error);
            return candidate;
        }
    }
    std::abort();
}

} // namespace

TemporaryDirectory::TemporaryDirectory()
    : path_(makeUniqueDirectory(std::filesystem::temp_directory_path(), "vayuna-test-")) {}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

// The old value is copied into a string before setenv, because setenv may overwrite the storage
// that getenv's pointer refers to.
ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
        old_ = old;
    }
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
}

ScopedEnvironment::~ScopedEnvironment() {
    // name_ is kept as a pointer, so the caller's name string must outlive this object.
    old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_);
}

void CapturingSink::write(std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
}

std::vector<std::string> CapturingSink::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool CapturingSink::contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

ConsoleCapture::ConsoleCapture() : previous_(foundation::setConsoleSink(sink_)) {}

ConsoleCapture::~ConsoleCapture() {
    foundation::setConsoleSink(previous_);
}

std::filesystem::path fixturesDirectory() {
    if (const char* configured = std::getenv("VAYUNA_FIXTURES")) {
        return configured;
    }
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures";
}

std::filesystem::path processScratchDirectory() {
    // Created on the first call only; every later call in the process returns the same path.
    static TemporaryDirectory scratch;
    return scratch.path();
}

foundation::Data bytesOf(std::string_view text) {
    return foundation::Data(text.begin(), text.end());
}

std::string contentOf(const std::filesystem::path& path) {
    // Reads at most 1 << 20 bytes (1 MiB); when readFile yields nothing, the placeholder text is
    // returned instead of throwing.
    const auto bytes = foundation::readFile(path, 1 << 20);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<unreadable>";
}

} // namespace testing_support
