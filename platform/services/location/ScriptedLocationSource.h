#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "services/location/LocationSource.h"

namespace location {

/// A source a test drives: it chooses the user's answer, then delivers batches and failures to the
/// running sessions, and reads what was asked of it. Deliveries arrive on the main queue, as the
/// device's do (run the main loop to see them).
class ScriptedLocationSource final : public LocationSource {
public:
    static std::shared_ptr<ScriptedLocationSource> create();

    /// The user's answer when asked (allowed unless set).
    void setAllowsAccess(bool allows) { allows_ = allows; }
    /// How many times the user was asked.
    int timesAsked() const { return timesAsked_; }
    /// The desired accuracy of the last session that began; none before one did.
    std::optional<double> lastDesiredAccuracy() const { return lastAccuracy_; }
    /// Sessions begun and not released.
    std::size_t runningSessions() const { return runningSessionCount(); }

    void deliver(std::vector<Location> batch) { LocationSource::deliver(std::move(batch)); }
    void fail(foundation::ErrorPtr error) { LocationSource::deliver(std::move(error)); }

protected:
    bool userAllowsAccess() override;
    void sessionBegan(std::size_t session, double desiredAccuracy) override;

private:
    ScriptedLocationSource() = default;

    bool allows_ = true;
    int timesAsked_ = 0;
    std::optional<double> lastAccuracy_;
};

} // namespace location
