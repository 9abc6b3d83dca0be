/*
 * Watches routing over two rtnetlink sockets: one joined to the change groups only signals that
 * something moved, and the other carries dump requests whose answers are picked out by sequence
 * number. `readState` dumps links, then IPv4 routes, then IPv6 routes into one `RoutingState`. The
 * watching thread reports a status, sleeps in `poll` on the change socket and an eventfd, drains
 * the notices and reads everything again. `stop` writes the eventfd and joins the thread.
 */
#include "services/network/NetlinkPathSource.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>

#include "foundation/Console.h"

namespace net {

namespace {

constexpr std::size_t bufferSize = 64 * 1024;

// With `groups` 0, the socket hears only answers to its own requests. On a socket or bind failure
// the descriptor comes back closed, which callers test with `isOpen`.
foundation::FileDescriptor openRouteSocket(unsigned groups) {
    foundation::FileDescriptor fd(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
    if (!fd.isOpen()) {
        return fd;
    }
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = groups;
    // A dump never waits for ever on a kernel that stopped answering.
    const timeval timeout{2, 0};
    ::setsockopt(fd.get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        fd.reset();
    }
    return fd;
}

template <typename Body>
bool requestDump(int fd, std::uint16_t type, const Body& body, std::uint32_t sequence) {
    struct {
        nlmsghdr header;
        Body body;
    } request{};
    // Header and body sit back to back, so this length covers both. The zeroed address (pid 0)
    // sends the request to the kernel, and the send counts only when every byte went.
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(Body));
    request.header.nlmsg_type = type;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = sequence;
    request.body = body;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    return ::sendto(fd, &request, request.header.nlmsg_len, 0, reinterpret_cast<const sockaddr*>(&kernel),
                    sizeof kernel) == static_cast<ssize_t>(request.header.nlmsg_len);
}

void readLink(const nlmsghdr& header, detail::RoutingState& state) {
    const auto* info = static_cast<const ifinfomsg*>(NLMSG_DATA(&header));
    // Keyed by interface index; a later message for the same index overwrites the earlier one.
    state.links[info->ifi_index] = {(info->ifi_flags & IFF_UP) != 0, (info->ifi_flags & IFF_RUNNING) != 0,
                                    (info->ifi_flags & IFF_LOOPBACK) != 0};
}

void readNexthops(const rtattr* attribute, std::vector<int>& interfaces) {
    auto length = static_cast<int>(RTA_PAYLOAD(attribute));
    const auto* hop = static_cast<const rtnexthop*>(RTA_DATA(attribute));
    // The walk stops at a remainder too short for a header, or at an entry whose length is below
    // the header size or past the remainder. It steps by the aligned length, so two 16-byte
    // entries in 32 bytes give two interfaces.
    while (length >= static_cast<int>(sizeof(rtnexthop)) && hop->rtnh_len >= sizeof(rtnexthop) &&
           hop->rtnh_len <= length) {
        interfaces.push_back(hop->rtnh_ifindex);
        length -= NLMSG_ALIGN(hop->rtnh_len);
        hop = reinterpret_cast<const rtnexthop*>(reinterpret_cast<const char*>(hop) + NLMSG_ALIGN(hop->rtnh_len));
    }
}

void readRoute(const nlmsghdr& header, detail::RoutingState& state) {
    const auto* route = static_cast<const rtmsg*>(NLMSG_DATA(&header));
    // Only default routes (prefix length 0) of unicast type count.
    if (route->rtm_dst_len != 0 || route->rtm_type != RTN_UNICAST) {
        return;
    }
    std::uint32_t table = route->rtm_table;
    detail::RoutingState::DefaultRoute found;
    auto length = static_cast<int>(RTM_PAYLOAD(&header));
    for (const auto* attribute = RTM_RTA(route); RTA_OK(attribute, length); attribute = RTA_NEXT(attribute, length)) {
        // RTA_TABLE holds the full table id, which replaces the 8-bit `rtm_table`.
        if (attribute->rta_type == RTA_TABLE && RTA_PAYLOAD(attribute) >= sizeof(std::uint32_t)) {
            std::memcpy(&table, RTA_DATA(attribute), sizeof table);
        } else if (attribute->rta_type == RTA_OIF && RTA_PAYLOAD(attribute) >= sizeof(int)) {
            int index = 0;
            std::memcpy(&index, RTA_DATA(attribute), sizeof index);
            found.interfaces.push_back(index);
        } else if (attribute->rta_type == RTA_MULTIPATH) {
            readNexthops(attribute, found.interfaces);
        }
    }
    // A route with neither RTA_OIF nor multipath is still kept, with no interfaces, so `evaluate`
    // never counts it.
    if (table != RT_TABLE_LOCAL) {
        state.defaultRoutes.push_back(std::move(found));
    }
}

/// Sends one dump request and reads its answer into `state`; false when the kernel did not answer it whole.
template <typename Body>
bool dump(int fd, std::uint16_t type, const Body& body, detail::RoutingState& state) {
    // A fresh sequence number per request lets answers left over from an earlier request on the
    // socket be skipped.
    static std::atomic<std::uint32_t> sequence = 0;
    const auto mine = ++sequence;
    if (!requestDump(fd, type, body, mine)) {
        return false;
    }
    std::array<char, bufferSize> buffer;
    for (;;) {
        const auto received = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (received < 0 && errno == EINTR) {
            continue;
        }
        // Zero bytes, or any other error including the two-second receive timeout, ends the dump
        // as unanswered.
        if (received <= 0) {
            return false;
        }
        auto length = static_cast<unsigned>(received);
        // One datagram can hold several messages; when it is used up without DONE, the outer loop
        // reads the next one.
        for (auto* header = reinterpret_cast<nlmsghdr*>(buffer.data()); NLMSG_OK(header, length);
             header = NLMSG_NEXT(header, length)) {
            if (header->nlmsg_seq != mine) {
                continue;
            }
            if (header->nlmsg_type == NLMSG_DONE) {
                return true;
            }
            if (header->nlmsg_type == NLMSG_ERROR) {
                return false;
            }
            if (header->nlmsg_type == RTM_NEWLINK) {
                readLink(*header, state);
            } else if (header->nlmsg_type == RTM_NEWROUTE) {
                readRoute(*header, state);
            }
        }
    }
}

std::optional<detail::RoutingState> readState(int fd) {
    detail::RoutingState state;
    ifinfomsg links{};
    links.ifi_family = AF_UNSPEC;
    rtmsg ipv4{};
    ipv4.rtm_family = AF_INET;
    rtmsg ipv6{};
    ipv6.rtm_family = AF_INET6;
    if (!dump(fd, RTM_GETLINK, links, state) || !dump(fd, RTM_GETROUTE, ipv4, state) ||
        !dump(fd, RTM_GETROUTE, ipv6, state)) {
        return std::nullopt;
    }
    return state;
}

/// Reads every pending change notice; their content does not matter, the state is read whole again.
void drain(int fd) {
    std::array<char, bufferSize> buffer;
    for (;;) {
        // With MSG_DONTWAIT, an empty queue ends the loop with EAGAIN. ENOBUFS (notices lost to
        // overflow) keeps draining, since nothing in the notices is read anyway.
        if (::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT) < 0 && errno != ENOBUFS && errno != EINTR) {
            return;
        }
    }
}

} // namespace

