/*
 * Draws and tracks a row of equal-width segments, one per title, with at most one selected and one
 * highlighted under the finger. Segment indices come from dividing the bounds width evenly; the
 * intrinsic width gives every segment the room of the widest title. Edits to the title list keep
 * the selection on the same title and mark the display and intrinsic size stale. A touch
 * highlights the segment under it while tracking; only a lift inside the bounds on a different
 * segment changes the selection and sends `valueChanged`.
 */
#include "ui/SegmentedControl.h"

#include <algorithm>
#include <cmath>

#include "graphics/TextLayout.h"
#include "ui/ControlStyle.h"
#include "ui/TapGestureRecognizer.h"

namespace ui {

namespace {

// Room on each side of a title within its segment.
constexpr double titlePadding = 12.0;

} // namespace

std::shared_ptr<SegmentedControl> SegmentedControl::create(std::vector<std::string> titles,
                                                           const gfx::Rect& frame) {
    std::shared_ptr<SegmentedControl> control(new SegmentedControl());
    control->titles_ = std::move(titles);
    control->setFrame(frame);
    return control;
}

void SegmentedControl::segmentsDidChange() {
    setNeedsDisplay();
    invalidateIntrinsicContentSize();
}

void SegmentedControl::insertSegment(std::string title, int index) {
    // An out-of-range index inserts at the nearest end. A selection at or after the insertion
    // point moves up by one, so the same title stays selected.
    index = std::clamp(index, 0, numberOfSegments());
    titles_.insert(titles_.begin() + index, std::move(title));
    if (selected_ >= index) {
        ++selected_;
    }
    segmentsDidChange();
}

void SegmentedControl::removeSegment(int index) {
    if (index < 0 || index >= numberOfSegments()) {
        return;
    }
    titles_.erase(titles_.begin() + index);
    // Removing the selected segment clears the selection. Removing one before it shifts the
    // selection down to keep the same title.
    if (selected_ == index) {
        selected_ = noSegment;
    } else if (selected_ > index) {
        --selected_;
    }
    segmentsDidChange();
}

void SegmentedControl::removeAllSegments() {
    titles_.clear();
    selected_ = noSegment;
    segmentsDidChange();
}

std::string SegmentedControl::titleForSegment(int index) const {
    return index >= 0 && index < numberOfSegments() ? titles_[static_cast<std::size_t>(index)]
                                                    : std::string();
}

void SegmentedControl::setTitle(std::string title, int index) {
    // An unchanged title returns early, so it does not mark the display and intrinsic size stale.
    if (index < 0 || index >= numberOfSegments() || titles_[static_cast<std::size_t>(index)] == title) {
        return;
    }
    titles_[static_cast<std::size_t>(index)] = std::move(title);
    segmentsDidChange();
}

// Any out-of-range index clears the selection instead of failing. Sends no actions; only a touch
// does.
void SegmentedControl::setSelectedSegmentIndex(int index) {
    if (index < 0 || index >= numberOfSegments()) {
        index = noSegment;
    }
    assignProperty(selected_, index, Invalidation::display);
}

void SegmentedControl::setSelectedSegmentTintColor(std::optional<gfx::Color> color) {
    assignProperty(selectedTint_, color, Invalidation::display);
}

void SegmentedControl::setTitleColor(gfx::Color color) {
    assignProperty(titleColor_, color, Invalidation::display);
}

// Bounds 300 wide with 3 segments gives segments 100 wide, so x = 250 maps to segment 2. An x left
// of the bounds, such as -5, floors to -1 and is clamped to 0. Returns `noSegment` when there is
// nothing to divide.
int SegmentedControl::segmentAt(double x) const {
    if (titles_.empty() || bounds().width() <= 0.0) {
        return noSegment;
    }
    const double width = bounds().width() / numberOfSegments();
    return std::clamp(static_cast<int>(std::floor((x - bounds().minX()) / width)), 0, numberOfSegments() - 1);
}

std::optional<gfx::Size> SegmentedControl::intrinsicContentSize() const {
    double widest = 0.0;
    for (const std::string& title : titles_) {
        gfx::TextLayout::Parameters parameters;
        parameters.font = ControlStyle::SegmentedLook{}.selectedFont;
        // Measured in the selected font, so a title fits whichever state its segment is in.
        widest = std::max(widest, gfx::TextLayout::make(title, parameters)->size().width);
    }
    // Every segment gets the widest title's room: a widest title of 40 over 3 segments gives
    // ceil((40 + 24) × 3) = 192.
    return gfx::Size{std::ceil((widest + 2.0 * titlePadding) * numberOfSegments()), defaultHeight};
}

bool SegmentedControl::claimsGesture(const GestureRecognizer& recognizer) const {
    // Returns true only for tap recognizers.
    return dynamic_cast<const TapGestureRecognizer*>(&recognizer) != nullptr;
}

void SegmentedControl::setHighlightedSegment(int index) {
    assignProperty(highlighted_, index, Invalidation::display);
}

bool SegmentedControl::beginTracking(const Touch& touch, const TouchEvent& /*event*/) {
    setHighlightedSegment(segmentAt(touch.location(this).x));
    return true;
}

bool SegmentedControl::continueTracking(const Touch& touch, const TouchEvent& /*event*/) {
    const gfx::Point location = touch.location(this);
    // Dragging outside the bounds clears the highlight; coming back highlights the segment under
    // the finger again.
    setHighlightedSegment(pointInside(location) ? segmentAt(location.x) : noSegment);
    return true;
}

void SegmentedControl::endTracking(const Touch& touch, const TouchEvent& /*event*/) {
    setHighlightedSegment(noSegment);
    const gfx::Point location = touch.location(this);
    if (!pointInside(location)) {
        return;
    }
    const int index = segmentAt(location.x);
    // A lift on the already selected segment changes nothing and sends no action.
    if (index == noSegment || index == selected_) {
        return;
    }
    setSelectedSegmentIndex(index);
    sendActions(ControlEvent::valueChanged);
}

void SegmentedControl::cancelTracking(const TouchEvent& /*event*/) {
    setHighlightedSegment(noSegment);
}

void SegmentedControl::draw(gfx::Canvas& canvas, const gfx::Rect& /*rect*/) {
    gfx::CanvasStateSaver saver(canvas);
    if (!isEnabled()) {
        // The disabled alpha multiplies the canvas's current alpha; the saver restores it when
        // `draw` returns.
        canvas.setAlpha(canvas.alpha() * ControlStyle::disabledAlpha);
    }
    ControlStyle::SegmentedLook look;
    look.titles = titles_;
    look.selectedIndex = selected_;
    look.highlightedIndex = highlighted_;
    // With no tint set, the selected segment is drawn in white.
    look.selectedTint = selectedTint_.value_or(gfx::Color::white());
    look.textColor = titleColor_;
    ControlStyle::drawSegmentedControl(canvas, bounds(), look);
}

} // namespace ui
