#pragma once

#include <functional>
#include <memory>

#include "ui/TapGestureRecognizer.h"
#include "ui/View.h"

namespace vayuna {

/// The invisible tap catcher behind the background editor: a tap on it runs `dismissHandler`. It stays
/// at alpha 0 (ignored by touches) while the editor is hidden and at alpha 1 while it is shown.
class Overlay final : public ui::View {
public:
    /// The side of the square it covers, centred on its host's view, so it reaches past any screen.
    static constexpr double side = 5000;

    static std::shared_ptr<Overlay> create(const gfx::Rect& frame = {});

    std::function<void()> dismissHandler;

    /// The tap's action: runs `dismissHandler` when set.
    void performDismiss(ui::TapGestureRecognizer& recognizer);

private:
    Overlay() = default;
};

} // namespace vayuna
