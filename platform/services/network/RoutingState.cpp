/*
 * Decides the path status from one routing snapshot; a route's interface counts only when its
 * index is in `links`, so a route with no listed interfaces never counts.
 */
#include "services/network/RoutingState.h"

#include <algorithm>

namespace net::detail {

PathStatus evaluate(const RoutingState& state) {
    const auto usable = [&](int index) {
        const auto found = state.links.find(index);
        return found != state.links.end() && found->second.up && found->second.running && !found->second.loopback;
    };
    const bool reachable = std::any_of(state.defaultRoutes.begin(), state.defaultRoutes.end(), [&](const auto& route) {
        return std::any_of(route.interfaces.begin(), route.interfaces.end(), usable);
    });
    return reachable ? PathStatus::satisfied : PathStatus::unsatisfied;
}

} // namespace net::detail
