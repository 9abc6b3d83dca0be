/*
 * Keeps a thread-local stack of install scopes, each covering the bytes of one view copy bound to
 * its node. A `State` or `ObservedObject` member being copied finds its scope by address and asks
 * it for storage or a subscription. The member's byte offset inside the copy is the key handed to
 * the node.
 */
#include "declarative/InstallScope.h"

#include <cstdint>

#include "declarative/ViewGraph.h"
#include "declarative/ViewNode.h"
#include "observation/Transaction.h"

namespace declarative::detail {

namespace {

// The innermost scope. Each scope links to the one it was opened inside, through `previous_`.
thread_local InstallScope* currentScope = nullptr;

std::uintptr_t address(const void* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}

} // namespace

void NodeLink::invalidate(std::optional<observation::Animation> animation) const {
    // The pointer is null after `detach`, so late changes are dropped.
    if (node_ != nullptr) {
        node_->graph().invalidate(*node_, animation);
    }
}

void StateStorageBase::didChange() const {
    // When no node owns the storage, the weak pointer fails to lock and nothing is invalidated.
    if (const auto link = owner.lock()) {
        link->invalidate(observation::Transaction::current());
    }
}

InstallScope::InstallScope(ViewNode& node, const void* base, std::size_t size)
    : node_(node), base_(static_cast<const std::byte*>(base)), size_(size), previous_(currentScope) {
    // Pushes this scope, and the destructor pops it. Scopes must therefore end in reverse order of
    // opening.
    currentScope = this;
}

InstallScope::~InstallScope() {
    currentScope = previous_;
}

InstallScope* InstallScope::enclosing(const void* member) {
    // Searches innermost first, so a member inside a nested copy binds to that nested copy's node.
    for (InstallScope* scope = currentScope; scope != nullptr; scope = scope->previous_) {
        const auto begin = address(scope->base_);
        // Half-open range: with a base at 0x1000 and size 0x40, addresses 0x1000 to 0x103F match.
        if (address(member) >= begin && address(member) < begin + scope->size_) {
            return scope;
        }
    }
    return nullptr;
}

std::size_t InstallScope::offsetOf(const void* member) const {
    // The same member sits at the same offset in every copy of one view type. That lets the node
    // return the same storage on each evaluation.
    return address(member) - address(base_);
}

std::shared_ptr<StateStorageBase> InstallScope::storage(
    const void* member, const std::function<std::shared_ptr<StateStorageBase>()>& make) {
    return node_.storage(offsetOf(member), make);
}

void InstallScope::observe(const void* member, const void* object, observation::WillChangeSignal& signal) {
    node_.observe(offsetOf(member), object, signal);
}

const EnvironmentValues& InstallScope::environment() const {
    return node_.environment();
}

} // namespace declarative::detail
