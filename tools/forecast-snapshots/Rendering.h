#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "declarative/Declarative.h"
#include "device/DeviceProfile.h"
#include "dispatch/TestDriver.h"
#include "graphics/Color.h"
#include "graphics/Image.h"
#include "graphics/Rect.h"
#include "ui/SegmentedControl.h"
#include "ui/Window.h"

namespace snapshots {

/// One declarative view hosted over the whole window of a device profile, settled on the virtual clock
/// and drawn opaque. Every frame it answers is in the window's points, which are the picture's points.
class Rendering {
public:
    Rendering(dispatch::TestDriver& driver, const device::DeviceProfile& profile, declarative::AnyView root,
              gfx::Color windowColor);

    const gfx::Image& picture() const { return picture_; }
    gfx::Rect bounds() const { return window_->bounds(); }
    gfx::Color windowColor() const { return windowColor_; }
    /// False when the PNG could not be made or written.
    bool write(const std::filesystem::path& file) const;

    /// The texts showing exactly `text`, depth-first.
    std::vector<std::shared_ptr<ui::View>> texts(std::string_view text) const;
    /// The views that draw a picture of their own: visible leaves that are neither texts, nor controls,
    /// nor plain coloured views (row backgrounds, separators). Depth-first.
    std::vector<std::shared_ptr<ui::View>> pictures() const;
    /// The first segmented control (a picker) with a segment titled `title`.
    std::shared_ptr<ui::SegmentedControl> segmentedControl(std::string_view title) const;
    /// The first scrolling view (a list), if any.
    std::shared_ptr<ui::View> list() const;
    gfx::Rect frameOf(const ui::View& view) const;

    /// Scrolls the list so that `y` (window points, as it is now) comes to the list's top, and draws
    /// again.
    void scrollListTo(double y);

private:
    void draw();

    dispatch::TestDriver& driver_;
    double scale_;
    gfx::Color windowColor_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<declarative::HostingController> host_;
    gfx::Image picture_;
};

} // namespace snapshots
