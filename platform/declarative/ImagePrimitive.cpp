/*
 * Backs `Image` with a primitive that makes either a symbol view or an asset view. Each `Image`
 * keeps its symbol flag, name and resizable flag, so `resizable()` can build a new primitive from
 * them. The primitive picks the view kind in `makeView` and feeds it the name, the font weight and
 * the foreground colour in `updateView`. In `sizeThatFits` it uses the catalogue's natural size,
 * or the proposal when resizable.
 */
#include <algorithm>
#include <cmath>

#include "declarative/Image.h"
#include "declarative/Primitive.h"
#include "graphics/Canvas.h"
#include "graphics/ImageAssetCatalogue.h"
#include "graphics/SymbolCatalogue.h"
#include "ui/ImageView.h"
#include "ui/View.h"

namespace declarative {

namespace {

/// Draws a symbol at whatever size it is given, in one tint.
class SymbolView final : public ui::View {
public:
    static std::shared_ptr<SymbolView> create() { return std::shared_ptr<SymbolView>(new SymbolView()); }
    // Returns early when nothing changed, so repeated updates with equal values cause no redraw.
    void set(std::string name, gfx::FontWeight weight, gfx::Color tint) {
        if (name == name_ && weight == weight_ && tint == tint_) {
            return;
        }
        name_ = std::move(name);
        weight_ = weight;
        tint_ = tint;
        setNeedsDisplay();
    }

protected:
    SymbolView() { setUserInteractionEnabled(false); }
    void draw(gfx::Canvas& canvas, const gfx::Rect& /*rect*/) override {
        const gfx::Rect area = bounds();
        // The symbol is square-fitted, so the shorter side of the bounds sets its size.
        const double side = std::min(area.width(), area.height());
        // Zero or negative bounds draw nothing.
        if (side <= 0) {
            return;
        }
        // The shorter side is divided by the catalogue's `sideFactor` to give the size argument of
        // the lookup. The backing scale is passed along with it.
        const auto image = gfx::SymbolCatalogue::shared().image(
            name_, side / gfx::SymbolCatalogue::sideFactor, weight_, tint_, canvas.backingScale());
        if (image) {
            // Scale-aspect-fit keeps the symbol's proportions inside the bounds and centres it.
            canvas.drawImage(*image, {0, 0, area.width(), area.height()}, gfx::ContentMode::scaleAspectFit);
        }
    }

private:
    std::string name_;
    gfx::FontWeight weight_ = gfx::FontWeight::regular;
    gfx::Color tint_;
};

/// An asset picture, decoded once per name.
class AssetView final : public ui::View {
public:
    static std::shared_ptr<AssetView> create() { return std::shared_ptr<AssetView>(new AssetView()); }
    void setName(const std::string& name) {
        // `loaded_` makes the first call load even when the name equals the default empty `name_`.
        if (name == name_ && loaded_) {
            return;
        }
        name_ = name;
        loaded_ = true;
        // A name the catalogue does not know installs an empty image.
        setContents(gfx::ImageAssetCatalogue::shared().image(name).value_or(gfx::Image()));
    }

protected:
    AssetView() { setUserInteractionEnabled(false); }

private:
    std::string name_;
    bool loaded_ = false;
};

class ImagePrimitive final : public Primitive {
public:
    ImagePrimitive(bool symbol, std::string name, bool resizable)
        : symbol_(symbol), name_(std::move(name)), resizable_(resizable) {}

    std::shared_ptr<ui::View> makeView(const Context& /*context*/) const override {
        if (symbol_) {
            return SymbolView::create();
        }
        auto view = AssetView::create();
        // Scale-to-fill stretches the asset to the view's bounds. Proportions are kept only when
        // an `aspectRatio` modifier sizes the view.
        view->setContentMode(gfx::ContentMode::scaleToFill);
        return view;
    }
    void updateView(ui::View& view, const Context& context) const override {
        if (symbol_) {
            const auto& environment = context.environment();
            // The symbol's weight comes from the environment's font and its tint from the resolved
            // foreground colour.
            static_cast<SymbolView&>(view).set(name_, environment.font.resolved().weight(),
                                               environment.resolvedForegroundColor());
        } else {
            static_cast<AssetView&>(view).setName(name_);
        }
    }
    // Without `resizable()` the proposal is ignored. A resizable image takes the proposal and
    // keeps its natural length in any unspecified dimension. For example, natural 24×24 with a
    // proposal of width 100 and no height gives 100×24.
    gfx::Size sizeThatFits(ProposedSize proposal, const LayoutContext& context) const override {
        const gfx::Size ideal = idealSize(context.environment());
        if (!resizable_) {
            return ideal;
        }
        return proposal.replacingUnspecified(ideal);
    }

private:
    gfx::Size idealSize(const EnvironmentValues& environment) const {
        if (symbol_) {
            // The symbol's size follows the font's point size, and an unknown name yields a zero
            // size.
            return gfx::SymbolCatalogue::shared()
                .size(name_, environment.font.resolved().pointSize())
                .value_or(gfx::Size{});
        }
        const auto asset = gfx::ImageAssetCatalogue::asset(name_);
        // A missing asset or non-positive scale gives a zero size, which also avoids dividing by
        // zero.
        if (!asset || asset->scale <= 0) {
            return {};
        }
        // Pixels divided by the scale give points: 200×100 pixels at scale 2 become 100×50.
        return {asset->pixelWidth / asset->scale, asset->pixelHeight / asset->scale};
    }

    bool symbol_;
    std::string name_;
    bool resizable_;
};

} // namespace

// The base `AnyView` is initialised before the members, so `name` is copied into the primitive
// before `name_` moves from it.
Image::Image(bool symbol, std::string name, bool resizable)
    : AnyView(ImagePrimitive(symbol, name, resizable)), symbol_(symbol), name_(std::move(name)),
      resizable_(resizable) {}

Image Image::system(std::string name) {
    return Image(true, std::move(name), false);
}

Image Image::asset(std::string name) {
    return Image(false, std::move(name), false);
}

// Rebuilds from the stored fields with the resizable flag set, so a new primitive replaces the old
// one.
Image Image::resizable() const {
    return Image(symbol_, name_, true);
}

} // namespace declarative
