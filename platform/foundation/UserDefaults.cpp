/*
 * Opens stores through a process-wide registry that maps each database path to at most one live
 * `UserDefaults`; `standard` and `suite` only work out a path and go through `create`. Every store
 * method takes the store's `mutex_`, asks `DefaultsDatabase` for bytes, and decodes them with the
 * property-list encoding. The typed readers all build on `object` and convert between kinds.
 * Writes encode into the shared `encoded_` buffer before handing it to the database. `update`
 * wraps a database transaction in a `Transaction`, which reuses the store's decode and encode
 * helpers without locking because `update` already holds `mutex_`.
 */
#include "foundation/UserDefaults.h"

#include <charconv>
#include <cmath>
#include <map>

#include "foundation/AppGroups.h"
#include "foundation/Console.h"
#include "foundation/DefaultsDatabase.h"
#include "foundation/FileLocations.h"
#include "foundation/PropertyListEncoding.h"

namespace foundation {
namespace {

constexpr std::string_view standardFileName = "standard.sqlite";
constexpr std::string_view suiteFileExtension = ".sqlite";

// One object per database file while anybody holds it, so one process never races itself on a file.
// The standard store is also held strongly: it lives for the rest of the process.
struct Registry {
    std::mutex mutex;
    // Weak entries, so a store is destroyed when its last holder lets go; `create` prunes the dead
    // entries.
    std::map<std::filesystem::path, std::weak_ptr<UserDefaults>> stores;
    // The strong reference that keeps the standard store alive while the weak entry for its path
    // stays live.
    std::shared_ptr<UserDefaults> standard;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

template <typename T>
std::optional<T> parseWhole(std::string_view text) {
    T value{};
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12abc" and "" give none. `from_chars` also rejects leading
    // white space and "+", so " 12" and "+12" give none.
    if (failure != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> finiteNumberIn(std::string_view text) {
    const auto number = parseWhole<double>(text);
    return number && std::isfinite(*number) ? number : std::nullopt;
}

std::int64_t truncatedToInteger(double number) {
    // 2^63 is exactly representable; everything in [-2^63, 2^63) truncates into range.
    constexpr double limit = 9223372036854775808.0;
    // 1e19 gives 0, while exactly -2^63 converts to the smallest `int64_t`.
    if (!std::isfinite(number) || number >= limit || number < -limit) {
        return 0;
    }
    return static_cast<std::int64_t>(number);
}

template <typename T>
std::optional<T> taken(std::optional<PropertyList> value) {
    return value ? std::move(*value).take<T>() : std::nullopt;
}

} // namespace

std::shared_ptr<UserDefaults> UserDefaults::create(std::filesystem::path databaseFile) {
    std::lock_guard lock(registry().mutex);
    std::erase_if(registry().stores, [](const auto& entry) { return entry.second.expired(); });
    // For a new path, `operator[]` inserts an empty weak pointer, whose `lock()` gives null.
    auto& slot = registry().stores[databaseFile];
    if (auto existing = slot.lock()) {
        return existing;
    }
    auto store = std::make_shared<UserDefaults>(Passkey(), std::move(databaseFile));
    slot = store;
    return store;
}

std::shared_ptr<UserDefaults> UserDefaults::standard() {
    // The path is recomputed on every call, so if the preferences folder changes, the cached store
    // no longer matches and a new one replaces it.
    auto file = FileLocations::preferencesDirectory() / standardFileName;
    {
        std::lock_guard lock(registry().mutex);
        auto& standard = registry().standard;
        if (standard && standard->databaseFile() == file) {
            return standard;
        }
    }
    // The lock was released first because `create` takes the same non-recursive mutex. Two racing
    // callers still get one object, since `create` returns the live store for that path.
    auto store = create(std::move(file));
    std::lock_guard lock(registry().mutex);
    registry().standard = store;
    return store;
}

std::shared_ptr<UserDefaults> UserDefaults::suite(std::string_view identifier) {
    // A configured identifier is a well-formed reverse-DNS name, so it is safe as a file name.
    if (!AppGroups::isConfigured(identifier)) {
        return nullptr;
    }
    return create(FileLocations::preferencesDirectory() /
                  (std::string(identifier) + std::string(suiteFileExtension)));
}

UserDefaults::UserDefaults(Passkey, std::filesystem::path databaseFile)
    : databaseFile_(std::move(databaseFile)), database_(std::make_unique<DefaultsDatabase>(databaseFile_)) {}

UserDefaults::~UserDefaults() = default;

std::optional<PropertyList> UserDefaults::object(std::string_view key) const {
    std::lock_guard lock(mutex_);
    std::optional<PropertyList> value;
    // The callback runs only when bytes are found, so `value` stays none for a missing key or a
    // failed read, which is printed below.
    const auto found = database_->read(key, [&](std::span<const std::uint8_t> bytes) { value = decoded(bytes); });
    if (!found) {
        print(found.error()->localizedDescription());
    }
    return value;
}

void UserDefaults::readObject(std::string_view key, const ObjectReader& read) const {
    std::lock_guard lock(mutex_);
    bool handed = false;
    const auto found = database_->read(key, [&](std::span<const std::uint8_t> bytes) {
        handed = true;
        handOver(bytes, read);
    });
    if (!found) {
        print(found.error()->localizedDescription());
    }
    // Guarantees that `read` is called once with none when the database never handed over bytes.
    if (!handed) {
        read(std::nullopt);
    }
}

// Called with `mutex_` held.
void UserDefaults::handOver(std::span<const std::uint8_t> bytes, const ObjectReader& read) const {
    const auto value = viewPropertyList(bytes);
    if (!value) {
        reportUndecodableValue();
    }
    read(value);
}

// Called with `mutex_` held.
std::optional<PropertyList> UserDefaults::decoded(std::span<const std::uint8_t> bytes) const {
    auto value = decodePropertyList(bytes);
    if (!value) {
        reportUndecodableValue();
    }
    return value;
}

// Called with `mutex_` held.
void UserDefaults::reportUndecodableValue() const {
    // Only the first undecodable value met by this store object is printed. The flag is mutable
    // because readers are const, and `mutex_` guards it.
    if (!reportedUndecodableValue_) {
        reportedUndecodableValue_ = true;
        print("A stored setting could not be read and is treated as missing.");
    }
}

std::int64_t UserDefaults::integer(std::string_view key) const {
    const auto value = object(key);
    if (!value) {
        return 0;
    }
    // The kinds are tried in order. A string is first parsed as an exact integer, so large values
    // keep every digit. Otherwise it is parsed as a double and truncated: "3.9" gives 3, "-2.5"
    // gives -2, "1e3" gives 1000, and "inf" or "abc" gives 0.
    if (auto integer = value->asInteger()) {
        return *integer;
    }
    if (auto number = value->asDouble()) {
        return truncatedToInteger(*number);
    }
    if (const auto* text = value->asString()) {
        if (auto whole = parseWhole<std::int64_t>(*text)) {
            return *whole;
        }
        return truncatedToInteger(finiteNumberIn(*text).value_or(0.0));
    }
    return 0;
}

double UserDefaults::doubleValue(std::string_view key) const {
    const auto value = object(key);
    if (!value) {
        return 0.0;
    }
    if (auto number = value->asDouble()) {
        return *number;
    }
    if (auto integer = value->asInteger()) {
        return static_cast<double>(*integer);
    }
    if (const auto* text = value->asString()) {
        return finiteNumberIn(*text).value_or(0.0);
    }
    return 0.0;
}

bool UserDefaults::boolean(std::string_view key) const {
    const auto value = object(key);
    // Only a stored Boolean counts, so an integer 1 reads as false.
    return value && value->asBool().value_or(false);
}

std::optional<std::string> UserDefaults::string(std::string_view key) const {
    return taken<std::string>(object(key));
}

std::optional<std::vector<std::string>> UserDefaults::stringArray(std::string_view key) const {
    auto elements = taken<PropertyList::Array>(object(key));
    if (!elements) {
        return std::nullopt;
    }
    std::vector<std::string> strings;
    strings.reserve(elements->size());
    for (auto& element : *elements) {
        auto text = std::move(element).take<std::string>();
        // One non-string element makes the whole result none instead of being skipped.
        if (!text) {
            return std::nullopt;
        }
        strings.push_back(std::move(*text));
    }
    return strings;
}

std::optional<Data> UserDefaults::data(std::string_view key) const {
    return taken<Data>(object(key));
}

std::optional<Date> UserDefaults::date(std::string_view key) const {
    return taken<Date>(object(key));
}

std::optional<PropertyList::Array> UserDefaults::array(std::string_view key) const {
    return taken<PropertyList::Array>(object(key));
}

std::optional<PropertyList::Dictionary> UserDefaults::dictionary(std::string_view key) const {
    return taken<PropertyList::Dictionary>(object(key));
}

Result<void> UserDefaults::set(std::string_view key, const PropertyList& value) {
    std::lock_guard lock(mutex_);
    // The buffer is rewritten but keeps its capacity. It is shared by every writer, including
    // `Transaction`, which is why it is used only under `mutex_`.
    encodePropertyList(value, encoded_);
    return reported(database_->write(key, encoded_));
}

Result<void> UserDefaults::setData(std::string_view key, std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    encodeData(bytes, encoded_);
    return reported(database_->write(key, encoded_));
}

Result<void> UserDefaults::removeObject(std::string_view key) {
    std::lock_guard lock(mutex_);
    return reported(database_->remove(key));
}

Result<void> UserDefaults::update(const std::function<Result<void>(Transaction&)>& change) {
    std::lock_guard lock(mutex_);
    ErrorPtr changeFailure;
    // `change` may run more than once, so `changeFailure` holds the error of the last run.
    auto outcome = database_->update([&](DefaultsTransaction& database) {
        Transaction transaction(database, *this);
        auto changed = change(transaction);
        changeFailure = changed.error();
        return changed;
    });
    // The change's own failure is its caller's to tell; only the store's is printed here.
    return outcome.error() == changeFailure ? outcome : reported(std::move(outcome));
}

std::optional<PropertyList> UserDefaults::Transaction::object(std::string_view key) const {
    std::optional<PropertyList> value;
    // Takes no lock: a `Transaction` exists only inside `update`, which holds `mutex_`, so calls
    // into `store_` are already serialised.
    database_.read(key, [&](std::span<const std::uint8_t> bytes) { value = store_.decoded(bytes); });
    return value;
}

void UserDefaults::Transaction::readObject(std::string_view key, const ObjectReader& read) const {
    bool handed = false;
    database_.read(key, [&](std::span<const std::uint8_t> bytes) {
        handed = true;
        store_.handOver(bytes, read);
    });
    if (!handed) {
        read(std::nullopt);
    }
}

bool UserDefaults::Transaction::contains(std::string_view key) const {
    return database_.contains(key);
}

void UserDefaults::Transaction::set(std::string_view key, const PropertyList& value) {
    // `encoded_` is mutable, so it can be written through the const `store_` reference.
    encodePropertyList(value, store_.encoded_);
    database_.write(key, store_.encoded_);
}

void UserDefaults::Transaction::setData(std::string_view key, std::span<const std::uint8_t> bytes) {
    encodeData(bytes, store_.encoded_);
    database_.write(key, store_.encoded_);
}

std::optional<std::string> UserDefaults::Transaction::keepCopyAside(std::string_view key) {
    return database_.copyAside(key);
}

Result<void> UserDefaults::reported(Result<void> outcome) {
    if (!outcome) {
        // Printed for the console and then returned unchanged, so the caller can still inspect the
        // error.
        print(outcome.error()->localizedDescription());
    }
    return outcome;
}

} // namespace foundation
