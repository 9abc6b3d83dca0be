/*
 * Implements `hidden`, `opacity`, `background` and `clipShape` as primitives that wrap each view
 * `modifyEach` hands them. The drawing modifiers lay out exactly as their content and only change
 * their own container view: hiding it, setting its alpha or masking it with a rounded rectangle.
 * The background modifier has two layer children, takes its size from the content alone and places
 * the background behind it, optionally stretched into the safe-area margins.
 */
#include <algorithm>

#include "declarative/AnyView.h"
#include "declarative/ModifierPrimitive.h"
#include "ui/Mask.h"

namespace declarative {

namespace {

using detail::ModifierPrimitive;

/// Lays out as its content and only changes how its container view is drawn.
class DrawingModifier : public ModifierPrimitive {
public:
    using ModifierPrimitive::ModifierPrimitive;
    gfx::Size sizeThatFits(ProposedSize proposal, const LayoutContext& context) const override {
        // The content's size for the same proposal, so the modifier changes no layout.
        return contentSize(proposal, context);
    }
    void placeChildren(gfx::Size size, const LayoutContext& context) const override {
        // The content is proposed exactly the modifier's size and fills it.
        placeContent({0, 0, size.width, size.height}, ProposedSize::of(size), Alignment::center(), context);
    }
};

class HiddenModifier final : public DrawingModifier {
public:
    using DrawingModifier::DrawingModifier;
    // Only the container view is hidden; layout is unchanged, so the view keeps its place.
    void updateView(ui::View& view, const Context& /*context*/) const override { view.setHidden(true); }
};

class OpacityModifier final : public DrawingModifier {
public:
    OpacityModifier(AnyView content, double opacity)
        : DrawingModifier(std::move(content)), opacity_(opacity) {}
    void updateView(ui::View& view, const Context& /*context*/) const override { view.setAlpha(opacity_); }

private:
    double opacity_;
};

/// Keeps its mask, a rounded rectangle of its bounds, up to date with its size.
class ClipView final : public ui::View {
public:
    static std::shared_ptr<ClipView> create() { return std::shared_ptr<ClipView>(new ClipView()); }
    void setShape(RoundedRectangle shape) {
        // An unchanged shape returns early, avoiding a needless layout pass at every update.
        if (shape == shape_) {
            return;
        }
        shape_ = shape;
        // The mask is rebuilt in `layoutSubviews`, so it follows later size changes as well as a
        // new shape.
        setNeedsLayout();
    }

protected:
    ClipView() = default;
    void layoutSubviews() override {
        // In the view's own coordinates, with its origin at 0, 0.
        const gfx::Rect area{0, 0, bounds().width(), bounds().height()};
        setMask(ui::Mask::shape(gfx::Path::roundedRect(area, shape_.cornerRadius, shape_.style)));
    }

private:
    RoundedRectangle shape_;
};

class ClipShapeModifier final : public DrawingModifier {
public:
    ClipShapeModifier(AnyView content, RoundedRectangle shape)
        : DrawingModifier(std::move(content)), shape_(shape) {}
    std::shared_ptr<ui::View> makeView(const Context& /*context*/) const override {
        return ClipView::create();
    }
    void updateView(ui::View& view, const Context& /*context*/) const override {
        static_cast<ClipView&>(view).setShape(shape_);
    }

private:
    RoundedRectangle shape_;
};

/// One of a background modifier's two layers.
class LayerPrimitive final : public DrawingModifier {
public:
    using DrawingModifier::DrawingModifier;
};

/// The content with a view behind it of the content's size (extended into the unsafe margins when it
/// ignores the safe area). Its two layout children are the background's layer, then the content's.
class BackgroundModifier final : public Primitive {
public:
    BackgroundModifier(AnyView content, AnyView background, bool ignoresSafeArea)
        : content_(std::move(content)), background_(std::move(background)),
          ignoresSafeArea_(ignoresSafeArea) {}
    std::shared_ptr<ui::View> makeView(const Context& /*context*/) const override {
        return ui::View::create();
    }
    // Background first, content second: `front()` and `back()` in the layout methods depend on
    // this order.
    Children children() const override { return {LayerPrimitive(background_), LayerPrimitive(content_)}; }
    bool forwardsContentTraits() const override { return true; }
    gfx::Size sizeThatFits(ProposedSize proposal, const LayoutContext& context) const override {
        // Only the content decides the size; the background never enlarges it.
        return context.children().back().sizeThatFits(proposal);
    }
    void placeChildren(gfx::Size size, const LayoutContext& context) const override {
        const gfx::Rect area{0, 0, size.width, size.height};
        gfx::Rect behind = area;
        if (ignoresSafeArea_) {
            const gfx::EdgeInsets reach = context.safeAreaExtension(area);
            // Negative insets grow the rectangle: an area of 300×200 at 0, 0 with a top reach of
            // 20 gives a rectangle from y = -20 that is 220 high.
            behind = area.insetBy(gfx::EdgeInsets{-reach.top, -reach.left, -reach.bottom, -reach.right});
        }
        const auto& background = context.children().front();
        // The background is offered the whole rectangle and centred in it if it takes less.
        background.place(detail::alignedRect(behind, background.sizeThatFits(ProposedSize::of(behind.size)),
                                             Alignment::center()));
        // The content fills the modifier's own area, not the extended one.
        context.children().back().place(area);
    }
    double firstBaseline(gfx::Size size, const LayoutContext& context) const override {
        // Text alignment across this modifier uses the content's baseline.
        return context.children().back().firstBaseline(size);
    }

private:
    AnyView content_;
    AnyView background_;
    bool ignoresSafeArea_;
};

} // namespace

AnyView AnyView::hidden() const {
    // Capturing by reference holds because `modifyEach` calls the closure only before it returns.
    return detail::modifyEach(*this, [&](const AnyView& view) -> AnyView { return HiddenModifier(view); });
}

AnyView AnyView::opacity(double opacity) const {
    return detail::modifyEach(*this, [&](const AnyView& view) -> AnyView {
        // Clamped to 0–1: 1.5 becomes 1.0 and -0.2 becomes 0.0.
        return OpacityModifier(view, std::clamp(opacity, 0.0, 1.0));
    });
}

AnyView AnyView::background(AnyView background, bool ignoresSafeArea) const {
    return detail::modifyEach(*this, [&](const AnyView& view) -> AnyView {
        // Each element gets its own modifier, each with a copy of the same background.
        return BackgroundModifier(view, background, ignoresSafeArea);
    });
}

AnyView AnyView::clipShape(RoundedRectangle shape) const {
    return detail::modifyEach(*this,
                              [&](const AnyView& view) -> AnyView { return ClipShapeModifier(view, shape); });
}

} // namespace declarative
