/*
 * Keeps each registration as a shared entry in a mutex-guarded list owned by the center's state,
 * and gives the caller an Observer token that owns that entry. post copies the matching entries
 * under the lock, then calls each block outside it, either directly or through the entry's
 * executor. Entries refer to the state only weakly, so a token may outlive its center. A removal
 * reaches deliveries still waiting on a queue through the entry's active flag.
 */
#include "foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "foundation/Console.h"

namespace foundation {

const Notification::Name Notification::Name::willEnterForeground{
    "UIApplicationWillEnterForegroundNotification"};
const Notification::Name Notification::Name::didBecomeActive{"UIApplicationDidBecomeActiveNotification"};
const Notification::Name Notification::Name::willResignActive{"UIApplicationWillResignActiveNotification"};
const Notification::Name Notification::Name::didEnterBackground{
    "UIApplicationDidEnterBackgroundNotification"};
const Notification::Name Notification::Name::willTerminate{"UIApplicationWillTerminateNotification"};

// The list keeps the order in which observers were added, and delivery follows it.
struct NotificationCenter::State {
    std::mutex mutex;
    std::vector<std::shared_ptr<Observer::Entry>> entries;
};

struct NotificationCenter::Observer::Entry {
    Entry(std::weak_ptr<State> center, Notification::Name name, Executor* queue, Block block)
        : center(std::move(center)), name(std::move(name)), queue(queue), block(std::move(block)) {}

    std::weak_ptr<State> center;
    Notification::Name name;
    Executor* queue = nullptr;
    // Guarded by the center's mutex: delivery copies it, removal releases it.
    Block block;
    // remove clears this before it takes the lock, and deliver reads it under the lock, so once
    // remove has finished no later delivery copies the block.
    std::atomic<bool> active{true};
};

NotificationCenter::Observer::Observer(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}

NotificationCenter::Observer::Observer(Observer&& other) noexcept : entry_(std::move(other.entry_)) {}

NotificationCenter::Observer& NotificationCenter::Observer::operator=(Observer&& other) noexcept {
    if (this != &other) {
        // Ends this token's own registration first, so the observer being replaced stops receiving
        // notifications.
        remove();
        entry_ = std::move(other.entry_);
    }
    return *this;
}

NotificationCenter::Observer::~Observer() {
    remove();
}

void NotificationCenter::Observer::remove() {
    // Taking the pointer out first makes a second remove, or the destructor after remove, return
    // at once.
    const auto entry = std::exchange(entry_, nullptr);
    if (!entry) {
        return;
    }
    entry->active.store(false, std::memory_order_release);
    Block released;
    // When the center is gone there is no list to erase from, and the block goes away with the
    // last reference to the entry.
    if (const auto center = entry->center.lock()) {
        std::lock_guard lock(center->mutex);
        std::erase(center->entries, entry);
        released = std::move(entry->block);
    }
    // `released` dies unlocked: its captures may post or remove observers in turn.
}

bool NotificationCenter::Observer::isActive() const {
    // False after remove, after a move away, for a default-constructed token and once the center's
    // state is destroyed.
    return entry_ && entry_->active.load(std::memory_order_acquire) && !entry_->center.expired();
}

NotificationCenter::NotificationCenter(CreateKey) : state_(std::make_shared<State>()) {}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter instance{CreateKey{}};
    return instance;
}

std::shared_ptr<NotificationCenter> NotificationCenter::create() {
    return std::make_shared<NotificationCenter>(CreateKey{});
}

NotificationCenter::Observer NotificationCenter::addObserver(const Notification::Name& name,
                                                             Executor* queue, Block block) {
    if (!block) {
        fatalError("A notification observer needs a block.");
    }
    auto entry = std::make_shared<Observer::Entry>(state_, name, queue, std::move(block));
    std::lock_guard lock(state_->mutex);
    state_->entries.push_back(entry);
    return Observer(std::move(entry));
}

NotificationCenter::Observer NotificationCenter::addObserver(const Notification::Name& name,
                                                             Executor& queue, Block block) {
    return addObserver(name, &queue, std::move(block));
}

void NotificationCenter::post(const Notification& notification) {
    std::vector<std::shared_ptr<Observer::Entry>> matching;
    {
        std::lock_guard lock(state_->mutex);
        // The blocks run only after the lock is released, so a block may post, add or remove
        // observers without locking this non-recursive mutex again.
        std::copy_if(state_->entries.begin(), state_->entries.end(), std::back_inserter(matching),
                     [&](const auto& entry) { return entry->name == notification.name(); });
    }
    for (const auto& entry : matching) {
        if (entry->queue) {
            // The lambda holds its own notification and a reference to the entry, so both stay
            // valid until the executor runs it, even after the token is gone.
            entry->queue->execute([entry, notification] { deliver(entry, notification); });
        } else {
            deliver(entry, notification);
        }
    }
}

void NotificationCenter::post(const Notification::Name& name,
                              std::optional<Notification::UserInfo> userInfo) {
    post(Notification(name, std::move(userInfo)));
}

void NotificationCenter::deliver(const std::shared_ptr<Observer::Entry>& entry,
                                 const Notification& notification) {
    Block block;
    {
        // A queued delivery that runs after its center was destroyed does nothing.
        const auto center = entry->center.lock();
        if (!center) {
            return;
        }
        std::lock_guard lock(center->mutex);
        if (!entry->active.load(std::memory_order_acquire)) {
            return;
        }
        // The copy lets the block run unlocked and survive its own removal, which moves the stored
        // block out.
        block = entry->block;
    }
    block(notification);
}

} // namespace foundation
