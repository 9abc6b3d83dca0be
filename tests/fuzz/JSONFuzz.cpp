// JSON text through foundation's strict coder, as settings and stored values are read, and its parse
// against nlohmann's.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "foundation/Date.h"
#include "foundation/JSONDecoder.h"
#include "foundation/JSONEncoder.h"
#include "support/JSONParity.h"

namespace {

template <typename T>
void roundTrip(std::string_view text) {
    const auto value = foundation::JSONDecoder{}.decode<T>(text);
    if (!value) {
        return;
    }
    const auto encoded = foundation::JSONEncoder{}.encode(*value);
    if (encoded) {
        fuzzing::require(foundation::JSONDecoder{}.decode<T>(*encoded).hasValue(), "encoded JSON reads back");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzzing::text(data, size);
    // Whichever parser reads it, the text is refused or read exactly as nlohmann reads it.
    fuzzing::require(testing_support::jsonParityProblem(text).empty(), "read as the reference reads it");
    roundTrip<std::map<std::string, std::vector<std::optional<double>>>>(text);
    roundTrip<std::vector<std::map<std::string, std::string>>>(text);
    roundTrip<std::vector<foundation::Date>>(text);
    roundTrip<std::vector<foundation::Data>>(text);
    roundTrip<std::map<std::string, bool>>(text);
    roundTrip<std::vector<long long>>(text);
    return 0;
}
