/*
 * A test source whose access answer is a settable flag; it counts each prompt and remembers the
 * accuracy of the last session begun.
 */
#include "services/location/ScriptedLocationSource.h"

namespace location {

std::shared_ptr<ScriptedLocationSource> ScriptedLocationSource::create() {
    return std::shared_ptr<ScriptedLocationSource>(new ScriptedLocationSource());
}

bool ScriptedLocationSource::userAllowsAccess() {
    ++timesAsked_;
    return allows_;
}

void ScriptedLocationSource::sessionBegan(std::size_t /*session*/, double desiredAccuracy) {
    lastAccuracy_ = desiredAccuracy;
}

} // namespace location
