#pragma once

#include <memory>

#include "ui/Label.h"

namespace vayuna {

/// A label the interface files use for the time of the last update; it behaves as a plain label.
class UpdateTimestamp final : public ui::Label {
public:
    static std::shared_ptr<UpdateTimestamp> create(const gfx::Rect& frame = {}) {
        std::shared_ptr<UpdateTimestamp> label(new UpdateTimestamp());
        label->setFrame(frame);
        return label;
    }

private:
    UpdateTimestamp() = default;
};

} // namespace vayuna
