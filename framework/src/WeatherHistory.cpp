#include "WeatherHistory.h"

#include <string>
#include <string_view>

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
};

// `present` says whether anything is stored: a value the store cannot decode at all comes as none.
StoredHistory readHistory(const std::optional<foundation::PropertyList>& stored, bool present) {
    StoredHistory history;
    std::string_view text;
    if (const auto* data = stored ? stored->asData() : nullptr) {
        text = std::string_view(reinterpret_cast<const char*>(data->data()), data->size());
    } else if (const auto* string = stored ? stored->asString() : nullptr) {
        // Stored as text by some other program: the same JSON, read all the same.
        text = *string;
        history.problems.emplace_back("The stored weather history is text instead of data.");
    } else {
        if (present) {
            history.problems.emplace_back("The stored weather history is not data.");
        }
        return history;
    }
    auto decoded = foundation::JSONDecoder{}.decodeEach<WeatherData>(text);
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

} // namespace

std::vector<WeatherData> loadWeatherHistory() {
    const auto stored = appGroupSuite().object(historyKey);
    auto history = readHistory(stored, stored.has_value());
    for (const auto& problem : history.problems) {
        foundation::print(problem);
    }
    return std::move(history.entries);
}

foundation::Result<void> saveWeatherHistory(const std::vector<WeatherData>& history) {
    auto encoded = encodedHistory(history);
    if (!encoded) {
        return encoded.error();
    }
    return appGroupSuite().set(historyKey, std::move(*encoded));
}

foundation::Result<void> appendToWeatherHistory(const WeatherData& entry) {
    std::optional<std::string> keptAside;
    auto appended = appGroupSuite().update([&](foundation::UserDefaults::Transaction& store) {
        auto history = readHistory(store.object(historyKey), store.contains(historyKey));
        // Whatever the rewrite would drop is kept, byte for byte, before it is replaced.
        keptAside = history.problems.empty() ? std::nullopt : store.keepCopyAside(historyKey);
        history.entries.push_back(entry);
        auto encoded = encodedHistory(history.entries);
        if (!encoded) {
            return foundation::Result<void>(encoded.error());
        }
        store.set(historyKey, std::move(*encoded));
        return foundation::Result<void>::success();
    });
    if (appended && keptAside) {
        foundation::print("The stored weather history was damaged; it is kept as \"" + *keptAside +
                          "\" and its readable entries carry on.");
    }
    return appended;
}

} // namespace stratocore::detail
