#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Executor.h"

namespace foundation {

/// A notification: a name and, optionally, a small dictionary of text values. A plain value.
class Notification final {
public:
    /// A notification's name. The application's life-cycle names are constants here; other modules
    /// make their own with `Notification::Name("...")`. The constants are initialised when the platform
    /// library loads (before the libraries that use it), so only the platform's own static initialisers
    /// must not read them.
    class Name {
    public:
        explicit Name(std::string rawValue) : rawValue_(std::move(rawValue)) {}
        /// The text the name stands for; names compare by it.
        const std::string& rawValue() const { return rawValue_; }
        auto operator<=>(const Name&) const = default;

        /// Posted by the application runner as the application comes back to the foreground.
        static const Name willEnterForeground;
        /// Posted when the application has become active (after launch and after each return).
        static const Name didBecomeActive;
        /// Posted when the application is about to stop being active.
        static const Name willResignActive;
        /// Posted when the application has moved to the background.
        static const Name didEnterBackground;
        /// Posted once before the application ends.
        static const Name willTerminate;

    private:
        std::string rawValue_;
    };

    using UserInfo = std::map<std::string, std::string>;

    explicit Notification(Name name, std::optional<UserInfo> userInfo = std::nullopt)
        : name_(std::move(name)), userInfo_(std::move(userInfo)) {}

    /// What happened.
    const Name& name() const { return name_; }
    /// The poster's details, if it gave any.
    const std::optional<UserInfo>& userInfo() const { return userInfo_; }

private:
    Name name_;
    std::optional<UserInfo> userInfo_;
};

/// Delivers notifications by name to the blocks registered for it.
///
/// Observers added without a queue are called synchronously, on the posting thread, inside `post`.
/// Observers added with a queue (any `Executor`, such as `dispatch::main()`) receive each notification asynchronously on that queue, in posting
/// order for a serial queue. An observer lives as long as its `Observer` token: destroying the token
/// (or `remove()`) ends it, and a notification already on its way to a queue is then not delivered.
/// Removing an observer from inside a block, including its own, is safe. All members are safe from any
/// thread; an observer removed on one thread may still be running on another while `remove()` returns.
class NotificationCenter {
public:
    using Block = std::function<void(const Notification&)>;

    /// The token of one registration. Movable, not copyable; it refers to its center weakly.
    class [[nodiscard]] Observer {
    public:
        Observer() = default;
        Observer(Observer&& other) noexcept;
        Observer& operator=(Observer&& other) noexcept;
        Observer(const Observer&) = delete;
        Observer& operator=(const Observer&) = delete;
        ~Observer();

        /// Ends the registration now; later calls do nothing.
        void remove();
        /// True while the registration lasts.
        bool isActive() const;

    private:
        friend class NotificationCenter;
        struct Entry;
        explicit Observer(std::shared_ptr<Entry> entry);
        std::shared_ptr<Entry> entry_;
    };

    /// The process's center, where the application's life-cycle notifications are posted.
    static NotificationCenter& defaultCenter();
    /// A separate center, for components (and tests) that want their own.
    static std::shared_ptr<NotificationCenter> create();

    /// Calls `block` for each notification named `name`; on `queue` (asynchronously) when given, else
    /// synchronously inside `post`. The queue must outlive the registration.
    Observer addObserver(const Notification::Name& name, Executor* queue, Block block);
    Observer addObserver(const Notification::Name& name, Executor& queue, Block block);

    /// Delivers `notification` to every observer of its name, in the order they were added.
    void post(const Notification& notification);
    void post(const Notification::Name& name, std::optional<Notification::UserInfo> userInfo = std::nullopt);

private:
    struct CreateKey {};

public:
    /// Use `defaultCenter()` or `create()`.
    explicit NotificationCenter(CreateKey);
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

private:
    struct State;
    // Calls the entry's block unless it was removed meanwhile; the copy lets the block remove itself.
    static void deliver(const std::shared_ptr<Observer::Entry>& entry, const Notification& notification);

    std::shared_ptr<State> state_;
};

} // namespace foundation