NetlinkPathSource::~NetlinkPathSource() {
    stop();
}

std::optional<detail::RoutingState> NetlinkPathSource::readRoutingState() {
    const auto fd = openRouteSocket(0);
    if (!fd.isOpen()) {
        return std::nullopt;
    }
    return readState(fd.get());
}

void NetlinkPathSource::start(Observer observer) {
    events_ = openRouteSocket(RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE |
                              RTMGRP_IPV6_ROUTE);
    dumps_ = openRouteSocket(0);
    wake_ = foundation::FileDescriptor(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    // errno is that of the last call that failed. No thread starts, so `stop` finds nothing to
    // join.
    if (!events_.isOpen() || !dumps_.isOpen() || !wake_.isOpen()) {
        foundation::systemLog(std::string("The network's state cannot be watched: ") + std::strerror(errno) + ".");
        observer(PathStatus::unsatisfied);
        return;
    }
    // The thread uses `this`, so the destructor's `stop` joins it before the members are
    // destroyed.
    thread_ = std::thread([this, observer = std::move(observer)] { watch(observer); });
}

void NetlinkPathSource::watch(Observer observer) {
    for (;;) {
        const auto state = readState(dumps_.get());
        if (!state) {
            foundation::systemLog("The kernel did not say the network's state.");
        }
        // The first pass reports before any wait, giving the status soon after `start`. The same
        // status may be reported again after each change notice.
        observer(state ? detail::evaluate(*state) : PathStatus::unsatisfied);
        std::array<pollfd, 2> watched{pollfd{events_.get(), POLLIN, 0}, pollfd{wake_.get(), POLLIN, 0}};
        while (::poll(watched.data(), watched.size(), -1) < 0 && errno == EINTR) {
        }
        // When the wake descriptor is readable, the thread leaves without draining, whether or not
        // a change notice also arrived.
        if (watched[1].revents != 0) {
            return;
        }
        // Notices are drained only after the wake-up, so any that arrive during the next dump wake
        // `poll` again and cause another read.
        drain(events_.get());
    }
}

void NetlinkPathSource::stop() {
    // If the source was never started, failed in `start`, or is already stopped, there is nothing
    // to join.
    if (!thread_.joinable()) {
        return;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wake_.get(), &one, sizeof one);
    thread_.join();
}

} // namespace net
