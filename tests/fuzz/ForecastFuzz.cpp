// The forecast service's answer, as each query and the whole forecast decode it.
#include "FuzzSupport.h"
#include "services/weather/OpenMeteoDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace weather::detail;
    const auto body = fuzzing::text(data, size);
    (void)decodeCurrent(body);
    (void)decodeHourly(body);
    (void)decodeDaily(body);
    (void)errorReason(body);
    const auto minutes = decodeMinute(body);
    if (minutes && minutes->has_value()) {
        // At most an hour between two of the steps asked for, a minute each.
        fuzzing::require((*minutes)->size() <= (minuteSteps - 1) * 60, "minutes bounded by the steps asked for");
    }
    // The whole answer decodes each part as its own query does.
    const auto whole = decodeWeather(body);
    fuzzing::require(bool(whole.current) == bool(decodeCurrent(body)) && bool(whole.minute) == bool(minutes) &&
                         bool(whole.hourly) == bool(decodeHourly(body)) && bool(whole.daily) == bool(decodeDaily(body)),
                     "each part succeeds exactly when its own query does");
    return 0;
}
