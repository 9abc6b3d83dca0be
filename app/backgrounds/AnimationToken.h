#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "backgrounds/VYAnimation.h"

namespace vayuna {

/// How a token runs its steps: one after the other, or all at once.
enum class AnimationMode { inSequence, inParallel };

/// Binds a list of steps to one view and runs them exactly once, when the token is released (its last
/// owner lets it go), unless it was invalidated first. The view and the steps stay alive until the
/// animations that use them have completed. Main thread only.
///
///     vayuna::AnimationToken::create(tint, {vayuna::VYAnimation::fadeOut(0.25)},
///     vayuna::AnimationMode::inSequence);
///     // released at once: the fade starts now
class AnimationToken {
public:
    static std::shared_ptr<AnimationToken> create(std::shared_ptr<ui::View> view,
                                                  std::vector<VYAnimation> animations, AnimationMode mode);
    static std::shared_ptr<AnimationToken> inSequence(std::shared_ptr<ui::View> view,
                                                      std::vector<VYAnimation> animations);
    static std::shared_ptr<AnimationToken> inParallel(std::shared_ptr<ui::View> view,
                                                      std::vector<VYAnimation> animations);
    ~AnimationToken();
    AnimationToken(const AnimationToken&) = delete;
    AnimationToken& operator=(const AnimationToken&) = delete;

    const std::shared_ptr<ui::View>& view() const { return view_; }
    const std::vector<VYAnimation>& animations() const { return animations_; }
    AnimationMode mode() const { return mode_; }
    /// True until the token has run; setting false cancels the run.
    bool isValid() const { return valid_; }
    void setValid(bool valid) { valid_ = valid; }

    /// Marks the token run and runs its steps as its mode says; `done` runs once they all completed (at
    /// once for no steps). Nothing for an invalid token; `done` still runs then.
    void run(std::function<void()> done);

private:
    struct CreateKey {};

public:
    AnimationToken(CreateKey, std::shared_ptr<ui::View> view, std::vector<VYAnimation> animations,
                   AnimationMode mode)
        : view_(std::move(view)), animations_(std::move(animations)), mode_(mode) {}

private:
    std::shared_ptr<ui::View> view_;
    std::vector<VYAnimation> animations_;
    AnimationMode mode_;
    bool valid_ = true;
};

/// Runs the tokens one after the other, each as its mode says, then `completion`. A token that is no
/// longer valid, or a null entry, is skipped.
void runInSequence(std::vector<std::shared_ptr<AnimationToken>> tokens,
                   std::function<void()> completion = {});
/// Runs every token at once and delivers `completion` on the main queue when all have completed. A
/// token that is no longer valid, or a null entry, is skipped, so the completion still comes.
void runInParallel(const std::vector<std::shared_ptr<AnimationToken>>& tokens,
                   std::function<void()> completion = {});

} // namespace vayuna
