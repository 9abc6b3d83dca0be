#pragma once

#include "observation/Signal.h"

namespace observation {

/// Base class of objects whose changes views observe.
///
/// Every `Published` member announces through `objectWillChange()` before it stores a new value;
/// subclasses may also `send()` it themselves. Observers subscribe to the signal and read the object's
/// values when they need them: inside the callback they still see the old values. An observer may
/// destroy the object from its callback. Main thread only.
/// The object owns its signal and its `Published` members; they refer back to it by reference only.
class ObservableObject {
public:
    virtual ~ObservableObject() = default;
    ObservableObject(const ObservableObject&) = delete;
    ObservableObject& operator=(const ObservableObject&) = delete;

    /// The will-change announcement. Main thread only.
    WillChangeSignal& objectWillChange() { return objectWillChange_; }

protected:
    ObservableObject() = default;

private:
    WillChangeSignal objectWillChange_;
};

} // namespace observation
