#pragma once

#include <memory>

#include "ui/View.h"
#include "ui/ViewController.h"

#include "backgrounds/ChangeableBackground.h"

namespace vayuna {

/// What the photo picker wrapper needs of the editor that opens it (the image menu): the screen it is
/// hosted on, through which the picker is presented, that screen's camera overlay and its live
/// background. Each is none once the menu has no host screen. Main thread only.
class ImagePickerHost {
public:
    /// The host screen, which presents the picker and any alert after it; none when it is gone.
    virtual std::shared_ptr<ui::ViewController> pickerPresenter() = 0;
    /// A fresh view of the host's foreground to lay over the camera preview; none without a host.
    virtual std::shared_ptr<ui::View> cameraOverlayView() = 0;
    /// The host's live background; none without a host.
    virtual std::shared_ptr<ChangeableBackground> changeableBackground() = 0;

protected:
    ~ImagePickerHost() = default;
};

} // namespace vayuna
