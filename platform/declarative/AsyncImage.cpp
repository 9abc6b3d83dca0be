/*
 * Implements `AsyncImage` as a composite body that keeps its phase in `State`, with a shared slot
 * for the current load. When the view appears, `start` either looks up an `asset:` name in the
 * catalogue at once or asks the shared image loader, and writes the outcome through the phase
 * binding. Disappearing cancels the load held in the slot. The url also becomes the view's
 * explicit id, so a new url is a new identity whose state starts afresh.
 */
#include "declarative/AsyncImage.h"

#include <memory>

#include "declarative/Primitive.h"
#include "declarative/State.h"
#include "declarative/Views.h"
#include "graphics/ImageAssetCatalogue.h"
#include "services/http/ImageLoader.h"
#include "ui/ImageView.h"

namespace declarative {
namespace {

// Matched only at the start of the address; the rest is the catalogue name.
constexpr std::string_view assetScheme = "asset:";

class LoadedImagePrimitive final : public Primitive {
public:
    LoadedImagePrimitive(gfx::Image picture, bool resizable) : picture_(std::move(picture)), resizable_(resizable) {}

    std::shared_ptr<ui::View> makeView(const Context& /*context*/) const override {
        return ui::ImageView::create();
    }
    void updateView(ui::View& view, const Context& /*context*/) const override {
        static_cast<ui::ImageView&>(view).setImage(picture_);
    }
    gfx::Size sizeThatFits(ProposedSize proposal, const LayoutContext& /*context*/) const override {
        // When resizable, an unspecified proposed dimension takes the picture's own: a proposal of
        // width 100 and no height for a 40×30 picture gives 100×30.
        return resizable_ ? proposal.replacingUnspecified(picture_.size()) : picture_.size();
    }

private:
    gfx::Image picture_;
    bool resizable_;
};

// Holds the load of one identity, so that leaving the screen can cancel it.
struct LoadSlot {
    // Held through a `shared_ptr` in `State`, so the appear and disappear closures, made at
    // different evaluations, reach the same load.
    net::ImageLoad load;
};

foundation::ErrorPtr missingAsset() {
    return foundation::SimpleError::make("declarative.image", 1, "The picture is not in the application.");
}

// The stateful part, one identity per address.
struct AsyncImageBody {
    std::string url;
    double scale = 1.0;
    std::function<AnyView(AsyncImagePhase)> content;
    State<AsyncImagePhase> phase{};
    State<std::shared_ptr<LoadSlot>> slot{std::make_shared<LoadSlot>()};

    AnyView body() const {
        // Copied by value because the closures outlive this body: the installed copy of the view
        // lives only while the body is evaluated.
        auto binding = phase.binding();
        auto loadSlot = *slot;
        return Group({content(*phase)})
            .onAppear([binding, loadSlot, url = url, scale = scale] { start(binding, *loadSlot, url, scale); })
            .onDisappear([loadSlot] { loadSlot->load.cancel(); });
    }

    static void start(const Binding<AsyncImagePhase>& phase, LoadSlot& slot, const std::string& url, double scale) {
        // `rfind` from position 0 tests only for the prefix: "asset:sun" looks up "sun".
        if (url.rfind(assetScheme, 0) == 0) {
            const auto picture = gfx::ImageAssetCatalogue::shared().image(url.substr(assetScheme.size()));
            // Sets the phase synchronously, with the catalogue picture given the requested scale;
            // no network load is made.
            phase.set(picture ? AsyncImagePhase::success(picture->withScale(scale))
                              : AsyncImagePhase::failure(missingAsset()));
            return;
        }
        // Assigning replaces whatever load handle the slot held; the completion writes through its
        // own copy of the binding.
        slot.load = net::ImageLoader::shared()->load(url, scale, [phase](foundation::Result<gfx::Image> result) {
            phase.set(result ? AsyncImagePhase::success(*result) : AsyncImagePhase::failure(result.error()));
        });
    }
};

} // namespace

// The primitive gets a copy of the picture; this object keeps its own for `resizable()` and
// `picture()`.
LoadedImage::LoadedImage(gfx::Image picture, bool resizable)
    : AnyView(LoadedImagePrimitive(picture, resizable)), picture_(std::move(picture)) {}

AsyncImagePhase AsyncImagePhase::success(gfx::Image picture) {
    AsyncImagePhase phase;
    phase.kind_ = Kind::success;
    phase.picture_ = std::move(picture);
    return phase;
}

AsyncImagePhase AsyncImagePhase::failure(foundation::ErrorPtr error) {
    AsyncImagePhase phase;
    phase.kind_ = Kind::failure;
    phase.error_ = std::move(error);
    return phase;
}

std::optional<LoadedImage> AsyncImagePhase::image() const {
    if (kind_ != Kind::success) {
        return std::nullopt;
    }
    return LoadedImage(picture_);
}

bool AsyncImagePhase::operator==(const AsyncImagePhase& other) const {
    // Pictures compare by `identity()`, not by pixels; two empty phases compare equal, since their
    // default pictures and null errors match.
    return kind_ == other.kind_ && picture_.identity() == other.picture_.identity() && error_ == other.error_;
}

AnyView AsyncImage(std::string url, std::function<AnyView(AsyncImagePhase)> content, double scale) {
    // Copied before `url` is moved into the body.
    const std::string identity = url;
    return AnyView(AsyncImageBody{std::move(url), scale, std::move(content)}).id(identity);
}

} // namespace declarative
