#include "ui/AnimationCapture.h"

#include <algorithm>
#include <optional>

#include "ui/View.h"
#include "ui/Window.h"

namespace ui {
namespace {

AnimationCapture*& innermost() {
    static AnimationCapture* capture = nullptr;
    return capture;
}

std::vector<std::weak_ptr<View>>& watchedViews() {
    static std::vector<std::weak_ptr<View>> views;
    return views;
}

void remember(const std::shared_ptr<View>& view) {
    auto& views = watchedViews();
    std::erase_if(views, [](const std::weak_ptr<View>& weak) { return weak.expired(); });
    const bool known = std::any_of(views.begin(), views.end(), [&](const auto& weak) { return weak.lock() == view; });
    if (!known) {
        views.push_back(view);
    }
}

std::shared_ptr<View> rootOf(std::shared_ptr<View> view) {
    while (std::shared_ptr<View> parent = view->superview()) {
        view = std::move(parent);
    }
    return view;
}

// Every view of the trees that block comparison looks at, each once.
std::vector<std::shared_ptr<View>> visibleViews() {
    std::vector<std::shared_ptr<View>> roots;
    if (std::shared_ptr<Window> key = Window::keyWindow()) {
        roots.push_back(key);
    }
    for (const auto& weak : watchedViews()) {
        if (std::shared_ptr<View> view = weak.lock()) {
            std::shared_ptr<View> root = rootOf(view);
            if (std::find(roots.begin(), roots.end(), root) == roots.end()) {
                roots.push_back(std::move(root));
            }
        }
    }
    std::vector<std::shared_ptr<View>> views;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        views.push_back(roots[i]);
    }
    for (std::size_t i = 0; i < views.size(); ++i) {
        for (const auto& subview : views[i]->subviews()) {
            views.push_back(subview);
        }
    }
    return views;
}

} // namespace

struct AnimationCapture::Snapshot {
    std::shared_ptr<View> view;
    gfx::Point center;
    gfx::Rect bounds;
    gfx::AffineTransform transform;
    double alpha = 1.0;
    std::optional<gfx::Color> backgroundColor;
    double cornerRadius = 0.0;
    double shadowOpacity = 0.0;

    static Snapshot of(const std::shared_ptr<View>& view) {
        return {view,          view->center(),       view->bounds(),       view->transform(),
                view->alpha(), view->backgroundColor(), view->cornerRadius(), view->shadowOpacity()};
    }
};

AnimationCapture::AnimationCapture() : parent_(innermost()) { innermost() = this; }

AnimationCapture::~AnimationCapture() {
    innermost() = parent_;
    // What this capture took is not the enclosing one's, though its comparison will see it change.
    for (AnimationCapture* outer = parent_; outer != nullptr; outer = outer->parent_) {
        for (const CapturedChange& change : changes_) {
            outer->excluded_.emplace(change.view.lock().get(), change.key);
        }
    }
}

AnimationCapture* AnimationCapture::current() { return innermost(); }

void AnimationCapture::watch(const std::shared_ptr<View>& view) {
    if (view) {
        remember(view);
    }
}

void AnimationCapture::noteAnimating(const std::shared_ptr<View>& view) { watch(view); }

void AnimationCapture::propertyDidChange(View& view, const PropertyKey& key, const AnimatableValue& before,
                                         const AnimatableValue& after) {
    if (AnimationCapture* capture = current()) {
        capture->record(view, key, before, after);
    }
}

void AnimationCapture::run(const std::function<void()>& block) {
    AnimationCapture* const saved = innermost();
    innermost() = this;
    std::vector<Snapshot> before;
    for (const auto& view : visibleViews()) {
        before.push_back(Snapshot::of(view));
    }
    if (block) {
        block();
    }
    recordDifferences(before);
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
    for (CapturedChange& change : changes_) {
        if (change.key == key && change.view.lock().get() == &view) {
            change.after = after;
            return;
        }
    }
    changes_.push_back({view.weak_from_this(), key, before, after});
}

void AnimationCapture::recordDifferences(const std::vector<Snapshot>& before) {
    for (const Snapshot& old : before) {
        View& view = *old.view;
        const auto note = [&](AnimatableProperty property, const AnimatableValue& from, const AnimatableValue& to) {
            if (from != to) {
                record(view, PropertyKey::of(property), from, to);
            }
        };
        note(AnimatableProperty::center, old.center, view.center());
        note(AnimatableProperty::bounds, old.bounds, view.bounds());
        note(AnimatableProperty::transform, old.transform, view.transform());
        note(AnimatableProperty::alpha, old.alpha, view.alpha());
        note(AnimatableProperty::cornerRadius, old.cornerRadius, view.cornerRadius());
        note(AnimatableProperty::shadowOpacity, old.shadowOpacity, view.shadowOpacity());
        // A missing background animates as the other end's colour with alpha 0.
        const auto colourBefore = old.backgroundColor;
        const auto colourAfter = view.backgroundColor();
        if (colourBefore != colourAfter) {
            const gfx::Color from = colourBefore.value_or(colourAfter.value_or(gfx::Color()).withAlphaComponent(0));
            const gfx::Color to = colourAfter.value_or(colourBefore.value_or(gfx::Color()).withAlphaComponent(0));
            note(AnimatableProperty::backgroundColor, from, to);
        }
    }
}

} // namespace ui
