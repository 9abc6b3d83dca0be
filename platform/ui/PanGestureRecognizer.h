#pragma once

#include <memory>

#include "graphics/Point.h"
#include "graphics/Vector.h"
#include "ui/GestureRecognizer.h"
#include "ui/VelocityTracker.h"

namespace ui {

/// Recognizes a finger dragged across the screen. A continuous gesture: `began` once the finger has
/// moved `minimumDistance` points from where it came down, then `changed` on every move, then `ended`
/// when it lifts (or `cancelled` when the touch is cancelled). A finger that lifts before moving far
/// enough makes it fail.
///
/// `translation` is measured from where the finger came down (so it is already about
/// `minimumDistance` long at `began`), unless `setTranslation` moved the reference. `velocity` is
/// estimated from the samples of the last 0.1 s (see `VelocityTracker`): a finger that rested before
/// lifting reports zero.
///
///     pan->addAction([weak = std::weak_ptr(card)](GestureRecognizer& g) {
///         auto& pan = static_cast<PanGestureRecognizer&>(g);
///         if (auto card = weak.lock()) card->setCenter(...pan.translation(card->superview().get())...);
///     });
class PanGestureRecognizer : public GestureRecognizer {
public:
    /// How far, in window points, the finger must move before the pan begins.
    static constexpr double minimumDistance = 10.0;

    static std::shared_ptr<PanGestureRecognizer> create();

    /// How far the finger has moved, in `view`'s space (null: window space).
    gfx::Vector translation(const View* view) const;
    /// Makes the current translation, in `view`'s space, read `translation` (usually zero, so later
    /// readings are relative to now).
    void setTranslation(gfx::Vector translation, const View* view);
    /// The finger's speed in points per second, in `view`'s space (null: window space).
    gfx::Vector velocity(const View* view) const;

protected:
    PanGestureRecognizer() = default;

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;
    void reset() override;

private:
    void addSample(const Touch& touch);

    gfx::Point start_;
    gfx::Point current_;
    VelocityTracker tracker_;
};

} // namespace ui
