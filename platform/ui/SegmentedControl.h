#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/Color.h"
#include "ui/Control.h"

namespace ui {

/// A row of equally wide segments with titles, at most one selected. Lifting a finger over a segment
/// inside the bounds selects it and sends `valueChanged`; lifting over the segment already selected sends
/// nothing. Setting the selection in code sends nothing. A segmented control claims taps of the views
/// around it.
class SegmentedControl : public Control {
public:
    /// The index of no segment.
    static constexpr int noSegment = -1;
    /// The standard height, in points.
    static constexpr double defaultHeight = 32.0;

    /// A control with one segment per title, none selected, with the given frame (superview space).
    static std::shared_ptr<SegmentedControl> create(std::vector<std::string> titles = {},
                                                    const gfx::Rect& frame = {});

    int numberOfSegments() const { return static_cast<int>(titles_.size()); }
    /// Inserts a segment at `index` (clamped to the ends); the selection stays on its segment.
    void insertSegment(std::string title, int index);
    /// Removes a segment; removing the selected one leaves none selected. A bad index does nothing.
    void removeSegment(int index);
    void removeAllSegments();
    /// The title of a segment; empty for a bad index.
    std::string titleForSegment(int index) const;
    void setTitle(std::string title, int index);

    /// The selected segment or `noSegment`.
    int selectedSegmentIndex() const { return selected_; }
    /// Selects a segment (`noSegment` or a bad index: none) without sending an event.
    void setSelectedSegmentIndex(int index);
    /// The raised selected segment's colour; none draws it white.
    std::optional<gfx::Color> selectedSegmentTintColor() const { return selectedTint_; }
    void setSelectedSegmentTintColor(std::optional<gfx::Color> color);
    /// The titles' colour; black by default.
    gfx::Color titleColor() const { return titleColor_; }
    void setTitleColor(gfx::Color color);

    /// The segment under `x` (own space), clamped to the first and last; `noSegment` without segments.
    int segmentAt(double x) const;

    /// As wide as the widest title needs for every segment, and the standard height.
    std::optional<gfx::Size> intrinsicContentSize() const override;
    bool claimsGesture(const GestureRecognizer& recognizer) const override;

protected:
    SegmentedControl() = default;

    bool beginTracking(const Touch& touch, const TouchEvent& event) override;
    bool continueTracking(const Touch& touch, const TouchEvent& event) override;
    void endTracking(const Touch& touch, const TouchEvent& event) override;
    void cancelTracking(const TouchEvent& event) override;
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;

private:
    void setHighlightedSegment(int index);
    void segmentsDidChange();

    std::vector<std::string> titles_;
    int selected_ = noSegment;
    int highlighted_ = noSegment;
    std::optional<gfx::Color> selectedTint_;
    gfx::Color titleColor_ = gfx::Color::black();
};

} // namespace ui
