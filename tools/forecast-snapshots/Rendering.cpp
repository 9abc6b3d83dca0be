/*
 * Hosts one declarative root over a window sized to a device profile, settles it on the test
 * driver's clock and keeps an opaque snapshot of it. The query methods walk the hosted view tree
 * through visitShown and shownOf, matching on dynamic type and a predicate in depth-first order,
 * so "first" always means first in that order. Frames are converted through the hosting controller
 * into window points. scrollListTo changes the first scroll view's offset and draws again, so
 * picture() and any frame asked for afterwards reflect the new position.
 */
#include "Rendering.h"

#include <algorithm>
#include <fstream>
#include <functional>

#include "device/DeviceState.h"
#include "ui/Control.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/SegmentedControl.h"
#include "ui/Snapshot.h"
#include "ui/View.h"

namespace snapshots {

namespace {

using Visit = std::function<void(const std::shared_ptr<ui::View>&)>;

// Depth-first over the views that can show: hidden or fully transparent subtrees are left out.
void visitShown(const std::shared_ptr<ui::View>& view, const Visit& visit) {
    // A hidden or fully transparent view cuts off its whole subtree, whatever alpha its subviews
    // have.
    if (view->isHidden() || view->alpha() <= 0) {
        return;
    }
    visit(view);
    for (const auto& subview : view->subviews()) {
        visitShown(subview, visit);
    }
}

// Wanted is the type matched with dynamic_cast; the predicate sees the typed view, while the
// results keep the original View pointers.
template <typename Wanted>
std::vector<std::shared_ptr<ui::View>> shownOf(const std::shared_ptr<ui::View>& root,
                                              const std::function<bool(const Wanted&)>& wanted) {
    std::vector<std::shared_ptr<ui::View>> found;
    visitShown(root, [&](const std::shared_ptr<ui::View>& view) {
        if (const auto* typed = dynamic_cast<const Wanted*>(view.get()); typed != nullptr && wanted(*typed)) {
            found.push_back(view);
        }
    });
    return found;
}

} // namespace

Rendering::Rendering(dispatch::TestDriver& driver, const device::DeviceProfile& profile, declarative::AnyView root,
                     gfx::Color windowColor)
    : driver_(driver), scale_(profile.scale), windowColor_(windowColor) {
    // The shared device state takes the profile before the window and the hosted views are
    // created.
    device::DeviceState::shared().setProfile(profile);
    window_ = ui::Window::create(profile.portraitSize, profile.scale);
    window_->setBackgroundColor(windowColor);
    host_ = declarative::HostingController::create(std::move(root));
    // Filling the window with the host view makes host coordinates and window points the same.
    host_->view()->setFrame(window_->bounds());
    window_->addSubview(host_->view());
    host_->beginAppearanceTransition(true, false);
    host_->endAppearanceTransition();
    window_->makeKeyAndVisible();
    driver_.advance(1.5); // past the weekly list's first-day opening and its animation
    draw();
}

bool Rendering::write(const std::filesystem::path& file) const {
    // Returns false when no PNG could be made; otherwise the stream's state reports whether
    // opening and writing the file succeeded.
    const auto png = picture_.pngData();
    if (!png) {
        return false;
    }
    std::ofstream stream(file, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    return static_cast<bool>(stream);
}

std::vector<std::shared_ptr<ui::View>> Rendering::texts(std::string_view text) const {
    return shownOf<ui::Label>(host_->view(), [text](const ui::Label& label) { return label.text() == text; });
}

std::vector<std::shared_ptr<ui::View>> Rendering::pictures() const {
    return shownOf<ui::View>(host_->view(), [](const ui::View& view) {
        // Keeps only leaves with no background colour that are neither labels nor controls and
        // have non-empty bounds.
        return view.subviews().empty() && !view.backgroundColor() && dynamic_cast<const ui::Label*>(&view) == nullptr &&
               dynamic_cast<const ui::Control*>(&view) == nullptr && !view.bounds().isEmpty();
    });
}

std::shared_ptr<ui::SegmentedControl> Rendering::segmentedControl(std::string_view title) const {
    const auto found = shownOf<ui::SegmentedControl>(host_->view(), [title](const ui::SegmentedControl& control) {
        for (int index = 0; index < control.numberOfSegments(); ++index) {
            if (control.titleForSegment(index) == title) {
                return true;
            }
        }
        return false;
    });
    // The static cast holds because shownOf admitted only segmented controls.
    return found.empty() ? nullptr : std::static_pointer_cast<ui::SegmentedControl>(found.front());
}

std::shared_ptr<ui::View> Rendering::list() const {
    const auto found = shownOf<ui::ScrollView>(host_->view(), [](const auto&) { return true; });
    return found.empty() ? nullptr : found.front();
}

gfx::Rect Rendering::frameOf(const ui::View& view) const {
    return host_->frameInHost(view);
}

void Rendering::scrollListTo(double y) {
    const auto scroller = std::dynamic_pointer_cast<ui::ScrollView>(list());
    if (scroller == nullptr) {
        return;
    }
    // Moves the offset by the distance from the list's top to `y`: with offset 0, the list's top
    // at 100 and y 400, the new offset is 300. It is capped at the maximum offset, so the list
    // never scrolls past its end.
    const double wanted = scroller->contentOffset().y + y - frameOf(*scroller).minY();
    scroller->setContentOffset({scroller->contentOffset().x, std::min(wanted, scroller->maximumContentOffset().y)});
    draw();
}

void Rendering::draw() {
    // Pending declarative updates are applied and layout is run first, so the snapshot shows the
    // current state, drawn opaque at the profile's scale.
    host_->updateIfNeeded();
    window_->layoutIfNeeded();
    picture_ = ui::snapshot(*window_, {.opaque = true, .scale = scale_});
}

} // namespace snapshots
