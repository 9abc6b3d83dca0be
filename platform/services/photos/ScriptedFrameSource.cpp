#include "services/photos/FrameSource.h"

namespace photos {

bool ScriptedFrameSource::deliver(const gfx::Image& frame) {
    if (!handler_) {
        return false;
    }
    // A copy: the handler may stop the source, which drops the stored one.
    auto handler = handler_;
    handler(frame);
    return true;
}

std::optional<std::string> ScriptedFrameSource::start(FrameHandler handler) {
    if (failure_) {
        return failure_;
    }
    handler_ = std::move(handler);
    return std::nullopt;
}

} // namespace photos
