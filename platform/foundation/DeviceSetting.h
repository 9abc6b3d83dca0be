#pragma once

#include <mutex>
#include <optional>

namespace foundation {

/// A process-wide value that tests and the device host may override, such as the device's zone or
/// locale. Reads and writes are safe from any thread. Internal to the platform layer.
template <typename T>
class DeviceSetting {
public:
    /// The installed override, or `fallback()` when none is installed.
    template <typename Fallback>
    T valueOr(Fallback&& fallback) const {
        {
            std::lock_guard lock(mutex_);
            if (value_) {
                return *value_;
            }
        }
        return fallback();
    }

    /// Installs `value`; none removes the override.
    void set(std::optional<T> value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }

private:
    mutable std::mutex mutex_;
    std::optional<T> value_;
};

} // namespace foundation
