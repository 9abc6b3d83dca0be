/*
 * Shows a camera's live frames full-screen, with an optional overlay whose touches are turned off
 * and a capture button that passes the latest frame to `onCapture`. The frame source starts when
 * the view appears and stops when it disappears and on destruction. Each frame is stored and
 * shown, and it enables the button. With no source, or when `start` reports a failure, a message
 * replaces the button and overlay. Closures hold the controller weakly.
 */
#include "services/photos/CameraPageController.h"

#include <algorithm>

#include "graphics/Canvas.h"
#include "graphics/ImageContext.h"
#include "graphics/Path.h"
#include "ui/Screen.h"

namespace photos {
namespace {

constexpr double captureSide = 72;
constexpr double captureBottomMargin = 24;

} // namespace

gfx::Image defaultCaptureButtonImage(double side, double scale) {
    gfx::ImageContext context({side, side}, {.scale = scale});
    // For side 72 the ring is about 5.1 wide, stroked on an ellipse inset by half a ring so the
    // whole line stays inside the image. The white disc is inset 2.2 rings (about 11.3), leaving a
    // diameter near 49.4.
    const double ring = side / 14;
    context.canvas().stroke(gfx::Path::ellipse({ring / 2, ring / 2, side - ring, side - ring}), gfx::Color::white(),
                            {.lineWidth = ring});
    const double inset = ring * 2.2;
    context.canvas().fill(gfx::Path::ellipse({inset, inset, side - 2 * inset, side - 2 * inset}), gfx::Color::white());
    return context.image();
}

std::shared_ptr<CameraPageController> CameraPageController::create(std::shared_ptr<FrameSource> source,
                                                                   std::shared_ptr<ui::View> overlay,
                                                                   std::optional<gfx::Image> captureImage,
                                                                   CaptureHandler onCapture) {
    return std::make_shared<CameraPageController>(CreateKey{}, std::move(source), std::move(overlay),
                                                  std::move(captureImage), std::move(onCapture));
}

CameraPageController::CameraPageController(CreateKey, std::shared_ptr<FrameSource> source,
                                           std::shared_ptr<ui::View> overlay, std::optional<gfx::Image> captureImage,
                                           CaptureHandler onCapture)
    : source_(std::move(source)), overlay_(std::move(overlay)), captureImage_(std::move(captureImage)),
      onCapture_(std::move(onCapture)) {}

CameraPageController::~CameraPageController() {
    if (source_) {
        source_->stop();
    }
}

void CameraPageController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::black());
    preview_ = ui::ImageView::create();
    preview_->setContentMode(gfx::ContentMode::scaleAspectFill);
    preview_->setClipsToBounds(true);
    view()->addSubview(preview_);
    if (overlay_) {
        overlay_->setUserInteractionEnabled(false);
        view()->addSubview(overlay_);
    }
    capture_ = ui::Button::create(ui::ButtonType::custom);
    capture_->setImage(captureImage_.value_or(defaultCaptureButtonImage(captureSide, ui::Screen::main().scale())));
    // The button stays disabled until the first frame arrives.
    capture_->setEnabled(false);
    capture_->addAction(ui::ControlEvent::touchUpInside, [weak = weak_from_this()](ui::Control&) {
        // The cast turns the locked pointer back into this controller's type; once the controller
        // is gone, a tap does nothing.
        if (auto self = std::static_pointer_cast<CameraPageController>(weak.lock())) {
            self->capture();
        }
    });
    view()->addSubview(capture_);
    message_ = ui::Label::create();
    message_->setTextAlignment(gfx::TextAlignment::center);
    message_->setNumberOfLines(0);
    message_->setTextColor(gfx::Color::white());
    message_->setHidden(true);
    view()->addSubview(message_);
    // Without a source the message shows at once, and `startSource` later returns early.
    if (!source_) {
        showUnavailable(noCameraMessage);
    }
}

void CameraPageController::viewWillAppear(bool) {
    startSource();
}

void CameraPageController::viewDidDisappear(bool) {
    if (source_) {
        source_->stop();
    }
}

void CameraPageController::startSource() {
    // A running source is not started again when the view reappears.
    if (!source_ || source_->isRunning()) {
        return;
    }
    const auto failure = source_->start([weak = weak_from_this()](const gfx::Image& frame) {
        if (auto self = std::static_pointer_cast<CameraPageController>(weak.lock())) {
            self->lastFrame_ = frame;
            self->preview_->setImage(frame);
            self->capture_->setEnabled(true);
        }
    });
    // `start` gives a reason only on failure, and it becomes the message's second line.
    if (failure) {
        showUnavailable(*failure);
    }
}

void CameraPageController::showUnavailable(const std::string& reason) {
    message_->setText(std::string(noCameraTitle) + "\n" + reason);
    message_->setHidden(false);
    capture_->setHidden(true);
    if (overlay_) {
        overlay_->setHidden(true);
    }
}

void CameraPageController::viewDidLayoutSubviews() {
    const auto bounds = view()->bounds();
    const auto insets = safeAreaInsets();
    // This is the safe area between the top and bottom insets, with its height clamped to 0.
    const gfx::Rect area{bounds.origin.x, bounds.origin.y + insets.top, bounds.size.width,
                         std::max(0.0, bounds.size.height - insets.top - insets.bottom)};
    preview_->setFrame(area);
    if (overlay_) {
        overlay_->setFrame(area);
    }
    // The button is at least 72 square, or as wide as its image, centred and 24 above the area's
    // bottom. For an area 390 wide and 700 high at y 47, the button sits at x 159, y 651.
    const auto side = std::max(captureSide, capture_->currentImage().size().width);
    capture_->setFrame({area.origin.x + (area.size.width - side) / 2,
                        area.origin.y + area.size.height - side - captureBottomMargin, side, side});
    // The message sits 24 in from each side, 120 high, centred on the area's middle.
    message_->setFrame({area.origin.x + 24, area.origin.y + area.size.height / 2 - 60,
                        std::max(0.0, area.size.width - 48), 120});
}

void CameraPageController::capture() {
    // Nothing happens before a frame arrives or when there is no handler.
    if (lastFrame_ && onCapture_) {
        onCapture_(*lastFrame_);
    }
}

} // namespace photos
