/*
 * Runs a token's steps on its view either chained, each step started from the previous one's
 * completion, or all started at once with a shared countdown before `done`. `run` moves the steps
 * into one shared const vector that every animation closure captures along with the view, so both
 * stay alive until the last completion, even after the token is gone. `run` clears the valid flag
 * before starting, so the destructor, which runs a still-valid token, does not start it again.
 * `runInSequence` chains tokens through each token's `done`, and `runInParallel` joins them with a
 * dispatch group.
 */
#include "backgrounds/AnimationToken.h"

#include "dispatch/DispatchGroup.h"
#include "dispatch/Queue.h"
#include "ui/ViewAnimation.h"

namespace vayuna {

namespace {

using Steps = std::shared_ptr<const std::vector<VYAnimation>>;

// Applies `step`'s change; a step made without one animates nothing but still takes its time.
void apply(const VYAnimation& step, ui::View& view) {
    if (step.closure) {
        step.closure(view);
    }
}

// Animates `step` of `steps` and the ones after it, then runs `done`; the view and the steps ride along
// in the completions, so they outlive the token.
void runSequenceFrom(std::size_t step, std::shared_ptr<ui::View> view, Steps steps,
                     std::function<void()> done) {
    // Past the last step, which for an empty list is at once: `done` then runs synchronously,
    // inside the caller.
    if (step >= steps->size()) {
        if (done) {
            done();
        }
        return;
    }
    // Read here only for its duration; the closures index the shared vector by `step` again,
    // because that vector is what they keep alive.
    const VYAnimation& animation = (*steps)[step];
    ui::animate(
        animation.duration, [view, steps, step] { apply((*steps)[step], *view); },
        [view, steps, step, done = std::move(done)](bool) mutable {
            (*steps)[step].performCompletion();
            // Recursing from the completion is what serialises the steps: step n + 1 starts only
            // after step n's animation and its own completion have run.
            runSequenceFrom(step + 1, std::move(view), std::move(steps), std::move(done));
        });
}

void runTogether(const std::shared_ptr<ui::View>& view, const Steps& steps, std::function<void()> done) {
    if (steps->empty()) {
        if (done) {
            done();
        }
        return;
    }
    // One counter for all completions, so `done` follows the last one to finish, in whatever order
    // they finish: for 3 steps it goes 3, 2, 1, 0, and the completion that reaches 0 calls it.
    auto remaining = std::make_shared<std::size_t>(steps->size());
    auto finish = std::make_shared<std::function<void()>>(std::move(done));
    for (std::size_t step = 0; step < steps->size(); ++step) {
        ui::animate((*steps)[step].duration, [view, steps, step] { apply((*steps)[step], *view); },
                    [view, steps, step, remaining, finish](bool) {
                        (*steps)[step].performCompletion();
                        if (--*remaining == 0 && *finish) {
                            (*finish)();
                        }
                    });
    }
}

} // namespace

std::shared_ptr<AnimationToken> AnimationToken::create(std::shared_ptr<ui::View> view,
                                                       std::vector<VYAnimation> animations,
                                                       AnimationMode mode) {
    return std::make_shared<AnimationToken>(CreateKey{}, std::move(view), std::move(animations), mode);
}

std::shared_ptr<AnimationToken> AnimationToken::inSequence(std::shared_ptr<ui::View> view,
                                                           std::vector<VYAnimation> animations) {
    return create(std::move(view), std::move(animations), AnimationMode::inSequence);
}

std::shared_ptr<AnimationToken> AnimationToken::inParallel(std::shared_ptr<ui::View> view,
                                                           std::vector<VYAnimation> animations) {
    return create(std::move(view), std::move(animations), AnimationMode::inParallel);
}

AnimationToken::~AnimationToken() {
    if (valid_) {
        run({});
    }
}

void AnimationToken::run(std::function<void()> done) {
    // A token already run or cancelled, or one with no view, still calls `done`, which keeps the
    // chains of `runInSequence` and `runInParallel` moving.
    if (!valid_ || !view_) {
        valid_ = false;
        if (done) {
            done();
        }
        return;
    }
    valid_ = false;
    auto steps = std::make_shared<const std::vector<VYAnimation>>(std::move(animations_));
    // Leaves the moved-from vector surely empty, so `animations()` reports no steps after the run.
    animations_.clear();
    if (mode_ == AnimationMode::inSequence) {
        runSequenceFrom(0, view_, std::move(steps), std::move(done));
    } else {
        runTogether(view_, steps, std::move(done));
    }
}

// Consumes the list from the front, recursing from each token's `done`. For [a, null, b]: a runs,
// its `done` skips null, then b runs, and b's `done` finds the list empty and calls `completion`.
void runInSequence(std::vector<std::shared_ptr<AnimationToken>> tokens, std::function<void()> completion) {
    if (tokens.empty()) {
        if (completion) {
            completion();
        }
        return;
    }
    auto first = tokens.front();
    tokens.erase(tokens.begin());
    if (!first) {
        runInSequence(std::move(tokens), std::move(completion));
        return;
    }
    first->run([rest = std::move(tokens), completion = std::move(completion)]() mutable {
        runInSequence(std::move(rest), std::move(completion));
    });
}

void runInParallel(const std::vector<std::shared_ptr<AnimationToken>>& tokens,
                   std::function<void()> completion) {
    auto group = dispatch::DispatchGroup::create();
    for (const auto& token : tokens) {
        if (!token) {
            continue;
        }
        // Entered before `run`, because an invalid token calls `done`, and so `leave`,
        // synchronously within `run`.
        group->enter();
        token->run([group] { group->leave(); });
    }
    group->notify(dispatch::main(), [completion = std::move(completion)] {
        if (completion) {
            completion();
        }
    });
}

} // namespace vayuna
