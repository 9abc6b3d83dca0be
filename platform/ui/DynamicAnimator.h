#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "ui/DynamicBehavior.h"
#include "ui/DynamicBody.h"

namespace dispatch {
class DisplayLink;
}

namespace ui {

/// Steps the views of its behaviours as rigid bodies, once per screen frame, in `referenceView`'s space.
///
/// Each frame it reads every item's model centre and transform, moves the bodies, and writes back the
/// model centre and the transform: the transform it found turned by the rotation the physics adds (so a
/// view tilted by its owner keeps that tilt until the physics turns it). A centre or transform that
/// somebody else changed between frames is taken as the body's new place (its velocity stays), so view
/// animations and the owner's moves compose with the physics: view animations add their offsets on top
/// of the model values the animator writes. Hidden views move like any other.
///
/// The physics: mass proportional to area (a 100 x 100 item weighs 1), no gravity and no global
/// resistance (a pushed item keeps its speed); eight substeps a frame of semi-implicit Euler with
/// position-based attachments. The same frames give the same motion to the last digit. A view that
/// leaves every behaviour is forgotten with its velocity. The display link runs while the animator has
/// behaviours; frames are stepped by their real spacing, at most four frames at once. Main thread only.
class DynamicAnimator : public std::enable_shared_from_this<DynamicAnimator>, private detail::DynamicWorld {
public:
    static std::shared_ptr<DynamicAnimator> create(const std::shared_ptr<View>& referenceView);
    ~DynamicAnimator() override;

    std::shared_ptr<View> referenceView() const { return reference_.lock(); }
    /// Adds a behaviour (again adding one that is here does nothing); it leaves any other animator.
    void addBehavior(const std::shared_ptr<DynamicBehavior>& behavior);
    /// Takes a behaviour off; one that is not here is left alone.
    void removeBehavior(const std::shared_ptr<DynamicBehavior>& behavior);
    void removeAllBehaviors();
    const std::vector<std::shared_ptr<DynamicBehavior>>& behaviors() const { return behaviors_; }
    bool hasBehavior(const DynamicBehavior& behavior) const;
    /// Whether its display link is stepping (it has behaviours).
    bool isRunning() const;
    /// One frame of `seconds` now, as the display link does it (for measuring).
    void step(double seconds);

    /// Substeps per 1/60 s frame.
    static constexpr int substepsPerFrame = 8;

private:
    explicit DynamicAnimator(std::weak_ptr<View> reference) : reference_(std::move(reference)) {}
    detail::DynamicBody& body(const View& view) override;
    void syncBodies();
    void writeBack();
    void updateLink();
    void tick(double timestamp);

    std::weak_ptr<View> reference_;
    std::vector<std::shared_ptr<DynamicBehavior>> behaviors_;
    std::unordered_map<const View*, detail::DynamicBody> bodies_;
    std::vector<std::shared_ptr<View>> items_;
    std::shared_ptr<dispatch::DisplayLink> link_;
    double lastTimestamp_ = 0;
};

} // namespace ui
