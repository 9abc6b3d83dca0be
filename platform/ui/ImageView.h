#pragma once

#include <memory>
#include <optional>

#include "graphics/Image.h"
#include "graphics/Size.h"
#include "ui/View.h"

namespace ui {

/// How an image view shows its picture: as it is, or as a template (its alpha filled with the view's
/// tint colour). `automatic` is the picture as it is.
enum class ImageRenderingMode { automatic, alwaysOriginal, alwaysTemplate };

/// Shows one picture laid into the bounds by the view's `contentMode` (scale-to-fill by default); the
/// picture is the layer's contents, so changing the content mode needs no redraw.
///
/// Image views do not take touches (user interaction is off by default). A template picture follows the
/// inherited tint colour.
class ImageView : public View {
public:
    /// An empty image view with the given frame (superview space).
    static std::shared_ptr<ImageView> create(const gfx::Rect& frame = {});
    /// An image view showing `image`, sized to it, at the origin.
    static std::shared_ptr<ImageView> create(gfx::Image image);

    const gfx::Image& image() const { return image_; }
    /// A new picture (compared by its pixels' identity) also invalidates the intrinsic content size.
    void setImage(gfx::Image image);
    ImageRenderingMode renderingMode() const { return renderingMode_; }
    void setRenderingMode(ImageRenderingMode mode);

    /// The picture's size in points; none without a picture.
    std::optional<gfx::Size> intrinsicContentSize() const override;
    /// The picture's size, whatever is asked (the bounds size without a picture).
    gfx::Size sizeThatFits(gfx::Size size) const override;

protected:
    ImageView();

    void tintColorDidChange() override;

private:
    bool isTemplate() const { return renderingMode_ == ImageRenderingMode::alwaysTemplate; }
    void updateContents();

    gfx::Image image_;
    ImageRenderingMode renderingMode_ = ImageRenderingMode::automatic;
};

} // namespace ui
