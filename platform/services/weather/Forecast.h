#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Console.h"

namespace weather {

struct MinuteWeather;

/// An ordered run of forecast elements (minutes, hours or days), earliest first: a plain value that can be
/// iterated and indexed. The minute forecast also carries a one-sentence summary. Each run may name the
/// place's time zone, in which its days begin and its hours are told.
///
///     for (const HourWeather& hour : *hourly) { show(hour.date, hour.temperature); }
template <typename Element>
class Forecast {
public:
    using value_type = Element;
    /// Iterates the elements in time order.
    using const_iterator = typename std::vector<Element>::const_iterator;

    /// An empty forecast.
    Forecast() = default;
    /// A forecast of `elements`, which must already be in time order.
    explicit Forecast(std::vector<Element> elements) : elements_(std::move(elements)) {}
    /// A minute forecast with its summary sentence.
    Forecast(std::vector<Element> elements, std::string summary) requires std::same_as<Element, MinuteWeather>
        : elements_(std::move(elements)), summary_(std::move(summary)) {}

    /// The elements in time order.
    const std::vector<Element>& forecast() const { return elements_; }
    std::size_t size() const { return elements_.size(); }
    bool empty() const { return elements_.empty(); }
    /// The element at `index`; out of range is a programming error.
    const Element& operator[](std::size_t index) const {
        if (index >= elements_.size()) {
            foundation::fatalError("Forecast index out of range");
        }
        return elements_[index];
    }
    /// The first element, for range-for.
    const_iterator begin() const { return elements_.begin(); }
    const_iterator end() const { return elements_.end(); }

    /// What the next hour brings, in one sentence ("Rain starting in 15 min.").
    const std::string& summary() const requires std::same_as<Element, MinuteWeather> { return summary_; }

    /// The place's time zone as the service names it ("Europe/Paris"); none when the service did not say.
    /// Not checked here: a name no zone has is for the reader to handle.
    const std::optional<std::string>& timeZoneIdentifier() const { return timeZoneIdentifier_; }
    void setTimeZoneIdentifier(std::optional<std::string> identifier) { timeZoneIdentifier_ = std::move(identifier); }

    friend bool operator==(const Forecast&, const Forecast&) = default;

private:
    std::vector<Element> elements_;
    std::string summary_;
    std::optional<std::string> timeZoneIdentifier_;
};

} // namespace weather
