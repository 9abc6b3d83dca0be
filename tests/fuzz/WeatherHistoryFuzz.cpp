// The stored history value, read as the history reader reads it (each entry on its own), and the
// readable entries written back.
#include <vector>

#include "FuzzSupport.h"
#include "foundation/JSONDecoder.h"
#include "foundation/JSONEncoder.h"
#include "stratocore/WeatherData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto decoded = foundation::JSONDecoder{}.decodeEach<stratocore::WeatherData>(fuzzing::text(data, size));
    std::vector<stratocore::WeatherData> readable;
    for (const auto& element : decoded.elements) {
        if (element) {
            readable.push_back(*element);
        }
    }
    if (const auto text = foundation::JSONEncoder{}.encode(readable)) {
        const auto again = foundation::JSONDecoder{}.decode<std::vector<stratocore::WeatherData>>(*text);
        fuzzing::require(again && again->size() == readable.size(), "written entries read back");
    }
    return 0;
}
