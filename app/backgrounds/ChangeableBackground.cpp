/*
 * Holds the background operations that every adopter shares, built on the adopter's own accessors.
 * The blur is a paused animator whose fraction is moved directly by `setBlur`, or in timed steps
 * by `animateBlur` through tasks queued on the main thread. One in-progress flag, set by
 * `animateBlur` and cleared by its last step, makes both of them ignore calls meanwhile.
 * `prepareBlur` hands the same step amounts to the blur view ahead of time. Brightness is a tinted
 * layer, and visibility hides the picture and its blur together.
 */
#include "backgrounds/ChangeableBackground.h"

#include <vector>

#include "dispatch/Queue.h"
#include "foundation/Console.h"

namespace vayuna {

std::shared_ptr<ui::View> ChangeableBackground::addScaledLayer(std::shared_ptr<ui::View> layer, const gfx::Rect& frame,
                                                               ui::View& container) {
    layer->setFrame(frame);
    layer->setTransform(gfx::AffineTransform::scale(layerScale, layerScale));
    layer->setUserInteractionEnabled(false);
    container.addSubview(layer);
    return layer;
}

std::shared_ptr<ui::PropertyAnimator> ChangeableBackground::makeBlurAnimator(
    const std::shared_ptr<ui::VisualEffectView>& blur) {
    std::weak_ptr<ui::VisualEffectView> weak = blur;
    auto animator = ui::PropertyAnimator::create(1.0, ui::TimingCurve::linear(), [weak] {
        if (const auto shown = weak.lock()) {
            shown->setStyle(blurStyle);
        }
    });
    animator->setPausesOnCompletion(true);
    return animator;
}

void ChangeableBackground::setBlur(double value) {
    if (!blurAnimationInProgress()) {
        // The slider's range maps onto half the animator's: a value of 1.0 sets the fraction to
        // 0.5, and 0.4 sets it to 0.2.
        blurAnimator()->setFractionComplete(value * 0.5);
    }
}

// 0.0625 is 1/16, matching `blurSteps`. Rising to 0.8 gives 16 values 0.05, 0.1, … 0.8 and skips
// 0. Falling from a shown 0.4 gives 17 values 0.4, 0.375, … 0, so it ends at no blur.
std::vector<double> ChangeableBackground::blurValues(double target, double shown) {
    std::vector<double> values;
    if (target <= 0) {
        for (int factor = blurSteps; factor >= 0; --factor) {
            values.push_back(shown * 0.0625 * factor);
        }
    } else {
        for (int factor = 1; factor <= blurSteps; ++factor) {
            values.push_back(target * 0.0625 * factor);
        }
    }
    return values;
}

void ChangeableBackground::animateBlur(double target) {
    if (blurAnimationInProgress()) {
        return;
    }
    const std::vector<double> values = blurValues(target, blurAnimator()->fractionComplete());
    // The flag is set before any step is queued, so a second call or a slider move made before the
    // last step is ignored.
    setBlurAnimationInProgress(true);
    const std::weak_ptr<ChangeableBackground> weak = weakBackground();
    for (std::size_t step = 0; step < values.size(); ++step) {
        const bool last = step + 1 == values.size();
        // Step i runs i/64 s from now, and the first runs with no delay: 16 rising steps end at
        // 15/64 s. If the background is gone, a step does nothing and the flag is never cleared.
        dispatch::main().asyncAfter(static_cast<double>(step) * blurStepInterval,
                                    [weak, value = values[step], last] {
                                        if (const auto background = weak.lock()) {
                                            background->blurAnimator()->setFractionComplete(value);
                                            if (last) {
                                                background->setBlurAnimationInProgress(false);
                                            }
                                        }
                                    });
    }
}

// The animator's fraction is the blur's amount (linear, from none), and falling from the target steps
// through the same amounts as rising to it.
void ChangeableBackground::prepareBlur(double target) {
    // The prepared values start from a fraction of 0, so they match what `animateBlur` would step
    // through only while nothing shows and nothing runs.
    if (blurAnimationInProgress() || blurAnimator()->fractionComplete() > 0.0 || target <= 0) {
        return;
    }
    backgroundBlur()->prepareEffects(blurStyle, blurValues(target, 0.0));
}

void ChangeableBackground::setBrightness(double value) {
    // At 0.9 this gives white at alpha 0.05, and at 0.8 white at alpha 0. At 0.4 it gives black at
    // alpha 1 − (0.25 + 0.5) = 0.25.
    const gfx::Color layer = value >= 0.8
                                 ? gfx::Color::white().withAlphaComponent((value - 0.8) * 0.5)
                                 : gfx::Color::black().withAlphaComponent(1.0 - (value * 0.625 + 0.5));
    backgroundBrightness()->setBackgroundColor(layer);
}

void ChangeableBackground::setBackgroundVisible(bool visible) {
    const auto image = backgroundImage();
    if (!image) {
        // `fatalError` stops the program here, so hiding never runs with only the blur affected.
        foundation::fatalError("The background's picture is not connected.");
    }
    backgroundBlur()->setHidden(!visible);
    image->setHidden(!visible);
}

} // namespace vayuna
