/*
 * Implements the device camera as a V4L2 frame source through libv4l2. findFirst scans /dev/video0
 * upward for a character device that reports video capture. start asks that device for 1280x720
 * RGB24 and runs a reader thread that reads whole frames and turns them into images. offer keeps
 * only the newest frame and posts at most one delivery to the main queue at a time, and run_
 * numbers each start and stop so that deliveries posted by an earlier run are dropped.
 */
#include "services/photos/V4L2Camera.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <vector>

#include "dispatch/Queue.h"

namespace photos {
namespace {

constexpr int maximumDevices = 64;
constexpr int pollMilliseconds = 100;

// Retries a V4L2 request that a signal interrupted.
int ioctlRetrying(int fd, unsigned long request, void* argument) {
    int result = 0;
    do {
        result = v4l2_ioctl(fd, request, argument);
    } while (result == -1 && errno == EINTR);
    return result;
}

bool canCapture(const std::filesystem::path& device) {
    struct stat status {};
    // The stat check keeps paths that are not character devices from being opened.
    if (::stat(device.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) {
        return false;
    }
    const int fd = v4l2_open(device.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    v4l2_capability capability{};
    // When V4L2_CAP_DEVICE_CAPS is set, device_caps describes this node rather than the whole
    // device, so that set is the one tested.
    const bool ok = ioctlRetrying(fd, VIDIOC_QUERYCAP, &capability) == 0 &&
                    ((capability.capabilities & V4L2_CAP_DEVICE_CAPS) != 0 ? capability.device_caps : capability.capabilities) &
                        V4L2_CAP_VIDEO_CAPTURE;
    v4l2_close(fd);
    return ok;
}

// Rows are stride bytes apart, which may exceed width*3 because of padding. Every pixel is opaque,
// so the colour bytes are already premultiplied.
gfx::Image fromRGB24(const std::vector<std::uint8_t>& bytes, int width, int height, int stride) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = bytes.data() + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 3;
            pixels[static_cast<std::size_t>(y) * width + x] =
                0xFF000000U | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]};
        }
    }
    return gfx::Image::fromPremultipliedPixels(width, height, std::move(pixels));
}

} // namespace

std::shared_ptr<FrameSource> FrameSource::deviceCamera() {
    return V4L2Camera::findFirst();
}

std::shared_ptr<V4L2Camera> V4L2Camera::findFirst() {
    for (int index = 0; index < maximumDevices; ++index) {
        const std::filesystem::path device = "/dev/video" + std::to_string(index);
        if (canCapture(device)) {
            return std::make_shared<V4L2Camera>(device);
        }
    }
    return nullptr;
}

V4L2Camera::~V4L2Camera() {
    stop();
}

std::optional<std::string> V4L2Camera::start(FrameHandler handler) {
    // Any running reader is stopped first, so one camera never has two reader threads.
    stop();
    const int fd = v4l2_open(device_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return "The camera can't be opened.";
    }
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = 1280;
    format.fmt.pix.height = 720;
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
    format.fmt.pix.field = V4L2_FIELD_NONE;
    const auto& pix = format.fmt.pix;
    // The driver may change what was asked. The format is refused unless it stayed RGB24 and has
    // rows at least width*3 bytes long, which fromRGB24 relies on; for example, a width of 1280
    // needs bytesperline of at least 3840.
    if (ioctlRetrying(fd, VIDIOC_S_FMT, &format) != 0 || pix.pixelformat != V4L2_PIX_FMT_RGB24 || pix.width == 0 ||
        pix.height == 0 || pix.bytesperline < pix.width * 3) {
        v4l2_close(fd);
        return "The camera sends no picture this device can show.";
    }
    // The handler is set and the run counted before the thread starts, so the thread's first
    // delivery sees the new run.
    handler_ = std::move(handler);
    ++run_;
    // The thread owns fd and closes it once readFrames returns, whether it stopped or failed.
    reader_ = std::jthread([this, fd, width = static_cast<int>(pix.width), height = static_cast<int>(pix.height),
                            stride = static_cast<int>(pix.bytesperline)](std::stop_token token) {
        readFrames(fd, width, height, stride, token);
        v4l2_close(fd);
    });
    return std::nullopt;
}

void V4L2Camera::stop() {
    // Clearing the handler and counting a new run make any delivery already posted do nothing.
    // join then waits for the reader before the last stored frame is dropped under the lock.
    handler_ = nullptr;
    ++run_;
    if (reader_.joinable()) {
        reader_.request_stop();
        reader_.join();
    }
    std::lock_guard lock(mutex_);
    newest_.reset();
}

void V4L2Camera::readFrames(int fd, int width, int height, int stride, const std::stop_token& token) {
    // The buffer holds one frame of height rows of stride bytes each.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    while (!token.stop_requested()) {
        // libv4l2 starts streaming at the first read, and a device that is not streaming yet may not
        // wake poll at all; so a read follows each wait, ready or not (it returns at once: the file is
        // non-blocking).
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, pollMilliseconds);
        // A poll error other than EINTR ends the reader.
        if (ready < 0 && errno != EINTR) {
            return;
        }
        const auto count = v4l2_read(fd, buffer.data(), buffer.size());
        if (count < 0) {
            // EAGAIN means no frame yet; any other read error ends the reader.
            if (errno != EAGAIN && errno != EINTR) {
                return;
            }
            if (ready > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10)); // poll woke early: not streaming yet
            }
            continue;
        }
        // Only a read that fills the buffer is offered, so partial frames are dropped.
        if (static_cast<std::size_t>(count) == buffer.size()) {
            offer(fromRGB24(buffer, width, height, stride));
        }
    }
}

void V4L2Camera::offer(gfx::Image frame) {
    std::lock_guard lock(mutex_);
    // A newer frame replaces one not yet delivered, so a slow main queue sees only the latest.
    newest_ = std::move(frame);
    if (deliveryPosted_) {
        return;
    }
    deliveryPosted_ = true;
    // run is taken when posting. A start or stop before the block runs changes run_, and the frame
    // is then discarded.
    dispatch::main().async([weak = weak_from_this(), run = run_.load()] {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        std::optional<gfx::Image> frame;
        {
            std::lock_guard lock(self->mutex_);
            // Clearing the flag under the lock lets the next offer post again.
            self->deliveryPosted_ = false;
            frame = std::exchange(self->newest_, std::nullopt);
        }
        if (frame && run == self->run_.load() && self->handler_) {
            // The handler is copied because it may call stop, which clears handler_.
            auto handler = self->handler_;
            handler(*frame);
        }
    });
}

} // namespace photos
