#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "graphics/Canvas.h"
#include "graphics/Rect.h"
#include "ui/Forward.h"
#include "ui/OpaqueCover.h"
#include "ui/ViewRenderState.h"

namespace ui {

/// Counts of one render pass (or of every pass, for the totals).
struct RenderStatistics {
    /// How many views ran `draw` into their backing image.
    std::uint64_t drawCalls = 0;
    /// How many views were composited onto the target (from their cached backings).
    std::uint64_t viewsComposited = 0;
    /// How many passes put pixels on the target.
    std::uint64_t passes = 0;
    /// How many shadows cast by a view's drawing were blurred (not taken from the view's kept blur).
    std::uint64_t shadowBlurs = 0;
    /// How many subtrees were drawn into a kept layer, and how many were composited from one.
    std::uint64_t layersDrawn = 0;
    std::uint64_t layersComposited = 0;
    /// How many views were drawn only where opaque views painted after them leave them showing, or left
    /// out as wholly covered.
    std::uint64_t viewsCovered = 0;

    bool operator==(const RenderStatistics&) const = default;
};

/// Draws a view tree into a canvas from presentation values.
///
/// Each view is placed about its centre by its transform, then painted back to front: shadow, background,
/// contents, backing image (from `draw`, redrawn only when marked or when its size or the scale changed),
/// subviews, border (a shadow without a path is blurred again only when the drawn alpha changed; the
/// window's renderer resamples `contents` drawn unturned and unscaled once to the pixels it covers and
/// draws that copy from then on, so a picture stretched over the screen costs a copy a frame); the whole
/// clipped by `masksToBounds` and the corner radius, masked by the mask, and composited with its alpha as one
/// group. Hidden views and views with alpha 0 are skipped with their subtrees. Drawing is at the canvas's
/// backing scale. The window's renderer keeps a moved or faded subtree whose content did not change as a
/// layer and composites that instead of drawing it (the window says which views want one; see
/// `compositeLayer`); it draws a view only around the opaque pixels its later siblings paint over it (see
/// `OpaqueCover`). Main thread only.
class Renderer {
public:
    /// Whether this renderer refreshes the views' kept backing images.
    enum class BackingCache {
        /// Redraws stale backings and keeps them: the window's renderer.
        update,
        /// Uses a backing only when it is fresh at this scale, else draws straight onto the target and
        /// leaves the backing as it was: snapshots and pixel probes.
        readOnly,
    };

    explicit Renderer(BackingCache cache = BackingCache::update) : cache_(cache) {}

    /// Draws `view` and its subtree in the view's own bounds space (its centre and transform ignored,
    /// its alpha, mask and clip honoured), as a layer renders itself into a context. Subtrees that fall
    /// wholly outside the clip in effect (a scroll view's rows out of sight) are left out.
    void renderLayer(View& view, gfx::Canvas& canvas);
    /// Draws `root`'s subtree in `root`'s bounds space, skipping views whose window extent misses
    /// `dirtyRect` (root space; a null rectangle draws everything).
    void renderTree(View& root, gfx::Canvas& canvas, const gfx::Rect& dirtyRect);

    /// Bounds the window renderer's kept layers by the window's pixel count: one layer at most twice
    /// that, all of them together at most four times that (the least recently composited go first).
    void setLayerBudget(double windowPixels);
    /// The views the last pass composited from a layer kept at another fraction of a pixel, or through a
    /// turn or a scale: they are drawn exactly again when they rest.
    const std::vector<std::weak_ptr<View>>& approximatedViews() const { return approximated_; }
    /// How many pixels the kept layers hold, after the last pass.
    double keptLayerPixels() const { return keptLayerPixels_; }

    /// The counts of the last pass.
    const RenderStatistics& lastPass() const { return lastPass_; }
    /// The counts of every pass so far.
    const RenderStatistics& totals() const { return totals_; }
    /// Starts a new pass's counts (the render calls do this themselves).
    void beginPass();

private:
    void renderView(View& view, gfx::Canvas& canvas);
    void renderPlaced(View& view, gfx::Canvas& canvas);
    void renderContent(View& view, gfx::Canvas& canvas);
    void renderComposited(View& view, gfx::Canvas& canvas);
    bool compositeLayer(View& view, gfx::Canvas& canvas, double alpha);
    bool drawLayer(View& view, double scale, gfx::Point phase);
    void evictLayers();
    void endImageMask(View& view, const Mask& mask, gfx::Canvas& canvas);
    void renderShadowed(View& view, gfx::Canvas& canvas);
    void renderBody(View& view, gfx::Canvas& canvas);
    void drawBackground(View& view, gfx::Canvas& canvas);
    void drawContents(View& view, gfx::Canvas& canvas);
    void drawBacking(View& view, gfx::Canvas& canvas);
    void drawUncached(View& view, gfx::Canvas& canvas);
    void drawBackdropView(View& view, gfx::Canvas& canvas);
    void drawBorder(View& view, gfx::Canvas& canvas);
    void drawShadowPath(View& view, gfx::Canvas& canvas);
    OpaqueCover opaqueCover(const std::vector<std::shared_ptr<View>>& subviews, gfx::Canvas& canvas);
    void addCover(OpaqueCover& cover, std::size_t index, View& view,
                  const gfx::AffineTransform& parentToDevice, int& budget);
    bool paintsOpaque(View& view);
    bool hasOpaqueContents(View& view);
    static bool mayCastDrawnShadow(const View& view, int& budget);
    void renderUncovered(View& view, std::size_t index, const OpaqueCover& cover, gfx::Canvas& canvas);
    bool isCulled(const View& view) const;
    bool isOutsideClip(View& view, const gfx::Rect& clip);
    const gfx::Rect& subtreeExtent(View& view);
    gfx::Rect subviewsExtent(View& view);
    gfx::Rect groupExtent(View& view);

    BackingCache cache_ = BackingCache::update;
    gfx::Rect cullRect_ = gfx::Rect::null();
    /// For `renderLayer`: each view's subtree extent in its own space, worked out once a pass.
    std::unordered_map<const View*, gfx::Rect> extents_;
    /// Views holding a layer this renderer drew, the pixel bounds of one and of all, and the views the
    /// last pass composited approximately.
    std::vector<std::weak_ptr<View>> layered_;
    double maxLayerPixels_ = 0.0;
    double layerBudgetPixels_ = 0.0;
    double keptLayerPixels_ = 0.0;
    std::vector<std::weak_ptr<View>> approximated_;
    /// The copies of `contents` made in this pass, for other views showing the same picture alike.
    std::vector<PictureCopy> copiesMade_;
    int drawingLayer_ = 0;
    RenderStatistics lastPass_;
    RenderStatistics totals_;
};

} // namespace ui
