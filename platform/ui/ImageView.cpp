/*
 * Shows one picture as the view's layer contents, swapped for a tinted copy when the rendering
 * mode is alwaysTemplate. setImage, setRenderingMode and tint changes all go through
 * updateContents, which rebuilds the contents from the stored picture, so tinting never alters the
 * picture that image() returns.
 */
#include "ui/ImageView.h"

#include "graphics/ImageContext.h"

namespace ui {

namespace {

// The picture's alpha filled with one colour, at the picture's own size and scale.
gfx::Image tinted(const gfx::Image& image, gfx::Color tint) {
    if (image.isEmpty()) {
        return image;
    }
    // The context takes the picture's size and scale, so the tinted copy has the same points and
    // pixel density as the original.
    gfx::ImageContext context(image.size(), {.scale = image.scale()});
    const gfx::Rect frame{{0, 0}, image.size()};
    context.canvas().beginGroup();
    context.canvas().fillRect(frame, tint);
    // Masking the grouped fill by the picture keeps the tint only where the picture has alpha.
    context.canvas().endGroupMaskedBy(image, frame);
    return context.image();
}

} // namespace

std::shared_ptr<ImageView> ImageView::create(const gfx::Rect& frame) {
    std::shared_ptr<ImageView> view(new ImageView());
    view->setFrame(frame);
    return view;
}

std::shared_ptr<ImageView> ImageView::create(gfx::Image image) {
    auto view = create(gfx::Rect{{0, 0}, image.size()});
    view->setImage(std::move(image));
    return view;
}

ImageView::ImageView() {
    setUserInteractionEnabled(false);
}

void ImageView::setImage(gfx::Image image) {
    // The same pixels at the same scale return early, skipping the contents rebuild and the
    // intrinsic-size invalidation.
    if (image.identity() == image_.identity() && image.scale() == image_.scale()) {
        return;
    }
    image_ = std::move(image);
    updateContents();
    invalidateIntrinsicContentSize();
}

void ImageView::setRenderingMode(ImageRenderingMode mode) {
    assignProperty(renderingMode_, mode, Invalidation::none, [this] { updateContents(); });
}

void ImageView::tintColorDidChange() {
    if (isTemplate()) {
        updateContents();
    }
}

void ImageView::updateContents() {
    setContents(isTemplate() ? tinted(image_, tintColor()) : image_);
}

std::optional<gfx::Size> ImageView::intrinsicContentSize() const {
    if (image_.isEmpty()) {
        return std::nullopt;
    }
    return image_.size();
}

gfx::Size ImageView::sizeThatFits(gfx::Size size) const {
    return image_.isEmpty() ? View::sizeThatFits(size) : image_.size();
}

} // namespace ui
