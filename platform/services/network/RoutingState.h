#pragma once

#include <map>
#include <vector>

#include "services/network/Path.h"

namespace net::detail {

/// What the kernel says of the links and default routes, as far as the path's status depends on it.
struct RoutingState {
    struct Link {
        bool up = false;       // IFF_UP: the administrator turned it on
        bool running = false;  // IFF_RUNNING: it has carrier (operationally up or unknown)
        bool loopback = false;
    };
    /// A unicast default route (IPv4 or IPv6, any table but the local one) and the links it leaves by.
    struct DefaultRoute {
        std::vector<int> interfaces;
    };

    std::map<int, Link> links;
    std::vector<DefaultRoute> defaultRoutes;
};

/// Satisfied when some default route leaves by a link that is up, running and not the loopback one:
/// an address alone reaches only its own subnet, so it does not count.
PathStatus evaluate(const RoutingState& state);

} // namespace net::detail
