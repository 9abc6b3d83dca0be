#pragma once

#include <string>

namespace vayuna {

/// Where a chosen city name goes: the city-search screen's city selection.
class RecentPicksDelegate {
public:
    virtual ~RecentPicksDelegate() = default;
    virtual void selectCity(const std::string& text) = 0;

protected:
    RecentPicksDelegate() = default;
};

} // namespace vayuna
