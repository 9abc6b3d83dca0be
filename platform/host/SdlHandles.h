#pragma once

#include <memory>
#include <string>

#include <SDL.h>

#include "foundation/Result.h"

namespace device::detail {

struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

using SdlWindowHandle = std::unique_ptr<SDL_Window, SdlDeleter>;
using SdlRendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using SdlTextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter>;

/// SDL's video (and event) subsystem, on for the object's life.
class SdlVideo {
public:
    /// Starts the video subsystem; the error carries SDL's reason.
    static foundation::Result<std::unique_ptr<SdlVideo>> start();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

private:
    SdlVideo() = default;
};

/// An error whose text is `what` and SDL's last error.
foundation::ErrorPtr sdlError(const std::string& what);

} // namespace device::detail
