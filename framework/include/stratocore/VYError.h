#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "foundation/Error.h"

namespace stratocore {

/// Errors with user-facing messages; each case's raw value is its message. Part of the public interface
/// for other programs of the app group; nothing in this library produces them.
///
///     if (auto error = vyErrorFromRawValue(text)) show(rawValue(*error));
enum class VYError {
    invalidLocation,
    noNetwork,
    unableToComplete,
    invalidResponse,
    invalidData,
    mustReopenAppForWidget,
};

constexpr auto rawValues(VYError) {
    return std::array<std::pair<VYError, std::string_view>, 6>{{
        {VYError::invalidLocation, "This location created an invalid request. Please try again."},
        {VYError::noNetwork, "There is no network connectivity. Please try again later."},
        {VYError::unableToComplete, "Unable to complete your request. Please check your internet connection"},
        {VYError::invalidResponse, "Invalid response from the server. Please try again."},
        {VYError::invalidData, "The data received from the server was invalid. Please try again."},
        {VYError::mustReopenAppForWidget, "Error determining location. Tap to reopen app."},
    }};
}

/// The case's message.
[[nodiscard]] std::string_view rawValue(VYError error);

/// The case whose message is exactly `rawValue` (whole text, case-sensitive), or none.
[[nodiscard]] std::optional<VYError> vyErrorFromRawValue(std::string_view rawValue);

/// The case as an error object for completions: its description is the message, its domain
/// "stratocore.VYError" and its code the case's position from 0.
[[nodiscard]] foundation::ErrorPtr makeError(VYError error);

} // namespace stratocore
