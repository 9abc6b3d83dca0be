#pragma once

#include <functional>
#include <optional>
#include <string>

#include "declarative/AnyView.h"
#include "foundation/Error.h"
#include "graphics/Image.h"

namespace declarative {

/// A picture that was loaded, as a view: at its own point size, or with `resizable()` at the size it is
/// offered (add `aspectRatio` to keep its proportions).
class LoadedImage : public AnyView {
public:
    explicit LoadedImage(gfx::Image picture, bool resizable = false);
    LoadedImage resizable() const { return LoadedImage(picture_, true); }
    const gfx::Image& picture() const { return picture_; }

private:
    gfx::Image picture_;
};

/// Where an `AsyncImage` is: still loading (empty), loaded, or failed.
class AsyncImagePhase {
public:
    enum class Kind { empty, success, failure };

    static AsyncImagePhase empty() { return {}; }
    static AsyncImagePhase success(gfx::Image picture);
    static AsyncImagePhase failure(foundation::ErrorPtr error);

    Kind kind() const { return kind_; }
    /// The picture as a view, in the success phase.
    std::optional<LoadedImage> image() const;
    /// What went wrong, in the failure phase (null otherwise).
    const foundation::ErrorPtr& error() const { return error_; }

    bool operator==(const AsyncImagePhase& other) const;

private:
    Kind kind_ = Kind::empty;
    gfx::Image picture_;
    foundation::ErrorPtr error_;
};

/// Shows `content(phase)` for the picture at `url`, loaded when the view comes on screen through
/// `net::ImageLoader::shared()` (http(s) only: any other address fails without I/O) and cancelled when it
/// leaves. The first content is the empty phase; a new `url` starts afresh. `asset:<name>` addresses name
/// a picture of the application's catalogue (the weather service's marks) and never touch the network.
AnyView AsyncImage(std::string url, std::function<AnyView(AsyncImagePhase)> content, double scale = 1.0);

} // namespace declarative
