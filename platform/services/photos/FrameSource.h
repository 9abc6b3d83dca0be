#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "graphics/Image.h"

namespace photos {

/// Where the camera page's pictures come from: the machine's camera, or a script in tests. A source
/// hands each new frame to the page on the main queue while it runs; the capture button takes the last
/// one. Main thread only.
class FrameSource {
public:
    using FrameHandler = std::function<void(const gfx::Image&)>;

    virtual ~FrameSource() = default;

    /// The machine's first camera that can capture (a V4L2 device; libv4l2 converts its formats); none
    /// when the machine has none.
    static std::shared_ptr<FrameSource> deviceCamera();

    /// Starts delivering frames to `handler`; why it cannot when it fails (a sentence for people).
    virtual std::optional<std::string> start(FrameHandler handler) = 0;
    /// Stops delivering; no frame reaches the handler after this returns.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

/// A frame source driven by its owner: each `deliver` hands one frame to the running handler at once.
class ScriptedFrameSource final : public FrameSource {
public:
    static std::shared_ptr<ScriptedFrameSource> create() { return std::make_shared<ScriptedFrameSource>(); }

    /// Makes the next `start` fail with `reason` (none: succeed).
    void setFailure(std::optional<std::string> reason) { failure_ = std::move(reason); }
    /// Hands `frame` to the handler when running; false (and nothing happens) when stopped.
    bool deliver(const gfx::Image& frame);

    std::optional<std::string> start(FrameHandler handler) override;
    void stop() override { handler_ = nullptr; }
    bool isRunning() const override { return handler_ != nullptr; }

private:
    FrameHandler handler_;
    std::optional<std::string> failure_;
};

} // namespace photos
