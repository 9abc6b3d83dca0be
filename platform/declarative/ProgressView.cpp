/*
 * Backs `ProgressView` with a medium activity indicator that starts spinning as soon as it is made
 * and has nothing to update later.
 */
#include "declarative/ProgressView.h"

#include "declarative/Primitive.h"
#include "ui/ActivityIndicator.h"

namespace declarative {
namespace {

class ProgressPrimitive final : public Primitive {
public:
    std::shared_ptr<ui::View> makeView(const Context& /*context*/) const override {
        auto indicator = ui::ActivityIndicator::create(ui::ActivityIndicatorStyle::medium);
        indicator->setHidesWhenStopped(false);
        indicator->startAnimating();
        return indicator;
    }
    gfx::Size sizeThatFits(ProposedSize /*proposal*/, const LayoutContext& /*context*/) const override {
        return indicatorSize();
    }

private:
    // Measured once, from a default-style indicator, and returned for every proposal; 20x20 if it
    // reports no intrinsic size.
    static gfx::Size indicatorSize() {
        static const gfx::Size size =
            ui::ActivityIndicator::create()->intrinsicContentSize().value_or(gfx::Size{20, 20});
        return size;
    }
};

} // namespace

AnyView ProgressView() {
    return ProgressPrimitive();
}

} // namespace declarative
