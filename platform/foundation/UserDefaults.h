#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Data.h"
#include "foundation/Date.h"
#include "foundation/PropertyList.h"
#include "foundation/PropertyListEncoding.h"
#include "foundation/Result.h"

namespace foundation {

class DefaultsDatabase;
class DefaultsTransaction;

/// A persistent store of property-list values under string keys.
///
/// Each store is one SQLite database under the preferences folder (`FileLocations`). Every read goes to
/// the database, so it sees what other threads and other processes wrote; every `set` and `removeObject`
/// is its own transaction and is durable when it returns. All members are safe to call from any thread.
///
/// A damaged or foreign database file is reported once on the console and reads as empty; the next write
/// moves the bad file aside (as "<file>.corrupt-<UTC time>") and starts a fresh store, so new settings
/// persist.
///
///     auto defaults = UserDefaults::standard();
///     (void)defaults->set("appLaunchCount", defaults->integer("appLaunchCount") + 1);
///
/// The typed readers never fail: a missing key, or a value of a kind the reader does not accept, gives
/// the reader's empty value (0, false, none).
class UserDefaults {
public:
    /// The process's own store ("standard.sqlite" in the preferences folder). Always the same object for
    /// one storage root; it lives for the rest of the process.
    static std::shared_ptr<UserDefaults> standard();

    /// The store shared by the programs of an app group. Only identifiers registered with
    /// `AppGroups::configure` open; any other identifier (unknown, malformed, a path fragment such as
    /// "../x") gives null and the caller decides what that means. While a caller holds the returned
    /// store, later calls for the same identifier return the same object.
    static std::shared_ptr<UserDefaults> suite(std::string_view identifier);

    /// The store in the database file `databaseFile` (its folder is made on the first write). For hosts
    /// and tests that place a store themselves; the path is used as given, so it must not come from
    /// outside. Returns the live object when one is open on that path.
    static std::shared_ptr<UserDefaults> create(std::filesystem::path databaseFile);

    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    /// The value stored under `key`, or none. A stored value that cannot be decoded (written by a newer
    /// release, or damaged) reads as none.
    std::optional<PropertyList> object(std::string_view key) const;
    /// The value under `key` handed to `read` as it lies in the store, so a large data value is seen
    /// without a copy: its bytes are valid only during the call, which holds the store (`read` must not
    /// call it). None where `object` gives none.
    using ObjectReader = std::function<void(std::optional<EncodedValue>)>;
    void readObject(std::string_view key, const ObjectReader& read) const;

    /// The integer under `key`. A stored double converts toward zero and a string holding a decimal
    /// number converts like that number; out-of-range or non-finite numbers, other
    /// strings, Booleans and every other kind give 0.
    std::int64_t integer(std::string_view key) const;

    /// The double under `key`. A stored integer converts, and so does a string holding a decimal number;
    /// Booleans and every other kind give 0.
    double doubleValue(std::string_view key) const;

    /// The Boolean under `key`; false when missing or of any other kind (an integer 1 is not true).
    bool boolean(std::string_view key) const;

    /// The string under `key`; none for every other kind (numbers are not turned into text).
    std::optional<std::string> string(std::string_view key) const;

    /// The array under `key` when every element is a string; none when missing, not an array, or when
    /// any element is not a string. An empty array gives an empty list.
    std::optional<std::vector<std::string>> stringArray(std::string_view key) const;

    /// The data, date, array or dictionary under `key`; none for every other kind.
    std::optional<Data> data(std::string_view key) const;
    std::optional<Date> date(std::string_view key) const;
    std::optional<PropertyList::Array> array(std::string_view key) const;
    std::optional<PropertyList::Dictionary> dictionary(std::string_view key) const;

    /// Stores `value` under `key`, replacing what was there, in its own durable transaction. Plain values
    /// convert implicitly: `set("tempScale", 1)`, `set("seen", true)`, `set("city", "Paris")`.
    /// A failure (disk full, unwritable folder) is printed on the console and returned; callers that have
    /// nothing better to do may discard it.
    Result<void> set(std::string_view key, const PropertyList& value);
    /// Stores data holding `bytes` under `key`, as `set` does, without a copy of them made first.
    Result<void> setData(std::string_view key, std::span<const std::uint8_t> bytes);

    /// Removes the value under `key`; removing a missing key succeeds. Failures as for `set`.
    Result<void> removeObject(std::string_view key);

    class Transaction;

    /// Runs `change` as one durable transaction of the store: what it reads through its `Transaction`
    /// nobody else changes before what it writes is committed, in this process or another (they wait
    /// while it runs: keep it short). When `change` returns an error, or the store fails, nothing it
    /// wrote is kept and the error is returned (a store failure printed, as for `set`). When the file
    /// turns out damaged it is moved aside and `change` runs once more on the fresh store: it must act
    /// only through its `Transaction` and never call this store itself.
    ///
    ///     (void)defaults->update([](UserDefaults::Transaction& store) {
    ///         const auto count = store.object("launches").value_or(0).asInteger().value_or(0);
    ///         store.set("launches", count + 1);
    ///         return Result<void>::success();
    ///     });
    Result<void> update(const std::function<Result<void>(Transaction&)>& change);

    /// The database file behind this store.
    const std::filesystem::path& databaseFile() const { return databaseFile_; }

private:
    // Only the factories can make the key; an explicit constructor stops `{}` from making one too.
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    UserDefaults(Passkey, std::filesystem::path databaseFile);

private:
    static Result<void> reported(Result<void> outcome);
    std::optional<PropertyList> decoded(std::span<const std::uint8_t> bytes) const;
    void handOver(std::span<const std::uint8_t> bytes, const ObjectReader& read) const;
    void reportUndecodableValue() const;

    std::filesystem::path databaseFile_;
    mutable std::mutex mutex_;
    std::unique_ptr<DefaultsDatabase> database_;
    mutable bool reportedUndecodableValue_ = false;
    // Values are encoded here before they are written (under `mutex_`); kept, so writing a large value
    // again needs no new memory.
    mutable Data encoded_;
};

/// The store inside one `UserDefaults::update`: its reads see the latest committed values and its own
/// writes. Valid only during the call.
class UserDefaults::Transaction {
public:
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    /// As `UserDefaults::object`.
    std::optional<PropertyList> object(std::string_view key) const;
    /// As `UserDefaults::readObject`; `read` must act only through this transaction.
    void readObject(std::string_view key, const ObjectReader& read) const;

    /// True when anything is stored under `key`, even a value that cannot be decoded.
    bool contains(std::string_view key) const;

    /// Stores `value` under `key` when the transaction commits.
    void set(std::string_view key, const PropertyList& value);
    /// As `UserDefaults::setData`, when the transaction commits.
    void setData(std::string_view key, std::span<const std::uint8_t> bytes);

    /// For a value its owner found damaged: copies what is stored under `key`, byte for byte, to a new
    /// key "<key>.corrupt-<yyyymmddThhmmssZ>" ("-2", "-3" added on a clash) and returns that key; none
    /// when nothing is stored under `key`.
    std::optional<std::string> keepCopyAside(std::string_view key);

private:
    friend class UserDefaults;
    Transaction(DefaultsTransaction& database, const UserDefaults& store) : database_(database), store_(store) {}

    DefaultsTransaction& database_;
    const UserDefaults& store_;
};

} // namespace foundation
