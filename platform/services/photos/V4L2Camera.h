#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <stop_token>
#include <thread>

#include "services/photos/FrameSource.h"

namespace photos {

/// A V4L2 capture device read through libv4l2, which converts whatever the device sends to RGB. A
/// reader thread waits for frames and keeps the newest; the main queue hands it to the handler, so a slow
/// main thread skips frames instead of queueing them.
class V4L2Camera final : public FrameSource, public std::enable_shared_from_this<V4L2Camera> {
public:
    /// The first /dev/videoN that can capture; none when there is none.
    static std::shared_ptr<V4L2Camera> findFirst();

    explicit V4L2Camera(std::filesystem::path device) : device_(std::move(device)) {}
    ~V4L2Camera() override;

    std::optional<std::string> start(FrameHandler handler) override;
    void stop() override;
    bool isRunning() const override { return handler_ != nullptr; }

private:
    void readFrames(int fd, int width, int height, int stride, const std::stop_token& token);
    void offer(gfx::Image frame);

    std::filesystem::path device_;
    FrameHandler handler_;
    std::jthread reader_;
    std::mutex mutex_;
    std::optional<gfx::Image> newest_;
    bool deliveryPosted_ = false;
    /// Which run a delivery belongs to, so none from a stopped run reaches a later handler.
    std::atomic<int> run_{0};
};

} // namespace photos
