#pragma once

#include <memory>

namespace declarative {

/// Tells a `task` that its view has gone: the host cancels the token when the view disappears, and the
/// task checks `isCancelled()` before it stores what it produced. Copies share one flag; main thread
/// only.
class CancellationToken {
public:
    CancellationToken() : cancelled_(std::make_shared<bool>(false)) {}
    bool isCancelled() const { return *cancelled_; }
    void cancel() const { *cancelled_ = true; }

private:
    std::shared_ptr<bool> cancelled_;
};

} // namespace declarative
