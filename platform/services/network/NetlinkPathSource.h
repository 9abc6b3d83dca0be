#pragma once

#include <optional>
#include <thread>

#include "foundation/FileDescriptor.h"
#include "services/network/PathSource.h"
#include "services/network/RoutingState.h"

namespace net {

/// The kernel's view of the network, over rtnetlink: a socket subscribed to link, address and route
/// changes (IPv4 and IPv6) wakes a thread of the source's own, which reads the whole state again
/// (links and routes, by dump requests on a second socket) and reports its status (`detail::evaluate`).
/// The sockets are made in `start`, on the caller's thread, so they watch that thread's network
/// namespace. When they cannot be made or the kernel stops answering, the source reports unsatisfied
/// once, with a system-log line.
class NetlinkPathSource final : public PathSource {
public:
    NetlinkPathSource() = default;
    ~NetlinkPathSource() override;

    void start(Observer observer) override;
    void stop() override;

    /// Reads the links and default routes of the calling thread's network namespace; none when the
    /// kernel cannot be asked.
    static std::optional<detail::RoutingState> readRoutingState();

private:
    void watch(Observer observer);

    foundation::FileDescriptor events_;
    foundation::FileDescriptor dumps_;
    foundation::FileDescriptor wake_;
    std::thread thread_;
};

} // namespace net
