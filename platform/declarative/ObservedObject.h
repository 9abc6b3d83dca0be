#pragma once

#include <memory>
#include <utility>

#include "declarative/InstallScope.h"
#include "observation/ObservableObject.h"

namespace declarative {

/// An observable object a composite view shows: `ObservedObject<Stratocore> manager;` as a member.
///
/// While the view is on screen its node listens to the object's will-change announcement: each
/// announcement asks for one re-evaluation on the next main-loop turn (several in one turn give one),
/// animated with the animation of the `withAnimation` the announcement was made in, else applied at
/// once. Main thread only.
template <typename O>
class ObservedObject {
public:
    ObservedObject(std::shared_ptr<O> object) // NOLINT(google-explicit-constructor)
        : object_(std::move(object)) {}
    ObservedObject(const ObservedObject& other) : object_(other.object_) { bindToNode(); }
    ObservedObject& operator=(const ObservedObject&) = default;
    ~ObservedObject() = default;

    O* operator->() const { return object_.get(); }
    O& operator*() const { return *object_; }
    const std::shared_ptr<O>& get() const { return object_; }

private:
    void bindToNode() {
        if (object_ == nullptr) {
            return;
        }
        if (auto* scope = detail::InstallScope::enclosing(this)) {
            scope->observe(this, object_.get(), object_->objectWillChange());
        }
    }

    std::shared_ptr<O> object_;
};

} // namespace declarative
