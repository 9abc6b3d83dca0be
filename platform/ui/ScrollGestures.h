#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "ui/GestureRecognizer.h"
#include "ui/PanGestureRecognizer.h"

namespace ui::detail {

/// The scroll view's pan: a plain pan that also says when a finger comes down and when the last one
/// lifts, which the scroll view needs whether or not the pan recognizes (to stop a deceleration, to
/// bounce back after one was stopped outside the edges).
class ScrollPanGestureRecognizer final : public PanGestureRecognizer {
public:
    static std::shared_ptr<ScrollPanGestureRecognizer> create();

    /// Called when a finger comes down.
    std::function<void()> onFingerDown;
    /// Called when the last finger lifted or was cancelled, after the pan's own end.
    std::function<void()> onFingersGone;

protected:
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

private:
    ScrollPanGestureRecognizer() = default;
    void fingerLifted();
};

/// Holds a touch back from the scroll view's content for `delay` seconds (delaysContentTouches): it
/// delays touches began and never recognizes; it fails after the delay or when the finger lifts, and
/// the held touch then reaches the content. A pan that recognizes first cancels the touch in the
/// content, which then never hears of it.
class ContentTouchDelayRecognizer final : public GestureRecognizer {
public:
    /// How long a touch is held back before content sees it.
    static constexpr double delay = 0.15;

    static std::shared_ptr<ContentTouchDelayRecognizer> create();

protected:
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;
    void reset() override;

private:
    ContentTouchDelayRecognizer() = default;
    void give();

    std::uint64_t generation_ = 0;
};

} // namespace ui::detail
