#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace dispatch {

/// A callback once per screen frame (60 Hz) on the main run loop.
///
/// Created idle; `add()` puts it on the main run loop, which then holds it strongly until `invalidate()`.
/// Frames fall exactly on multiples of 1/60 s after the moment it was added, on the process clock; on
/// the virtual clock that makes exactly 60 ticks per advanced second. A frame that passed while the
/// loop was busy is skipped, never delivered late in a burst. Main thread only.
class DisplayLink : public std::enable_shared_from_this<DisplayLink> {
public:
    /// Receives the frame's timestamp: process-clock seconds since 1970 at which the frame fell due.
    using Callback = std::function<void(double timestamp)>;

    static constexpr double framesPerSecond = 60.0;

    /// Makes an idle display link. Main thread only.
    static std::shared_ptr<DisplayLink> create(Callback callback);

    /// Starts the frames on the main run loop, the first 1/60 s from now. Adding twice, or after
    /// `invalidate()`, does nothing.
    void add();
    /// Stops (true) or resumes (false) the callbacks without leaving the frame grid set by `add()`:
    /// after a resume the next frame is the next multiple of 1/60 s.
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }
    /// Removes the link from the run loop for good and releases the callback. Safe from inside it.
    void invalidate();
    bool isValid() const { return valid_; }

    /// The timestamp of the last frame delivered (0 before the first).
    double timestamp() const { return timestamp_; }
    /// When the next frame falls due.
    double targetTimestamp() const;
    /// The time between frames.
    static constexpr double duration() { return 1.0 / framesPerSecond; }

private:
    struct CreateKey {};

public:
    /// Use `create()`.
    DisplayLink(CreateKey, Callback callback);
    ~DisplayLink();

private:
    double frameTime(std::int64_t frame) const;
    void scheduleNextFrameAfter(double now);
    void tick(std::int64_t frame);

    Callback callback_;
    bool added_ = false;
    bool valid_ = true;
    bool paused_ = false;
    double start_ = 0;
    double timestamp_ = 0;
    std::int64_t nextFrame_ = 1;
    std::uint64_t scheduledId_ = 0;
};

} // namespace dispatch
