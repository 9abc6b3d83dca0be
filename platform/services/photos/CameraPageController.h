#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "services/photos/FrameSource.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace photos {

/// The picker's camera page: the live frames of a frame source filling the page, the caller's overlay
/// over them, and a capture button that takes the frame on screen. Without a camera (no source, or one
/// that cannot start) the page says so instead. The source runs while the page is on screen.
class CameraPageController final : public ui::ViewController {
public:
    using CaptureHandler = std::function<void(const gfx::Image&)>;

    static constexpr const char* noCameraTitle = "No Camera";
    static constexpr const char* noCameraMessage = "This device has no camera. Pick a photo from the library instead.";

    static std::shared_ptr<CameraPageController> create(std::shared_ptr<FrameSource> source,
                                                        std::shared_ptr<ui::View> overlay,
                                                        std::optional<gfx::Image> captureImage,
                                                        CaptureHandler onCapture);

    const std::shared_ptr<ui::ImageView>& previewView() const { return preview_; }
    const std::shared_ptr<ui::Button>& captureButton() const { return capture_; }
    /// The "no camera" text, shown when there is no picture to take.
    const std::shared_ptr<ui::Label>& messageLabel() const { return message_; }
    const std::shared_ptr<FrameSource>& source() const { return source_; }

    /// Takes the frame on screen; nothing before the first frame.
    void capture();

private:
    struct CreateKey {};

public:
    CameraPageController(CreateKey, std::shared_ptr<FrameSource> source, std::shared_ptr<ui::View> overlay,
                         std::optional<gfx::Image> captureImage, CaptureHandler onCapture);
    ~CameraPageController() override;

private:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void startSource();
    void showUnavailable(const std::string& reason);

    std::shared_ptr<FrameSource> source_;
    std::shared_ptr<ui::View> overlay_;
    std::optional<gfx::Image> captureImage_;
    CaptureHandler onCapture_;
    std::shared_ptr<ui::ImageView> preview_;
    std::shared_ptr<ui::Button> capture_;
    std::shared_ptr<ui::Label> message_;
    std::optional<gfx::Image> lastFrame_;
};

/// The picker's own capture button picture: a white ring round a white disc, `side` points across.
gfx::Image defaultCaptureButtonImage(double side, double scale);

} // namespace photos
