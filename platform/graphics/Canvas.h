#pragma once

#include <memory>
#include <vector>

#include "graphics/AffineTransform.h"
#include "graphics/Color.h"
#include "graphics/ContentMode.h"
#include "graphics/Gradient.h"
#include "graphics/Image.h"
#include "graphics/Path.h"
#include "graphics/Rect.h"
#include "graphics/Shadow.h"
#include "graphics/ShadowCache.h"

namespace gfx {

namespace detail {
/// The drawing backend behind a canvas; defined only in the graphics module's sources (CanvasBackend.h).
struct CanvasBackend;
} // namespace detail

/// How a stroke ends and turns.
enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };
/// How a stretched mask image is read: filtered as a picture is drawn (shrunk past three quarters, each
/// pixel averages all it covers, which is dear), or bilinearly, from the four nearest pixels, which only
/// a mask already shrunk near the pixels it covers (a level of detail) should use.
enum class MaskSampling { filtered, bilinear };

/// The pen a stroke is drawn with; widths and dashes in points of the current user space.
struct StrokeStyle {
    /// The pen's width, centred on the outline.
    double lineWidth = 1.0;
    LineCap cap = LineCap::butt;
    LineJoin join = LineJoin::miter;
    /// Mitres longer than this many line widths become bevels.
    double miterLimit = 10.0;
    /// Alternating on and off lengths; empty for a solid line.
    std::vector<double> dashes{};
    /// How far into the dash pattern the stroke starts.
    double dashPhase = 0.0;
};

/// A 2-D drawing surface over Cairo, in points: the user space starts with (0, 0) at the top left, y
/// downwards, and one unit per point whatever the pixel scale.
///
/// Graphics state (transform, clip, alpha) is saved and restored in a stack. Groups collect drawing and composite it when they end: plainly with an opacity, masked
/// by a path or by an image's alpha, or over a shadow cast by the drawn alpha. Every `save` needs a
/// `restore` and every `beginGroup` an end, nested properly; anything else is a programming error
/// and stops the program. Not thread-safe: one thread draws on a canvas at a time.
class Canvas {
public:
    /// A canvas drawing through `backend`, whose pixels are `scale` per point. Only the graphics module
    /// makes backends: code elsewhere gets a canvas from an `ImageContext`.
    Canvas(std::unique_ptr<detail::CanvasBackend> backend, double scale);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    /// Pixels per point of the target.
    double backingScale() const { return backingScale_; }

    /// Pushes the graphics state: transform, clip, alpha.
    void save();
    /// Pops the state `save` pushed.
    void restore();

    /// Applies `transform` before the current transform: later drawing is mapped by `transform` first,
    /// then by the transform that was in effect.
    void concat(const AffineTransform& transform);
    /// Moves the user space's origin by (x, y) of the current user space.
    void translate(double x, double y);
    /// Scales the user space about its origin.
    void scale(double x, double y);
    /// Turns the user space by `angle` radians, clockwise on screen.
    void rotate(double angle);
    /// The user space to point (not pixel) mapping now in effect.
    AffineTransform currentTransform() const;

    /// Sets the alpha every later drawing is multiplied by (replacing, not multiplying, the current one);
    /// clamped to [0, 1]; saved and restored with the state.
    void setAlpha(double alpha);
    /// The alpha in effect.
    double alpha() const { return states_.back().alpha; }

    /// Fills the path's inside (by the fill rule) with the colour; antialiased.
    void fill(const Path& path, Color color, FillRule rule = FillRule::nonZero);
    /// Fills a rectangle with the colour.
    void fillRect(const Rect& rect, Color color);
    /// Draws the path's outline with the pen; antialiased.
    void stroke(const Path& path, Color color, const StrokeStyle& style = {});
    /// Makes the rectangle transparent (ignores the alpha; honours the clip).
    void clearRect(const Rect& rect);
    /// Intersects the clip with the path; antialiased.
    void clip(const Path& path, FillRule rule = FillRule::nonZero);
    /// Intersects the clip with the rectangle.
    void clipToRect(const Rect& rect);
    /// Intersects the clip with disjoint rectangles of whole device pixels (pixels, not points, with the
    /// identity transform); a turned picture drawn under it is then sampled only inside them.
    void clipToPixelBoxes(std::span<const Rect> boxes);
    /// A rectangle of the current user space outside which nothing can be drawn now (the clip's
    /// bounding box, or the target's).
    Rect clipBoundingBox() const;

