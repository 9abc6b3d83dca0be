// URLs from outside: web addresses to fetch, and the weather endpoint the command line gives.
#include <netdb.h>

#include <string>

#include "FuzzSupport.h"
#include "services/http/URLComponents.h"
#include "services/weather/WeatherTransport.h"

namespace {

// The resolver's own view, independent of the check under test: a host it takes as a number.
bool resolverTakesAsNumeric(std::string host) {
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* found = nullptr;
    const bool numeric = getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0;
    if (found != nullptr) {
        freeaddrinfo(found);
    }
    return numeric;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string url(fuzzing::text(data, size));
    (void)net::checkedWebURL(url);
    const auto parts = net::URLComponents::parse(url);
    if (parts && parts->hasLoopbackHost() && parts->host != "localhost") {
        fuzzing::require(resolverTakesAsNumeric(*parts->host), "a loopback host is a numeric address");
    }
    if (const auto endpoint = weather::detail::checkedEndpoint(url, "/v1/forecast")) {
        // What the client appends must reach the server.
        const auto request = net::URLComponents::parse(*endpoint + "?latitude=1");
        fuzzing::require(request && request->query == "latitude=1" && !request->fragment,
                         "the path and query appended to an endpoint are sent");
    }
    return 0;
}
