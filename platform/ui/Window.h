#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "graphics/EdgeInsets.h"
#include "graphics/Size.h"
#include "ui/FrameBuffers.h"
#include "ui/Renderer.h"
#include "ui/View.h"

namespace ui {

/// One rendered frame of a window.
struct WindowFrame {
    /// The whole window at its scale (only `dirtyRect` was repainted).
    gfx::Image image;
    /// The part that changed since the previous frame, in window points.
    gfx::Rect dirtyRect;
};

/// The root view of a tree that reaches the screen: a size in points, a backing scale, the device's
/// safe-area insets and key/visible state. It knows nothing of the screen: a host (an SDL window, or
/// a headless run) calls `renderIfNeeded` when the frame-request handler says something changed,
/// normally on the next display-link tick. Owns its subviews like any view and its renderer.
class Window : public View {
public:
    /// A window of `size` points at `scale` pixels per point (non-positive: 1), origin at (0, 0).
    static std::shared_ptr<Window> create(gfx::Size size, double scale);
    ~Window() override;

    /// The window's size in points (its bounds size).
    gfx::Size size() const { return bounds().size; }
    /// Resizes the window (bounds and centre); the next frame repaints everything.
    void setSize(gfx::Size size);
    double scale() const { return scale_; }
    void setScale(double scale);

    /// The device's unsafe margins (status bar, home indicator), in window space; views inside get their
    /// share as `safeAreaInsets()`. Marks the layout needed.
    gfx::EdgeInsets windowSafeAreaInsets() const { return windowInsets_; }
    void setWindowSafeAreaInsets(const gfx::EdgeInsets& insets);

    /// Makes this the key window (the one that receives keyboard input) and shows it.
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    /// The current key window, if any.
    static std::shared_ptr<Window> keyWindow();

    /// Runs the pending layout, then repaints what changed; none when nothing changed (an idle frame
    /// draws nothing).
    std::optional<WindowFrame> renderIfNeeded();
    /// True when a change is waiting for `renderIfNeeded`.
    bool needsFrame() const { return frameRequested_; }
    /// Called (once per change burst, synchronously) when the window goes from idle to needing a frame.
    void setFrameRequestHandler(std::function<void()> handler);
    /// The counts of the window's renderer.
    const Renderer& renderer() const { return renderer_; }

    /// Called by views when something they show changed (`Passkey` keeps it to them).
    void viewDidInvalidate(Passkey<View>, View& view);
    /// Called by views when their layout is needed.
    void layoutDidInvalidate(Passkey<View>);

private:
    struct CreateKey {};

public:
    Window(CreateKey, gfx::Size size, double scale);

private:
    /// A view invalidated since the last frame, and where it was drawn then.
    struct DirtyView {
        std::weak_ptr<View> view;
        gfx::Rect oldExtent;
    };
    /// A changed area and the painting order of what changed there (0 for what left the window).
    struct Change {
        std::size_t paintOrder = 0;
        gfx::Rect rect;
    };

    void requestFrame();
    void markDirty(View& view);
    gfx::Rect updateExtents(View& view, const gfx::AffineTransform& toWindow, bool inDrawnShadow);
    std::vector<Change> collectChanges();
    void redrawStaleBackdrops(std::vector<Change>& changes);
    bool wantsLayer(View& view, bool movedUnchanged) const;

    double scale_ = 1.0;
    gfx::EdgeInsets windowInsets_;
    bool visible_ = false;
    bool frameRequested_ = true;
    bool fullRedraw_ = true;
    std::function<void()> frameRequestHandler_;
    std::vector<DirtyView> dirtyViews_;
    /// Filled by `updateExtents`: views that draw what lies behind them, in painting order.
    std::vector<std::shared_ptr<View>> backdropViews_;
    std::size_t nextPaintOrder_ = 0;
    /// Views last composited from a layer at another fraction of a pixel: repainted when they rest.
    std::vector<std::weak_ptr<View>> settling_;
    FrameBuffers frameBuffers_;
    Renderer renderer_;
};

} // namespace ui
