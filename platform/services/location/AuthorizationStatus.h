#pragma once

namespace location {

/// Whether the application may use the device's position.
enum class AuthorizationStatus {
    /// The user has not been asked yet.
    notDetermined,
    /// The user said no (on this desktop: the device has no position, no `--location`).
    denied,
    /// The application may use the position while it is in use.
    authorizedWhenInUse,
};

} // namespace location
