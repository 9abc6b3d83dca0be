#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace ui {

/// The actions of a sender (a control, a gesture recognizer): closures run with the sender in the order
/// they were added, each with a filter that says when it runs (a control's events; nothing for a
/// recognizer). The sender owns its list; the closures are kept as they are, so they capture targets
/// weakly. Ids are handles for removal and are never reused. Main thread only.
template <class Sender, class Filter = std::monostate>
class ActionList {
public:
    using Id = std::uint64_t;
    using Action = std::function<void(Sender&)>;

    struct Entry {
        Id id = 0;
        Filter filter;
        Action action;
    };

    /// Adds `action` at the end and returns its handle.
    Id add(Filter filter, Action action) {
        const Id id = nextId_++;
        entries_.push_back({id, std::move(filter), std::move(action)});
        return id;
    }
    /// Removes one action; an unknown handle does nothing.
    void remove(Id id) {
        std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
    }
    /// Calls `change(filter)` on every action's filter.
    template <class Change>
    void changeFilters(Change change) {
        for (Entry& entry : entries_) {
            change(entry.filter);
        }
    }
    /// Removes the actions whose filter `matches` accepts.
    template <class Matches>
    void removeIf(Matches matches) {
        std::erase_if(entries_, [&](const Entry& entry) { return matches(entry.filter); });
    }
    const std::vector<Entry>& entries() const { return entries_; }

    /// Runs, in order, the actions whose filter `selects` accepts, with `sender`. It works on a snapshot
    /// so an action may add or remove actions: one added waits for the next send, one removed before its
    /// turn is skipped. An action may destroy the sender, and this list with it: once `alive` has expired
    /// nothing more is sent and the result is false.
    template <class Selects>
    bool send(Sender& sender, const std::weak_ptr<const void>& alive, Selects selects) const {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& entry : snapshot) {
            if (!selects(entry.filter) || !contains(entry.id)) {
                continue;
            }
            entry.action(sender);
            if (alive.expired()) {
                return false;
            }
        }
        return true;
    }

private:
    bool contains(Id id) const {
        return std::ranges::any_of(entries_, [id](const Entry& entry) { return entry.id == id; });
    }

    std::vector<Entry> entries_;
    Id nextId_ = 1;
};

} // namespace ui
