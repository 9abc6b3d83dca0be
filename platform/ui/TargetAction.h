#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "foundation/Console.h"

namespace ui {

/// A closure that calls `(target.*method)(sender)` while `target` lives and does nothing after: the
/// target is held weakly. `Base` is what the closure is called with (a control, a recognizer); `Sender`
/// is the class the method expects, `Base` or one derived from it. A sender of another class is a
/// programming error, reported with `mismatch`.
template <class Base, class Target, class Sender>
std::function<void(Base&)> weakTargetAction(const std::shared_ptr<Target>& target,
                                            void (Target::*method)(Sender&), std::string_view mismatch) {
    std::weak_ptr<Target> weakTarget = target;
    return [weakTarget, method, mismatch](Base& sender) {
        if (auto strong = weakTarget.lock()) {
            auto* typed = dynamic_cast<Sender*>(&sender);
            if (!typed) {
                foundation::fatalError(mismatch);
            }
            ((*strong).*method)(*typed);
        }
    };
}

} // namespace ui
