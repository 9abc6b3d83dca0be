#pragma once

#include <memory>
#include <vector>

#include "ui/ImageView.h"
#include "ui/PropertyAnimator.h"
#include "ui/View.h"
#include "ui/VisualEffectView.h"

namespace vayuna {

/// What the background editor, the dashboard and the pages may do with a screen's background: its
/// picture, its blur (a paused animator scrubbed from no effect to the dark blur), its brightness layer,
/// its visibility and a reset. The background controller behind the pages and the city-search screen
/// adopt it; the operations below are shared by both. Main thread only.
class ChangeableBackground {
public:
    /// How many steps of 1/64 s a blur animation takes rising (falling takes one more).
    static constexpr int blurSteps = 16;
    static constexpr double blurStepInterval = 1.0 / 64.0;
    /// The style the blur animator gives the blur.
    static constexpr gfx::BlurStyle blurStyle = gfx::BlurStyle::dark;

    /// The picture; none until connected.
    virtual std::shared_ptr<ui::ImageView> backgroundImage() const = 0;
    virtual std::shared_ptr<ui::VisualEffectView> backgroundBlur() = 0;
    virtual std::shared_ptr<ui::View> backgroundBrightness() = 0;
    virtual std::shared_ptr<ui::PropertyAnimator> blurAnimator() = 0;
    virtual bool blurAnimationInProgress() const = 0;
    virtual void setBlurAnimationInProgress(bool inProgress) = 0;
    virtual void resetBackground() = 0;
    /// This background, weakly, for deferred work.
    virtual std::weak_ptr<ChangeableBackground> weakBackground() = 0;

    /// Shows half of `value` as blur (the editor's slider), unless a blur animation runs.
    void setBlur(double value);
    /// Steps the blur to `target` (or, for 0 or less, from what shows down to none) every 1/64 s;
    /// ignored while one runs, and so is `setBlur`.
    void animateBlur(double target);
    /// Works out ahead, off the main thread, the blurs `animateBlur(target)` steps through over the
    /// picture as it is now, and the fall back from it, so their first run draws them ready-made. For a
    /// background whose blur shows nothing yet; nothing happens otherwise.
    void prepareBlur(double target);
    /// The animator fractions `animateBlur(target)` steps through when `shown` shows as it starts.
    static std::vector<double> blurValues(double target, double shown);
    /// Lays white over the picture from 0.8 up (0.1 at 1.0) and black below it (0.5 at 0).
    void setBrightness(double value);
    /// Hides or shows the picture and its blur. The picture must be connected.
    void setBackgroundVisible(bool visible);

    /// How much the blur and brightness layers are scaled about their centre, so their soft edges lie
    /// off screen.
    static constexpr double layerScale = 10.0;
    /// Adds `layer` to `container` as a blur or brightness layer over `frame`: scaled by `layerScale`,
    /// letting touches through.
    static std::shared_ptr<ui::View> addScaledLayer(std::shared_ptr<ui::View> layer, const gfx::Rect& frame,
                                                    ui::View& container);
    /// The blur animator over `blur`: 1 s, linear, to the dark blur, never started and pausing on
    /// completion, so its fraction is how much blur shows. Holds the blur weakly.
    static std::shared_ptr<ui::PropertyAnimator> makeBlurAnimator(const std::shared_ptr<ui::VisualEffectView>& blur);

protected:
    ~ChangeableBackground() = default;
};

} // namespace vayuna
