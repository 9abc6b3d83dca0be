#pragma once

#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "foundation/Error.h"
#include "services/location/AuthorizationStatus.h"
#include "services/location/Location.h"

namespace location {

/// What a source delivers: a batch of fixes, oldest first, or a failure.
using LocationEvent = std::variant<std::vector<Location>, foundation::ErrorPtr>;

/// Where positions come from, and who answers when the application asks to use them: the device
/// (`DeviceLocationSource`) or a test (`ScriptedLocationSource`). The authorisation is the source's,
/// shared by every manager over it, and is asked for once.
///
/// Every update session begins only once access is granted: a session started while the user has not
/// been asked waits for the answer; one started (or waiting) when access is denied gets one `denied`
/// failure. Deliveries go through the main queue and reach the sessions still running when they run.
/// Main thread only.
class LocationSource : public std::enable_shared_from_this<LocationSource> {
public:
    using Sink = std::function<void(const LocationEvent&)>;
    class Updates;

    virtual ~LocationSource() = default;

    /// The process's source: the device's unless a test installed another.
    static std::shared_ptr<LocationSource> shared();
    /// Replaces the process's source (null restores the device's); returns the previous one.
    static std::shared_ptr<LocationSource> install(std::shared_ptr<LocationSource> source);

    AuthorizationStatus authorizationStatus() const { return status_; }
    /// Asks the user for access while the application is in use, when they have not been asked; the
    /// answer arrives later on the main queue. Asking again does nothing.
    void requestWhenInUseAuthorization();

    /// Starts a session delivering to `sink` (on the main queue) until the returned token is released.
    [[nodiscard]] std::unique_ptr<Updates> startUpdates(double desiredAccuracy, Sink sink);

protected:
    /// The user's answer when asked.
    virtual bool userAllowsAccess() = 0;
    /// A session has begun with access granted; the source may deliver to it (`deliverTo`).
    virtual void sessionBegan(std::size_t /*session*/, double /*desiredAccuracy*/) {}
    /// Delivers `event` to every running session.
    void deliver(LocationEvent event);
    /// Delivers `event` to the session `sessionBegan` named, if it still runs then.
    void deliverTo(std::size_t session, LocationEvent event);
    /// How many sessions are running (begun and not released).
    std::size_t runningSessionCount() const;

private:
    struct Session;

    void begin(const std::shared_ptr<Session>& session);
    void answer();
    void post(std::vector<std::weak_ptr<Session>> sessions, LocationEvent event);
    std::vector<std::shared_ptr<Session>> liveSessions() const;

    AuthorizationStatus status_ = AuthorizationStatus::notDetermined;
    bool asking_ = false;
    std::size_t nextSession_ = 1;
    std::vector<std::weak_ptr<Session>> sessions_;
};

/// A running session; releasing it ends the deliveries, even those already on the main queue.
class LocationSource::Updates {
public:
    ~Updates();
    Updates(const Updates&) = delete;
    Updates& operator=(const Updates&) = delete;

private:
    friend class LocationSource;
    explicit Updates(std::shared_ptr<Session> session) : session_(std::move(session)) {}

    std::shared_ptr<Session> session_;
};

} // namespace location
