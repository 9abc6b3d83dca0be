/*
 * Stores each thread's current animation, which scopes swap in on entry and restore on exit.
 */
#include "observation/Transaction.h"

namespace observation {
namespace {

std::optional<Animation>& currentAnimation() {
    thread_local std::optional<Animation> animation;
    return animation;
}

} // namespace

std::optional<Animation> Transaction::current() {
    return currentAnimation();
}

// Saves the outer animation so nested scopes unwind back to it.
Transaction::Scope::Scope(std::optional<Animation> animation)
    : previous_(std::exchange(currentAnimation(), animation)) {}

Transaction::Scope::~Scope() {
    currentAnimation() = previous_;
}

} // namespace observation