    /// Fills `rect` with a linear gradient whose start and end points are unit coordinates of `rect`.
    void drawLinearGradient(const Gradient& gradient, const Rect& rect);
    /// Draws the image stretched into `destination` (smooth filtering, edges not bled outwards).
    void drawImage(const Image& image, const Rect& destination);
    /// Draws the image where `contentRect(mode, image.size(), bounds)` puts it; not clipped to bounds.
    void drawImage(const Image& image, const Rect& bounds, ContentMode mode);

    /// Starts collecting drawing into a transparent group (also saves the state).
    void beginGroup();
    /// The same, for drawing that stays inside `extent` (user space): the group covers only that, out to
    /// whole pixels, instead of the whole clip (a group is cleared, read and composited over all it
    /// covers). What the group casts or composites when it ends is not held to `extent`.
    void beginGroup(const Rect& extent);
    /// Composites the group with the given opacity.
    void endGroup(double opacity = 1.0);
    /// Composites the group only inside the path (in the current user space).
    void endGroupMaskedBy(const Path& mask, FillRule rule = FillRule::nonZero);
    /// Composites the group through the alpha of `mask` stretched to `maskFrame` (user space); nothing
    /// shows outside the frame, and an empty mask image hides everything. The mask is filtered as a
    /// picture is drawn, or with `MaskSampling::bilinear` sampled bilinearly however far it is shrunk.
    void endGroupMaskedBy(const Image& mask, const Rect& maskFrame,
                          MaskSampling sampling = MaskSampling::filtered);
    /// Draws the shadow the group's alpha casts (blurred, offset, tinted), then the group over it.
    /// Radius and offset are in the current user space; the shadow of content outside the clip is lost.
    void endGroupWithShadow(const Shadow& shadow);
    /// The same, reusing the blurred alpha `cache` kept when the group's drawn alpha is the same as then.
    void endGroupWithShadow(const Shadow& shadow, ShadowCache& cache);

    /// The drawing backend, for the graphics module's own text and artwork drawing; an opaque type
    /// outside that module, so not part of the drawing API.
    detail::CanvasBackend& backend() const { return *backend_; }

private:
    struct State {
        double alpha = 1.0;
        bool isGroup = false;
        /// A group held to an extent: a clip saved under it, dropped when it ends.
        bool isHeldGroup = false;
        /// The device pixels `clipToPixelBoxes` left; none set when empty.
        std::vector<Rect> pixelBoxes;
    };

    State nextState(bool isGroup, bool isHeldGroup = false) const;

    void setPath(const Path& path);
    void setSource(Color color);
    /// Ends the innermost group's state; whether it was held to an extent.
    bool popGroupState();

    std::unique_ptr<detail::CanvasBackend> backend_;
    double backingScale_ = 1.0;
    std::vector<State> states_{State{}};
};

/// Saves a canvas's state now and restores it when it goes out of scope.
class CanvasStateSaver {
public:
    /// Saves the canvas's state; the canvas must outlive the saver.
    explicit CanvasStateSaver(Canvas& canvas) : canvas_(canvas) { canvas_.save(); }
    ~CanvasStateSaver() { canvas_.restore(); }
    CanvasStateSaver(const CanvasStateSaver&) = delete;
    CanvasStateSaver& operator=(const CanvasStateSaver&) = delete;

private:
    Canvas& canvas_;
};

} // namespace gfx
