#pragma once

#include <memory>

#include "ui/GestureRecognizer.h"

namespace ui {

/// Recognizes a single tap of one finger: down and up again without moving more than
/// `allowableMovement` points. A discrete gesture: it goes from `possible` straight to `ended` when
/// the finger lifts (its actions run once, then), or fails when the finger wanders, a second finger
/// comes down or the touch is cancelled.
///
///     auto tap = TapGestureRecognizer::create();
///     tap->addTarget(controller, &AlertController::dismissAlert);
///     catcher->addGestureRecognizer(tap);
class TapGestureRecognizer : public GestureRecognizer {
public:
    /// How far, in window points, the finger may move before the tap fails.
    static constexpr double allowableMovement = 10.0;

    static std::shared_ptr<TapGestureRecognizer> create();

protected:
    TapGestureRecognizer() = default;

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;
    void reset() override;

private:
    gfx::Point start_;
};

} // namespace ui
