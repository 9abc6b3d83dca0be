#include "host/WindowHost.h"

#include <cstdio>

#include "dispatch/RunLoop.h"
#include "host/WindowSession.h"

namespace device {

WindowHost::WindowHost(DeviceOptions options) : options_(std::move(options)) {}

WindowHost::~WindowHost() = default;

int WindowHost::run(std::shared_ptr<HostedApp> app) {
    auto session = detail::WindowSession::open(options_, std::move(app));
    if (!session) {
        std::fprintf(stderr, "%s\n", session.error()->localizedDescription().c_str());
        return 1;
    }
    (*session)->start();
    if (startedHandler_) {
        startedHandler_();
    }
    dispatch::RunLoop::main().run();
    return 0;
}

} // namespace device
