/*
 * Starts SDL's video subsystem for the lifetime of one owner object and turns SDL's last error
 * into a window error.
 */
#include "host/SdlHandles.h"

namespace device::detail {

foundation::Result<std::unique_ptr<SdlVideo>> SdlVideo::start() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return sdlError("Cannot open a window");
    }
    return std::unique_ptr<SdlVideo>(new SdlVideo());
}

SdlVideo::~SdlVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // After the video subsystem is released, SDL_Quit shuts down whatever SDL state is left.
    SDL_Quit();
}

foundation::ErrorPtr sdlError(const std::string& what) {
    return foundation::SimpleError::make("device.window", 1, what + ": " + SDL_GetError() + ".");
}

} // namespace device::detail
