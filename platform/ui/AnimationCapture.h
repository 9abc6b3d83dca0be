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
/// Changes arrive two ways. Setters report them through `propertyDidChange` (subclass properties such as
/// the visual-effect amount do so through `AnimatableScalar`). Until `View`'s own setters report theirs,
/// `run` also compares the built-in properties of the views it can see before and after the block: the
/// trees of the key window and of views passed to `watch`, and of views that already animate.
/// Main thread only; a capture is a scope on the stack.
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
    /// Interim, until `View` reports its own changes: makes the tree that holds `view` visible to block
    /// comparison. Views in the key window's tree and views that are animating need no call. Held weakly.
    static void watch(const std::shared_ptr<View>& view);
    /// Views whose trees the engine wants compared (those it animates); called by the engine.
    static void noteAnimating(const std::shared_ptr<View>& view);

private:
    struct Snapshot;

    void record(View& view, const PropertyKey& key, const AnimatableValue& before, const AnimatableValue& after);
    void recordDifferences(const std::vector<Snapshot>& before);
    bool isClaimed(const View* view, const PropertyKey& key) const;

    AnimationCapture* parent_ = nullptr;
    std::vector<CapturedChange> changes_;
    /// (view, key) pairs a nested capture took: not this capture's, even though comparison sees them.
    std::set<std::pair<const View*, PropertyKey>> excluded_;
};

} // namespace ui
