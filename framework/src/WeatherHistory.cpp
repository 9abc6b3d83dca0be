#include "WeatherHistory.h"

#include <mutex>
#include <string_view>

#include "AppGroupSuite.h"
#include "foundation/Console.h"
#include "foundation/JSONDecoder.h"
#include "foundation/JSONEncoder.h"

namespace stratocore::detail {
namespace {

constexpr std::string_view historyKey = "previousWeatherData";

std::mutex& appendMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

std::vector<WeatherData> loadWeatherHistory() {
    const auto stored = appGroupSuite().data(historyKey);
    if (!stored) {
        return {};
    }
    auto elements = foundation::JSONDecoder{}.decodeEach<WeatherData>(
        std::string_view(reinterpret_cast<const char*>(stored->data()), stored->size()));
    if (!elements) {
        foundation::print(elements.error()->localizedDescription());
        return {};
    }
    std::vector<WeatherData> history;
    history.reserve(elements->size());
    for (auto& element : *elements) {
        if (element) {
            history.push_back(std::move(*element));
        } else {
            foundation::print(element.error()->localizedDescription());
        }
    }
    return history;
}

foundation::Result<void> saveWeatherHistory(const std::vector<WeatherData>& history) {
    if (history.size() > maximumHistoryLength) {
        return saveWeatherHistory(std::vector<WeatherData>(history.end() - maximumHistoryLength, history.end()));
    }
    const auto text = foundation::JSONEncoder{}.encode(history);
    if (!text) {
        foundation::print(text.error()->localizedDescription());
        return text.error();
    }
    return appGroupSuite().set(historyKey, foundation::Data(text->begin(), text->end()));
}

foundation::Result<void> appendToWeatherHistory(WeatherData entry) {
    const std::lock_guard lock(appendMutex());
    auto history = loadWeatherHistory();
    history.push_back(std::move(entry));
    return saveWeatherHistory(history);
}

} // namespace stratocore::detail
