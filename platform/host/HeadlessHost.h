#pragma once

#include "device/DeviceOptions.h"
#include "host/Host.h"

namespace device {

/// Runs the app with no window at all, on virtual time (see `HeadlessDevice`): start-up settles, the
/// `--script` plays, the `--snapshot` is written, then the app terminates and the run ends.
///
/// Exit status: 0 when everything ran; 1 when the script cannot be read or parsed (nothing is launched
/// then) or a snapshot cannot be written (the run stops there). The reason goes to stderr, naming the
/// script's line where there is one.
class HeadlessHost final : public Host {
public:
    explicit HeadlessHost(DeviceOptions options) : options_(std::move(options)) {}

    int run(std::shared_ptr<HostedApp> app) override;

private:
    DeviceOptions options_;
};

} // namespace device
