#pragma once

#include <utility>

#include <unistd.h>

namespace foundation {

/// Owns a POSIX file descriptor and closes it when it goes. Move-only; -1 means none.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }

    /// Gives the descriptor up without closing it, for a close whose result the caller checks.
    int release() { return std::exchange(fd_, -1); }

    /// Closes the held descriptor, ignoring the result, and holds `fd` instead.
    void reset(int fd = -1) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

} // namespace foundation
