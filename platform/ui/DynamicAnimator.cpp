/*
 * Runs a physics simulation of views driven by behaviours on a display link that exists only while
 * at least one behaviour is added. Each view is a body keyed by its address, holding a position in
 * the reference view's space and an angle on top of its own transform. Every tick reads outside
 * changes into the bodies, lets behaviours set up the frame, runs substeps of forces, integration,
 * position constraints, velocity derivation and velocity constraints, lets behaviours finish, then
 * writes centres and transforms back. Behaviours reach bodies only through body, which requires
 * the view to be held by some behaviour.
 */
#include "ui/DynamicAnimator.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "dispatch/DisplayLink.h"
#include "foundation/Console.h"
#include "ui/View.h"

namespace ui {

namespace {

// One display frame in seconds, the unit for clamping and substepping.
constexpr double frame = dispatch::DisplayLink::duration();

// Area in points squared per unit of mass.
constexpr double areaPerMass = 100.0 * 100.0;

// Mass is area over 100 by 100, and inverse inertia is that of a uniform rectangle, 12 / (m (w² +
// h²)): a 200 by 50 view has mass 1 and inverse inertia about 0.00028. Sides below 1 count as 1 so
// empty views keep finite values.
void setMass(detail::DynamicBody& body, gfx::Size size) {
    const double width = std::max(size.width, 1.0);
    const double height = std::max(size.height, 1.0);
    const double mass = width * height / areaPerMass;
    body.inverseMass = 1.0 / mass;
    body.inverseInertia = 12.0 / (mass * (width * width + height * height));
}

// The item's centre in the reference view's space, and back.
gfx::Point centerIn(const View& item, const View* reference) {
    const auto parent = item.superview();
    // Without a superview or a reference view the centre is used unconverted.
    return parent && reference ? parent->convertTo(item.center(), reference) : item.center();
}

gfx::Point centerFrom(const View& item, gfx::Point point, const View* reference) {
    const auto parent = item.superview();
    return parent && reference ? parent->convertFrom(point, reference) : point;
}

} // namespace

std::shared_ptr<DynamicAnimator> DynamicAnimator::create(const std::shared_ptr<View>& referenceView) {
    return std::shared_ptr<DynamicAnimator>(new DynamicAnimator(referenceView));
}

DynamicAnimator::~DynamicAnimator() {
    // Stops the link so it makes no further calls.
    if (link_) {
        link_->invalidate();
    }
}

void DynamicAnimator::addBehavior(const std::shared_ptr<DynamicBehavior>& behavior) {
    // A null or already added behaviour is ignored; one held by another animator is taken from it
    // first.
    if (!behavior || hasBehavior(*behavior)) {
        return;
    }
    if (const auto previous = behavior->dynamicAnimator()) {
        previous->removeBehavior(behavior);
    }
    behavior->setAnimator({}, weak_from_this());
    behaviors_.push_back(behavior);
    updateLink();
}

void DynamicAnimator::removeBehavior(const std::shared_ptr<DynamicBehavior>& behavior) {
    // Matched by pointer, so only the very behaviour added is removed.
    const auto found = std::find(behaviors_.begin(), behaviors_.end(), behavior);
    if (found == behaviors_.end()) {
        return;
    }
    (*found)->setAnimator({}, {});
    behaviors_.erase(found);
    updateLink();
}

void DynamicAnimator::removeAllBehaviors() {
    for (const auto& behavior : behaviors_) {
        // Each behaviour is detached before the list is emptied.
        behavior->setAnimator({}, {});
    }
    behaviors_.clear();
    updateLink();
}

bool DynamicAnimator::hasBehavior(const DynamicBehavior& behavior) const {
    return std::any_of(behaviors_.begin(), behaviors_.end(), [&](const auto& b) { return b.get() == &behavior; });
}

// Running only while a valid link exists.
bool DynamicAnimator::isRunning() const { return link_ && link_->isValid(); }

void DynamicAnimator::updateLink() {
    // Removing the last behaviour drops the link; adding to an empty animator creates it below.
    if (behaviors_.empty()) {
        if (link_) {
            link_->invalidate();
            link_.reset();
        }
        return;
    }
    if (link_) {
        return;
    }
    // The link holds the animator weakly so it never keeps it alive.
    std::weak_ptr<DynamicAnimator> weak = weak_from_this();
    link_ = dispatch::DisplayLink::create([weak](double timestamp) {
        if (const auto self = weak.lock()) {
            self->tick(timestamp);
        }
    });
    // Reset so the first tick after creation steps exactly one frame.
    lastTimestamp_ = 0;
    link_->add();
}

void DynamicAnimator::tick(double timestamp) {
    // Elapsed time is clamped to one to four frames, so a 100 ms stall at 60 frames per second
    // advances only about 67 ms.
    const double elapsed = lastTimestamp_ > 0 ? timestamp - lastTimestamp_ : frame;
    lastTimestamp_ = timestamp;
    step(std::clamp(elapsed, frame, 4 * frame));
}

detail::DynamicBody& DynamicAnimator::body(const View& view) {
    const auto found = bodies_.find(&view);
    if (found == bodies_.end()) {
        // Asking for a view no behaviour holds stops the program.
        foundation::fatalError("A dynamic behaviour asked for a view that none of the animator's behaviours holds.");
    }
    return found->second;
}

void DynamicAnimator::syncBodies() {
    // Items are rebuilt each frame in behaviour order with duplicates dropped, and bodies of views
    // no longer held are discarded.
    items_.clear();
    std::unordered_set<const View*> seen;
    for (const auto& behavior : behaviors_) {
        for (const auto& item : behavior->items()) {
            if (seen.insert(item.get()).second) {
                items_.push_back(item);
            }
        }
    }
    std::erase_if(bodies_, [&](const auto& entry) { return !seen.contains(entry.first); });
    const auto reference = reference_.lock();
    for (const auto& item : items_) {
        auto [entry, added] = bodies_.try_emplace(item.get());
        auto& body = entry->second;
        // The view's centre is read back only when it differs from the last one written, so
        // outside moves are picked up while the body otherwise keeps its own unrounded position.
        if (added || item->center() != body.writtenCenter) {
            body.position = centerIn(*item, reference.get());
            body.writtenCenter = item->center();
        }
        // An outside transform change becomes the new base and resets the simulated angle to zero.
        if (added || item->transform() != body.writtenTransform) {
            body.baseTransform = item->transform();
            body.writtenTransform = body.baseTransform;
            body.angle = 0;
        }
        // Mass follows the current bounds every frame.
        setMass(body, item->bounds().size);
    }
}

void DynamicAnimator::writeBack() {
    const auto reference = reference_.lock();
    for (const auto& item : items_) {
        auto& body = bodies_.at(item.get());
        const gfx::Point center = centerFrom(*item, body.position, reference.get());
        const gfx::AffineTransform transform = body.angle == 0 ? body.baseTransform : body.baseTransform.rotated(body.angle);
        item->setCenter(center);
        item->setTransform(transform);
        // Read back, so that a setter's rounding cannot look like somebody else's change.
        body.writtenCenter = item->center();
        body.writtenTransform = item->transform();
    }
}

void DynamicAnimator::step(double seconds) {
    // Nothing happens without behaviours or without time passing.
    if (behaviors_.empty() || seconds <= 0) {
        return;
    }
    // Behaviours may remove themselves or others from callbacks of the views they move: step a copy.
    const auto behaviors = behaviors_;
    syncBodies();
    for (const auto& behavior : behaviors) {
        behavior->beginFrame(*this);
    }
    // Substeps scale with time: two frames' worth gives twice substepsPerFrame, and never fewer
    // than one.
    const int substeps = std::max(1, static_cast<int>(std::lround(seconds / frame * substepsPerFrame)));
    const double h = seconds / substeps;
    for (int s = 0; s < substeps; ++s) {
        for (const auto& behavior : behaviors) {
            behavior->applyForces(*this, h);
        }
        for (auto& [view, body] : bodies_) {
            // Previous positions are kept so velocities can be derived after the constraints move
            // bodies.
            body.previousPosition = body.position;
            body.previousAngle = body.angle;
            body.position.x += body.velocity.dx * h;
            body.position.y += body.velocity.dy * h;
            body.angle += body.angularVelocity * h;
        }
        for (const auto& behavior : behaviors) {
            behavior->solvePositions(*this);
        }
        for (auto& [view, body] : bodies_) {
            // Velocity is recomputed from the net move, so corrections made by solvePositions
            // become part of the motion.
            body.velocity = {(body.position.x - body.previousPosition.x) / h,
                             (body.position.y - body.previousPosition.y) / h};
            body.angularVelocity = (body.angle - body.previousAngle) / h;
        }
        for (const auto& behavior : behaviors) {
            behavior->solveVelocities(*this, h);
        }
    }
    for (const auto& behavior : behaviors) {
        behavior->endFrame(*this);
    }
    // Views are written once per frame, after every substep.
    writeBack();
}

} // namespace ui
