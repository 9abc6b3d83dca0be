#pragma once

#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "ui/AnimatableProperty.h"
#include "ui/Forward.h"

namespace ui {

/// A model-value change made inside an animation block.
struct CapturedChange {
    std::weak_ptr<View> view;
    PropertyKey key;
    /// The model value before the block and after it.
    AnimatableValue before;
    AnimatableValue after;
};

/// Collects the animatable changes an animation block makes, so that an animation can move the views
/// from the old model values to the new ones. Captures nest: a change belongs to the innermost open
/// capture only, which is how an animator started inside another's block keeps its own timing.
///
/// Setters report changes through `propertyDidChange`: `View`'s animatable setters, and subclass
/// properties (the visual-effect amount) through `AnimatableScalar` and `AnimatableColor`. So a block sees
/// every view it changes, in a window or not. Main thread only; a capture is a scope on the stack.
class AnimationCapture {
public:
    AnimationCapture();
    ~AnimationCapture();
    AnimationCapture(const AnimationCapture&) = delete;
    AnimationCapture& operator=(const AnimationCapture&) = delete;

    /// Runs `block` with this capture innermost and records what it changed.
    void run(const std::function<void()>& block);
    /// What the blocks run so far changed, one entry per view and property, in order of first change.
    const std::vector<CapturedChange>& changes() const { return changes_; }

    /// The innermost open capture, or null outside any animation block.
    static AnimationCapture* current();
    /// For setters: `key` of `view` changed from `before` to `after` (model values). Outside any
    /// animation block it does nothing; inside, the innermost capture records it.
    static void propertyDidChange(View& view, const PropertyKey& key, const AnimatableValue& before,
                                  const AnimatableValue& after);

private:
    void record(View& view, const PropertyKey& key, const AnimatableValue& before, const AnimatableValue& after);
    bool isClaimed(const View* view, const PropertyKey& key) const;

    AnimationCapture* parent_ = nullptr;
    std::vector<CapturedChange> changes_;
    /// (view, key) pairs a nested capture took: later changes to them in this block are not animated by it.
    std::set<std::pair<const View*, PropertyKey>> excluded_;
};

} // namespace ui
