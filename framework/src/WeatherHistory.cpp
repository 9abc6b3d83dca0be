#include "WeatherHistory.h"

#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "AppGroupSuite.h"
#include "foundation/Console.h"
#include "foundation/JSONDecoder.h"
#include "foundation/JSONEncoder.h"

namespace stratocore::detail {
namespace {

constexpr std::string_view historyKey = "previousWeatherData";

// What could be read of the stored history value.
struct StoredHistory {
    std::vector<WeatherData> entries;
    // Why the value is not a whole history, one line each; empty when writing it back loses nothing.
    std::vector<std::string> problems;
    // The stored JSON, with room after it for the parser to read it in place, copied only once.
    std::string text;
};

std::string paddedText(std::string_view text) {
    std::string padded;
    padded.reserve(text.size() + foundation::JSONDocument::padding);
    padded.assign(text);
    return padded;
}

std::span<const std::uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

using ValueKind = foundation::EncodedValue::Kind;

// The stored history value: its kind (none when nothing readable is stored) and, for data or text, its
// bytes with room after them for the parser to read them in place.
struct StoredText {
    std::optional<ValueKind> kind;
    std::string text;
};

// The stored history value, read where `store` (the suite or a transaction of it) holds it. A data value
// whose bytes `isKnown` recognises is not copied: its text stays empty.
template <typename Store>
StoredText storedText(const Store& store, const std::function<bool(std::string_view)>& isKnown) {
    StoredText stored;
    store.readObject(historyKey, [&](std::optional<foundation::EncodedValue> value) {
        if (!value) {
            return;
        }
        stored.kind = value->kind;
        const std::string_view bytes(reinterpret_cast<const char*>(value->payload.data()),
                                     value->payload.size());
        if (value->kind != ValueKind::data || !isKnown(bytes)) {
            stored.text = paddedText(bytes);
        }
    });
    return stored;
}

// `present` says whether anything is stored: a value the store cannot decode at all comes as none.
StoredHistory readHistory(StoredText stored, bool present) {
    StoredHistory history;
    if (stored.kind == ValueKind::string) {
        // Stored as text by some other program: the same JSON, read all the same.
        history.problems.emplace_back("The stored weather history is text instead of data.");
    } else if (stored.kind != ValueKind::data) {
        if (present) {
            history.problems.emplace_back("The stored weather history is not data.");
        }
        return history;
    }
    history.text = std::move(stored.text);
    auto decoded = foundation::JSONDecoder{}.decodeEachInPlace<WeatherData>(history.text);
    if (decoded.damage) {
        history.problems.push_back(decoded.damage->localizedDescription());
    }
    history.entries.reserve(decoded.elements.size());
    for (auto& element : decoded.elements) {
        if (element) {
            history.entries.push_back(std::move(*element));
        } else {
            history.problems.push_back(element.error()->localizedDescription());
        }
    }
    return history;
}

// The JSON of the newest `maximumHistoryLength` entries; a failure is printed.
foundation::Result<foundation::Data> encodedHistory(const std::vector<WeatherData>& history) {
    const auto text = history.size() > maximumHistoryLength
                          ? foundation::JSONEncoder{}.encode(
                                std::vector<WeatherData>(history.end() - maximumHistoryLength, history.end()))
                          : foundation::JSONEncoder{}.encode(history);
    if (!text) {
        foundation::print(text.error()->localizedDescription());
        return text.error();
    }
    return foundation::Data(text->begin(), text->end());
}

// A history with its stored text: where each entry's JSON begins in it, when the text is exactly what the
// encoder writes for the entries ("[e0,e1,...]", so one entry can be added or dropped by splicing).
struct KnownHistory {
    std::string text;
    std::optional<std::vector<std::size_t>> starts;
    std::vector<WeatherData> entries;
};

// The newest `maximumHistoryLength` of `entries`, each encoded on its own and joined: the very text the
// encoder writes for the whole list, as its output is compact. None when an entry cannot be encoded.
std::optional<KnownHistory> encodedEach(std::vector<WeatherData> entries) {
    if (entries.size() > maximumHistoryLength) {
        entries.erase(entries.begin(), entries.end() - maximumHistoryLength);
    }
    KnownHistory known{"[", std::vector<std::size_t>(), {}};
    for (const auto& entry : entries) {
        auto text = foundation::JSONEncoder{}.encode(entry);
        if (!text) {
            return std::nullopt;
        }
        known.text += known.starts->empty() ? "" : ",";
        known.starts->push_back(known.text.size());
        known.text += *text;
    }
    known.text += "]";
    known.entries = std::move(entries);
    return known;
}

// `known` with `entry` appended and the oldest entries beyond the bound dropped, spliced: only the new
// entry is encoded. None, leaving `known` as it was, when it cannot be encoded.
std::optional<KnownHistory> splicedWith(KnownHistory& known, const WeatherData& entry) {
    auto text = foundation::JSONEncoder{}.encode(entry);
    if (!text || !known.starts) {
        return std::nullopt;
    }
    auto& starts = *known.starts;
    const std::size_t dropped = known.entries.size() + 1 > maximumHistoryLength
                                    ? known.entries.size() + 1 - maximumHistoryLength
                                    : 0;
    std::string spliced = "[";
    if (dropped < starts.size()) {
        // From the first kept entry up to the closing bracket.
        spliced.append(known.text, starts[dropped], known.text.size() - 1 - starts[dropped]);
        spliced += ",";
    }
    std::vector<std::size_t> kept;
    kept.reserve(starts.size() - std::min(dropped, starts.size()) + 1);
    for (std::size_t index = dropped; index < starts.size(); ++index) {
        kept.push_back(starts[index] - starts[dropped] + 1);
    }
    kept.push_back(spliced.size());
    spliced += *text;
    spliced += "]";
    known.entries.erase(known.entries.begin(), known.entries.begin() + static_cast<std::ptrdiff_t>(dropped));
    known.entries.push_back(entry);
    return KnownHistory{std::move(spliced), std::move(kept), std::move(known.entries)};
}

// The history this process last read or wrote. A stored value whose bytes equal its text is that history,
// so it is neither decoded nor encoded again; any other value (another program's write) is read afresh.
class RememberedHistory {
public:
    // A copy of the entries when `bytes` are the remembered text.
    std::optional<std::vector<WeatherData>> entriesFor(std::optional<std::string_view> bytes) {
        std::lock_guard lock(mutex_);
        if (!known_ || !bytes || *bytes != known_->text) {
            return std::nullopt;
        }
        return known_->entries;
    }
    // The remembered history itself when `bytes` are its text; it is forgotten until `remember`.
    std::optional<KnownHistory> take(std::optional<std::string_view> bytes) {
        std::lock_guard lock(mutex_);
        if (!known_ || !bytes || *bytes != known_->text) {
            return std::nullopt;
        }
        return std::exchange(known_, std::nullopt);
    }
    void remember(KnownHistory known) {
        std::lock_guard lock(mutex_);
        known_ = std::move(known);
    }

private:
    std::mutex mutex_;
    std::optional<KnownHistory> known_;
};

RememberedHistory& remembered() {
    static RememberedHistory history;
    return history;
}

// What to store: `known` (the stored history) with `entry` spliced in when its text allows, otherwise
// every entry encoded: `known`'s and `entry`, or `entries` (the new entry already last) when nothing is
// known. A failure is the whole list's encoding error, printed.
foundation::Result<KnownHistory> historyToStore(std::optional<KnownHistory> known, std::vector<WeatherData> entries,
                                               const WeatherData& entry) {
    if (known) {
        if (auto spliced = splicedWith(*known, entry)) {
            return std::move(*spliced);
        }
        entries = std::move(known->entries);
        entries.push_back(entry);
    }
    if (auto each = encodedEach(entries)) {
        return std::move(*each);
    }
    auto whole = encodedHistory(entries);
    if (!whole) {
        return whole.error();
    }
    if (entries.size() > maximumHistoryLength) {
        entries.erase(entries.begin(), entries.end() - maximumHistoryLength);
    }
    return KnownHistory{std::string(whole->begin(), whole->end()), std::nullopt, std::move(entries)};
}

} // namespace

std::vector<WeatherData> loadWeatherHistory() {
    std::optional<std::vector<WeatherData>> known;
    auto stored = storedText(appGroupSuite(), [&](std::string_view bytes) {
        known = remembered().entriesFor(bytes);
        return known.has_value();
    });
    if (known) {
        return std::move(*known);
    }
    // Read whole: the next append need not decode it again. Whether the text is exactly what the encoder
    // writes is not known, so that append encodes every entry once.
    const bool rememberable = stored.kind == ValueKind::data;
    const bool present = stored.kind.has_value();
    auto history = readHistory(std::move(stored), present);
    for (const auto& problem : history.problems) {
        foundation::print(problem);
    }
    if (rememberable && history.problems.empty()) {
        remembered().remember({std::move(history.text), std::nullopt, history.entries});
    }
    return std::move(history.entries);
}

foundation::Result<void> saveWeatherHistory(const std::vector<WeatherData>& history) {
    auto encoded = encodedEach(history);
    if (!encoded) {
        return encodedHistory(history).error();
    }
    auto saved = appGroupSuite().setData(historyKey, asBytes(encoded->text));
    if (saved) {
        remembered().remember(std::move(*encoded));
    }
    return saved;
}

foundation::Result<void> appendToWeatherHistory(const WeatherData& entry) {
    std::optional<std::string> keptAside;
    std::optional<KnownHistory> written;
    auto appended = appGroupSuite().update([&](foundation::UserDefaults::Transaction& store) {
        std::optional<KnownHistory> known;
        auto stored = storedText(store, [&](std::string_view bytes) {
            known = remembered().take(bytes);
            return known.has_value();
        });
        std::vector<WeatherData> entries;
        if (!known) {
            auto history = readHistory(std::move(stored), store.contains(historyKey));
            // Whatever the rewrite would drop is kept, byte for byte, before it is replaced.
            keptAside = history.problems.empty() ? std::nullopt : store.keepCopyAside(historyKey);
            entries = std::move(history.entries);
            entries.push_back(entry);
        }
        auto next = historyToStore(std::move(known), std::move(entries), entry);
        if (!next) {
            return foundation::Result<void>(next.error());
        }
        store.setData(historyKey, asBytes(next->text));
        written = std::move(*next);
        return foundation::Result<void>::success();
    });
    if (appended && written) {
        remembered().remember(std::move(*written));
    }
    if (appended && keptAside) {
        foundation::print("The stored weather history was damaged; it is kept as \"" + *keptAside +
                          "\" and its readable entries carry on.");
    }
    return appended;
}

} // namespace stratocore::detail
