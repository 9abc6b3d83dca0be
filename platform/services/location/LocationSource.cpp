/*
 * Keeps one replaceable process-wide source and, per source, its authorisation state and its
 * update sessions. A session is held strongly by its Updates token and only weakly in sessions_,
 * and releasing the token marks it released. answer() settles status_ and begins every waiting
 * session; sessions started afterwards begin at once. Deliveries are snapshotted as weak
 * references and posted to the main queue, where each session is checked again before its sink
 * runs.
 */
#include "services/location/LocationSource.h"

#include <algorithm>

#include "dispatch/Queue.h"
#include "services/location/DeviceLocationSource.h"
#include "services/location/LocationError.h"

namespace location {

struct LocationSource::Session {
    std::size_t id;
    double desiredAccuracy;
    Sink sink;
    bool began = false;
    bool released = false;
};

namespace {

std::shared_ptr<LocationSource>& installed() {
    static std::shared_ptr<LocationSource> source;
    return source;
}

} // namespace

std::shared_ptr<LocationSource> LocationSource::shared() {
    auto& source = installed();
    if (!source) {
        source = DeviceLocationSource::create();
    }
    return source;
}

std::shared_ptr<LocationSource> LocationSource::install(std::shared_ptr<LocationSource> source) {
    // Calling shared() first means the result is never null: with nothing installed, a device
    // source is created just to be returned. After installing null, the next shared() creates a
    // fresh device source.
    auto previous = shared();
    installed() = std::move(source);
    return previous;
}

LocationSource::Updates::~Updates() {
    session_->released = true;
}

void LocationSource::requestWhenInUseAuthorization() {
    if (status_ != AuthorizationStatus::notDetermined || asking_) {
        return;
    }
    asking_ = true;
    // weak_from_this lets a source destroyed before the queue runs be skipped; it also means the
    // answer only arrives for a source owned by a shared_ptr.
    dispatch::main().async([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->answer();
        }
    });
}

void LocationSource::answer() {
    asking_ = false;
    // status_ is settled before the loop so begin() sees the answer. The loop walks a snapshot, so
    // a session started from sessionBegan is begun by startUpdates and not visited here.
    status_ = userAllowsAccess() ? AuthorizationStatus::authorizedWhenInUse : AuthorizationStatus::denied;
    for (const auto& session : liveSessions()) {
        begin(session);
    }
}

std::unique_ptr<LocationSource::Updates> LocationSource::startUpdates(double desiredAccuracy, Sink sink) {
    std::erase_if(sessions_, [](const auto& weak) { return weak.expired(); });
    auto session = std::make_shared<Session>(Session{nextSession_++, desiredAccuracy, std::move(sink)});
    sessions_.push_back(session);
    if (status_ != AuthorizationStatus::notDetermined) {
        begin(session);
    }
    return std::unique_ptr<Updates>(new Updates(session));
}

void LocationSource::begin(const std::shared_ptr<Session>& session) {
    if (session->began) {
        return;
    }
    // A denied session gets its failure but stays unbegun, so deliver() and runningSessionCount()
    // never include it.
    if (status_ == AuthorizationStatus::denied) {
        post({session}, makeLocationError(LocationErrorCode::denied));
        return;
    }
    session->began = true;
    sessionBegan(session->id, session->desiredAccuracy);
}

void LocationSource::deliver(LocationEvent event) {
    std::vector<std::weak_ptr<Session>> running;
    for (const auto& session : liveSessions()) {
        if (session->began) {
            running.push_back(session);
        }
    }
    post(std::move(running), std::move(event));
}

void LocationSource::deliverTo(std::size_t id, LocationEvent event) {
    for (const auto& session : liveSessions()) {
        if (session->id == id) {
            post({session}, std::move(event));
        }
    }
}

std::size_t LocationSource::runningSessionCount() const {
    const auto live = liveSessions();
    return static_cast<std::size_t>(std::count_if(live.begin(), live.end(), [](const auto& s) { return s->began; }));
}

void LocationSource::post(std::vector<std::weak_ptr<Session>> sessions, LocationEvent event) {
    if (sessions.empty()) {
        return;
    }
    // Released is checked when the block runs, not when it is posted, so releasing a token also
    // drops deliveries already queued.
    dispatch::main().async([sessions = std::move(sessions), event = std::move(event)] {
        for (const auto& weak : sessions) {
            // Held for the call: a sink may release its own session.
            const auto session = weak.lock();
            if (session && !session->released) {
                const auto sink = session->sink;
                sink(event);
            }
        }
    });
}

std::vector<std::shared_ptr<LocationSource::Session>> LocationSource::liveSessions() const {
    std::vector<std::shared_ptr<Session>> live;
    for (const auto& weak : sessions_) {
        if (auto session = weak.lock(); session && !session->released) {
            live.push_back(std::move(session));
        }
    }
    return live;
}

} // namespace location
