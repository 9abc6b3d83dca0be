/*
 * Chooses the source for new monitors: a process-wide factory behind a mutex, or else a
 * `NetlinkPathSource`.
 */
#include "services/network/PathSource.h"

#include <mutex>

#include "services/network/NetlinkPathSource.h"

namespace net {

namespace {

std::mutex factoryMutex;
PathSource::Factory& installedFactory() {
    static PathSource::Factory factory;
    return factory;
}

} // namespace

std::unique_ptr<PathSource> PathSource::makeDefault() {
    Factory factory;
    {
        std::lock_guard lock(factoryMutex);
        // The factory is copied under the lock and called outside it, so a factory that calls
        // `installFactory` does not wait on the mutex.
        factory = installedFactory();
    }
    if (factory) {
        return factory();
    }
    return std::make_unique<NetlinkPathSource>();
}

PathSource::Factory PathSource::installFactory(Factory factory) {
    std::lock_guard lock(factoryMutex);
    auto previous = std::move(installedFactory());
    installedFactory() = std::move(factory);
    return previous;
}

} // namespace net
