/*
 * Builds VYAnimation values: each factory wraps a view change, a duration and an optional
 * completion through custom. Nothing runs here; whoever plays the value applies its closure and
 * later calls performCompletion.
 */
#include "backgrounds/VYAnimation.h"

namespace vayuna {

VYAnimation VYAnimation::fadeIn(double duration, std::function<void()> completion) {
    return custom([](ui::View& view) { view.setAlpha(1); }, duration, std::move(completion));
}

VYAnimation VYAnimation::fadeOut(double duration, std::function<void()> completion) {
    return custom([](ui::View& view) { view.setAlpha(0); }, duration, std::move(completion));
}

VYAnimation VYAnimation::resize(double width, double height, double duration,
                                std::function<void()> completion) {
    return custom(
        [width, height](ui::View& view) {
            // Only the size changes; e.g. bounds (0, 0, 100, 50) with resize(200, 80) become (0,
            // 0, 200, 80).
            const gfx::Rect bounds = view.bounds();
            view.setBounds({bounds.origin, {width, height}});
        },
        duration, std::move(completion));
}

VYAnimation VYAnimation::scale(double factor, double duration, std::function<void()> completion) {
    // Scale and move each replace the whole transform rather than composing, so a scale after a
    // move drops the translation.
    return custom(
        [factor](ui::View& view) { view.setTransform(gfx::AffineTransform::scale(factor, factor)); },
        duration, std::move(completion));
}

VYAnimation VYAnimation::move(double x, double y, double duration, std::function<void()> completion) {
    return custom([x, y](ui::View& view) { view.setTransform(gfx::AffineTransform::translation(x, y)); },
                  duration, std::move(completion));
}

VYAnimation VYAnimation::resetTransform(double duration, std::function<void()> completion) {
    // The identity transform undoes whatever an earlier scale or move set.
    return custom([](ui::View& view) { view.setTransform(gfx::AffineTransform::identity()); }, duration,
                  std::move(completion));
}

VYAnimation VYAnimation::custom(std::function<void(ui::View&)> change, double duration,
                                std::function<void()> completion) {
    // Aggregate order is duration, closure, completion, matching the struct's field order.
    return {duration, std::move(change), std::move(completion)};
}

void VYAnimation::performCompletion() const {
    // An empty completion is skipped, so steps built without one can be completed safely.
    if (completion) {
        completion();
    }
}

} // namespace vayuna
