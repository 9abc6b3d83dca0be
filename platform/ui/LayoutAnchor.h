#pragma once

#include <memory>

#include "ui/Forward.h"

namespace ui {

/// The parts of a view's frame that constraints can relate. Leading and trailing are left and right:
/// the layer lays out left to right only.
enum class LayoutAttribute { left, right, leading, trailing, top, bottom, centerX, centerY, width, height };

/// One attribute of one view, for making constraints. A small value that holds its view weakly; made by
/// the view's anchor accessors (`View::leadingAnchor()`...). The typed anchors below keep x positions,
/// y positions and sizes from being related to each other.
class LayoutAnchor {
public:
    /// The view this anchor belongs to (null once it is gone).
    std::shared_ptr<View> view() const { return view_.lock(); }
    LayoutAttribute attribute() const { return attribute_; }

protected:
    LayoutAnchor(std::weak_ptr<View> view, LayoutAttribute attribute) : view_(std::move(view)), attribute_(attribute) {}

private:
    std::weak_ptr<View> view_;
    LayoutAttribute attribute_ = LayoutAttribute::left;
};

/// A horizontal position: left, right, leading, trailing or centre x.
class XAxisAnchor final : public LayoutAnchor {
public:
    XAxisAnchor(std::weak_ptr<View> view, LayoutAttribute attribute) : LayoutAnchor(std::move(view), attribute) {}
    /// An inactive constraint `this = other + constant`.
    std::shared_ptr<LayoutConstraint> constraint(const XAxisAnchor& other, double constant = 0.0) const;
};

/// A vertical position: top, bottom or centre y.
class YAxisAnchor final : public LayoutAnchor {
public:
    YAxisAnchor(std::weak_ptr<View> view, LayoutAttribute attribute) : LayoutAnchor(std::move(view), attribute) {}
    /// An inactive constraint `this = other + constant`.
    std::shared_ptr<LayoutConstraint> constraint(const YAxisAnchor& other, double constant = 0.0) const;
};

/// A width or a height.
class DimensionAnchor final : public LayoutAnchor {
public:
    DimensionAnchor(std::weak_ptr<View> view, LayoutAttribute attribute)
        : LayoutAnchor(std::move(view), attribute) {}
    /// An inactive constraint `this = constant`.
    std::shared_ptr<LayoutConstraint> constraint(double constant) const;
    /// An inactive constraint `this = other x multiplier + constant`.
    std::shared_ptr<LayoutConstraint> constraint(const DimensionAnchor& other, double multiplier = 1.0,
                                                 double constant = 0.0) const;
};

} // namespace ui
