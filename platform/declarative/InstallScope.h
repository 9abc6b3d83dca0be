#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "declarative/EnvironmentValues.h"
#include "observation/Animation.h"
#include "observation/Signal.h"

namespace declarative::detail {

class ViewNode;

/// A node's handle that outlives it: what state storage and subscriptions point back to. Once the node is
/// gone, `invalidate` does nothing.
class NodeLink {
public:
    explicit NodeLink(ViewNode* node) : node_(node) {}
    /// Asks for the node to be evaluated again on the next main-loop turn, animated with `animation`.
    void invalidate(std::optional<observation::Animation> animation) const;
    ViewNode* node() const { return node_; }
    void detach() { node_ = nullptr; }

private:
    ViewNode* node_;
};

/// The storage of one `State` member at one identity.
class StateStorageBase {
public:
    virtual ~StateStorageBase() = default;
    /// Who to re-evaluate when the value changes; none while the storage belongs to no node.
    std::weak_ptr<NodeLink> owner;
    /// Invalidates the owner, animated when the change happens inside `withAnimation`.
    void didChange() const;
};

template <typename T>
class StateStorage final : public StateStorageBase {
public:
    explicit StateStorage(T initial) : value(std::move(initial)) {}
    T value;
};

/// While a composite view is copied into its node, binds the copy's `State`, `ObservedObject` and
/// `Environment` members (found by their address inside the copy) to that node. One scope at a time on
/// the main thread.
class InstallScope {
public:
    InstallScope(ViewNode& node, const void* base, std::size_t size);
    ~InstallScope();
    InstallScope(const InstallScope&) = delete;
    InstallScope& operator=(const InstallScope&) = delete;

    /// The scope of the copy being made now, if `member` lies inside it.
    static InstallScope* enclosing(const void* member);

    /// The storage of the member at `member`: the node's, or a new one made by `make`.
    std::shared_ptr<StateStorageBase> storage(const void* member,
                                              const std::function<std::shared_ptr<StateStorageBase>()>& make);
    /// Subscribes the node to `signal` of `object` (once per member and object).
    void observe(const void* member, const void* object, observation::WillChangeSignal& signal);
    const EnvironmentValues& environment() const;

private:
    std::size_t offsetOf(const void* member) const;

    ViewNode& node_;
    const std::byte* base_;
    std::size_t size_;
    InstallScope* previous_;
};

} // namespace declarative::detail
