/*
 * Keeps a process-wide stack of open captures, linked through each capture's parent_, with
 * innermost() as its top. Constructing a capture pushes it and destroying it pops it, while run
 * makes it innermost only for its block and then restores whatever was innermost before. Setters
 * call propertyDidChange, which hands each change to the top capture; on destruction a capture
 * marks what it recorded as excluded in every enclosing capture.
 */
#include "ui/AnimationCapture.h"

#include "ui/View.h"

namespace ui {
namespace {

// A function-local static, so the top of the stack starts null and needs no initialization order.
AnimationCapture*& innermost() {
    static AnimationCapture* capture = nullptr;
    return capture;
}

} // namespace

AnimationCapture::AnimationCapture() : parent_(innermost()) { innermost() = this; }

AnimationCapture::~AnimationCapture() {
    innermost() = parent_;
    // What this capture took is not the enclosing ones' to animate, even if their blocks change it again.
    for (AnimationCapture* outer = parent_; outer != nullptr; outer = outer->parent_) {
        for (const CapturedChange& change : changes_) {
            outer->excluded_.emplace(change.view.lock().get(), change.key);
        }
    }
}

AnimationCapture* AnimationCapture::current() { return innermost(); }

void AnimationCapture::propertyDidChange(View& view, const PropertyKey& key, const AnimatableValue& before,
                                         const AnimatableValue& after) {
    if (AnimationCapture* capture = current()) {
        capture->record(view, key, before, after);
    }
}

void AnimationCapture::run(const std::function<void()>& block) {
    AnimationCapture* const saved = innermost();
    innermost() = this;
    if (block) {
        block();
    }
    innermost() = saved;
}

bool AnimationCapture::isClaimed(const View* view, const PropertyKey& key) const {
    return excluded_.contains({view, key});
}

void AnimationCapture::record(View& view, const PropertyKey& key, const AnimatableValue& before,
                              const AnimatableValue& after) {
    if (isClaimed(&view, key)) {
        return;
    }
    // Repeated changes coalesce: a view set from 0 to 1 and then to 2 keeps before 0 and after 2,
    // in its first-change position.
    for (CapturedChange& change : changes_) {
        if (change.key == key && change.view.lock().get() == &view) {
            change.after = after;
            return;
        }
    }
    changes_.push_back({view.weak_from_this(), key, before, after});
}

} // namespace ui
