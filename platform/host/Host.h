#pragma once

#include <memory>

#include "host/HostedApp.h"

namespace device {

/// Something that runs a hosted app on the simulated device until the run ends: the window host or the
/// headless host. Made for one run.
class Host {
public:
    virtual ~Host() = default;

    /// Launches `app`, drives it and returns the process exit status (0 for a run that ended normally;
    /// a failed run has printed why on stderr). Main thread only; call once.
    virtual int run(std::shared_ptr<HostedApp> app) = 0;
};

} // namespace device
